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

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# A screen holds a few hundred nodes; a deeper tree is a cycle.
MAX_DEPTH = 64
MAX_NODES = 5000


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def text_of(acc):
    try:
        iface = acc.get_text_iface()
        if iface is None:
            return ""
        return Atspi.Text.get_text(iface, 0, Atspi.Text.get_character_count(iface))
    except gi.repository.GLib.Error:
        return ""


def actions_of(acc):
    try:
        iface = acc.get_action_iface()
        if iface is None:
            return []
        return [Atspi.Action.get_action_name(iface, i) for i in range(Atspi.Action.get_n_actions(iface))]
    except gi.repository.GLib.Error:
        return []


def value_of(acc):
    try:
        iface = acc.get_value_iface()
        if iface is None:
            return None
        try:
            text = Atspi.Value.get_text(iface) or ""
        except gi.repository.GLib.Error:
            text = ""
        return {"current": Atspi.Value.get_current_value(iface), "text": text}
    except gi.repository.GLib.Error:
        return None


def walk(app):
    nodes = []

    def visit(acc, parent, depth):
        if acc is None or depth > MAX_DEPTH or len(nodes) >= MAX_NODES:
            return
        states = [s.value_nick for s in acc.get_state_set().get_states()]
        try:
            box = acc.get_extents(Atspi.CoordType.SCREEN)
            extents = [box.x, box.y, box.width, box.height]
        except gi.repository.GLib.Error:
            extents = [0, 0, 0, 0]
        index = len(nodes)
        nodes.append(
            {
                "path": acc.path,
                "parent": parent,
                "role": acc.get_role_name(),
                "name": acc.get_name() or "",
                "description": acc.get_description() or "",
                "states": states,
                "actions": actions_of(acc),
                "text": text_of(acc),
                "value": value_of(acc),
                "extents": extents,
            }
        )
        for i in range(acc.get_child_count()):
            visit(acc.get_child_at_index(i), index, depth + 1)

    for i in range(app.get_child_count()):
        visit(app.get_child_at_index(i), -1, 0)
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
