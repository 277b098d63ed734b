#!/usr/bin/env python3
"""Walks a file of MS-NRBF streams placed back to back and prints one line per stream root.

A cross-check of the save file that shares no code with the game's reader: it follows the
record layouts of the binary format on its own. With --save it also checks the save file's
record order (Single, 10 strings/Booleans as laid out, then an optional List<string>).

Usage: tools/nrbf_walk.py [--save] [--verbose] FILE
Exit status: 0 when every stream parses (and, with --save, the records are as expected), 1 otherwise.
"""
import struct
import sys

PRIMITIVE_SIZES = {1: 1, 2: 1, 6: 8, 7: 2, 8: 4, 9: 8, 10: 1, 11: 4, 12: 8, 13: 8, 14: 2, 15: 4, 16: 8}
LIST_PREFIX = "System.Collections.Generic.List`1[[System.String, mscorlib, Version="


class Bad(Exception):
    pass


class Stream:
    def __init__(self, data, pos, verbose):
        self.data, self.pos, self.verbose = data, pos, verbose
        self.objects = {}   # id -> ("string", text) | ("class", name, {member: value}) | ("array", [slots])
        self.classes = {}   # id -> (name, [(member, binary type, extra)])
        self.libraries = {}

    def log(self, text):
        if self.verbose:
            print(f"  {self.pos:6d}  {text}")

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Bad(f"byte {self.pos}: stream ends ({n} bytes needed)")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def lps(self):
        length, shift = 0, 0
        for i in range(5):
            b = self.u8()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
            if i == 4:
                raise Bad(f"byte {self.pos}: length prefix longer than 5 bytes")
        return self.take(length).decode("utf-8")  # strict: raises on invalid UTF-8

    def primitive(self, ptype):
        if ptype == 11:
            return struct.unpack("<f", self.take(4))[0]
        if ptype == 1:
            return self.u8() != 0
        if ptype == 8:
            return self.i32()
        if ptype == 5:
            return self.lps()
        if ptype == 3:
            lead = self.data[self.pos]
            n = 1 if lead < 0x80 else 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
            return self.take(n).decode("utf-8")
        if ptype not in PRIMITIVE_SIZES:
            raise Bad(f"byte {self.pos}: primitive type {ptype}")
        return self.take(PRIMITIVE_SIZES[ptype])

    def member_types(self, count):
        types = [self.u8() for _ in range(count)]
        extras = []
        for t in types:
            if t in (0, 7):
                extras.append(self.u8())
            elif t == 3:
                extras.append(self.lps())
            elif t == 4:
                extras.append((self.lps(), self.i32()))
            else:
                extras.append(None)
        return list(zip(types, extras))

    def class_record(self, rtype):
        oid = self.i32()
        if rtype == 0x01:
            name, members = self.classes[self.i32()]
        else:
            name = self.lps()
            names = [self.lps() for _ in range(self.i32())]
            if rtype in (0x04, 0x05):
                typed = self.member_types(len(names))
            else:  # no member types: only the classes of the save file are known
                known = {"m_value": (0, 11 if name == "System.Single" else 1), "_items": (6, None),
                         "_size": (0, 8), "_version": (0, 8)}
                typed = [known[n] for n in names]
            if rtype in (0x03, 0x05):
                self.i32()  # library id
            members = [(n, t, e) for n, (t, e) in zip(names, typed)]
            self.classes[oid] = (name, members)
        self.log(f"class id {oid} {name[:40]!r} members {[m[0] for m in members]}")
        values = {}
        for member, btype, extra in members:
            values[member] = self.primitive(extra) if btype == 0 else self.value()
        self.objects[oid] = ("class", name, values)
        return ("ref", oid)

    def array_items(self, length, raw_type=None):
        slots = []
        while len(slots) < length:
            if raw_type is not None:
                slots.append(self.primitive(raw_type))
                continue
            item = self.value(in_array=True)
            if item[0] == "nulls":
                slots.extend([None] * item[1])
            else:
                slots.append(item)
        if len(slots) != length:
            raise Bad(f"byte {self.pos}: items overfill an array of {length}")
        return slots

    def value(self, in_array=False, top=False):
        start = self.pos
        rtype = self.u8()
        if rtype == 0x0C:
            lid = self.i32()
            self.libraries[lid] = self.lps()
            self.log(f"library {lid} {self.libraries[lid]!r}")
            return self.value(in_array, top)
        if rtype == 0x0B and top:
            return ("end",)
        if rtype == 0x06:
            oid = self.i32()
            self.objects[oid] = ("string", self.lps())
            return ("ref", oid)
        if rtype == 0x09:
            return ("ref", self.i32())
        if rtype == 0x0A:
            return ("nulls", 1) if in_array else ("null",)
        if rtype == 0x0D and in_array:
            return ("nulls", self.u8())
        if rtype == 0x0E and in_array:
            return ("nulls", self.i32())
        if rtype == 0x08:
            return ("raw", self.primitive(self.u8()))
        if rtype in (0x01, 0x02, 0x03, 0x04, 0x05):
            return self.class_record(rtype)
        if rtype in (0x0F, 0x10, 0x11) and top:
            oid, length = self.i32(), self.i32()
            raw = self.u8() if rtype == 0x0F else None
            self.log(f"array id {oid} record 0x{rtype:02X} length {length}")
            self.objects[oid] = ("array", self.array_items(length, raw))
            return ("ref", oid)
        if rtype == 0x07 and top:
            oid, kind, rank = self.i32(), self.u8(), self.i32()
            lengths = [self.i32() for _ in range(rank)]
            if kind >= 3:
                [self.i32() for _ in range(rank)]
            (btype, extra), = self.member_types(1)
            count = 1
            for n in lengths:
                count *= n
            self.objects[oid] = ("array", self.array_items(count, extra if btype == 0 else None))
            return ("ref", oid)
        raise Bad(f"byte {start}: record type 0x{rtype:02X} not allowed here")

    def parse(self):
        header = self.take(17)
        if header[0] != 0:
            raise Bad(f"byte {self.pos - 17}: not a stream header")
        root, _, major, minor = struct.unpack("<iiii", header[1:])
        if (major, minor) != (1, 0):
            raise Bad(f"byte {self.pos - 8}: version {major}.{minor}")
        while self.value(top=True) != ("end",):
            pass
        return self.describe(root)

    def deref(self, value):
        if value is None or value[0] != "ref":
            return None
        if value[1] not in self.objects:
            raise Bad(f"unresolved reference to id {value[1]}")
        return self.objects[value[1]]

    def describe(self, root):
        obj = self.deref(("ref", root))
        if obj[0] == "string":
            return ("string", obj[1])
        if obj[0] == "class" and obj[1] in ("System.Single", "System.Boolean"):
            return (obj[1], obj[2]["m_value"])
        if obj[0] == "class" and obj[1].startswith(LIST_PREFIX):
            array = self.deref(obj[2]["_items"])
            size = obj[2]["_size"]
            slots = array[1] if array else []
            items = [self.deref(s)[1] if s else None for s in slots[:size]]
            return ("List<string>", items, len(slots))
        return ("other", obj[1])


