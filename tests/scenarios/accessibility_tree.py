#!/usr/bin/python3
"""Prints what a screen reader finds of one running application on the accessibility bus (AT-SPI).

  accessibility_tree.py <pid>

One JSON document on standard output: {"nodes": [...]}, each node in reading order (depth first)
with its object path, parent (an index, -1 for the application), role, name, description, states,
actions, text, value (null without the value interface), and extents on the screen. Exits 3 when the
application is not on the bus.
"""

import json
import sys

from bus_driver import MAX_DEPTH, MAX_NODES, Atspi, describe, find_application, safe


def walk(app):
    nodes = []

    def visit(acc, parent, depth):
        if acc is None or depth > MAX_DEPTH or len(nodes) >= MAX_NODES:
            return
        index = len(nodes)
        node = describe(acc)
        node["parent"] = parent
        nodes.append(node)
        for i in range(safe(acc.get_child_count, 0)):
            visit(safe(lambda i=i: acc.get_child_at_index(i), None), index, depth + 1)

    for i in range(safe(app.get_child_count, 0)):
        visit(safe(lambda i=i: app.get_child_at_index(i), None), -1, 0)
    return nodes


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    # Answers are read afresh: a cached name would be the one of an earlier screen.
    Atspi.set_timeout(5000, 20000)
    app = find_application(int(sys.argv[1]))
    if app is None:
        desktop = Atspi.get_desktop(0)
        present = [
            "%s (%d)" % (app.get_name(), app.get_process_id())
            for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
            if app is not None
        ]
        print("accessibility_tree: no application with that process on the bus; it has: %s"
              % (", ".join(present) or "none"), file=sys.stderr)
        return 3
    app.clear_cache()
    json.dump({"nodes": walk(app)}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
