#!/usr/bin/python3
"""A stand-in for xdg-desktop-portal's Screenshot interface on a private session bus.

usage: fake_portal.py LOG SCENARIO [ARG]
  snapshot PNG     Screenshot answers with file://PNG
  refuse R,G,B     Screenshot answers "other" (2); PickColor answers the colour (0..1 each)
  missing R,G,B    no Screenshot method at all; PickColor answers the colour
  cancel [MS]      Screenshot answers "cancelled" (1) after MS ms (50), as a person does from a
                   permission dialog; so does PickColor, from the compositor's picker
  decline [R,G,B]  Screenshot answers "cancelled" (1) at once, as KWin 5.27 does; PickColor answers
                   the colour, or "other" (2) without one
  pick KIND        Screenshot answers "other" (2); PickColor answers a colour of the kind KIND
                   (see COLORS): of a wrong D-Bus type or not a number
  uri URI          Screenshot answers with URI exactly as given
  twice URI        Screenshot answers with URI twice
  code N R,G,B     Screenshot answers the code N; PickColor answers the colour
  impostor R,G,B   another connection answers first on the request's path with pure red; then
                   Screenshot answers "other" (2) and PickColor the colour
  error            every call fails with org.freedesktop.DBus.Error.Failed
  vanish           takes the request, then quits without answering
  silent           takes the request and never answers
Every call is written to LOG as "METHOD key=value ...", one a line. "ready" on stdout once the
name is owned. With ANSWERED_AT=FILE in the environment, the monotonic clock's nanoseconds at each
Response are written to FILE (for timing from the answer on).
"""
import os
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.Screenshot"
log_path, scenario = sys.argv[1], sys.argv[2]
arg = sys.argv[3] if len(sys.argv) > 3 else ""


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass

    @dbus.service.method("org.freedesktop.portal.Request")
    def Close(self):
        note("Close")


def note(line):
    with open(log_path, "a") as f:
        f.write(line + "\n")


def request(bus, sender, options):
    token = str(options.get("handle_token", "t"))
    path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
    return Request(bus, path), dbus.ObjectPath(path)


def answer_later(req, code, results, ms=50):
    # The answer comes after the call has returned, as the real portal's does.
    def answer():
        if os.environ.get("ANSWERED_AT"):
            with open(os.environ["ANSWERED_AT"], "w") as f:
                f.write("%d\n" % time.monotonic_ns())
        req.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
        return False
    GLib.timeout_add(ms, answer)


def D(x):
    return dbus.Double(float(x))


# Colours no portal should send, each a fault seen or likely: (D-Bus value).
COLORS = {
    "struct-of-structs": lambda: dbus.Struct((dbus.Struct((D(0.2), D(0.4), D(0.6)), signature="ddd"),),
                                             signature="(ddd)"),
    "integers": lambda: dbus.Struct((dbus.Int32(51), dbus.Int32(102), dbus.Int32(153)), signature="iii"),
    "nan": lambda: dbus.Struct((D("nan"), D("nan"), D("nan")), signature="ddd"),
    "infinite": lambda: dbus.Struct((D("inf"), D(0.5), D(0.5)), signature="ddd"),
    "two": lambda: dbus.Struct((D(0.2), D(0.4)), signature="dd"),
    "four": lambda: dbus.Struct((D(0.2), D(0.4), D(0.6), D(1)), signature="dddd"),
    "array": lambda: dbus.Array([D(0.2), D(0.4), D(0.6)], signature="d"),
    "text": lambda: dbus.String("#336699"),
    "double": lambda: D(0.5),
}


def color(rgb=None):
    r, g, b = (float(x) for x in (rgb or arg).split(","))
    return dbus.Struct((dbus.Double(r), dbus.Double(g), dbus.Double(b)), signature="ddd")


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus

    def common(self, method, options, sender):
        note(method + "".join(" %s=%s" % (k, options[k]) for k in sorted(options)))
        if scenario == "error":
            raise dbus.exceptions.DBusException("refused by test", name="org.freedesktop.DBus.Error.Failed")
        req, path = request(self.bus, sender, options)
        if scenario == "vanish":
            GLib.timeout_add(100, lambda: os._exit(0))
        return req, path

    @dbus.service.method(IFACE, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def Screenshot(self, parent, options, sender=None):
        if scenario == "missing":
            raise dbus.exceptions.DBusException("no such method", name="org.freedesktop.DBus.Error.UnknownMethod")
        req, path = self.common("Screenshot", options, sender)
        if scenario == "snapshot":
            answer_later(req, 0, {"uri": "file://" + arg})
        elif scenario == "uri":
            answer_later(req, 0, {"uri": arg})
        elif scenario == "twice":
            answer_later(req, 0, {"uri": arg})
            answer_later(req, 0, {"uri": arg}, 60)
        elif scenario == "code":
            answer_later(req, int(arg), {})
        elif scenario == "impostor":
            # Same path, same interface, but sent from a connection that is not the portal's.
            fake = Request(impostor, path)
            GLib.timeout_add(10, lambda: fake.Response(dbus.UInt32(0), dbus.Dictionary(
                {"color": dbus.Struct((D(1), D(0), D(0)), signature="ddd")}, signature="sv")) and False)
            answer_later(req, 2, {}, 200)
        elif scenario == "refuse" or scenario == "pick":
            answer_later(req, 2, {})
        elif scenario == "cancel":
            answer_later(req, 1, {}, int(arg or 50))
        elif scenario == "decline":
            answer_later(req, 1, {}, 0)
        return path

    @dbus.service.method(IFACE, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def PickColor(self, parent, options, sender=None):
        req, path = self.common("PickColor", options, sender)
        if scenario in ("refuse", "missing", "impostor") or (scenario == "decline" and arg):
            answer_later(req, 0, {"color": color()})
        elif scenario == "code":
            answer_later(req, 0, {"color": color(sys.argv[4])})
        elif scenario == "decline":
            answer_later(req, 2, {})
        elif scenario == "cancel":
            answer_later(req, 1, {})
        elif scenario == "pick":
            answer_later(req, 0, {"color": COLORS[arg]()})
        return path


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
impostor = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"]) if scenario == "impostor" else None
portal = Portal(bus)
name = dbus.service.BusName(NAME, bus, do_not_queue=True)
print("ready", flush=True)
GLib.MainLoop().run()
