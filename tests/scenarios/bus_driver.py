#!/usr/bin/python3
"""Uses one running application through the accessibility bus (AT-SPI), as a screen reader's user does.

  bus_driver.py <pid>

Reads one request per line on standard input, a JSON object, and answers each with one line of JSON on
standard output. Every request names a node by "role" (as the bus names roles: "push button", "entry";
empty for any) and "name": the whole name in any case, or with "pattern": true a regular expression that matches
the whole name in any case. Only showing nodes are taken unless "showing": false; the first in reading order wins.

  {"op": "read", ...}                          the node: role, name, description, text, value, states,
                                               actions
  {"op": "act", ..., "action": "Press"}        performs the action of that name (any case)
  {"op": "set_text", ..., "text": "..."}       replaces its text through the editable-text interface
  {"op": "insert_text", ..., "text": "..."}    inserts text at its end through the same interface
  {"op": "set_value", ..., "value": 3.0}       sets its current value through the value interface
  {"op": "focused"}                            the node that holds the focus
  {"op": "hear", "text": "..."}                the first showing node whose name, description, text
                                               or value reads that text (any case and spacing)
  {"op": "at", "indices": [0, 3, 1]}           the node reached from the application by those child
                                               indices, one per level (cheap: no walk of the tree)

With "editable": true only nodes with the editable-text interface are taken.

An answer is {"ok": true, "node": {...}} or {"ok": false, "error": "...", "near": [...]}, where "near"
lists the showing nodes of that role (or all showing named nodes) to show what there was instead.
"""

import json
import re
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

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


def safe(call, default):
    try:
        result = call()
        return default if result is None else result
    except GLib.Error:
        return default


def states_of(acc):
    return [s.value_nick for s in safe(lambda: acc.get_state_set().get_states(), [])]


def text_of(acc):
    iface = safe(acc.get_text_iface, None)
    if iface is None:
        return ""
    return safe(lambda: Atspi.Text.get_text(iface, 0, Atspi.Text.get_character_count(iface)), "")


def value_of(acc):
    iface = safe(acc.get_value_iface, None)
    if iface is None:
        return None
    return {
        "current": safe(lambda: Atspi.Value.get_current_value(iface), 0.0),
        "minimum": safe(lambda: Atspi.Value.get_minimum_value(iface), 0.0),
        "maximum": safe(lambda: Atspi.Value.get_maximum_value(iface), 0.0),
        "text": safe(lambda: Atspi.Value.get_text(iface), ""),
    }


def actions_of(acc):
    iface = safe(acc.get_action_iface, None)
    if iface is None:
        return []
    count = safe(lambda: Atspi.Action.get_n_actions(iface), 0)
    return [safe(lambda i=i: Atspi.Action.get_action_name(iface, i), "") for i in range(count)]


def describe(acc):
    box = safe(lambda: acc.get_extents(Atspi.CoordType.SCREEN), None)
    return {
        "path": acc.path,
        "role": safe(acc.get_role_name, ""),
        "name": safe(acc.get_name, ""),
        "description": safe(acc.get_description, ""),
        "text": text_of(acc),
        "value": value_of(acc),
        "states": states_of(acc),
        "actions": actions_of(acc),
        "editable": safe(acc.get_editable_text_iface, None) is not None,
        "extents": [box.x, box.y, box.width, box.height] if box else [0, 0, 0, 0],
    }


def nodes_of(app):
    """Every node under the application, in reading order (depth first)."""
    found = []

    def visit(acc, depth):
        if acc is None or depth > MAX_DEPTH or len(found) >= MAX_NODES:
            return
        found.append(acc)
        for i in range(safe(acc.get_child_count, 0)):
            visit(safe(lambda i=i: acc.get_child_at_index(i), None), depth + 1)

    for i in range(safe(app.get_child_count, 0)):
        visit(safe(lambda i=i: app.get_child_at_index(i), None), 0)
    return found


def matcher(request):
    name = request.get("name", "")
    if request.get("pattern"):
        expression = re.compile(name, re.S | re.I)
        return lambda actual: expression.fullmatch(actual) is not None
    # A person says a name the same in any case: "SKIP" is "Skip".
    return lambda actual: actual.casefold() == name.casefold()


