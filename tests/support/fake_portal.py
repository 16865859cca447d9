#!/usr/bin/python3
"""A stand-in for xdg-desktop-portal's Screenshot interface on a private session bus.

usage: fake_portal.py LOG SCENARIO [ARG]
  snapshot PNG     Screenshot answers with file://PNG
  refuse R,G,B     Screenshot answers "other" (2); PickColor answers the colour (0..1 each)
  missing R,G,B    no Screenshot method at all; PickColor answers the colour
  cancel           Screenshot answers "cancelled" (1)
  error            every call fails with org.freedesktop.DBus.Error.Failed
  vanish           takes the request, then quits without answering
  silent           takes the request and never answers
Every call is written to LOG as "METHOD key=value ...", one a line. "ready" on stdout once the
name is owned.
"""
import os
import sys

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


def answer_later(req, code, results):
    # The answer comes after the call has returned, as the real portal's does.
    GLib.timeout_add(50, lambda: req.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv")) and False)


def color():
    r, g, b = (float(x) for x in arg.split(","))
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
        elif scenario == "refuse":
            answer_later(req, 2, {})
        elif scenario == "cancel":
            answer_later(req, 1, {})
        return path

    @dbus.service.method(IFACE, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def PickColor(self, parent, options, sender=None):
        req, path = self.common("PickColor", options, sender)
        if scenario in ("refuse", "missing"):
            answer_later(req, 0, {"color": color()})
        return path


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
portal = Portal(bus)
name = dbus.service.BusName(NAME, bus, do_not_queue=True)
print("ready", flush=True)
GLib.MainLoop().run()
