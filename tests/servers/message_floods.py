#!/usr/bin/env python3
"""Floods of every server message the client reads, for the message-cost benchmark: for each message
of the scripted server's catalogue, one packet of the largest size holding that message over and over,
first as the catalogue writes it and then in the forms that cost the client most (the largest counts
and ranges, ids and names that already exist, names that share one value of the standard library's
string hash, places far from the player, removals after adds, deaths and entries in turn), at each
client version where the message's form changes and at 772, 1098 and 1250. Beside them, the login
server's replies at their largest, and packets that land in worlds full of things in view. Each
packet names the world it lands in: what a server can pile up where the messages build it.

    tests/servers/message_floods.py FOLDER [--versions 772,1098,1250]    # the default; "all" for every version

writes into FOLDER:
- rows.tsv: one line per packet: client version, world, world file (empty for the login server's
  replies, which land on the start screen), message, form, packet file, message count;
- world_vNNN_WORLD.bin: the packets that build a world of version NNN, each behind its u32 length;
- vNNN/*.bin: the packets, each as the game or login fuzz target takes it (the first byte picks the
  version).

The worlds:
- known: what the client keeps out of view, grown to the counts below: known creatures; channel
  tabs; every private tab the client can number, 2,000 of them with names of one hash value; VIP
  entries, 4,000 with names of one hash value, from 1110 in 255 groups, every entry in every group;
  map marks in the player's automap area; the Default console full of the longest lines; and as many
  speech bubbles as the client keeps, far from the player, of speakers whose bubble keys share one
  hash value;
- crowd: eight creatures on every square of every floor in view, each with a name, a torch's light,
  both addons and one of eight colourings, and a torch on every square; its packets change what is
  drawn over the creatures, from the player's floor up: health (and so the colour of the names),
  transforms, names, skulls, shields, light, marks, speech and numbers over their squares;
- crowd recoloured: the crowd after one packet that gave creatures in view colourings of their own;
- texts: speech bubbles of the longest lines, as many as the client keeps, and animated texts of the
  longest numbers in view, as many as the client keeps less one packet of them, so that every text
  of a packet of numbers is shown and new;
- stacks: full stacks of lit, animated items on every square of every floor in view, in daylight.
"""
import argparse
import os
import struct

from catalogue import (BAG, CENTRE, COLUMNS, FLASK, GOLD_COIN, GROUND, ROWS, TORCH, VERSIONS, WATER, Wire,
                       catalogue, empty_tiles, floors, login, map_description, npc_trade_offer)
from game_server import PLAYER_ID
from heavy_packets import LOGIN_VERSIONS, PAYLOAD, fill, new_area_each_time

# The versions every message is measured at, whether or not its form changed there.
ALWAYS = (772, 1098, 1250)

# What the known world holds: the client's ceiling where it keeps one, else as much as the benchmark
# piles up. Change a count here when its ceiling changes.
CREATURES = 240000
CHANNELS = 60000
PRIVATE_TABS = 75535 - 65536 + 1
VIP_ENTRIES = 60000
VIP_GROUPS = 255
MARKS = 60000
BUBBLES = 1000
ANIMATED_TEXTS = 1000
CONSOLE_LINES = 1000
# The longest line a talk message carries in one packet.
CONSOLE_LINE = 65000

FIRST_CREATURE = 0x40000001
FIRST_CHANNEL = 1000
COLLIDING_PRIVATE_TABS = 2000
FIRST_VIP = 0x20000001
COLLIDING_VIP_ENTRIES = 4000

# The worlds in view: creatures and items on every square of the map window's floors but the
# player's, and the texts at their longest (a bubble's line, an animated text's number).
CROWD_PER_SQUARE = 8
FIRST_CROWD = 0x60000001
OUTFIT_CITIZEN = 1
BOTH_ADDONS = 3
TORCH_LIGHT = (7, 206)
# The things a square holds.
FULL_STACK = 10
# The world light's levels and colour.
DAYLIGHT = 255
DARK = 0
WORLD_LIGHT_COLOUR = 215
BUBBLE_LINE = 230
# The names of the crowd, as long as a player's name runs: drawn over every creature of the player's
# floor, they are most of what the crowd keeps of texts.
CROWD_NAME = 32
ANIMATED_NUMBER = 200

# The login server's replies at their largest: the text of a message of the day, a character's name.
MOTD = 65000
CHARACTER_NAME = 230
# Far enough from the player to lie in another automap area, on the player's floor.
FAR = (CENTRE[0] + 300, CENTRE[1] + 300, CENTRE[2])
OUTSIDE_WINDOW = (CENTRE[0] + 40, CENTRE[1], CENTRE[2])

# Message modes of the client's own numbering that the floods use.
SAY = 1
PRIVATE_FROM = 4
CHANNEL = 7

# The standard library's string hash (64-bit): every step can be undone, so for any leading bytes
# the last eight can be chosen to give any value.
M64 = (1 << 64) - 1
MUL = (0xC6A4A793 << 32) + 0x5BD1E995
MUL_INVERSE = pow(MUL, -1, 1 << 64)
SEED = 0xC70F6907
SHARED_HASH = 0x5EED


