#!/usr/bin/env python3
"""The scripted server's catalogue: one well-formed instance of every server message the client
handles, encoded for one client version, in an order a server could send them (log in, describe the
map around the player, then everything else; the messages that end a session come last).

The items are those of the demo asset set: ground 100, water 103 (animated), gold coins 109
(stackable), a flask 110 (fluid container), a bag 113 (container) and a torch 115 (lit, animated).

    tests/servers/catalogue.py --version 772            one line per message: name and hex bytes
    tests/servers/catalogue.py --seeds tests/fuzz/seeds/game
                                                        the whole catalogue of each matrix version as
                                                        one packet, a seed of the game dispatch's
                                                        fuzz target, and a few names nearly a packet
                                                        long (a container's, a VIP's, a trade
                                                        partner's) at 772, a packet each
"""
import argparse
import os
import struct

from game_server import PLAYER_ID, login_data

# The client versions the catalogue is checked at: a spread over every threshold of the protocol.
# The game dispatch's fuzz target picks its version by the input's first byte from the same list,
# followed there by a few more.
VERSIONS = [713, 760, 772, 792, 854, 860, 870, 910, 960, 986, 1010, 1054, 1098, 1100, 1150, 1185, 1200, 1220,
            1250]

GROUND = 100
WATER = 103
GOLD_COIN = 109
FLASK = 110
BAG = 113
TORCH = 115
MONSTER_ID = 0x40000001
CENTRE = (100, 100, 7)
COLUMNS, ROWS = 18, 14


class Wire:
    """A message written field by field, little-endian."""

    def __init__(self, version, opcode=None):
        self.version = version
        self.data = bytearray() if opcode is None else bytearray([opcode])

    def u8(self, *values):
        for value in values:
            self.data += struct.pack("<B", value)
        return self

    def u16(self, *values):
        for value in values:
            self.data += struct.pack("<H", value)
        return self

    def u32(self, *values):
        for value in values:
            self.data += struct.pack("<I", value)
        return self

    def u64(self, *values):
        for value in values:
            self.data += struct.pack("<Q", value)
        return self

    def str(self, *texts):
        for text in texts:
            encoded = text.encode("latin-1")
            self.u16(len(encoded))
            self.data += encoded
        return self

    def raw(self, data):
        self.data += data
        return self

    def position(self, x, y, z):
        return self.u16(x, y).u8(z)

    def item(self, item_id, count=3):
        """An item field: the id, the mark byte (1000 to 1184), the count of stackables and fluids,
        the loot flag of containers (from 1150) and the animation phase (from 910)."""
        v = self.version
        self.u16(item_id)
        if 1000 <= v <= 1184:
            self.u8(0)
        if item_id in (GOLD_COIN, FLASK):
            self.u8(count)
        if item_id == BAG and v >= 1150:
            self.u8(1).u32(7)
        if item_id in (WATER, TORCH) and v >= 910:
            self.u8(255)
        return self

    def look_type(self, look_type):
        return self.u16(look_type) if self.version >= 770 else self.u8(look_type)

    def outfit(self, look_type=128, colours=(78, 69, 58, 76), addons=0):
        """The outfit block without a mount: colours (and addons from 780) or an item look."""
        self.look_type(look_type)
        if look_type == 0:
            return self.u16(GROUND)
        self.u8(*colours)
        if self.version >= 780:
            self.u8(addons)
        return self

    def creature_outfit(self, look_type=128, colours=(78, 69, 58, 76), addons=0):
        """The outfit of a creature record: the block and, from 870, the mount."""
        self.outfit(look_type, colours, addons)
        if self.version >= 870:
            self.u16(0)
        return self

    def common_part(self, new, look=(), light=(0, 0), health=100):
        """A creature record after its name: health, direction, outfit (the arguments of
        creature_outfit), light (intensity and colour), speed and flags."""
        v = self.version
        self.u8(health, 2).creature_outfit(*look).u8(*light).u16(220)
        if v >= 1240:
            self.u8(1).u8(3).u16(1)
        self.u8(0, 0)
        if v >= 854 and new:
            self.u8(0)
        if v >= 1000:
            self.u8(0)
            if v >= 1220:
                self.u8(4)
        if v >= 1036:
            self.u8(0)
        if v >= 1000:
            self.u8(0xFF)
        if v >= 1110:
            self.u8(0)
        if 1000 <= v <= 1184:
            self.u16(0)
        if v >= 854:
            self.u8(0)
        return self

    def new_creature(self, creature_id, name, kind=0, look=(), light=(0, 0)):
        self.u32(0, creature_id)
        if self.version >= 910:
            self.u8(kind)
        return self.str(name).common_part(True, look, light)

    def skill(self, with_percent=True):
        v = self.version
        level = self.u16 if v >= 1035 else self.u8
        level(10)
        if v >= 910:
            level(10)
        if with_percent:
            if v >= 1200:
                self.u16(0, 5000)
            else:
                self.u8(50)
        return self

    def bytes(self):
        return bytes(self.data)


