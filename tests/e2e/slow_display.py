"""A display that answers, but slowly: forwards the clients of a Unix socket
to a real display's socket, each packet held a while each way.

    slow_display.py LISTEN TARGET DELAY [HOLD]
        listens at LISTEN and forwards each client to TARGET, delivering
        every packet DELAY seconds after it came, in order, both ways. With
        HOLD, a file name, nothing is forwarded until that file exists; the
        first client's connection is told on stdout ("connected"). Prints
        "ready" once it listens. Descriptors passed along with a packet (as
        Qt passes its shared memory to the X server) go with it.
"""
import os
import queue
import socket
import sys
import threading
import time


def pump(source, sink, delay, released):
    """Reads from source; a writer delivers each packet delay seconds later."""
    due = queue.Queue()

    def deliver():
        while True:
            at, data, fds = due.get()
            if data is None:
                break
            released.wait()
            time.sleep(max(0.0, at - time.monotonic()))
            try:
                if fds:
                    sent = socket.send_fds(sink, [data], fds)
                    sink.sendall(data[sent:])
                else:
                    sink.sendall(data)
            except OSError:
                break
            finally:
                for fd in fds:
                    os.close(fd)
        try:
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    writer = threading.Thread(target=deliver, daemon=True)
    writer.start()
    while True:
        try:
            data, fds, _, _ = socket.recv_fds(source, 65536, 16)
        except OSError:
            data, fds = b"", []
        due.put((time.monotonic() + delay, data or None, fds))
        if not data:
            break


def serve(listen, target, delay, hold):
    if os.path.exists(listen):
        os.unlink(listen)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(listen)
    server.listen(16)
    released = threading.Event()
    if hold:
        def wait_for_release():
            while not os.path.exists(hold):
                time.sleep(0.02)
            released.set()
        threading.Thread(target=wait_for_release, daemon=True).start()
    else:
        released.set()
    print("ready", flush=True)
    told = False
    while True:
        client, _ = server.accept()
        display = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        display.connect(target)
        if not told:
            print("connected", flush=True)
            told = True
        for source, sink in ((client, display), (display, client)):
            threading.Thread(target=pump, args=(source, sink, delay, released), daemon=True).start()


if __name__ == "__main__":
    serve(sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4] if len(sys.argv) > 4 else None)