def shift_mix(value):
    return value ^ (value >> 47)


def colliding(head, body):
    """body followed by eight bytes such that head + body + those bytes has the shared hash; the
    length of head + body must be a multiple of eight."""
    leading = head + body
    hash_value = (SEED ^ ((len(leading) + 8) * MUL)) & M64
    for at in range(0, len(leading), 8):
        block = shift_mix(int.from_bytes(leading[at:at + 8], "little") * MUL & M64) * MUL & M64
        hash_value = (hash_value ^ block) * MUL & M64
    last = shift_mix(shift_mix(SHARED_HASH) * MUL_INVERSE & M64)
    block = (last * MUL_INVERSE & M64) ^ hash_value
    tail = shift_mix(block * MUL_INVERSE & M64) * MUL_INVERSE & M64
    return (body + tail.to_bytes(8, "little")).decode("latin-1")


def colliding_name(number, head=b""):
    """The number-th name that shares the hash value with the others when it follows head: 32 bytes,
    and 0 to 7 more to round head and name up to a multiple of eight."""
    body = (b"Hash %d " % number).ljust(24 + -len(head) % 8, b".")
    return colliding(head, body)


def wire_mode(version, mode):
    """The wire byte of one of the floods' message modes at the version."""
    if version >= 900 or mode in (SAY,):
        return mode
    column = 0 if version < 723 else (1 if version < 820 else 2)
    return {PRIVATE_FROM: (4, 4, 6), CHANNEL: (5, 5, 7)}[mode][column]


def talk(version, name, mode, text="Hello.", position=None, channel=None):
    w = Wire(version, 0xAA)
    if version >= 770:
        w.u32(0)
    w.str(name)
    if version >= 780:
        w.u16(8)
    w.u8(wire_mode(version, mode))
    if position:
        w.position(*position)
    if channel is not None:
        w.u16(channel)
    return w.str(text).bytes()


def creature_id(number):
    return FIRST_CREATURE + number % CREATURES


def channel_id(number):
    return FIRST_CHANNEL + number * 7919 % CHANNELS


def vip_id(number):
    return FIRST_VIP + number % VIP_ENTRIES


def vip_add(version, player_id, name, groups=()):
    w = Wire(version, 0xD2).u32(player_id).str(name)
    if version >= 963:
        w.str("").u32(0).u8(0)
    w.u8(0)
    if version >= 1110:
        w.u8(len(groups)).u8(*groups)
    return w.bytes()


def vip_groups(version, count, name_length=1):
    w = Wire(version, 0xD4).u8(count)
    for group in range(count):
        w.u8(group + 1).str(("Group %d" % group).ljust(name_length, ".")).u8(1)
    return w.u8(0).bytes()


def map_mark(version, position, text="mark"):
    w = Wire(version, 0xDD)
    if version >= 1180:
        w.u8(0)
    return w.position(*position).u8(1).str(text).bytes()