def empty_tiles(count):
    """The end markers of `count` empty tiles in a row: each marker ends its tile and skips up to 255
    more."""
    data = bytearray()
    while count > 0:
        run = min(count, 256)
        data += struct.pack("<H", 0xFF00 + run - 1)
        count -= run
    return data


def floors(version, z):
    return range(7, -1, -1) if z <= 7 else range(z - 2, min(z + 2, 15) + 1)


def map_description(version):
    """The area around the centre: empty but for the centre tile with a ground and the player."""
    x, y, z = CENTRE
    w = Wire(version, 0x64).position(x, y, z)
    per_floor = COLUMNS * ROWS
    total = per_floor * len(floors(version, z))
    centre_index = 8 * ROWS + 6
    w.raw(empty_tiles(centre_index))
    if 910 <= version <= 1184:
        w.u16(0)
    w.item(GROUND).u16(0x61).new_creature(PLAYER_ID, "Testknight")
    return w.raw(empty_tiles(total - centre_index)).bytes()


def map_slice(version, opcode, tiles):
    return Wire(version, opcode).raw(empty_tiles(tiles * len(floors(version, CENTRE[2])))).bytes()


def login(version):
    # From 980 the login data come with 0x17 after the client's answer to 0x0A; before, with 0x0A.
    pending = Wire(version, 0x0A)
    if version < 980:
        pending.raw(login_data(version))
    messages = [
        ("login pending or login data", pending.bytes()),
        ("login success", Wire(version, 0x17).raw(login_data(version)).bytes()),
        ("enter game", Wire(version, 0x0F).bytes()),
    ]
    enter = Wire(version, 0x04).u32(PLAYER_ID).u16(50)
    for value in (857.36, 261.29, -4795.01):
        enter.u8(2).u32(int(round(value * 100)) + 0x7FFFFFFF)
    messages.append(("enter world", enter.bytes()))
    messages.append(("creature record", Wire(version, 0x03).new_creature(MONSTER_ID, "Rat", 1).bytes()))
    return messages


def map_messages(version):
    x, y, z = CENTRE
    east = (x + 1, y, z)
    tile = Wire(version, 0x69).position(*east)
    if 910 <= version <= 1184:
        tile.u16(0)
    tile.item(GOLD_COIN).u16(0xFF00)
    add = Wire(version, 0x6A).position(*east)
    if version >= 841:
        add.u8(1)
    add.item(FLASK)
    return [
        ("map description", map_description(version)),
        ("tile update", tile.bytes()),
        ("tile add thing", add.bytes()),
        ("tile transform thing", Wire(version, 0x6B).position(*east).u8(1).item(WATER).bytes()),
        ("tile remove thing", Wire(version, 0x6C).position(*east).u8(1).bytes()),
        ("tile transform creature",
         Wire(version, 0x6B).u16(0xFFFF).u32(PLAYER_ID).u16(0x62).u32(PLAYER_ID).common_part(False).bytes()),
        ("tile move creature", Wire(version, 0x6D).u16(0xFFFF).u32(PLAYER_ID).position(*east).bytes()),
        ("tile move creature back", Wire(version, 0x6D).u16(0xFFFF).u32(PLAYER_ID).position(x, y, z).bytes()),
        ("map slice north", map_slice(version, 0x65, COLUMNS)),
        ("map slice south", map_slice(version, 0x67, COLUMNS)),
        ("map slice east", map_slice(version, 0x66, ROWS)),
        ("map slice west", map_slice(version, 0x68, ROWS)),
        ("floor change up", Wire(version, 0xBE).bytes()),
        ("floor change down", Wire(version, 0xBF).bytes()),
    ]


def container_open(version, name):
    w = Wire(version, 0x6E).u8(0).item(BAG).str(name).u8(8).u8(0)
    if version >= 1220:
        w.u8(0)
    if version >= 984:
        w.u8(1, 0).u16(2, 0)
    return w.u8(2).item(GOLD_COIN, 100).item(FLASK)


