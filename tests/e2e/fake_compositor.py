"""Broken Wayland compositors, for the start-up checks.

    fake_compositor.py listen hangup|silent SOCKET   a Unix socket at SOCKET
        that accepts each client and hangs up at once, or never answers; it
        prints "ready" once it listens
    fake_compositor.py hand-over hangup|silent COMMAND...   runs COMMAND with
        WAYLAND_SOCKET naming one end of a socket pair whose other end does
        the same, and exits with COMMAND's status
"""
import os
import socket
import subprocess
import sys


def listen(kind, path):
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    print("ready", flush=True)
    held = []
    while True:
        client, _ = server.accept()
        if kind == "hangup":
            client.close()
        else:
            held.append(client)


def hand_over(kind, command):
    ours, theirs = socket.socketpair()
    if kind == "hangup":
        ours.close()
    env = dict(os.environ, WAYLAND_SOCKET=str(theirs.fileno()))
    sys.exit(subprocess.call(command, env=env, pass_fds=[theirs.fileno()]))


if __name__ == "__main__":
    mode, kind = sys.argv[1], sys.argv[2]
    if kind not in ("hangup", "silent"):
        sys.exit("fake_compositor.py: hangup or silent, not " + kind)
    if mode == "listen":
        listen(kind, sys.argv[3])
    else:
        hand_over(kind, sys.argv[3:])
