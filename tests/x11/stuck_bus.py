# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# D-Bus peers that stop answering at one step, for stuck_buses.sh. Each serves until it
# is killed and prints "ready" on standard output once it takes connections.
#   stuck_bus.py silent ADDRESS_KIND WHERE   takes connections and says nothing
#   stuck_bus.py auth ADDRESS_KIND WHERE     answers "AUTH" with the mechanisms it offers,
#                                            never "AUTH EXTERNAL ..."
#   stuck_bus.py hello ADDRESS_KIND WHERE    authenticates, never answers Hello
#   stuck_bus.py launcher ADDRESS            on the bus at ADDRESS: the accessibility
#                                            bus's launcher, enabled, naming the bus in
#                                            $ACCESSIBILITY_ADDRESS
# ADDRESS_KIND is "path" (WHERE: a socket file), "abstract" (WHERE: a name) or "tcp"
# (WHERE: a port on 127.0.0.1).
import os
import socket
import sys
import threading


def listen(kind, where):
    if kind == "tcp":
        server = socket.socket(socket.AF_INET)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", int(where)))
    else:
        server = socket.socket(socket.AF_UNIX)
        server.bind(where if kind == "path" else "\0" + where)
    server.listen(16)
    return server


def serve(connection, mode):
    held = b""
    while mode != "silent":
        data = connection.recv(4096)
        if not data:
            return
        held += data
        while b"\r\n" in held:
            line, held = held.split(b"\r\n", 1)
            line = line.lstrip(b"\0")
            if line == b"AUTH":
                connection.sendall(b"REJECTED EXTERNAL\r\n")
            elif line.startswith(b"AUTH EXTERNAL") and mode == "hello":
                connection.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
            elif line == b"NEGOTIATE_UNIX_FD" and mode == "hello":
                connection.sendall(b"AGREE_UNIX_FD\r\n")
            elif line == b"BEGIN":
                mode = "silent"  # the messages that follow, Hello first, go unanswered
    threading.Event().wait()


def launcher(address):
    from gi.repository import Gio, GLib

    interfaces = Gio.DBusNodeInfo.new_for_xml("""
      <node>
        <interface name="org.a11y.Bus">
          <method name="GetAddress"><arg type="s" direction="out"/></method>
        </interface>
        <interface name="org.a11y.Status">
          <property name="IsEnabled" type="b" access="readwrite"/>
          <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
        </interface>
      </node>""").interfaces
    bus = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (os.environ["ACCESSIBILITY_ADDRESS"],)))

    def get(connection, sender, path, interface, name):
        return GLib.Variant("b", True)

    for interface in interfaces:
        bus.register_object("/org/a11y/bus", interface, call, get, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", ("org.a11y.Bus", 4)), None,
                          Gio.DBusCallFlags.NONE, -1, None)
    assert reply.unpack()[0] == 1, "org.a11y.Bus is taken"
    print("ready", flush=True)
    GLib.MainLoop().run()


def main():
    if sys.argv[1] == "launcher":
        launcher(sys.argv[2])
        return
    server = listen(sys.argv[2], sys.argv[3])
    print("ready", flush=True)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, sys.argv[1]), daemon=True).start()


main()