def container_messages(version):
    w = container_open(version, "a bag")
    v = version
    pages = v >= 984
    add = Wire(v, 0x70).u8(0)
    if pages:
        add.u16(0)
    add.item(GOLD_COIN, 5)
    update = Wire(v, 0x71).u8(0)
    update.u16(0) if pages else update.u8(0)
    update.item(FLASK)
    # From 984 the item that moves up into view follows.
    remove = Wire(v, 0x72).u8(0)
    remove.u16(0).item(GROUND) if pages else remove.u8(0)
    return [
        ("container open", w.bytes()),
        ("container add item", add.bytes()),
        ("container update item", update.bytes()),
        ("container remove item", remove.bytes()),
        ("container close", Wire(version, 0x6F).u8(0).bytes()),
        ("inventory item", Wire(version, 0x78).u8(1).item(BAG).bytes()),
        ("inventory clear", Wire(version, 0x79).u8(1).bytes()),
    ]


def creature_messages(version):
    def by_id(opcode):
        return Wire(version, opcode).u32(PLAYER_ID)

    speed = by_id(0x8F)
    if version >= 1059:
        speed.u16(110)
    speed.u16(220)
    marks = Wire(version, 0x93)
    if version < 1035:
        marks.u8(1)
    marks.u32(PLAYER_ID).u8(0).u8(3)
    kind = by_id(0x95).u8(3)
    if version >= 1121:
        kind.u32(PLAYER_ID)
    helpers = (by_id(0x94).u16(2) if version < 1220 else Wire(version, 0x94).u16(1).u32(PLAYER_ID))
    return [
        ("creature messages", Wire(version, 0x80).u8(4).u16(1).u8(1).str("a").bytes()),
        ("creature mark", by_id(0x86).u8(5).bytes()),
        ("creature trappers", Wire(version, 0x87).u8(1).u32(PLAYER_ID).bytes()),
        ("creature update", by_id(0x8B).u8(11).u8(80).bytes()),
        ("creature health", by_id(0x8C).u8(90).bytes()),
        ("creature light", by_id(0x8D).u8(3, 215).bytes()),
        ("creature outfit", by_id(0x8E).creature_outfit(0).bytes()),
        ("creature speed", speed.bytes()),
        ("creature skull", by_id(0x90).u8(1).bytes()),
        ("creature party", by_id(0x91).u8(2).bytes()),
        ("creature unpassable", by_id(0x92).u8(1).bytes()),
        ("creature marks", marks.bytes()),
        ("creature helpers", helpers.bytes()),
        ("creature type", kind.bytes()),
    ]


def player_messages(version):
    v = version
    stats = Wire(v, 0xA0).u16(150, 155)
    stats.u32(40000) if v >= 840 else stats.u16(400)
    if 910 <= v < 1150:
        stats.u32(40000)
    stats.u64(4200) if v >= 870 else stats.u32(4200)
    stats.u16(8).u8(30)
    if v >= 1054:
        if v >= 1097:
            stats.u16(100)
            if v < 1150:
                stats.u16(0)
            stats.u16(0, 0, 100)
        else:
            stats.u8(2).u32(100 + 0x7FFFFFFF)
    stats.u16(35, 35)
    if v < 1200:
        stats.u8(1)
        if v >= 910:
            stats.u8(1)
        stats.u8(20)
    stats.u8(100)
    if v >= 780:
        stats.u16(2520)
    if v >= 910:
        stats.u16(220, 0)
    if v >= 960:
        stats.u16(0)
    if v >= 1097:
        stats.u16(0).u8(0)
    skills = Wire(v, 0xA1)
    if v >= 1200:
        skills.skill()
    for index in range(13 if v >= 1094 else 7):
        skills.skill(index < 7)
    if v >= 1150:
        skills.u32(40000, 0)
    icons = Wire(v, 0xA2)
    icons.u32(1) if v >= 1140 else (icons.u16(1) if v >= 780 else icons.u8(1))
    premium = Wire(v, 0x9F).u8(1)
    if v >= 1038:
        premium.u32(0)
    premium.u8(4)
    if v >= 1100:
        premium.u8(0)
    premium.u16(2).u8(1, 2)
    tutorial = Wire(v, 0xA8).u8(2)
    if v >= 1200:
        tutorial.str("a", "b").u8(0, 0)
    return [
        ("player stats", stats.bytes()),
        ("player skills", skills.bytes()),
        ("condition icons", icons.bytes()),
        ("spell delay", Wire(v, 0xA4).u8(1).u32(1000).bytes()),
        ("spell group delay", Wire(v, 0xA5).u8(1).u32(2000).bytes()),
        ("multi-use delay", Wire(v, 0xA6).u32(1000).bytes()),
        ("premium", premium.bytes()),
        ("tutorial state", tutorial.bytes()),
        ("unjust points", Wire(v, 0xA9).u8(0, 1).str("x").bytes()),
    ]