def find(app, request):
    app.clear_cache()
    role = request.get("role", "")
    matches_name = matcher(request)
    showing_only = request.get("showing", True)
    editable_only = request.get("editable", False)
    near = []
    for acc in nodes_of(app):
        acc_role = safe(acc.get_role_name, "")
        if role and acc_role != role:
            continue
        states = states_of(acc)
        if showing_only and "showing" not in states:
            continue
        acc_name = safe(acc.get_name, "")
        if editable_only and safe(acc.get_editable_text_iface, None) is None:
            if acc_name and len(near) < 40:
                near.append("%s \"%s\" (not editable)" % (acc_role, acc_name))
            continue
        if matches_name(acc_name):
            return acc, []
        if (role or acc_name) and len(near) < 40:
            near.append("%s \"%s\"" % (acc_role, acc_name))
    return None, near


def heard_form(text):
    return " ".join(text.split()).casefold()


def hear(app, text):
    app.clear_cache()
    wanted_text = heard_form(text)
    heard = []
    for acc in nodes_of(app):
        if "showing" not in states_of(acc):
            continue
        value = value_of(acc) or {}
        reads = heard_form(" ".join([safe(acc.get_name, ""), safe(acc.get_description, ""),
                                     text_of(acc), value.get("text", "")]))
        if wanted_text in reads:
            return {"ok": True, "node": describe(acc)}
        if reads and len(heard) < 60:
            heard.append("\"%s\"" % reads[:80])
    return {"ok": False, "error": "nothing showing on the bus reads \"%s\"" % text, "near": heard}


def wanted(request):
    what = "a %s node" % request["role"] if request.get("role") else "a node"
    how = "whose name matches /%s/" if request.get("pattern") else "named \"%s\""
    return "%s %s%s" % (what, how % request.get("name", ""),
                        ", showing" if request.get("showing", True) else "")


def handle(app, request):
    op = request.get("op")
    if op == "focused":
        app.clear_cache()
        for acc in nodes_of(app):
            if "focused" in states_of(acc):
                return {"ok": True, "node": describe(acc)}
        return {"ok": False, "error": "no node holds the focus"}
    if op == "hear":
        return hear(app, request.get("text", ""))
    if op == "at":
        app.clear_cache()
        acc = app
        for index in request.get("indices", []):
            acc = safe(lambda index=index: acc.get_child_at_index(index), None)
            if acc is None:
                return {"ok": False, "error": "no node at %s" % request.get("indices")}
        return {"ok": True, "node": describe(acc)}
    acc, near = find(app, request)
    if acc is None:
        return {"ok": False, "error": "%s is not on the bus" % wanted(request), "near": near}
    if op == "read":
        return {"ok": True, "node": describe(acc)}
    if op == "act":
        action = request.get("action", "")
        names = actions_of(acc)
        lowered = [n.lower() for n in names]
        if action.lower() not in lowered:
            return {"ok": False, "error": "%s has no action \"%s\"; it has: %s"
                    % (wanted(request), action, ", ".join(names) or "none")}
        iface = acc.get_action_iface()
        done = safe(lambda: Atspi.Action.do_action(iface, lowered.index(action.lower())), False)
        if not done:
            return {"ok": False, "error": "the action \"%s\" of %s failed" % (action, wanted(request))}
        return {"ok": True, "node": describe(acc)}
    if op in ("set_text", "insert_text"):
        iface = safe(acc.get_editable_text_iface, None)
        if iface is None:
            return {"ok": False, "error": "%s has no editable-text interface (states: %s)"
                    % (wanted(request), ", ".join(states_of(acc)))}
        text = request.get("text", "")
        if op == "set_text":
            done = safe(lambda: Atspi.EditableText.set_text_contents(iface, text), False)
        else:
            at = len(text_of(acc))
            done = safe(lambda: Atspi.EditableText.insert_text(iface, at, text, len(text.encode())), False)
        if not done:
            return {"ok": False, "error": "the editable-text interface of %s refused the text" % wanted(request)}
        return {"ok": True, "node": describe(acc)}
    if op == "set_value":
        iface = safe(acc.get_value_iface, None)
        if iface is None:
            return {"ok": False, "error": "%s has no value interface" % wanted(request)}
        if not safe(lambda: Atspi.Value.set_current_value(iface, float(request.get("value", 0))), False):
            return {"ok": False, "error": "the value interface of %s refused the value" % wanted(request)}
        return {"ok": True, "node": describe(acc)}
    return {"ok": False, "error": "no such request: %s" % op}


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    Atspi.set_timeout(5000, 20000)
    app = find_application(int(sys.argv[1]))
    if app is None:
        print("bus_driver: no application with that process on the bus", file=sys.stderr)
        return 3
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            answer = handle(app, json.loads(line))
        except (ValueError, re.error, GLib.Error) as error:
            answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