def expected_kinds(count):
    kinds = ["System.Single"] + ["string"] * 3 + ["System.Boolean"] * 3 + ["string"] * 4
    return kinds + ["List<string>"] if count == 12 else kinds


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__)
        return 2
    data = open(args[0], "rb").read()
    pos, roots = 0, []
    try:
        while pos < len(data):
            stream = Stream(data, pos, "--verbose" in argv)
            root = stream.parse()
            print(f"stream {len(roots) + 1:2d} at byte {pos:5d} ({stream.pos - pos:4d} bytes): {root[0]} "
                  f"{root[1] if root[0] != 'List<string>' else f'{len(root[1])} items, capacity {root[2]}'}")
            roots.append(root)
            pos = stream.pos
    except (Bad, UnicodeDecodeError, KeyError, TypeError) as e:
        print(f"error in stream {len(roots) + 1}: {e}")
        return 1
    if "--save" in argv:
        kinds = [r[0] for r in roots]
        if kinds != expected_kinds(len(roots)) or len(roots) not in (11, 12):
            print(f"not a save file: roots {kinds}")
            return 1
        if len(roots) == 11 and roots[0][1] >= 1.05:
            print("version 1.05 or more without the flag list")
            return 1
        print(f"save file: {len(roots)} records, version {roots[0][1]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