def session_messages(version):
    v = version
    if v >= 1100:
        key = Wire(v, 0x0B).str("catalogue-key")
    else:
        count = 20 if v >= 850 else (23 if v >= 820 else (30 if 726 <= v <= 730 else 32))
        key = Wire(v, 0x0B).raw(bytes(count))
    preview = Wire(v, 0x2C).u8(0).u16(1, 2).u8(3).u16(4, 5).u32(6).u8(2).u16(7, 8).u16(1).u32(9).str("a").u32(10)
    return [
        ("gm actions or session key", key.bytes()),
        ("advice", Wire(v, 0x15).str("A catalogue advice.").bytes()),
        ("message 19", Wire(v, 0x19).u16(1).bytes()),
        ("ping", Wire(v, 0x1D).bytes()),
        ("ping back", Wire(v, 0x1E).bytes()),
        ("message 29", Wire(v, 0x29).u16(1).u16(1, 2, 3).u16(4).bytes()),
        ("message 2A", Wire(v, 0x2A).u16(1).bytes()),
        ("message 2B", Wire(v, 0x2B).raw(bytes(9)).u8(1).raw(bytes(37)).u8(1).u8(1).u32(1).str("a").bytes()),
        ("message 2C", preview.bytes()),
        ("message 2D", Wire(v, 0x2D).u8(0).u16(1).u32(1).str("a").raw(bytes(13)).u8(1).u16(2).u8(3).bytes()),
        ("message 32", Wire(v, 0x32).u8(1).str("a").bytes()),
        ("echo", Wire(v, 0x63).u32(3).u8(1, 2, 3).bytes()),
        ("refused step", Wire(v, 0xB5).u8(2).bytes()),
        ("walk wait", Wire(v, 0xB6).u16(300).bytes()),
        ("message B7", Wire(v, 0xB7).raw(bytes(7)).bytes()),
        ("message B8", Wire(v, 0xB8).u8(1).bytes()),
        ("message B9", Wire(v, 0xB9).u8(1).raw(bytes(13)).bytes()),
        ("message BA", Wire(v, 0xBA).u16(1).raw(bytes(3)).u8(1).raw(bytes(10)).bytes()),
        ("message BB", Wire(v, 0xBB).u8(0).u8(2).u16(1).raw(bytes(3)).bytes()),
        ("world time", Wire(v, 0xEF).u8(12, 30).bytes()),
    ]


