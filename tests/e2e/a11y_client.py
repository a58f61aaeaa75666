"""What a screen reader learns of the running program over AT-SPI.

Run by a11y.sh with the window's client origin on the screen as arguments,
on the X server and session bus that script set up. Walks the program's
tree as a screen reader would, drives the window with xdotool, and checks
what the tree and its events say. Every wait polls against a deadline.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Jettora  Version 2.0"
# Left and top of nozzles 1 to 10 and of the picture in the client area, as
# the layout places them; the nozzles are 24 pixels square.
NOZZLES = [None, (216, 136), (424, 128), (496, 352), (320, 488), (144, 352),
           (326, 208), (396, 266), (368, 358), (276, 356), (250, 266)]
PICTURE = (48, 8, 585, 609)
DEADLINE = 20
Failures = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(ok, message):
    if not ok:
        print("FAIL: " + message, file=sys.stderr)
        Failures.append(message)


def pump():
    # Events arrive through the default main context; no main loop runs, so
    # nothing is cached and every read asks the program afresh.
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def poll(what, seconds=DEADLINE):
    """Calls what() every 50 ms until it returns something true."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            result = what()
        except Exception:  # the tree can change under a read
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def states(node):
    return node.getState()


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is None:
            continue
        for frame in children(app):
            if frame is not None and frame.name == TITLE:
                return frame
    return None


def window_parts():
    frame = find_frame()
    if frame is None:
        return None
    kids = children(frame)
    nozzles = {}
    for index, kid in enumerate(kids):
        if kid.name.startswith("Nozzle "):
            nozzles[int(kid.name.split()[1])] = (index, kid)
    if len(nozzles) != 10:
        return None
    by_name = {kid.name: (index, kid) for index, kid in enumerate(kids)}
    return frame, kids, nozzles, by_name


def click(node):
    x, y, w, h = extents(node)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                    "sleep", "0.1", "click", "1"], check=True)


def focused_name(frame):
    for kid in children(frame):
        if states(kid).contains(pyatspi.STATE_FOCUSED):
            return (kid.getRoleName(), kid.name)
    return None


