#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Reads a binary resource file (windres -O res) of a Windows program:
#   resources.py RES icon GROUP PNG...  prints "the PNG files" when the icon group GROUP (a
#                                       name, or a number) holds exactly the given PNG
#                                       images, each once, and says what it holds otherwise
#   resources.py RES manifest           prints the manifest
import struct
import sys


def ident(data, at):
    """A resource's type or name at the offset: a number or a UTF-16 text; and the end."""
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(path):
    """Every resource of the file as {(type, name): bytes}."""
    data = open(path, "rb").read()
    found, at = {}, 0
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = ident(data, at + 8)
        name, _ = ident(data, after)
        found[(kind, name)] = data[at + header:at + header + size]
        at += (header + size + 3) & ~3
    return found


def main():
    found = resources(sys.argv[1])
    if sys.argv[2] == "manifest":
        manifests = [body for (kind, _), body in found.items() if kind == 24]
        print(manifests[0].decode("utf-8") if manifests else "no manifest")
        return
    group_name = int(sys.argv[3]) if sys.argv[3].isdigit() else sys.argv[3]
    group = found.get((14, group_name))
    if group is None:
        groups = [name for kind, name in found if kind == 14]
        sys.exit(f"no icon group {group_name}; the groups are {groups}")
    count = struct.unpack_from("<H", group, 4)[0]
    images = sorted(found[(3, struct.unpack_from("<H", group, 6 + 14 * i + 12)[0])]
                    for i in range(count))
    pngs = sorted(open(path, "rb").read() for path in sys.argv[4:])
    print("the PNG files" if images == pngs else f"{count} images that are not the PNG files")


main()