def discarded_messages(version):
    """The messages the client steps over, each with a list or a branch that has fields."""
    v = version
    W = lambda opcode: Wire(v, opcode)  # noqa: E731
    c4 = W(0xC4).u8(2).u8(1)
    c4.u8(1).u8(2).u32(1, 2) if v >= 1240 else c4.u32(1)
    c4.u16(1, 2, 3, 4, 5).u8(6, 7).str("a", "b")
    if v >= 1240:
        c4.str("c")
    c5 = W(0xC5).u8(0).u8(0).u8(1).str("a")
    if v >= 1240:
        c5.str("b")
    c5.str("c").u16(1, 2, 3).u8(1).u32(1, 2).str("d").u8(3).u64(4).u8(5, 1, 0).u8(6).str("e")
    vip = W(0xCD).u16(1).u16(1).u32(2).u32(0x10000002).str("Friend")
    if v >= 963:
        vip.str("note").u32(1).u8(1)
    vip.u8(1)
    if v >= 1110:
        vip.u8(1).u8(1)
    character = W(0xDA).u8(2)
    if v >= 1215:
        character.u8(0)
    for _ in range(6):
        character.skill(False)
    character.u8(1, 1).u16(2).u8(3, 4, 5).u16(6, 7).u8(1).u8(1, 2)
    tournament = W(0xDF).u8(1).u32(1, 2)
    if v >= 1250:
        tournament.u32(3)
    if v >= 1215:
        tournament.u32(4)
    e8 = W(0xE8).u8(1).u8(3).u8(1).str("a").outfit().u16(5)
    if v >= 1190:
        e8.u8(6)
    e9 = W(0xE9).u32(1)
    if v >= 1190:
        e9.u8(2, 3)
    if v >= 1230:
        e9.u32(4, 5).u8(6, 7)
    f6 = W(0xF6)
    f6.u64(1) if v >= 981 else f6.u32(1)
    if v < 950:
        f6.u8(2)
    f6.u8(3).u16(1).u16(4, 5)
    f8 = W(0xF8).u16(1).str(*[str(n) for n in range(15)])
    if v >= 1102:
        f8.str("15")
    f8.u8(1).u32(1, 2, 3, 4).u8(0)
    fb = W(0xFB)
    if v < 1180:
        fb.u8(0)
    fb.u16(1).str("a")
    if v < 1180:
        fb.str("b")
    if v >= 1093:
        fb.u8(1)
    fb.u8(1).str("c").str("d")
    fc = W(0xFC).str("Home")
    if v < 1180:
        fc.u16(1).u32(1).str("a", "b").u32(2).u8(2)
        if v >= 1097:
            fc.u32(3, 4)
        if v >= 1093:
            fc.u8(1).str("s")
        fc.u8(1).str("c").u16(1).str("d", "e").u8(0).str("f")
    else:
        fc.u32(1).u8(2).u8(1).str("a")
        if v >= 1185:
            fc.str("b")
        fc.u16(1).str("offer").u8(1).u32(1).u16(2).u32(3).u8(4).u8(1).u8(1).str("why").u8(2).u32(5, 6)
        fc.u8(2).look_type(128).u8(1, 2, 3, 4)
        if v >= 1212:
            fc.u8(9)
        fc.str("d").u16(1).u32(2).u8(0).u16(1).str("e").u8(1).u16(3)
        fc.u8(1).str("h").u8(2).str("a", "b").u8(1, 2).u8(8)
    fd = W(0xFD)
    fd.u32(1, 2) if v >= 1097 else fd.u16(1).u8(1)
    fd.u8(1)
    if v >= 1208:
        fd.u32(1, 2).u8(3).u32(4).u8(5).str("a").u8(1)
    else:
        fd.u32(1).u8(2).u32(3)
        if v >= 1200:
            fd.u8(4)
        fd.str("a")
    fe = W(0xFE).u8(1).str("a")
    if v < 1215:
        fe.u32(2, 3)
    c1 = W(0xC1).u8(2).u32(5, 6) if v >= 1240 else W(0xC1).u32(5)
    b1 = W(0xB1) if v < 1070 else W(0xB1).u8(0).u8(1).str("a").str("b").u8(1).u32(1).str("c").u32(2).u8(0).u8(
        1, 2, 3).u32(4)
    ae = W(0xAE).u16(1) if v < 1070 else W(0xAE).str("abc")
    return [
        ("message 74", W(0x74).u8(4).u16(1).u32(1).str("a").u32(2).bytes()),
        ("message 75", W(0x75).u8(1).bytes()),
        ("message 76",
         W(0x76).u8(1).u8(0).u8(1).u8(2).str("a").item(GOLD_COIN).u8(1).u16(1).u8(1).str("k", "v").str("n")
         .outfit().u8(0).bytes()),
        ("message 77", W(0x77).u32(1).u8(2).bytes()),
        ("message 98", W(0x98).u32(1).u8(1).bytes()),
        ("message 99", W(0x99).u16(1).u32(2).u8(2).item(FLASK).item(WATER).u32(3).u8(0).u8(1).u16(4).u32(5).bytes()),
        ("message 9A", W(0x9A).bytes()),
        ("message 9B", W(0x9B).u8(1).u16(1).u8(2, 3).u8(1).u8(1, 2, 3, 4, 5, 6).u8(0, 1).u8(1).u32(9).u8(1)
         .str("x").bytes()),
        ("message 9C", (W(0x9C).u16(1).u8(2) if v >= 1121 else W(0x9C).u16(1)).bytes()),
        ("message 9D", W(0x9D).u32(1).bytes()),
        ("message 9E", (W(0x9E).u8(2).u8(1, 2).u8(1) if v <= 1096 else W(0x9E).u8(2).u8(1, 2)).bytes()),
        ("message AE", ae.bytes()),
        ("message AF", W(0xAF).str("abc").bytes()),
        ("message B0", W(0xB0).str("abc").bytes()),
        ("message B1", b1.bytes()),
        ("message C0", W(0xC0).u8(1).u8(1).u8(2).u16(3).bytes()),
        ("message C1", c1.bytes()),
        ("message C3", W(0xC3).u32(1).u8(1, 0).u8(1).bytes()),
        ("message C4", c4.bytes()),
        ("message C5", c5.bytes()),
        ("message C6", W(0xC6).u32(1).u8(1, 2, 3, 4, 5, 6).u8(1).u32(7).u16(1).u32(8).bytes()),
        ("message C7", W(0xC7).u16(1).u32(1).u8(0).u8(4).str("a").u32(2).u8(1).u8(1, 2).u32(3).u8(4).bytes()),
        ("message C9", W(0xC9).bytes()),
        ("message CA", W(0xCA).u8(1, 0, 1, 0, 1, 0).u16(1).str("a").u16(0).u16(1).str("b").u16(0).bytes()),
        ("message CB", W(0xCB).u32(1).u8(1).str("a").u32(1, 2, 3, 4, 5).u16(1).u32(6).str("b").u8(7).u32(8).bytes()),
        ("message CC", W(0xCC).u8(1).u32(2).bytes()),
        ("message CD", vip.bytes()),
        ("message CE", W(0xCE).u16(1).bytes()),
        ("message CF", W(0xCF).item(BAG).str("look").bytes()),
        ("message D0", W(0xD0).u8(1).u8(2).u8(1).u16(3).str("a", "b", "c").bytes()),
        ("message D1", W(0xD1).str("name").outfit().u8(2).item(GOLD_COIN).item(GROUND).bytes()),
        ("message D5", W(0xD5).u16(1).str("a").u16(1, 2).bytes()),
        ("message D6", W(0xD6).str("a").u16(2).u16(1).u8(0).u16(2).u8(3).u8(4).bytes()),
        ("message D7", W(0xD7).u16(1).str("a").u8(4).u32(2).u16(3, 4, 5).u8(1, 2).u8(1).u16(5).u8(1).u8(1)
         .str("b").u8(0).u16(1).u8(1).u8(0).u32(1, 2).u16(3, 4).u8(1).u8(1).u16(2).u16(1).str("c").u8(1)
         .u8(1).u32(3).bytes()),
        ("message D8", W(0xD8).u32(1).u8(1).u8(1).str("a", "b").u8(2).u16(3).u8(0).u8(1).u16(4).u32(5).u8(6)
         .u16(1).u16(7).bytes()),
        ("message D9", W(0xD9).u16(1).bytes()),
        ("character data", character.bytes()),
        ("message DB", W(0xDB).u32(1, 2).bytes()),
        ("message DE", W(0xDE).u8(1).bytes()),
        ("message DF", tournament.bytes()),
        ("message E0", W(0xE0).u8(1).str("a").bytes()),
        ("message E1", W(0xE1).u32(1).u8(12).u8(1).str("a", "b", "c").u16(1).bytes()),
        ("message E2", W(0xE2).u8(1).u32(2).u8(3).u8(1).str("a").u32(4).u16(5, 6).bytes()),
        ("message E3", W(0xE3).bytes()),
        ("message E4", W(0xE4).u8(1).u8(1).u8(1).u8(1).u16(2).str("a").u32(3).u8(2).u8(2).u8(1).u16(1).str("b")
         .u8(2).u8(3).u16(4).u8(1).str("c").u8(5).u8(6).bytes()),
        ("message E5", W(0xE5).u8(1).u32(1).u8(2).str("a").u16(3).bytes()),
        ("message E6", W(0xE6).u8(1).u16(2).bytes()),
        ("message E7", W(0xE7).u8(1).u16(2).bytes()),
        ("message E8", e8.bytes()),
        ("message E9", e9.bytes()),
        ("message EA", W(0xEA).u32(1).str("a").bytes()),
        ("message EB", W(0xEB).u16(1).u8(1).u8(1).u32(1).str("a", "b", "c").u16(2).u32(3).u8(1).u8(1).u16(4)
         .str("d").u16(5).u32(6).u8(7).u32(8).u32(9, 10).u16(0).u32(1).u16(1, 2).bytes()),
        ("message EC", W(0xEC).bytes()),
        ("message ED", W(0xED).u8(1).str("a").bytes()),
        ("message EE", W(0xEE).u8(30).u32(1).bytes()),
        ("message F2", W(0xF2).u8(1).bytes()),
        ("message F4", W(0xF4).u8(1).u16(1).u8(2).str("a").bytes()),
        ("message F5", W(0xF5).u16(1).u16(1).u8(2).u16(3).bytes()),
        ("message F6", f6.bytes()),
        ("message F7", W(0xF7).bytes()),
        ("message F8", f8.bytes()),
        ("message F9", W(0xF9).u16(7).u32(1).u32(1).u16(2).u16(4).u32(5).str("a").u32(1).u32(1).u16(2).u16(4)
         .u32(5).str("b").bytes()),
        ("message FB", fb.bytes()),
        ("message FC", fc.bytes()),
        ("message FD", fd.bytes()),
        ("message FE", fe.bytes()),
    ]


