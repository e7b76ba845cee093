#!/usr/bin/python3
# A stand-in desktop notification server on the session bus: writes one JSON line per Notify
# call to the file it is given, after a first line {"ready": true} once it owns its bus name.
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, out):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.out = out
        self.next_id = 0

    def write(self, entry):
        self.out.write(json.dumps(entry) + "\n")
        self.out.flush()

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        self.write({"app": str(app), "icon": str(icon), "summary": str(summary),
                    "body": str(body)})
        return self.next_id

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "merge-defence checks", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    out = open(sys.argv[1], "a", encoding="utf-8")
    name = dbus.service.BusName(INTERFACE, bus)  # kept alive for as long as we serve
    server = Server(bus, out)
    server.write({"ready": True})
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
