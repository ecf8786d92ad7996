#!/usr/bin/python3
"""A desktop notification service on the session bus that records what it is sent.

notification_service.py LOG ANSWER [COMMAND...]
  LOG     one JSON object per Notify call is appended to it
  ANSWER  close: the notice is closed at once; open: the user picks "Apri Vestrano";
          none: no answer
Prints "ready" once it owns the name. With COMMAND, runs it then and exits with its status.
"""
import json
import subprocess
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, log, answer):
        super().__init__(bus, PATH)
        self.log = log
        self.answer = answer
        self.next_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app": str(app), "icon": str(icon), "summary": str(summary), "body": str(body),
                                  "actions": [str(a) for a in actions],
                                  "desktop-entry": str(hints.get("desktop-entry", ""))}) + "\n")
        GLib.idle_add(self.reply, self.next_id)
        return self.next_id

    def reply(self, nid):
        if self.answer == "open":
            self.ActionInvoked(nid, "open")
            self.NotificationClosed(nid, 2)
        elif self.answer == "close":
            self.NotificationClosed(nid, 2)
        return False

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body", "body-markup"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["recorder", "tests", "1", "1.2"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, action):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


def main():
    log, answer, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Service(bus, log, answer)
    name = dbus.service.BusName(NAME, bus)
    loop = GLib.MainLoop()
    status = [0]
    if command:
        child = subprocess.Popen(command)

        def ended(_pid, code):
            status[0] = (code >> 8) & 0xff if (code & 0x7f) == 0 else 1
            loop.quit()

        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid, ended)
    print("ready", flush=True)
    loop.run()
    del name, service
    sys.exit(status[0])


if __name__ == "__main__":
    main()