def status_mode(version):
    """The wire byte of the status text mode at the version."""
    if version >= 1055:
        return 30
    if version >= 1036:
        return 29
    if version >= 900:
        return 28
    for start, wire in ((861, 18), (840, 24), (820, 23), (723, 21)):
        if version >= start:
            return wire
    return 18


def npc_trade_offer(version, count):
    """An NPC's offer of count flasks."""
    offer = Wire(version, 0x7A)
    if version >= 910:
        offer.str("Trader")
    if version >= 1203:
        offer.u16(GOLD_COIN)
    if version >= 1240:
        offer.str("gold")
    offer.u16(count) if version >= 980 else offer.u8(count)
    for _ in range(count):
        offer.u16(FLASK).u8(0).str("flask").u32(120, 5, 2)
    return offer.bytes()


def trade_and_dialog_messages(version):
    """Trade, text, list and outfit windows, VIPs, map marks, quests and the modal dialog."""
    v = version
    W = lambda opcode: Wire(v, opcode)  # noqa: E731
    goods = W(0x7B)
    goods.u64(1000) if v >= 973 else goods.u32(1000)
    goods.u8(1).u16(GOLD_COIN).u8(3)
    text = W(0x96).u32(1).item(GROUND).u16(100).str("text", "writer")
    if v >= 790:
        text.str("date")
    cancel = W(0xA3)
    if v >= 860:
        cancel.u32(1)
    modes = W(0xA7).u8(1, 0, 1)
    if v >= 1000:
        modes.u8(0)
    vip = W(0xD2).u32(0x10000003).str("Friend")
    if v >= 963:
        vip.str("note").u32(1).u8(1)
    vip.u8(1)
    if v >= 1110:
        vip.u8(1).u8(1)
    state = W(0xD3).u32(0x10000003)
    if v >= 980:
        state.u8(0)
    groups = W(0xD4).u8(1).u8(1).str("Friends").u8(1).u8(5) if v >= 1110 else W(0xD4).u32(0x10000003)
    line = W(0xF1).u16(1).u8(1)
    if v >= 1121:
        line.u16(2)
    line.str("mission", "description")
    modal = W(0xFA).u32(1).str("title", "text").u8(1).str("Ok").u8(1)
    if v >= 970:
        modal.u8(1).str("choice").u8(1)
    modal.u8(1, 1)
    if v >= 970:
        modal.u8(0)
    return [
        ("validation timer", W(0x05).u16(30).bytes()),
        ("login wait", W(0x16).str("Please wait.").u8(5).bytes()),
        ("npc trade offer", npc_trade_offer(v, 1)),
        ("player goods", goods.bytes()),
        ("close npc trade", W(0x7C).bytes()),
        ("trade own", W(0x7D).str("Testknight").u8(1).item(GOLD_COIN, 7).bytes()),
        ("trade counter", W(0x7E).str("Other").u8(1).item(BAG).bytes()),
        ("close trade", W(0x7F).bytes()),
        ("edit text window", text.bytes()),
        ("edit list", W(0x97).u8(0).u32(1).str("a\nb").bytes()),
        ("cancel target", cancel.bytes()),
        ("player modes", modes.bytes()),
        ("vip add", vip.bytes()),
        ("vip state", state.bytes()),
        ("vip groups or logout", groups.bytes()),
        ("tutorial hint", W(0xDC).u8(1).bytes()),
        ("map mark", (W(0xDD).u8(0) if v >= 1180 else W(0xDD)).position(*CENTRE).u8(1).str("home").bytes()),
        ("quest log", W(0xF0).u16(1).u16(1).str("quest").u8(0).bytes()),
        ("quest line", line.bytes()),
        ("modal dialog", modal.bytes()),
        ("outfit window", outfit_window(v)),
    ]