def main():
    ox, oy = int(sys.argv[1]), int(sys.argv[2])

    events = []

    def record(event):
        events.append((time.monotonic(), event.type, event.source.name if event.source else "",
                       event.detail1))

    moves = []

    def record_move(event):
        r = event.any_data
        moves.append((event.source.name if event.source else "", (r.x, r.y, r.width, r.height)))

    pyatspi.Registry.registerEventListener(
        record, "object:state-changed:checked", "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(record_move, "object:bounds-changed")

    parts = poll(window_parts)
    if parts is None:
        fail("the program's window with ten nozzles did not appear on the accessibility bus")
    frame, kids, nozzles, by_name = parts

    # The picture, under the nozzles, with its place on the screen.
    index, picture = by_name.get("Fountain plan", (None, None))
    if picture is None:
        fail("no child named 'Fountain plan'; children: %s" % [k.name for k in kids])
    check(picture.getRole() == pyatspi.ROLE_IMAGE, "the picture's role is %s" % picture.getRoleName())
    want = (ox + PICTURE[0], oy + PICTURE[1], PICTURE[2], PICTURE[3])
    check(extents(picture) == want, "the picture is at %s, expected %s" % (extents(picture), want))
    check(index > max(i for i, _ in nozzles.values()), "the picture comes before a nozzle")

    # The ten nozzles topmost first, the last laid on the plan first, all
    # idle: a screen reader that takes the first child under the pointer
    # finds the nozzle a press there would take.
    order = [nozzles[n][0] for n in range(10, 0, -1)]
    check(order == sorted(order), "the nozzles are not topmost first: %s" % order)
    for number in range(1, 11):
        nozzle = nozzles[number][1]
        left, top = NOZZLES[number]
        want = (ox + left, oy + top, 24, 24)
        check(nozzle.getRole() == pyatspi.ROLE_IMAGE, "nozzle %d's role is %s" % (number, nozzle.getRoleName()))
        check(extents(nozzle) == want, "nozzle %d is at %s, expected %s" % (number, extents(nozzle), want))
        check(nozzle.description == "idle", "nozzle %d is described as %r" % (number, nozzle.description))
        check(not states(nozzle).contains(pyatspi.STATE_CHECKED), "nozzle %d reads as checked" % number)

    # Hit testing: a point on nozzle 1 finds it, a point of bare picture the
    # picture, as the mouse would.
    component = frame.queryComponent()
    x, y, _, _ = extents(nozzles[1][1])
    hit = component.getAccessibleAtPoint(x + 12, y + 12, pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == "Nozzle 1", "at nozzle 1's centre: %s" % (hit and hit.name))
    hit = component.getAccessibleAtPoint(ox + 60, oy + 20, pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == "Fountain plan", "on the bare picture: %s" % (hit and hit.name))

    label = next((k for k in kids if k.name.startswith("Avg. Nbr")), None)
    if label is None:
        fail("no average label among %s" % [k.name for k in kids])
    check(label.getRole() == pyatspi.ROLE_LABEL, "the average label's role is %s" % label.getRoleName())
    check(label.name == "Avg. Nbr On: 0.00", "the label reads %r at start" % label.name)

    # Keyboard reach: the focus starts on Start, Tab goes to Stop, to the
    # text box, to the plan's nozzle 1, to the footer link and round to Start.
    footer = "Jettora by its author  -  www.jettora.example"
    for keys, want in ((None, ("push button", "Start")), ("Tab", ("push button", "Stop")),
                       ("Tab", ("text", "")), ("Tab", ("image", "Nozzle 1")), ("Right", ("image", "Nozzle 2")),
                       ("Tab", ("link", footer)), ("Tab", ("push button", "Start"))):
        if keys:
            subprocess.run(["xdotool", "key", keys], check=True)
        got = poll(lambda: focused_name(frame) == want and want, 5)
        check(got, "after %s the focus is on %s, expected %s" % (keys or "start", focused_name(frame), want))

    # Start: a second later nozzle 1 fires and the label reads the first
    # average, and both changes were announced.
    start = by_name["Start"][1]
    clicked = time.monotonic()
    click(start)

    def fired():
        n = nozzles[1][1]
        return (states(n).contains(pyatspi.STATE_CHECKED) and n.description == "firing"
                and label.name == "Avg. Nbr. On:  1.00")
    if not poll(fired):
        fail("after Start, nozzle 1 reads %r and the label %r" % (nozzles[1][1].description, label.name))
    seen = time.monotonic() - clicked
    check(seen >= 0.9, "nozzle 1 fired %.2f s after the click, before its second was up" % seen)
    announced = poll(lambda: any(t == "object:state-changed:checked" and n == "Nozzle 1" and d == 1
                                 for _, t, n, d in events)
                     and any(t == "object:property-change:accessible-name" and n == "Avg. Nbr. On:  1.00"
                             for _, t, n, _ in events), 5)
    check(announced, "the switch was not announced; events: %s" % events)

    # A drag moves nozzle 1, and its extents follow.
    x, y, _, _ = extents(nozzles[1][1])
    cx, cy = x + 12, y + 12
    subprocess.run(["xdotool", "mousemove", str(cx), str(cy), "sleep", "0.1", "mousedown", "1", "sleep", "0.1",
                    "mousemove", str(cx - 40), str(cy + 100), "sleep", "0.1",
                    "mousemove", str(ox + 120), str(oy + 450), "sleep", "0.1", "mouseup", "1"], check=True)
    want = (ox + 120 - 12, oy + 450 - 12, 24, 24)
    if not poll(lambda: extents(nozzles[1][1]) == want, 5):
        check(False, "after the drag nozzle 1 is at %s, expected %s" % (extents(nozzles[1][1]), want))
    # The move was announced, by the nozzle, with its new place.
    check(poll(lambda: ("Nozzle 1", want) in moves, 5),
          "no bounds-changed of nozzle 1 to %s; moves announced: %s" % (want, moves))

    if Failures:
        sys.exit(1)
    print("a11y: the tree, its names, states, places and announcements are as expected")


main()
