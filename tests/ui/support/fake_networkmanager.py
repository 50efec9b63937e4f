#!/usr/bin/python3
"""A stand-in for NetworkManager on a private test bus: only the methods and properties that the
DHCP backend uses, with devices described on the command line. Every method call is appended to the
log file, one line each, so a test can see what was asked.

    fake_networkmanager.py BUS_ADDRESS LOG_FILE DEVICES_JSON

DEVICES_JSON is a list of {"iface", "managed", "state", "method", "disconnect", "renew", "garbled"}:
disconnect "down" (default) or "stuck"; renew "address" (default) or "never"; garbled: every
property of the device comes back as an array of strings.
Prints "ready" once the name is owned; ends when standard input closes.
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ROOT = "/org/freedesktop/NetworkManager"
NM = "org.freedesktop.NetworkManager"
DEVICE = NM + ".Device"
ACTIVE = NM + ".Connection.Active"
IP4 = NM + ".IP4Config"
PROPS = "org.freedesktop.DBus.Properties"
ACTIVATED, IP_CONFIG, DEACTIVATING, DISCONNECTED = 100, 70, 110, 30
STEP_MS = 150


class Log:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8")

    def __call__(self, *words):
        self.file.write(" ".join(str(w) for w in words) + "\n")
        self.file.flush()


class PropertyObject(dbus.service.Object):
    interface = ""
    garbled = False

    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.path = path
        self.props = {}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != self.interface or name not in self.props:
            raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")
        if self.garbled:
            return dbus.Array([dbus.String(name)], signature="s")
        return self.props[name]


class Ip4Config(PropertyObject):
    interface = IP4

    def __init__(self, bus, path, address):
        super().__init__(bus, path)
        self.props["AddressData"] = dbus.Array(
            [dbus.Dictionary({"address": address, "prefix": dbus.UInt32(24)}, signature="sv")], signature="a{sv}")


class ActiveConnection(PropertyObject):
    interface = ACTIVE

    def __init__(self, bus, path, connection):
        super().__init__(bus, path)
        self.props["Connection"] = dbus.ObjectPath(connection)


class Device(PropertyObject):
    interface = DEVICE

    def __init__(self, world, index, setup):
        super().__init__(world.bus, "%s/Devices/%d" % (ROOT, index))
        self.world = world
        self.setup = setup
        self.garbled = setup.get("garbled", False)
        self.method = setup.get("method", "auto")
        self.profile = "%s/Settings/%d" % (ROOT, index)
        self.props.update({
            "Interface": setup["iface"],
            "Managed": dbus.Boolean(setup.get("managed", True)),
            "State": dbus.UInt32(setup.get("state", ACTIVATED)),
            "ActiveConnection": dbus.ObjectPath("/"),
            "Ip4Config": dbus.ObjectPath("/"),
        })
        if self.props["State"] == ACTIVATED:
            self.props["ActiveConnection"] = world.new_active(self.profile)
            self.props["Ip4Config"] = world.new_ip4()

    def set(self, **values):
        self.props.update(values)
        return False  # as a GLib timeout: once

    @dbus.service.method(DEVICE, in_signature="", out_signature="")
    def Disconnect(self):
        self.world.log("Disconnect", self.setup["iface"])
        if self.props["ActiveConnection"] == "/":
            raise dbus.exceptions.DBusException("not active", name=NM + ".Device.NotActive")
        self.set(State=dbus.UInt32(DEACTIVATING))
        if self.setup.get("disconnect", "down") == "down":
            GLib.timeout_add(STEP_MS, lambda: self.set(State=dbus.UInt32(DISCONNECTED),
                                                       ActiveConnection=dbus.ObjectPath("/"),
                                                       Ip4Config=dbus.ObjectPath("/")))

    @dbus.service.method(DEVICE, in_signature="u", out_signature="a{sa{sv}}t")
    def GetAppliedConnection(self, flags):
        self.world.log("GetAppliedConnection", self.setup["iface"])
        if self.props["ActiveConnection"] == "/":
            raise dbus.exceptions.DBusException("not active", name=NM + ".Device.NotActive")
        settings = {
            "connection": dbus.Dictionary({"id": "Wired " + self.setup["iface"]}, signature="sv"),
            "ipv4": dbus.Dictionary({"method": self.method}, signature="sv"),
        }
        return (dbus.Dictionary(settings, signature="sa{sv}"), dbus.UInt64(1))

    def activate(self, connection):
        active = self.world.new_active(connection)
        self.set(State=dbus.UInt32(IP_CONFIG), ActiveConnection=active, Ip4Config=dbus.ObjectPath("/"))
        if self.setup.get("renew", "address") == "address":
            GLib.timeout_add(STEP_MS, lambda: self.set(State=dbus.UInt32(ACTIVATED), Ip4Config=self.world.new_ip4()))
        return active


class Manager(dbus.service.Object):
    def __init__(self, bus, log, setups):
        super().__init__(bus, ROOT)
        self.bus = bus
        self.log = log
        self.count = 0
        self.keep = []
        self.devices = [Device(self, i + 1, setup) for i, setup in enumerate(setups)]

    def next_path(self, kind):
        self.count += 1
        return "%s/%s/%d" % (ROOT, kind, self.count)

    def new_active(self, connection):
        active = ActiveConnection(self.bus, self.next_path("ActiveConnection"), connection)
        self.keep.append(active)
        return dbus.ObjectPath(active.path)

    def new_ip4(self):
        config = Ip4Config(self.bus, self.next_path("IP4Config"), "192.168.2.50")
        self.keep.append(config)
        return dbus.ObjectPath(config.path)

    @dbus.service.method(NM, in_signature="s", out_signature="o")
    def GetDeviceByIpIface(self, iface):
        self.log("GetDeviceByIpIface", iface)
        for device in self.devices:
            if device.setup["iface"] == iface:
                return dbus.ObjectPath(device.path)
        raise dbus.exceptions.DBusException("no device", name=NM + ".UnknownDevice")

    @dbus.service.method(NM, in_signature="ooo", out_signature="o")
    def ActivateConnection(self, connection, device_path, specific):
        self.log("ActivateConnection", connection, device_path, specific)
        for device in self.devices:
            if device.path == device_path and device.profile == connection:
                return device.activate(connection)
        raise dbus.exceptions.DBusException("unknown connection", name=NM + ".UnknownConnection")


def main():
    address, log_path, setups = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    manager = Manager(bus, Log(log_path), setups)
    name = dbus.service.BusName(NM, bus)
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN, lambda *_: loop.quit() or False)
    print("ready", flush=True)
    loop.run()
    del name, manager


if __name__ == "__main__":
    main()
