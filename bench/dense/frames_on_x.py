#!/usr/bin/python3
"""Watches one application's window on the X server from outside its process and reports when the frame
that shows each parking answer reaches the server.

  frames_on_x.py <pid>

The app (lumra_bench_dense_city on a real window) marks its window with a property of the answer's own,
_LUMRA_ANSWER_<n>, as the scene graph takes the first scene that holds the answer's features. The mark
goes down the app's X connection before the frame's image does, and the server hands events out in the
order it handles requests: the first damage to the window after the mark is that frame. For each mark
it prints

  answer <n>: marked at <ms>, its frame on the X server at <ms>

in milliseconds of the monotonic clock (the server's time stamps, which Xvfb takes from it). Runs until it
is stopped (SIGTERM); exits 3 when the app shows no window within two minutes, 4 when the server has no
DAMAGE extension.
"""

import ctypes
import ctypes.util
import select
import signal
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")

Window = Atom = Time = ctypes.c_ulong
PropertyNotify = 28
PropertyChangeMask = 1 << 22
XDamageReportRawRectangles = 0
IsViewable = 2
MARK = b"_LUMRA_ANSWER_"


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window)]


class XPropertyEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("atom", Atom), ("time", Time), ("state", ctypes.c_int)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("damage", ctypes.c_ulong), ("level", ctypes.c_int),
                                     ("more", ctypes.c_int), ("timestamp", Time)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("any", XAnyEvent), ("property", XPropertyEvent),
                ("damage", XDamageNotifyEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetAtomName.restype = ctypes.c_void_p
x11.XGetAtomName.argtypes = [ctypes.c_void_p, Atom]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

# Xlib's own handler ends the process on any error. The app makes and drops windows of its own as it
# starts (the toolkit's probes of the GL setup), and one may go between the tree's listing and the look at
# its properties: such a window is not the app's, so the error is ignored.
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x11.XSetErrorHandler.argtypes = [ErrorHandler]
x11.XSetErrorHandler.restype = ctypes.c_void_p
ignore_errors = ErrorHandler(lambda display, error: 0)


def app_windows(display, root, pid, pid_atom):
    """The app's top-level windows that show, by the process id the toolkit sets on them."""
    found = []
    root_out, parent = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return found
    for i in range(count.value):
        window = children[i]
        kind, form, items, after = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if x11.XGetWindowProperty(display, window, pid_atom, 0, 1, 0, 6, ctypes.byref(kind), ctypes.byref(form),
                                  ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) != 0:
            continue
        owner = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0] if data and items.value == 1 else None
        if data:
            x11.XFree(data)
        attributes = XWindowAttributes()
        if owner == pid and x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and \
                attributes.map_state == IsViewable:
            found.append(window)
    if children:
        x11.XFree(children)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    x11.XSetErrorHandler(ignore_errors)
    display = x11.XOpenDisplay(None)
    if not display:
        print("frames_on_x: no X display", file=sys.stderr)
        return 4
    events, errors = ctypes.c_int(), ctypes.c_int()
    if not xdamage.XDamageQueryExtension(display, ctypes.byref(events), ctypes.byref(errors)):
        print("frames_on_x: the X server has no DAMAGE extension", file=sys.stderr)
        return 4
    damage_notify = events.value  # XDamageNotify is the extension's first event
    root = x11.XDefaultRootWindow(display)
    pid_atom = x11.XInternAtom(display, b"_NET_WM_PID", 0)
    windows = []
    deadline = time.monotonic() + 120
    while not windows and time.monotonic() < deadline:
        windows = app_windows(display, root, pid, pid_atom)
        if not windows:
            time.sleep(0.05)
    if not windows:
        print("frames_on_x: the app showed no window", file=sys.stderr)
        return 3
    for window in windows:
        x11.XSelectInput(display, window, PropertyChangeMask)
        xdamage.XDamageCreate(display, window, XDamageReportRawRectangles)
    x11.XSync(display, 0)
    print(f"frames_on_x: watching {len(windows)} window(s)", file=sys.stderr, flush=True)

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    names = {}
    marked = {}  # the answers whose frame has not reached the server yet: their mark's time

    def server_ms(stamp):
        # The server's 32-bit milliseconds of the monotonic clock, unwrapped against ours.
        now = int(time.monotonic() * 1000)
        return now - ((now - stamp) & 0xFFFFFFFF)

    connection = x11.XConnectionNumber(display)
    event = XEvent()
    while True:
        if not x11.XPending(display):
            if stopping:
                # Every frame the server drew before the stop is in: a round trip lets it all reach us.
                if len(stopping) == 1:
                    stopping.append(True)
                    x11.XSync(display, 0)
                    continue
                break
            select.select([connection], [], [], 0.2)
            continue
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == PropertyNotify:
            atom = event.property.atom
            if atom not in names:
                text = x11.XGetAtomName(display, atom)
                names[atom] = ctypes.string_at(text) if text else b""
                if text:
                    x11.XFree(text)
            name = names[atom]
            if name.startswith(MARK):
                marked[name[len(MARK):].decode()] = (server_ms(event.property.time), time.monotonic() * 1000)
        elif event.type == damage_notify and marked:
            at, taken = server_ms(event.damage.timestamp), time.monotonic() * 1000
            for answer, (mark, mark_taken) in marked.items():
                print(f"answer {answer}: marked at {mark}, its frame on the X server at {at} "
                      f"(taken in here at {mark_taken:.1f} and {taken:.1f})", flush=True)
            marked.clear()
    return 0


if __name__ == "__main__":
    sys.exit(main())
