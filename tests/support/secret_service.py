#!/usr/bin/python3
"""A secret store for the tests, on a private session bus: the KWallet D-Bus
interface that QtKeychain speaks where no other backend is installed, with one
wallet kept in memory for the life of the process.

  secret_service.py --delay SECONDS [--state FILE] [--log FILE]

--delay 0 answers at once, a positive delay answers each call that late, and
a negative one never answers (the calls wait until the caller gives up).
--state keeps the wallet in a JSON file, read at start and written at every
change, so a restarted service (with another delay) holds what it held.
Runs with Debian's /usr/bin/python3 (python3-dbus, python3-gi).
"""
import argparse
import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.kde.KWallet"
NAMES = (("org.kde.kwalletd5", "/modules/kwalletd5"), ("org.kde.kwalletd", "/modules/kwalletd"))


class Entries(dict):
    """(folder, key) -> password, saved to the state file at every change."""

    def __init__(self, state):
        super().__init__()
        self.state = state
        if state and os.path.exists(state):
            with open(state) as saved:
                for folder, keys in json.load(saved).items():
                    for key, value in keys.items():
                        super().__setitem__((folder, key), value)

    def save(self):
        if not self.state:
            return
        folders = {}
        for (folder, key), value in self.items():
            folders.setdefault(folder, {})[key] = value
        with open(self.state + ".new", "w") as out:
            json.dump(folders, out)
        os.replace(self.state + ".new", self.state)

    def __setitem__(self, key, value):
        super().__setitem__(key, value)
        self.save()

    def pop(self, key, default=None):
        value = super().pop(key, default)
        self.save()
        return value


class Wallet(dbus.service.Object):
    def __init__(self, bus, path, entries, delay, log):
        super().__init__(bus, path)
        self.entries = entries
        self.delay = delay
        self.log = log

    def answer(self, name, args, value, ok):
        if self.log:
            with open(self.log, "a") as out:
                out.write("%s %s\n" % (name, " ".join(str(a) for a in args[1:3])))
        if self.delay < 0:
            return
        if self.delay == 0:
            ok(value)
        else:
            GLib.timeout_add(int(self.delay * 1000), lambda: (ok(value), False)[1])

    @dbus.service.method(INTERFACE, out_signature="b", async_callbacks=("ok", "err"))
    def isEnabled(self, ok, err):
        self.answer("isEnabled", (), True, ok)

    @dbus.service.method(INTERFACE, out_signature="s", async_callbacks=("ok", "err"))
    def networkWallet(self, ok, err):
        self.answer("networkWallet", (), "kdewallet", ok)

    @dbus.service.method(INTERFACE, out_signature="s", async_callbacks=("ok", "err"))
    def localWallet(self, ok, err):
        self.answer("localWallet", (), "kdewallet", ok)

    @dbus.service.method(INTERFACE, out_signature="i", async_callbacks=("ok", "err"))
    def open(self, wallet, window, appid, ok, err):
        self.answer("open", (wallet, window, appid), 1, ok)

    @dbus.service.method(INTERFACE, out_signature="b", async_callbacks=("ok", "err"))
    def isOpen(self, handle, ok, err):
        self.answer("isOpen", (handle,), True, ok)

    @dbus.service.method(INTERFACE, out_signature="b", async_callbacks=("ok", "err"))
    def hasFolder(self, handle, folder, appid, ok, err):
        self.answer("hasFolder", (handle, folder), any(f == folder for f, _ in self.entries), ok)

    @dbus.service.method(INTERFACE, out_signature="b", async_callbacks=("ok", "err"))
    def createFolder(self, handle, folder, appid, ok, err):
        self.answer("createFolder", (handle, folder), True, ok)

    @dbus.service.method(INTERFACE, out_signature="b", async_callbacks=("ok", "err"))
    def hasEntry(self, handle, folder, key, appid, ok, err):
        self.answer("hasEntry", (handle, folder, key), (str(folder), str(key)) in self.entries, ok)

    @dbus.service.method(INTERFACE, out_signature="i", async_callbacks=("ok", "err"))
    def entryType(self, handle, folder, key, appid, ok, err):
        # 1 is a password entry, 0 an unknown one.
        self.answer("entryType", (handle, folder, key), 1 if (str(folder), str(key)) in self.entries else 0, ok)

    @dbus.service.method(INTERFACE, out_signature="s", async_callbacks=("ok", "err"))
    def readPassword(self, handle, folder, key, appid, ok, err):
        self.answer("readPassword", (handle, folder, key), self.entries.get((str(folder), str(key)), ""), ok)

    @dbus.service.method(INTERFACE, out_signature="i", async_callbacks=("ok", "err"))
    def writePassword(self, handle, folder, key, value, appid, ok, err):
        self.entries[(str(folder), str(key))] = str(value)
        self.answer("writePassword", (handle, folder, key), 0, ok)

    @dbus.service.method(INTERFACE, out_signature="i", async_callbacks=("ok", "err"))
    def removeEntry(self, handle, folder, key, appid, ok, err):
        self.entries.pop((str(folder), str(key)), None)
        self.answer("removeEntry", (handle, folder, key), 0, ok)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--state")
    parser.add_argument("--log")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    entries = Entries(args.state)
    keep = []
    for name, path in NAMES:
        keep.append(dbus.service.BusName(name, bus))
        keep.append(Wallet(bus, path, entries, args.delay, args.log))
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