def outfit_window(version):
    v = version
    w = Wire(v, 0xC8).creature_outfit()
    if v < 780:
        w.look_type(128).look_type(130)
    else:
        wide = v >= 1185
        w.u16(1) if wide else w.u8(1)
        w.u16(128).str("Citizen").u8(0)
        if wide:
            w.u8(0)
        if v >= 870:
            w.u16(1) if wide else w.u8(1)
            w.u16(2).str("Horse")
            if wide:
                w.u8(1).u32(9)
    if v >= 1185:
        w.u8(4).u8(0).u16(1).u16(1, 2)
    return w.bytes()


def death(version):
    w = Wire(version, 0x28)
    if version >= 1055:
        w.u8(0)
    if version >= 862:
        w.u8(50)
    if version >= 1121:
        w.u8(0)
    return w.bytes()


def chat_and_effect_messages(version):
    """Light, effects, missiles, speech, channels and text messages."""
    v = version
    W = lambda opcode: Wire(v, opcode)  # noqa: E731
    x, y, z = CENTRE
    effect = W(0x83).position(x, y, z)
    effect.u8(3).u8(1).u8(0) if v >= 1203 else effect.u8(1)
    fourth = (W(0x84).position(x, y, z).u8(1) if v >= 1200 else W(0x84).position(x, y, z).u8(180).str("12"))
    talk = W(0xAA)
    if v >= 770:
        talk.u32(0)
    talk.str("Testknight")
    if v >= 780:
        talk.u16(8)
    talk.u8(1).position(x, y, z).str("Hello.")
    channel = W(0xAC).u16(5).str("Trade")
    own = W(0xB2).u16(6).str("Own")
    for w in (channel, own):
        if v >= 872:
            w.u16(1).str("Testknight").u16(0)
    return [
        ("world light", W(0x82).u8(200, 215).bytes()),
        ("magic effect", effect.bytes()),
        ("animated text or effect removal", fourth.bytes()),
        ("distance effect", W(0x85).position(x, y, z).position(x + 1, y, z).u8(1).bytes()),
        ("talk", talk.bytes()),
        ("channel list", W(0xAB).u8(1).u16(5).str("Trade").bytes()),
        ("open channel", channel.bytes()),
        ("open private channel", W(0xAD).str("Friend").bytes()),
        ("open own channel", own.bytes()),
        ("close channel", W(0xB3).u16(6).bytes()),
        ("text message", W(0xB4).u8(status_mode(v)).str("A status line.").bytes()),
        ("channel event", W(0xF3).u16(5).str("Friend").u8(0).bytes()),
    ]


