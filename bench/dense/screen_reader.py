#!/usr/bin/python3
"""Follows one running application on the accessibility bus (AT-SPI) as a screen reader does, until it
is stopped: it listens to the events the app sends (children added and removed, states, names, focus)
and walks the app's whole tree again each half second, reading each node's role, name and states.

  screen_reader.py <pid>

Waits up to a minute for the app to join the bus; exits 3 when it does not. Prints on standard error
"screen_reader: following <pid>" once it follows the app, then how much it heard when it is stopped.
"""

import os
import sys
import time

# The bus as the scenarios reach it: their driver's connection and lookups.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tests",
                                "scenarios"))
from bus_driver import MAX_DEPTH, Atspi, GLib, find_application, safe  # noqa: E402

# A dense centre's tree is larger than a screen's.
MAX_NODES = 20000
WALK_EVERY_MS = 500


def joined_application(pid):
    # The desktop's children are kept from the bus's signals, which only the main loop takes in: an app
    # that joined since the last look is not among them until the cache is read afresh.
    Atspi.get_desktop(0).clear_cache()
    return safe(lambda: find_application(pid), None)


def walk(app):
    seen = 0

    def visit(acc, depth):
        nonlocal seen
        if acc is None or depth > MAX_DEPTH or seen >= MAX_NODES:
            return
        seen += 1
        safe(acc.get_role_name, "")
        safe(acc.get_name, "")
        safe(lambda: acc.get_state_set().get_states(), [])
        for i in range(safe(acc.get_child_count, 0)):
            visit(safe(lambda i=i: acc.get_child_at_index(i), None), depth + 1)

    app.clear_cache()
    for i in range(safe(app.get_child_count, 0)):
        visit(safe(lambda i=i: app.get_child_at_index(i), None), 0)
    return seen


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    Atspi.set_timeout(5000, 20000)
    app = None
    deadline = time.monotonic() + 60
    context = GLib.MainContext.default()
    while app is None and time.monotonic() < deadline:
        app = joined_application(pid)
        if app is None:
            while context.iteration(False):
                pass
            time.sleep(0.2)
    if app is None:
        print("screen_reader: the app did not join the bus", file=sys.stderr)
        return 3
    heard = [0]

    def on_event(event):
        heard[0] += 1
        source = event.source
        if source is not None:
            safe(source.get_name, "")
            safe(source.get_role_name, "")

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:children-changed", "object:state-changed", "object:property-change",
                 "object:visible-data-changed", "object:text-changed", "focus:"):
        listener.register(kind)

    walks = [0]

    def walk_again():
        walk(app)
        walks[0] += 1
        return True

    def stop():
        Atspi.event_quit()
        return False

    GLib.unix_signal_add(GLib.PRIORITY_HIGH, 15, stop)
    GLib.timeout_add(WALK_EVERY_MS, walk_again)
    print(f"screen_reader: following {pid}", file=sys.stderr, flush=True)
    print(f"screen_reader: {walk(app)} nodes on the first walk", file=sys.stderr, flush=True)
    Atspi.event_main()
    print(f"screen_reader: {heard[0]} events heard, {walks[0]} walks", file=sys.stderr, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