def mark_square(number):
    return (number // 256, number % 256, CENTRE[2])


def bubble_speaker(number):
    head = bytes([SAY]) + struct.pack("<HHB", *FAR)
    return colliding_name(number, head)


def new_creature(version, remove_id, new_id, name="Creature"):
    """A creature record new to the client, in place of the known creature remove_id (0 for none)."""
    return struct.pack("<HI", 0x61, remove_id) + Wire(version).new_creature(new_id, name).bytes()[4:]


def one(message):
    return lambda index: message


def entered(version):
    """The player in the game on an empty map: where every world starts."""
    return [message for _, message in login(version)] + [map_description(version)]


def known_world(version):
    """The messages that build the known world of the version, in order."""
    messages = entered(version)
    messages += [Wire(version, 0x03).new_creature(creature_id(n), "Creature %d" % n, 1).bytes()
                 for n in range(CREATURES)]
    members = b"" if version < 872 else struct.pack("<HH", 0, 0)
    messages += [Wire(version, 0xAC).u16(FIRST_CHANNEL + n).str("Channel %d" % n).raw(members).bytes()
                 for n in range(CHANNELS)]
    messages += [Wire(version, 0xAD).str(colliding_name(n) if n < COLLIDING_PRIVATE_TABS else "Friend %d" % n).bytes()
                 for n in range(PRIVATE_TABS)]
    grouped = version >= 1110
    if grouped:
        messages.append(vip_groups(version, VIP_GROUPS))
    all_groups = tuple(range(1, VIP_GROUPS + 1))
    groups = all_groups if grouped else ()
    messages += [vip_add(version, vip_id(n), colliding_name(n), groups) for n in range(COLLIDING_VIP_ENTRIES)]
    messages += [vip_add(version, vip_id(n), "Friend %d" % n, groups) for n in range(COLLIDING_VIP_ENTRIES, VIP_ENTRIES)]
    messages += [map_mark(version, mark_square(n)) for n in range(MARKS)]
    # Said far away, the lines fill the Default console; their bubbles make way for those below.
    line = ("A line as long as a packet carries. " * (CONSOLE_LINE // 36 + 1))[:CONSOLE_LINE]
    messages += [talk(version, "Far", SAY, line, FAR) for _ in range(CONSOLE_LINES)]
    messages += [talk(version, bubble_speaker(n), SAY, position=FAR) for n in range(BUBBLES)]
    return messages


def squares_in_view(version):
    """Every square of the map window on every floor the player sees, but the player's own."""
    x, y, z = CENTRE
    for floor in floors(version, z):
        offset = z - floor
        for column in range(COLUMNS):
            for row in range(ROWS):
                square = (x - 8 + offset + column, y - 6 + offset + row, floor)
                if square != CENTRE:
                    yield square


def tile_update_of(version, position, things):
    w = Wire(version, 0x69).position(*position)
    if 910 <= version <= 1184:
        w.u16(0)
    return w.raw(things).u16(0xFF00).bytes()


def colouring(number, round):
    """The colours of the number-th creature of the crowd: one of eight at first (round 0), then in
    each round of recolouring one of its own, unlike every other creature's and every other round's."""
    if round == 0:
        return (number % CROWD_PER_SQUARE * 16, 94, 79, 114)
    return (number % 133, number // 133 % 133, round, 7)


def crowd_name(number, first_word="Crowd"):
    return ("%s %d of the crowd in view" % (first_word, number)).ljust(CROWD_NAME, ".")[:CROWD_NAME]


def crowd_creature(version, number):
    look = (OUTFIT_CITIZEN, colouring(number, 0), BOTH_ADDONS)
    return Wire(version).u16(0x61).new_creature(FIRST_CROWD + number, crowd_name(number), 1, look,
                                                TORCH_LIGHT).bytes()


def ground_of(version, square, ground):
    """A ground on the player's floor only: a ground on a floor above would hide the floors over it."""
    return Wire(version).item(ground).bytes() if square[2] == CENTRE[2] else b""


def crowd_world(version):
    messages = entered(version)
    for index, square in enumerate(squares_in_view(version)):
        things = ground_of(version, square, GROUND) + Wire(version).item(TORCH).bytes()
        things += b"".join(crowd_creature(version, index * CROWD_PER_SQUARE + k) for k in range(CROWD_PER_SQUARE))
        messages.append(tile_update_of(version, square, things))
    return messages


def recolouring(version, round):
    """Outfit messages giving the crowd's creatures colourings of their own, from the first on."""
    def message_at(index):
        return (Wire(version, 0x8E).u32(FIRST_CROWD + index)
                .outfit(OUTFIT_CITIZEN, colouring(index, round), BOTH_ADDONS)
                .raw(b"\x00\x00" if version >= 870 else b"").bytes())
    return message_at


def crowd_recoloured_world(version):
    first = recolouring(version, 1)
    return crowd_world(version) + [first(n) for n in range(packet(version, first)[1])]


def second_recolouring(version):
    """The next packet of new colourings, for the creatures the first packet left alone."""
    already = packet(version, recolouring(version, 1))[1]
    following = recolouring(version, 2)
    return lambda index: following(already + index)


def number_squares(version):
    """The squares of the player's floor where animated texts show: those that exist, within reach."""
    x, y, z = CENTRE
    return [s for s in squares_in_view(version) if s[2] == z and abs(s[0] - x) <= 8 and abs(s[1] - y) <= 6]


def texts_world(version):
    """The client keeps as many animated texts as ANIMATED_TEXTS and drops the ones past them, so the
    world leaves room for one packet of new numbers."""
    messages = entered(version)
    messages += [tile_update_of(version, square, ground_of(version, square, GROUND))
                 for square in squares_in_view(version) if square[2] == CENTRE[2]]
    squares = list(squares_in_view(version))
    messages += [in_view_talk(version, squares, n) for n in range(BUBBLES)]
    if version < 1200:
        room = packet(version, new_numbers(version))[1]
        messages += [in_view_number(version, n) for n in range(max(ANIMATED_TEXTS - room, 0))]
    return messages


def in_view_talk(version, squares, number, says="says"):
    """The number-th speaker's line of the longest, where the texts world shows its bubble."""
    line = ("%d %s: " % (number, says) + "words " * BUBBLE_LINE)[:BUBBLE_LINE]
    return talk(version, "Speaker %d" % number, SAY, line, squares[number % len(squares)])


def in_view_number(version, number):
    """The number-th animated text, each of a square in another colour: numbers of one square and
    colour become one."""
    squares = number_squares(version)
    digits = (str(number) + "0123456789" * ANIMATED_NUMBER)[:ANIMATED_NUMBER]
    colour = 1 + number // len(squares) % 255
    return Wire(version, 0x84).position(*squares[number % len(squares)]).u8(colour).str(digits).bytes()


def new_numbers(version):
    """Animated texts of the longest numbers, each new to the texts world."""
    return lambda index: in_view_number(version, ANIMATED_TEXTS + index)


def value_mode(version):
    """The wire byte of the text message that shows a number over a square (another's damage), or
    None before 900, which has none."""
    if version < 900:
        return None
    return 28 if version >= 1055 else (27 if version >= 1036 else 26)


def in_view_value(version, number):
    """A text message showing a number over a square, each of its own: any two of them add up past
    what a number folds into, so none joins another."""
    squares = number_squares(version)
    return (Wire(version, 0xB4).u8(value_mode(version)).position(*squares[number % len(squares)])
            .u32(2000000000 + number).u8(1 + number // len(squares) % 255).str("").bytes())


def crowd_says(version, squares, number):
    """A line of the number-th creature of the crowd, said where it stands."""
    line = ("%d says: " % number + "words " * 8)[:48]
    return talk(version, crowd_name(number), SAY, line, squares[number // CROWD_PER_SQUARE])


def crowd_transform(version, number, kind, name="", health=100):
    """The number-th creature of the crowd described again where it stands, in its look and light
    and with the health given: as it is known (0x62), or as new under its own id (0x61), which
    gives it the name."""
    crowd_id = FIRST_CROWD + number
    w = Wire(version, 0x6B).u16(0xFFFF).u32(crowd_id).u16(kind).u32(crowd_id)
    if kind == 0x61:
        w.u32(crowd_id)
        if version >= 910:
            w.u8(1)
        w.str(name)
    look = (OUTFIT_CITIZEN, colouring(number, 0), BOTH_ADDONS)
    return w.common_part(kind == 0x61, look, TORCH_LIGHT, health).bytes()


def by_crowd_creature(opcode, fields):
    """A message about one creature of the crowd after the other, from the player's floor up, with
    fields(version, index) after the creature's id."""
    return lambda version: lambda index: (Wire(version, opcode).u32(FIRST_CROWD + index)
                                          .raw(fields(version, index)).bytes())


def world_light(version, level):
    return Wire(version, 0x82).u8(level, WORLD_LIGHT_COLOUR).bytes()


def stacks_world(version):
    """In daylight, so that a packet of world light darkens it: the client starts dark."""
    messages = entered(version) + [world_light(version, DAYLIGHT)]
    for square in squares_in_view(version):
        ground = ground_of(version, square, WATER)
        messages.append(tile_update_of(version, square, ground + Wire(version).item(TORCH).bytes() * (
            FULL_STACK - (1 if ground else 0))))
    return messages


# The worlds by name, and the messages that build each.
WORLDS = {
    "known": known_world,
    "crowd": crowd_world,
    "crowd recoloured": crowd_recoloured_world,
    "texts": texts_world,
    "stacks": stacks_world,
}


def full_container(version, container_id, name="a bag"):
    """A container of 255 gold coins, as the catalogue opens its bag."""
    w = Wire(version, 0x6E).u8(container_id).item(BAG).str(name).u8(255).u8(0)
    if version >= 1220:
        w.u8(0)
    if version >= 984:
        w.u8(1, 0).u16(255, 0)
    w.u8(255)
    for _ in range(255):
        w.item(GOLD_COIN, 100)
    return w.bytes()


def container_slot(version, opcode, slot):
    w = Wire(version, opcode).u8(0)
    if version >= 984:
        w.u16(slot)
    elif opcode != 0x70:
        w.u8(slot)
    return w


def after_first(first, then):
    """first, then then(index) for every further message: adds before removals and the like."""
    return lambda index: first if index == 0 else then(index)


def crowded_description(version):
    """A map description whose first squares each hold ten creatures new to the client, every one
    taking the place of a known creature."""
    x, y, z = CENTRE
    w = Wire(version, 0x64).position(x, y, z)
    squares = COLUMNS * ROWS * len(floors(version, z))
    number = 0
    for square in range(squares):
        if len(w.data) > PAYLOAD - 600:
            return w.raw(empty_tiles(squares - square)).bytes()
        if 910 <= version <= 1184:
            w.u16(0)
        for _ in range(10):
            w.raw(new_creature(version, creature_id(number), 0x50000000 + number))
            number += 1
        w.u16(0xFF00)
    return w.bytes()


def catalogued(version, name):
    """The catalogue's instance of the message at the version."""
    return dict(catalogue(version))[name]


def death_and_entry(version):
    """A death, then an entry into the game, in turn: an entry may begin a new life after a death."""
    death, entry = catalogued(version, "death"), catalogued(version, "enter game")
    return lambda index: death if index % 2 == 0 else entry


def floor_down_and_up(version):
    """A step below ground and back: three floors come into view, then six."""
    down = Wire(version, 0xBF).raw(empty_tiles(3 * COLUMNS * ROWS)).bytes()
    up = Wire(version, 0xBE).raw(empty_tiles(6 * COLUMNS * ROWS)).bytes()
    return lambda index: down if index % 2 == 0 else up


def outfit_window(version):
    """The outfit window with the most choices: every look type, or the longest lists that fit."""
    w = Wire(version, 0xC8).creature_outfit()
    if version < 780:
        return one(w.look_type(0).look_type(0xFFFF if version >= 770 else 0xFF).bytes())
    wide = version >= 1185
    count = 2500 if wide else 255
    w.u16(count) if wide else w.u8(count)
    for look in range(count):
        w.u16(look).str("Outfit").u8(3)
        if wide:
            w.u8(0)
    if version >= 870:
        w.u16(count) if wide else w.u8(count)
        for look in range(count):
            w.u16(look).str("Mount")
            if wide:
                w.u8(0)
    if wide:
        w.u8(4).u8(0).u16(0)
    return one(w.bytes())


def player_goods(version):
    w = Wire(version, 0x7B)
    w.u64(1000) if version >= 973 else w.u32(1000)
    w.u8(255)
    for item in range(255):
        w.u16(item).u8(3)
    return one(w.bytes())


def trade(version, opcode):
    w = Wire(version, opcode).str("Other").u8(255)
    for _ in range(255):
        w.item(GOLD_COIN, 7)
    return one(w.bytes())


def long_text(version, opcode):
    """A text window or list of the longest text, one line break after the other."""
    lines = "\n" * 60000
    if opcode == 0x96:
        w = Wire(version, 0x96).u32(1).item(GROUND).u16(0xFFFF).str(lines, "writer")
        if version >= 790:
            w.str("date")
        return one(w.bytes())
    return one(Wire(version, 0x97).u8(0).u32(1).str(lines).bytes())


def quest_log(version):
    w = Wire(version, 0xF0).u16(6000)
    for quest in range(6000):
        w.u16(quest).str("quest").u8(0)
    return one(w.bytes())


def quest_line(version):
    w = Wire(version, 0xF1).u16(1).u8(255)
    for mission in range(255):
        if version >= 1121:
            w.u16(mission)
        w.str("mission", "description")
    return one(w.bytes())


def modal_dialog(version):
    w = Wire(version, 0xFA).u32(1).str("title", "text").u8(255)
    for button in range(255):
        w.str("Ok").u8(button)
    if version >= 970:
        w.u8(255)
        for choice in range(255):
            w.str("choice").u8(choice)
    w.u8(1, 1)
    if version >= 970:
        w.u8(0)
    return one(w.bytes())


def members_channel(version):
    if version < 872:
        return None
    w = Wire(version, 0xAC).u16(channel_id(1)).str("Trade").u16(8000)
    for member in range(8000):
        w.str("m%d" % member)
    return one(w.u16(0).bytes())


def creature_marks(version):
    if version >= 1035:
        return lambda index: Wire(version, 0x93).u32(creature_id(index)).u8(0).u8(3).bytes()
    return lambda index: Wire(version, 0x93).u8(255).raw(
        b"".join(struct.pack("<IBB", creature_id(index * 255 + n), 0, 3) for n in range(255))).bytes()


def by_creature(opcode, fields):
    """A message about one known creature after the other."""
    return lambda version: lambda index: Wire(version, opcode).u32(creature_id(index)).raw(fields(version)).bytes()


def automap_lists(version):
    if version < 1180:
        return None
    w = Wire(version, 0xDD).u8(1).u16(15000)
    for entry in range(15000):
        w.u16(entry).u8(1, 2)
    return one(w.u16(0).u16(0).bytes())


# The adversarial forms: (catalogue message, form, function of the version giving message_at(index),
# or None where the form does not exist at that version).
FORMS = [
    ("map description", "a new automap area each", lambda v: lambda i: map_description_at(v, i)),
    ("map description", "new creatures in place of known ones", lambda v: one(crowded_description(v))),
    ("tile update", "outside the map window", lambda v: one(tile_update(v, OUTSIDE_WINDOW))),
    ("tile add thing", "new creatures", lambda v: lambda i: tile_add(v, new_creature(v, 0, 0x50000000 + i))),
    ("tile add thing", "new creatures in place of known ones",
     lambda v: lambda i: tile_add(v, new_creature(v, creature_id(i), 0x50000000 + i))),
    ("tile add thing", "outside the map window", lambda v: one(tile_add(v, Wire(v).item(FLASK).bytes(),
                                                                           OUTSIDE_WINDOW))),
    ("tile transform creature", "every known creature",
     lambda v: lambda i: Wire(v, 0x6B).u16(0xFFFF).u32(creature_id(i)).u16(0x62).u32(creature_id(i))
     .common_part(False).bytes()),
    ("tile remove thing", "every known creature", lambda v: lambda i: Wire(v, 0x6C).u16(0xFFFF)
     .u32(creature_id(i)).bytes()),
    ("tile move creature", "every known creature", lambda v: lambda i: Wire(v, 0x6D).u16(0xFFFF)
     .u32(creature_id(i)).position(*CENTRE).bytes()),
    ("floor change down", "down and up again", floor_down_and_up),
    ("death", "then enter game, in turn", death_and_entry),
    ("container open", "every container id, full", lambda v: lambda i: full_container(v, i % 256)),
    ("container add item", "into a full container",
     lambda v: after_first(full_container(v, 0), lambda i: container_slot(v, 0x70, 0).item(GOLD_COIN, 5).bytes())),
    ("container remove item", "from a full container",
     lambda v: after_first(full_container(v, 0), lambda i: (
         container_slot(v, 0x72, 0).item(GROUND) if v >= 984 else container_slot(v, 0x72, 0)).bytes())),
    ("creature mark", "every known creature", by_creature(0x86, lambda v: b"\x05")),
    ("creature update", "every known creature", by_creature(0x8B, lambda v: b"\x0b\x50")),
    ("creature health", "every known creature", by_creature(0x8C, lambda v: b"\x5a")),
    ("creature light", "every known creature", by_creature(0x8D, lambda v: b"\x03\xd7")),
    ("creature outfit", "every known creature, another colouring",
     lambda v: lambda i: Wire(v, 0x8E).u32(creature_id(i)).look_type(128).u8(i % 133, i // 133 % 133, 7, 9)
     .raw(b"\x00" if v >= 780 else b"").raw(b"\x00\x00" if v >= 870 else b"").bytes()),
    ("creature speed", "every known creature",
     by_creature(0x8F, lambda v: struct.pack("<HH", 110, 220) if v >= 1059 else struct.pack("<H", 220))),
    ("creature skull", "every known creature", by_creature(0x90, lambda v: b"\x01")),
    ("creature party", "every known creature", by_creature(0x91, lambda v: b"\x02")),
    ("creature unpassable", "every known creature", by_creature(0x92, lambda v: b"\x01")),
    ("creature marks", "every known creature", creature_marks),
    ("creature trappers", "255 known creatures each",
     lambda v: lambda i: Wire(v, 0x87).u8(255).u32(*[creature_id(i * 255 + n) for n in range(255)]).bytes()),
    ("creature trappers", "255 unknown creatures each",
     lambda v: lambda i: Wire(v, 0x87).u8(255).u32(*[0x7F000000 + i * 255 + n for n in range(255)]).bytes()),
    ("npc trade offer", "the longest list", lambda v: one(npc_trade_offer(v, 2500 if v >= 980 else 255))),
    ("player goods", "the longest list", player_goods),
    ("trade own", "the longest list", lambda v: trade(v, 0x7D)),
    ("trade counter", "the longest list", lambda v: trade(v, 0x7E)),
    ("edit text window", "the longest text of line breaks", lambda v: long_text(v, 0x96)),
    ("edit list", "the longest text of line breaks", lambda v: long_text(v, 0x97)),
    ("outfit window", "the most choices", outfit_window),
    ("vip add", "known entries again", lambda v: lambda i: vip_add(v, vip_id(i * 37), "Friend %d" % i)),
    ("vip add", "names of one hash value",
     lambda v: lambda i: vip_add(v, 0x30000000 + i, colliding_name(COLLIDING_VIP_ENTRIES + i))),
    ("vip add", "in every group",
     lambda v: (lambda i: vip_add(v, vip_id(i), "Friend %d" % i, tuple(range(1, 256)))) if v >= 1110 else None),
    ("vip state", "every known entry",
     lambda v: lambda i: Wire(v, 0xD3).u32(vip_id(i)).raw(b"\x01" if v >= 980 else b"").bytes()),
    ("vip groups or logout", "the most groups",
     lambda v: one(vip_groups(v, 255, 200)) if v >= 1110 else (lambda i: Wire(v, 0xD4).u32(vip_id(i)).bytes())),
    ("map mark", "known marks again", lambda v: lambda i: map_mark(v, mark_square(i * 37 % MARKS), "again")),
    ("map mark", "a new automap area each",
     lambda v: lambda i: map_mark(v, (256 * (2 + i % 200), 256 * (2 + i // 200), CENTRE[2]))),
    ("map mark", "the longest lists", automap_lists),
    ("quest log", "the longest list", quest_log),
    ("quest line", "the longest list", quest_line),
    ("modal dialog", "the most buttons and choices", modal_dialog),
    ("talk", "far away, speakers of one bubble-key hash",
     lambda v: lambda i: talk(v, bubble_speaker(BUBBLES + i), SAY, position=FAR)),
    ("talk", "far away, a new speaker each",
     lambda v: lambda i: talk(v, "Far %d" % i, SAY, position=(FAR[0] + i % 100, FAR[1] + i // 100, FAR[2]))),
    ("talk", "private, names of one hash value",
     lambda v: lambda i: talk(v, colliding_name(i % COLLIDING_PRIVATE_TABS), PRIVATE_FROM)),
    ("talk", "to every channel", lambda v: lambda i: talk(v, "Speaker", CHANNEL, channel=channel_id(i))),
    ("open channel", "open tabs again",
     lambda v: lambda i: Wire(v, 0xAC).u16(channel_id(i)).str("Again").raw(
         b"" if v < 872 else struct.pack("<HH", 0, 0)).bytes()),
    ("open channel", "the most members", members_channel),
    ("open own channel", "open tabs again",
     lambda v: lambda i: Wire(v, 0xB2).u16(channel_id(i)).str("Again").raw(
         b"" if v < 872 else struct.pack("<HH", 0, 0)).bytes()),
    ("open private channel", "open tabs again",
     lambda v: lambda i: Wire(v, 0xAD).str("Friend %d" % (COLLIDING_PRIVATE_TABS + i)).bytes()),
    ("open private channel", "names of one hash value",
     lambda v: lambda i: Wire(v, 0xAD).str(colliding_name(COLLIDING_PRIVATE_TABS + i)).bytes()),
    ("close channel", "every open tab", lambda v: lambda i: Wire(v, 0xB3).u16(channel_id(i)).bytes()),
    ("channel event", "every open tab",
     lambda v: lambda i: Wire(v, 0xF3).u16(channel_id(i)).str("Friend").u8(i % 2).bytes()),
    ("channel list", "the longest list",
     lambda v: one(Wire(v, 0xAB).u8(255).raw(b"".join(struct.pack("<H", n) + struct.pack("<H", 3) + b"abc"
                                                       for n in range(255))).bytes())),
    ("text message", "into every channel",
     lambda v: (lambda i: Wire(v, 0xB4).u8(6 if v >= 900 else 8).u16(channel_id(i)).str("Line.").bytes())
     if v >= 840 else None),
    ("echo", "a count beyond the packet", lambda v: one(Wire(v, 0x63).u32(0xFFFFFFFF).bytes())),
]


def map_description_at(version, index):
    """An empty map description in the middle of the index-th automap area of the player's floor."""
    x, y, z = struct.unpack("<HHB", new_area_each_time(index)[1:6])
    squares = COLUMNS * ROWS * len(floors(version, z))
    return Wire(version, 0x64).position(x, y, z).raw(empty_tiles(squares)).bytes()


def tile_update(version, position):
    w = Wire(version, 0x69).position(*position)
    if 910 <= version <= 1184:
        w.u16(0)
    return w.item(GOLD_COIN).u16(0xFF00).bytes()


def tile_add(version, thing, position=CENTRE):
    w = Wire(version, 0x6A).position(*position)
    if version >= 841:
        w.u8(255)
    return w.raw(thing).bytes()


def over_squares_in_view(version, message):
    """message(version, squares, index) for every index, with the squares in view listed once."""
    squares = list(squares_in_view(version))
    return lambda index: message(version, squares, index)


def crowd_marks(version):
    """Permanent marks of their own for the crowd's creatures: 255 a message before 1035, one after."""
    def mark(number):
        return struct.pack("<IBB", FIRST_CROWD + number, 0, 1 + number % 215)
    if version >= 1035:
        return lambda index: Wire(version, 0x93).raw(mark(index)).bytes()
    return lambda index: Wire(version, 0x93).u8(255).raw(b"".join(mark(index * 255 + n) for n in range(255))).bytes()


def summon_of_player(version, index):
    """The type of the player's own summon, which shows an icon by the name; from 1121 it names its
    master."""
    return b"\x03" + (struct.pack("<I", PLAYER_ID) if version >= 1121 else b"")


# The health the crowd's creatures fall to: a band whose colour their names and bars take on.
HURT = 20

# Packets that land in the worlds in view: (world, message, form, function of the version giving
# message_at(index), or None where the form does not exist at that version).
IN_VIEW_FORMS = [
    ("crowd", "creature outfit", "creatures in view, a colouring of their own each",
     lambda v: recolouring(v, 1)),
    ("crowd", "creature health", "creatures in view, names of another colour",
     by_crowd_creature(0x8C, lambda v, i: bytes([HURT]))),
    ("crowd", "tile transform creature", "creatures in view, names of another colour",
     lambda v: lambda i: crowd_transform(v, i, 0x62, health=HURT)),
    ("crowd", "tile transform creature", "creatures in view, a new name each",
     lambda v: lambda i: crowd_transform(v, i, 0x61, crowd_name(i, "Renamed"))),
    ("crowd", "creature skull", "creatures in view", by_crowd_creature(0x90, lambda v, i: bytes([1 + i % 6]))),
    ("crowd", "creature party", "creatures in view", by_crowd_creature(0x91, lambda v, i: bytes([1 + i % 11]))),
    ("crowd", "creature type", "creatures in view, the player's summons", by_crowd_creature(0x95, summon_of_player)),
    ("crowd", "creature light", "creatures in view, a colour of their own",
     by_crowd_creature(0x8D, lambda v, i: bytes([TORCH_LIGHT[0], i % 216]))),
    ("crowd", "creature mark", "creatures in view", by_crowd_creature(0x86, lambda v, i: bytes([1 + i % 215]))),
    ("crowd", "creature marks", "creatures in view, permanent", crowd_marks),
    ("crowd", "talk", "in view, a line of every creature",
     lambda v: over_squares_in_view(v, crowd_says)),
    ("crowd", "animated text", "in view, the longest numbers",
     lambda v: (lambda i: in_view_number(v, i)) if v < 1200 else None),
    ("crowd", "text message", "in view, numbers of their own",
     lambda v: (lambda i: in_view_value(v, i)) if value_mode(v) else None),
    ("crowd recoloured", "creature outfit", "creatures in view, a second packet of own colourings",
     second_recolouring),
    ("texts", "talk", "in view, new speakers of the longest bubble lines",
     lambda v: over_squares_in_view(v, lambda v, squares, i: in_view_talk(v, squares, BUBBLES + i))),
    ("texts", "talk", "in view, a new line of the speakers shown",
     lambda v: over_squares_in_view(v, lambda v, squares, i: in_view_talk(v, squares, i, "says again"))),
    ("texts", "animated text", "in view, the longest numbers, new",
     lambda v: new_numbers(v) if v < 1200 else None),
    ("texts", "text message", "in view, numbers of their own",
     lambda v: (lambda i: in_view_value(v, i)) if value_mode(v) else None),
    ("stacks", "world light", "dark", lambda v: one(world_light(v, DARK))),
]

def motd(text):
    return one(b"\x14" + struct.pack("<H", len(text) + 2) + b"1\n" + text.encode("latin-1"))


def character_list(version):
    """255 characters with the longest names a packet of 255 holds."""
    names = [("%03d " % n + "Longname " * CHARACTER_NAME)[:CHARACTER_NAME] for n in range(255)]
    w = Wire(version, 0x64)
    if version < 1012:
        w.u8(255)
        for name in names:
            w.str(name, "World").u8(127, 0, 0, 1).u16(7172)
            if version >= 971:
                w.u8(0)
    else:
        w.u8(1).u8(0).str("World", "127.0.0.1").u16(7172).u8(0).u8(255)
        for name in names:
            w.u8(0).str(name)
    if version < 1080:
        w.u16(30)
    else:
        if version >= 1082:
            w.u8(0)
        w.u8(1).u32(0)
    return one(w.bytes())


# The login server's replies at their largest, measured at ALWAYS: (message, form, function of the
# version giving message_at(index)).
LOGIN_FORMS = [
    ("message of the day", "one line of 65,000 characters",
     lambda v: motd(("The news of the day. " * (MOTD // 21 + 1))[:MOTD])),
    ("message of the day", "65,000 line breaks", lambda v: motd("\n" * MOTD)),
    ("character list", "255 entries of 230-character names", character_list),
    ("error", "a new text each", lambda v: lambda i: Wire(v, 0x0A).str("Error number %d." % i).bytes()),
]


def packet(version, message_at, versions=VERSIONS):
    """One fuzz-target input: the version's index in the target's versions, then as many messages as
    the packet holds."""
    payload = fill(message_at)
    count = 0
    at = 0
    while at < len(payload):
        at += len(message_at(count))
        count += 1
    return bytes([versions.index(version)]) + payload, count


def rows(versions):
    """(version, world, message, form, message_at) for every packet to measure, in order of version
    and world: the login server's replies at ALWAYS; each message and form of the catalogue at the
    first version, wherever its first message differs from the version before, and at ALWAYS; the
    packets in view at ALWAYS."""
    last = {}
    for version in VERSIONS:
        if version in versions and version in ALWAYS:
            for name, form, make in LOGIN_FORMS:
                yield version, "login", name, form, make(version)
        forms = [(name, "as catalogued", one(message)) for name, message in catalogue(version)]
        for name, form, make in FORMS:
            message_at = make(version)
            if message_at:
                forms.append((name, form, message_at))
        for name, form, message_at in forms:
            sample = message_at(1)
            changed = last.get((name, form)) != sample
            last[(name, form)] = sample
            if version in versions and (changed or version in ALWAYS):
                yield version, "known", name, form, message_at
        if version in versions and version in ALWAYS:
            for world, name, form, make in IN_VIEW_FORMS:
                message_at = make(version)
                if message_at:
                    yield version, world, name, form, message_at


def world_file(version, world):
    data = bytearray()
    chunk = bytearray()
    for message in WORLDS[world](version):
        if len(chunk) + len(message) > PAYLOAD:
            data += struct.pack("<I", len(chunk) + 1) + bytes([VERSIONS.index(version)]) + chunk
            chunk = bytearray()
        chunk += message
    data += struct.pack("<I", len(chunk) + 1) + bytes([VERSIONS.index(version)]) + chunk
    return bytes(data)


def file_name(*parts):
    return "".join(c if c.isalnum() else "_" for c in "-".join(parts)) + ".bin"


def write(folder, versions):
    os.makedirs(folder, exist_ok=True)
    worlds = set()
    with open(os.path.join(folder, "rows.tsv"), "w") as table:
        for version, world, name, form, message_at in rows(versions):
            login_reply = world == "login"
            data, count = packet(version, message_at, LOGIN_VERSIONS if login_reply else VERSIONS)
            path = os.path.join("v%d" % version, file_name(world, name, form))
            os.makedirs(os.path.join(folder, "v%d" % version), exist_ok=True)
            with open(os.path.join(folder, path), "wb") as out:
                out.write(data)
            world_path = "" if login_reply else file_name("world_v%d" % version, world)
            table.write("%d\t%s\t%s\t%s\t%s\t%s\t%d\n" % (version, world, world_path, name, form, path, count))
            if world_path:
                worlds.add((version, world, world_path))
    for version, world, world_path in sorted(worlds):
        with open(os.path.join(folder, world_path), "wb") as out:
            out.write(world_file(version, world))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="where the packets, the worlds and rows.tsv go")
    parser.add_argument("--versions", default=",".join(map(str, ALWAYS)),
                        help="client versions separated by commas, or all for every version of the catalogue "
                             "(default: %(default)s)")
    arguments = parser.parse_args()
    if arguments.versions == "all":
        versions = VERSIONS
    else:
        versions = [int(v) if v.isdigit() else v for v in arguments.versions.split(",")]
        unknown = [v for v in versions if v not in VERSIONS]
        if unknown:
            parser.error("not a catalogue version: %s" % ", ".join(map(str, unknown)))
    write(arguments.folder, set(versions))


if __name__ == "__main__":
    main()