def closing_messages(version):
    """Messages that answer a login and send the player back to the character list."""
    v = version
    return [
        ("death", death(v)),
        ("login token error", Wire(v, 0x18).u8(0).bytes()),
        ("login error", Wire(v, 0x14).str("A catalogue error.").bytes()),
        ("update required", Wire(v, 0x11).str("").bytes()),
        ("challenge", Wire(v, 0x1F).u32(0x5EED1234).u8(0xA7).bytes()),
    ]


def catalogue(version):
    """Every message of the catalogue at the client version, as (name, bytes) pairs."""
    return (login(version) + map_messages(version) + container_messages(version) + creature_messages(version) +
            chat_and_effect_messages(version) + player_messages(version) + trade_and_dialog_messages(version) +
            session_messages(version) + discarded_messages(version) + closing_messages(version))


# A name as long as one packet holds with room for the rest of its message.
LONG_NAME = ("Chest of the Long Forgotten King " * 1900)[:60000]
LONG_NAME_VERSION = 772


def long_name_messages(version):
    """Names a server may make nearly a packet long, each a packet of its own: large inputs that are
    not floods, for the fuzz target to reach full-size packets."""
    vip = Wire(version, 0xD2).u32(0x10000003).str(LONG_NAME).u8(1)
    return [
        ("container", container_open(version, LONG_NAME).bytes()),
        ("vip", vip.bytes()),
        ("trade", Wire(version, 0x7D).str(LONG_NAME).u8(1).item(GOLD_COIN, 7).bytes()),
    ]


def write_seeds(folder):
    os.makedirs(folder, exist_ok=True)
    for index, version in enumerate(VERSIONS):
        payload = b"".join(message for _, message in catalogue(version))
        with open(os.path.join(folder, "catalogue_v%d.bin" % version), "wb") as seed:
            seed.write(bytes([index]) + payload)
    for name, message in long_name_messages(LONG_NAME_VERSION):
        with open(os.path.join(folder, "long_%s_name_v%d.bin" % (name, LONG_NAME_VERSION)), "wb") as seed:
            seed.write(bytes([VERSIONS.index(LONG_NAME_VERSION)]) + message)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--version", type=int, help="print the catalogue of this client version")
    parser.add_argument("--seeds", help="write one seed per matrix version into this folder")
    arguments = parser.parse_args()
    if arguments.seeds:
        write_seeds(arguments.seeds)
    if arguments.version:
        for name, message in catalogue(arguments.version):
            print("%s\t%s" % (name, message.hex()))


if __name__ == "__main__":
    main()
