#!/usr/bin/env python3
"""A game peer to start by hand beside login_server.py for trying the client: it takes the login of
one client version (the world-name line, the challenge, the RSA block with the session key or the
account), enters the game, announces the player's creature and pings now and then. It listens on
127.0.0.1, or on ::1 with --host ::1, and stops by itself after --seconds or --logins.

    tests/servers/game_server.py --port 7172 --version 772

It moves the player by the client's steps and autowalks (refusing walls, water and creatures),
turns the player, lets the player log out, says the player's talk back on the local channel, opens
the private conversations asked for and has private messages answered by their receivers, opens
the bag on the player's back when the client uses it and moves items between that bag and the
equipment slots.

With --events, the first stay in the game also gets those server events, in order: death, modal,
quests, text, list, outfit, vips, trade, npctrade, hint, broadcast, grounds (a ground added and
one transformed into at every stack position of the square east of the player; the square takes
a ground only at position 0), ownchannel (the player's own private channel), guarddeath (the guard
dies: its health drops to nothing and it leaves its square), close (the connection ends without a
logout) and garbage (a packet the client cannot read). With --talk-events, each talk of the player
gets the next of those, or of those joined by "+" (death+text: a text arrives behind the death). It
re-enters the player after a death, on the same connection or the next login of that character,
in a new life at full health, answers requests for the quest log, a quest line and the outfit
window, and prints the client's other answers. It prints the texts of each login as the hex of
their bytes ("game login: account=... character=... password=...", from 1074 the session key in
place of the account and the password), and from 1102 the world-name line before it ("game world
line: ...").

    tests/servers/game_server.py --version 1098 --events death modal

The player stands there as the character chosen; Testknight is poisoned, hasted and in a fight,
Testdruid is not. With --gm-actions the first login gets game-master actions (before 1100), and
with --leave-before-entering it ends right after its login data and the events (from 980 on).
"""
import argparse
import os
import re
import socket
import struct
import time
import zlib

from login_server import MODULUS, PRIVATE_EXPONENT, string, xtea_encrypt

PLAYER_ID = 0x10000001
CHALLENGE_TIMESTAMP = 0x5EED1234
CHALLENGE_RANDOM = 0xA7


def read_demo_ids():
    """The demo asset set's thing ids, read from the table the asset tool writes them by."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make_assets", "DemoIds.h")
    with open(path) as table:
        return {name: int(value, 0) for name, value in
                re.findall(r"const std::uint\d+_t (\w+) = (0x[0-9A-Fa-f]+|\d+);", table.read())}


DEMO = read_demo_ids()
# Where the player stands in the demo world, and the creatures that share the scene with them.
CENTRE = (1000, 1000, 7)
NPC_ID = 0x80000001
HORSE_ID = 0x40000001
GUARD_ID = 0x40000002


def xtea_decrypt(key, data):
    out = bytearray()
    for i in range(0, len(data) - len(data) % 8, 8):
        v0, v1 = struct.unpack("<II", data[i:i + 8])
        total = (0x9E3779B9 * 32) & 0xFFFFFFFF
        for _ in range(32):
            v1 = (v1 - ((((v0 << 4) ^ (v0 >> 5)) + v0) ^ (total + key[(total >> 11) & 3]))) & 0xFFFFFFFF
            total = (total - 0x9E3779B9) & 0xFFFFFFFF
            v0 = (v0 - ((((v1 << 4) ^ (v1 >> 5)) + v1) ^ (total + key[total & 3]))) & 0xFFFFFFFF
        out += struct.pack("<II", v0, v1)
    return bytes(out)


def double(value):
    return struct.pack("<BI", 2, int(round(value * 100)) + 0x7FFFFFFF)


class Session:
    """The server's side of one game connection's framing."""

    def __init__(self, connection, version):
        self.connection = connection
        self.version = version
        self.checksum = 2 if version >= 1111 else (1 if version >= 830 else 0)
        self.key = None
        self.sequence = 0
        self.name = "Testknight"

    def receive_exactly(self, size):
        data = b""
        while len(data) < size:
            chunk = self.connection.recv(size - len(data))
            if not chunk:
                raise OSError("client closed")
            data += chunk
        return data

    def receive_packet(self):
        length = struct.unpack("<H", self.receive_exactly(2))[0]
        return self.receive_exactly(length)

    def receive_line(self):
        line = b""
        while not line.endswith(b"\n") and len(line) < 64:
            line += self.receive_exactly(1)
        return line

    def send(self, payload, checksum=None):
        checksum = self.checksum if checksum is None else checksum
        body = payload
        if self.key is not None:
            inner = struct.pack("<H", len(body)) + body
            inner += b"\x00" * (-len(inner) % 8)
            body = xtea_encrypt(self.key, inner)
        if checksum == 1:
            body = struct.pack("<I", zlib.adler32(body)) + body
        elif checksum == 2:
            body = struct.pack("<I", self.sequence) + body
            self.sequence = (self.sequence + 1) & 0x7FFFFFFF
        elif checksum == 3:
            body = struct.pack("<IH", 0, 6) + body
        self.connection.sendall(struct.pack("<H", len(body)) + body)


def login_data(version):
    data = struct.pack("<IH", PLAYER_ID, 50)
    if version >= 980:
        data += double(857.36) + double(261.29) + double(-4795.01)
    data += b"\x00"
    if version >= 1054:
        data += b"\x00"
    if version >= 1058:
        data += b"\x00"
    if version >= 1080:
        data += string("") + struct.pack("<H", 25)
    if version >= 1149:
        data += b"\x00"
    if version >= 1215:
        data += b"\x00"
    return data


def player_record(version, name):
    return creature_record(version, 0, PLAYER_ID, 0, name, DEMO["OUTFIT_CITIZEN"], (78, 69, 58, 76))


def creature_record(version, remove_id, creature_id, kind, name, look_type, colours, direction=2):
    """A new creature's record as the map and 0x03 carry it; kind 0 player, 1 monster, 2 NPC."""
    record = struct.pack("<II", remove_id, creature_id)
    if version >= 910:
        record += bytes([kind])
    record += string(name) + bytes([100, direction])
    record += struct.pack("<H", look_type) if version >= 770 else bytes([look_type])
    record += bytes(colours)
    if version >= 780:
        record += b"\x00"
    if version >= 870:
        record += struct.pack("<H", 0)
    record += bytes([0, 0]) + struct.pack("<H", 220)
    if version >= 1240:
        record += b"\x00"
    record += bytes([0, 0])
    if version >= 854:
        record += b"\x00"
    if version >= 1000:
        record += bytes([kind])
        if version >= 1220 and kind == 0:
            record += b"\x04"
    if version >= 1036:
        record += b"\x00"
    if version >= 1000:
        record += b"\xff"
    if version >= 1110:
        record += b"\x00"
    if 1000 <= version <= 1184:
        record += struct.pack("<H", 0)
    if version >= 854:
        record += b"\x00"
    return record


def item_record(version, item_id, extra=0):
    """An item on the map; extra is the count of a stackable or the fluid of a fluid item."""
    record = struct.pack("<H", item_id)
    if 1000 <= version <= 1184:
        record += b"\xff"
    if item_id in (DEMO["GOLD_COIN"], DEMO["ARROWS"], DEMO["FLASK"], DEMO["SPLASH"]):
        record += bytes([extra])
    if version >= 1150 and item_id in (DEMO["CHEST"], DEMO["BAG"]):
        record += b"\x00"
    if version >= 910 and item_id in (DEMO["WATER"], DEMO["TORCH"]):
        record += b"\x00"
    return record


def demo_scene(version, name="Testknight"):
    """The things on floor 7 of the map window by (column, row), the player of that name at (8, 6);
    each square's things in stack order: ground, walls, creatures, items."""
    ids = DEMO
    scene = {}
    for column in range(18):
        for row in range(14):
            scene[(column, row)] = [item_record(version, ids["GRASS"])]

    def put(column, row, record):
        scene[(column, row)].append(record)

    # A stone house in the north-west corner: its west and south walls with a pillar where they
    # meet, a door, a torch, a chest, a painting and a shield on the walls, and the woman who lives
    # there.
    for column in range(2, 7):
        for row in range(0, 3):
            scene[(column, row)] = [item_record(version, ids["STONE_FLOOR"])]
    for row in range(0, 3):
        put(1, row, item_record(version, ids["WALL_VERTICAL"]))
    for column in range(2, 7):
        put(column, 3, item_record(version, ids["DOOR_OPEN" if column == 4 else "WALL_HORIZONTAL"]))
    put(1, 3, item_record(version, ids["WALL_PILLAR"]))
    put(3, 3, item_record(version, ids["PAINTING"]))
    put(1, 1, item_record(version, ids["SHIELD"]))
    put(2, 1, item_record(version, ids["CHEST"]))
    put(6, 2, item_record(version, ids["TORCH"]))
    # A pond with a sandy shore in the south-east.
    for column in range(11, 17):
        for row in range(7, 13):
            inner = 12 <= column <= 15 and 8 <= row <= 11
            scene[(column, row)] = [item_record(version, ids["WATER" if inner else "SAND"])]
    # Trees on the grass, drawn up and left from their square.
    for column, row in ((14, 3), (17, 6), (3, 9), (6, 12), (10, 12)):
        put(column, row, item_record(version, ids["TREE"]))
    # Creatures: the player in the middle, the woman in her house, a guard and a horse outside.
    put(8, 6, b"\x61\x00" + creature_record(version, PLAYER_ID, PLAYER_ID, 0, name,
                                             ids["OUTFIT_CITIZEN"], (78, 69, 58, 76)))
    put(4, 1, b"\x61\x00" + creature_record(version, 0, NPC_ID, 2, "Marta", ids["OUTFIT_CITIZEN"], (19, 94, 0, 114)))
    put(10, 4, b"\x61\x00" + creature_record(version, 0, GUARD_ID, 1, "Guard", ids["OUTFIT_CITIZEN"], (114, 0, 86, 0),
                                              direction=3))
    put(12, 5, b"\x61\x00" + creature_record(version, 0, HORSE_ID, 1, "Wild Horse", ids["OUTFIT_MOUNT"], (0, 0, 0, 0),
                                              direction=1))
    # Things lying about near the player.
    put(9, 7, item_record(version, ids["GOLD_COIN"], 7))
    put(10, 6, item_record(version, ids["FLASK"], 2))
    put(7, 8, item_record(version, ids["SPLASH"], 5))
    put(9, 5, item_record(version, ids["BAG"]))
    put(10, 8, item_record(version, ids["ARROWS"], 12))
    return scene


def map_description(version, name="Testknight"):
    """Message 0x64: the window around CENTRE, floors 7 to 0, the demo scene with the named player
    on floor 7 and the floors above empty."""
    x, y, z = CENTRE
    return b"\x64" + struct.pack("<HHB", x, y, z) + area_description(version, x - 8, y - 6, 18, 14, True, name)


def area_description(version, left, top, width, height, creatures, name="Testknight"):
    """The squares of an area whose floor-7 corner is (left, top), floors 7 to 0, written as runs of
    skipped squares that carry on across floors. Outside the demo scene the world is grass; without
    creatures, the scene's squares come without the ones standing on them (the client keeps those)."""
    origin_x, origin_y = CENTRE[0] - 8, CENTRE[1] - 6
    scene = demo_scene(version, name)
    grass = [item_record(version, DEMO["GRASS"])]
    squares = []
    for floor in range(7, -1, -1):
        for column in range(left - origin_x, left - origin_x + width):
            for row in range(top - origin_y, top - origin_y + height):
                things = scene.get((column, row), grass) if floor == 7 else []
                squares.append(b"".join(thing for thing in things if creatures or not thing.startswith(b"\x61\x00")))
    environment = struct.pack("<H", 0) if 910 <= version <= 1184 else b""
    payload = b""
    index = 0
    while index < len(squares):
        payload += environment + squares[index]
        index += 1
        empty = 0
        while index < len(squares) and not squares[index] and empty < 255:
            empty += 1
            index += 1
        payload += struct.pack("<H", 0xFF00 + empty)
    return payload


def wander(step):
    """Message 0x6D: the horse walks a square east, then back west, by its stack position."""
    x, y, z = CENTRE
    column = x - 8 + 12 + (step % 2)
    target = column + (1 if step % 2 == 0 else -1)
    return b"\x6d" + struct.pack("<HHBBHHB", column, y - 6 + 5, z, 1, target, y - 6 + 5, z)


def sparkles(version):
    """Message 0x83: sparkles over the woman in her house; newer servers send a list of effects."""
    x, y, z = CENTRE
    position = struct.pack("<HHB", x - 8 + 4, y - 6 + 1, z)
    if version < 1203:
        return b"\x83" + position + bytes([DEMO["EFFECT_SPARKLES"]])
    return b"\x83" + position + bytes([3, DEMO["EFFECT_SPARKLES"], 0])


# What the player carries, by the slot number on the wire: a bag on the back, a torch in the right
# hand, a shield in the left and arrows in the ammunition slot.
INVENTORY = ((3, "BAG", 0), (5, "TORCH", 0), (6, "SHIELD", 0), (10, "ARROWS", 42))
HEALTH = (150, 200)
MANA = (80, 120)
# Free capacity in whole units; the total is the stats' or, from 1150, the skills' to say.
CAPACITY = (1234, 2000)
SKILLS = (10, 11, 12, 13, 14, 15, 16)
# The conditions of each character: Testknight is poisoned, hasted and in a fight; Testdruid has
# none and is told nothing of them.
CONDITIONS = {"Testknight": 0xC1, "Testdruid": 0}
# Seconds of regeneration left from food (from 910): neither character is hungry.
SATIATED_SECONDS = 600


def inventory(version):
    """Messages 0x78: the player's equipment."""
    return b"".join(b"\x78" + bytes([slot]) + item_record(version, DEMO[name], extra)
                    for slot, name, extra in INVENTORY)


def player_stats(version, health=HEALTH):
    """Message 0xA0: health (by default not full) and mana not full, some capacity left, level 8
    halfway."""
    data = struct.pack("<HH", *health)
    data += struct.pack("<I", CAPACITY[0] * 100) if version >= 840 else struct.pack("<H", CAPACITY[0])
    if 910 <= version < 1150:
        data += struct.pack("<I", CAPACITY[1] * 100)
    data += struct.pack("<Q", 4200) if version >= 870 else struct.pack("<I", 4200)
    data += struct.pack("<HB", 8, 50)
    if version >= 1097:
        data += struct.pack("<H", 100) + (struct.pack("<H", 0) if version < 1150 else b"") + struct.pack("<HHH", 0, 0, 100)
    elif version >= 1054:
        data += double(1.0)
    data += struct.pack("<HH", *MANA)
    if version < 1200:
        data += bytes([3, 3, 20]) if version >= 910 else bytes([3, 20])
    data += bytes([100])
    if version >= 780:
        data += struct.pack("<H", 2520)
    if version >= 910:
        data += struct.pack("<HH", 220, SATIATED_SECONDS)
    if version >= 960:
        data += struct.pack("<H", 720)
    if version >= 1097:
        data += struct.pack("<HB", 0, 0)
    return b"\xa0" + data


def player_skills(version):
    """Message 0xA1: the seven fighting skills (and from 1094 the six extra ones, all 0)."""
    def skill(level, percent):
        record = struct.pack("<H", level) if version >= 1035 else bytes([level])
        if version >= 910:
            record += record
        if percent is not None:
            record += struct.pack("<HH", 0, percent * 100) if version >= 1200 else bytes([percent])
        return record
    data = skill(3, 20) if version >= 1200 else b""
    data += b"".join(skill(level, 40) for level in SKILLS)
    if version >= 1094:
        data += b"".join(skill(0, None) for _ in range(6))
    if version >= 1150:
        data += struct.pack("<II", CAPACITY[1] * 100, 0)
    return b"\xa1" + data


def condition_icons(version, name):
    """Message 0xA2: the player's conditions, one byte, a word from 780, a double word from 1140; a
    player without conditions is told nothing."""
    conditions = CONDITIONS.get(name, 0)
    if not conditions:
        return b""
    if version >= 1140:
        return b"\xa2" + struct.pack("<I", conditions)
    return b"\xa2" + (struct.pack("<H", conditions) if version >= 780 else bytes([conditions]))


def side_bar(version, name, new_life=False):
    """What the side bar shows of the player, sent once the player is in the game; a new life after a
    death begins at full health, without conditions."""
    if new_life:
        return inventory(version) + player_stats(version, (HEALTH[1], HEALTH[1])) + player_skills(version)
    return inventory(version) + player_stats(version) + player_skills(version) + condition_icons(version, name)


def gm_actions(version):
    """Message 0x0B before 1100: the list of game-master actions, a flag per action."""
    count = 20 if version >= 850 else 23 if version >= 820 else 30 if 726 <= version <= 730 else 32
    return b"\x0b" + bytes([1]) * count


def login_texts(version, block):
    """The texts of the client's login, as the bytes they came in, read from the decrypted RSA block:
    after the key and the game-master flag come the session key (from 1074) or the account (from
    830; before, its number), then the character's name and, without a session key, the password."""
    texts = {}

    def text(offset):
        length = struct.unpack("<H", block[offset:offset + 2])[0]
        return block[offset + 2:offset + 2 + length], offset + 2 + length
    offset = 18
    if version >= 1074:
        texts["sessionkey"], offset = text(offset)
    elif version >= 830:
        texts["account"], offset = text(offset)
    else:
        offset += 4
    texts["character"], offset = text(offset)
    if version < 1074:
        texts["password"], offset = text(offset)
    return texts


# Steps by the client's walk messages and by the codes of its autowalk, as (dx, dy).
WALK_STEPS = {0x65: (0, -1), 0x66: (1, 0), 0x67: (0, 1), 0x68: (-1, 0),
              0x6A: (1, -1), 0x6B: (1, 1), 0x6C: (-1, 1), 0x6D: (-1, -1)}
AUTOWALK_STEPS = {1: (1, 0), 2: (1, -1), 3: (0, -1), 4: (-1, -1), 5: (-1, 0), 6: (-1, 1), 7: (0, 1), 8: (1, 1)}
# Squares of the demo scene nobody walks onto: walls, doors, water, trees, the chest and what hangs on
# the walls, and the squares the woman, the guard and the wandering horse stand on.
BLOCKING = {"WALL_HORIZONTAL", "WALL_VERTICAL", "WALL_PILLAR", "DOOR_OPEN", "DOOR_CLOSED", "WATER", "TREE", "CHEST",
            "TORCH", "PAINTING", "SHIELD"}
OCCUPIED = {(4, 1), (10, 4), (12, 5), (13, 5)}
# What the bag on the player's back holds, and its capacity.
BACKPACK = [("GOLD_COIN", 25), ("FLASK", 2), ("ARROWS", 8)]
BACKPACK_CAPACITY = 8
BACKPACK_SLOT = 3


class Player:
    """What the server keeps of the player between the client's messages: the square, the steps of
    an autowalk still to take, the open backpack and what the player carries."""

    def __init__(self):
        self.position = CENTRE[:2]
        self.steps = []
        self.backpack_id = None
        self.backpack = [(DEMO[name], extra) for name, extra in BACKPACK]
        self.inventory = {slot: (DEMO[name], extra) for slot, name, extra in INVENTORY}
        self.statements = 0


def blocked(version, x, y):
    column, row = x - CENTRE[0] + 8, y - CENTRE[1] + 6
    if (column, row) in OCCUPIED:
        return True
    ids = {struct.pack("<H", DEMO[name]) for name in BLOCKING}
    return any(thing[:2] in ids for thing in demo_scene(version).get((column, row), []))


def step(session, version, player, dx, dy):
    """Moves the player a square (0x6D and the slices that come into view), or refuses with 0xB5 and
    the direction the player faces."""
    x, y = player.position
    if blocked(version, x + dx, y + dy):
        player.steps = []
        facing = {(0, -1): 0, (1, 0): 1, (0, 1): 2, (-1, 0): 3}.get((dx, dy), 1 if dx > 0 else 3)
        session.send(b"\xb5" + bytes([facing]))
        return
    z = CENTRE[2]
    message = b"\x6d" + struct.pack("<HHBBHHB", x, y, z, 1, x + dx, y + dy, z)
    # The client scrolls a row first, then a column, each by the message's own step.
    if dy:
        y += dy
        message += (b"\x65" if dy < 0 else b"\x67") + area_description(version, x - 8, y - 6 if dy < 0 else y + 7,
                                                                        18, 1, False)
    if dx:
        x += dx
        message += (b"\x66" if dx > 0 else b"\x68") + area_description(version, x + 9 if dx > 0 else x - 8, y - 6,
                                                                        1, 14, False)
    player.position = (x, y)
    session.send(message)


def turn(session, version, player, direction):
    """Message 0x6B: the player's creature on its square, facing the new way."""
    x, y = player.position
    message = b"\x6b" + struct.pack("<HHBB", x, y, CENTRE[2], 1) + struct.pack("<HIB", 0x63, PLAYER_ID, direction)
    session.send(message + (b"\x01" if version >= 953 else b""))


def talk_mode(version, name):
    """The byte of a private message or a broadcast in 0x96 and 0xAA, which moved between versions."""
    if version < 900:
        column = sum(version >= start for start in (723, 820, 840, 861))
        return {"private": [4, 4, 6, 6, 6], "broadcast": [9, 9, 11, 12, 9]}[name][column]
    return {"private": 4, "broadcast": 12 if version < 1036 else 13}[name]


def talk_header(version, statement, speaker, mode):
    """Message 0xAA up to its mode byte."""
    talk = b"\xaa"
    if version >= 770:
        talk += struct.pack("<I", statement)
    talk += string(speaker)
    if version >= 1250:
        talk += b"\x00"
    if version >= 780:
        talk += struct.pack("<H", 8)
    return talk + bytes([mode])


def say_back(session, version, player, message):
    """Message 0xAA: the player's say, whisper or yell heard on the local channel, and a private
    message answered by its receiver, as a real server relays the other player's reply."""
    mode = message[1]
    if mode == talk_mode(version, "private") and len(message) >= 4:
        receiver_length = struct.unpack("<H", message[2:4])[0]
        receiver = message[4:4 + receiver_length].decode("latin-1")
        rest = message[4 + receiver_length:]
        if len(rest) < 2:
            return
        reply = b"You said: " + rest[2:2 + struct.unpack("<H", rest[:2])[0]]
        player.statements += 1
        session.send(talk_header(version, player.statements, receiver, mode) + struct.pack("<H", len(reply)) + reply)
        return
    if mode not in (1, 2, 3) or len(message) < 4:
        return
    length = struct.unpack("<H", message[2:4])[0]
    text = message[4:4 + length]
    player.statements += 1
    talk = talk_header(version, player.statements, "Testknight", mode)
    talk += struct.pack("<HHB", *player.position, CENTRE[2]) + struct.pack("<H", len(text)) + text
    session.send(talk)


def open_backpack(session, version, player, container_id):
    """Message 0x6E: the bag on the player's back as a container window, or 0x6F when it is open."""
    if player.backpack_id is not None:
        session.send(b"\x6f" + bytes([player.backpack_id]))
        player.backpack_id = None
        return
    player.backpack_id = container_id
    message = b"\x6e" + bytes([container_id]) + item_record(version, DEMO["BAG"]) + string("bag")
    message += bytes([BACKPACK_CAPACITY, 0])
    if version >= 1220:
        message += b"\x00"
    if version >= 984:
        message += struct.pack("<BBHH", 1, 0, len(player.backpack), 0)
    message += bytes([len(player.backpack)])
    message += b"".join(item_record(version, item_id, extra) for item_id, extra in player.backpack)
    session.send(message)


def move_item(session, version, player, message):
    """A move from the open backpack to an empty equipment slot, or from a slot into the backpack;
    other moves are only printed."""
    print("client message 0x78: %s" % message[1:].hex(), flush=True)
    if len(message) < 14:
        return
    from_x, from_y, from_z = struct.unpack("<HHB", message[1:6])
    to_x, to_y, to_z = struct.unpack("<HHB", message[9:14])
    if from_x != 0xFFFF or to_x != 0xFFFF or player.backpack_id is None:
        return
    pages = version >= 984
    if from_y == 0x40 | player.backpack_id and 1 <= to_y <= 10 and to_y not in player.inventory:
        if from_z >= len(player.backpack):
            return
        thing = player.backpack.pop(from_z)
        player.inventory[to_y] = thing
        removed = b"\x72" + bytes([player.backpack_id])
        removed += struct.pack("<HH", from_z, 0) if pages else bytes([from_z])
        session.send(removed + b"\x78" + bytes([to_y]) + item_record(version, *thing))
    elif 1 <= from_y <= 10 and from_y in player.inventory and to_y == 0x40 | player.backpack_id \
            and len(player.backpack) < BACKPACK_CAPACITY:
        thing = player.inventory.pop(from_y)
        player.backpack.insert(0, thing)
        added = b"\x70" + bytes([player.backpack_id]) + (struct.pack("<H", 0) if pages else b"")
        session.send(b"\x79" + bytes([from_y]) + added + item_record(version, *thing))


def act(session, version, message):
    """The server's side of the player's walking, talking and handling of the backpack; False for
    other messages."""
    player = session.player
    opcode = message[0]
    if opcode in WALK_STEPS:
        player.steps = []
        step(session, version, player, *WALK_STEPS[opcode])
    elif opcode == 0x64 and len(message) >= 2:
        player.steps = [AUTOWALK_STEPS[code] for code in message[2:2 + message[1]] if code in AUTOWALK_STEPS]
    elif opcode in (0x69, 0xBE):
        player.steps = []
    elif 0x6F <= opcode <= 0x72:
        turn(session, version, player, opcode - 0x6F)
    elif opcode == 0x14:
        # The player leaves the world: the connection ends, and the next read sees it closed.
        session.connection.shutdown(socket.SHUT_RDWR)
    elif opcode == 0x96 and len(message) >= 2:
        say_back(session, version, player, message)
        send_events(session, version, TALK_EVENTS[:1])
        del TALK_EVENTS[:1]
    elif opcode == 0x9A and len(message) >= 3:
        # The asked-for private conversation opens at once, as for a player who is online.
        session.send(b"\xad" + message[1:3 + struct.unpack("<H", message[1:3])[0]])
    elif opcode == 0x82 and len(message) >= 10 and message[1:3] == b"\xff\xff" and message[3] == BACKPACK_SLOT:
        open_backpack(session, version, player, message[9])
    elif opcode == 0x87 and len(message) >= 2 and message[1] == player.backpack_id:
        session.send(b"\x6f" + bytes([message[1]]))
        player.backpack_id = None
    elif opcode == 0x78:
        move_item(session, version, player, message)
    else:
        return False
    if opcode != 0x78:
        print("client message 0x%02X: %s" % (opcode, message[1:].hex()), flush=True)
    return True


def serve_game(connection, version, deadline, options):
    session = Session(connection, version)
    connection.settimeout(10)
    if version >= 1102:
        print("game world line: %s" % session.receive_line().hex(), flush=True)
    if version >= 840:
        session.send(b"\x1f" + struct.pack("<IB", CHALLENGE_TIMESTAMP, CHALLENGE_RANDOM), checksum=3)
    packet = session.receive_packet()
    name = "Testknight"
    if version >= 770:
        block = pow(int.from_bytes(packet[-128:], "big"), PRIVATE_EXPONENT, MODULUS).to_bytes(128, "big")
        session.key = struct.unpack("<IIII", block[1:17])
        texts = login_texts(version, block)
        print("game login: %s" % " ".join("%s=%s" % (field, value.hex()) for field, value in sorted(texts.items())),
              flush=True)
        # The game's texts are Latin-1.
        name = texts["character"].decode("latin-1")
    # Only the first login is a game master's.
    gm = gm_actions(version) if options.gm_actions and version < 1100 else b""
    options.gm_actions = False
    if version >= 980:
        session.send(b"\x0a")
        session.receive_packet()
        if options.leave_before_entering:
            # Once only: the session ends after the login data and the events, before the player
            # enters the world.
            options.leave_before_entering = False
            session.send(b"\x17" + login_data(version) + gm)
            send_events(session, version, EVENTS)
            connection.shutdown(socket.SHUT_RDWR)
            return
        session.send(b"\x17" + login_data(version) + gm + b"\x03" + player_record(version, name) + b"\x0f")
    else:
        session.send(b"\x0a" + login_data(version) + b"\x03" + player_record(version, name) + gm)
    # Full daylight, then the world around the player.
    # A character that died comes back in a new life, whether it enters again on a new login (before
    # 980) or asks for it on the same connection.
    new_life = name in DIED
    DIED.discard(name)
    session.name = name
    session.send(b"\x82" + bytes([250, 215]) + map_description(version, name))
    session.send(side_bar(version, name, new_life))
    send_events(session, version, EVENTS)
    # Stays in the game, the horse wandering, sparkles over the woman and a ping now and then, until
    # the client leaves or the peer's time is up.
    steps = 0
    session.player = Player()
    while time.time() < deadline:
        # An autowalk takes a step every 200 milliseconds.
        walking = session.player.steps
        connection.settimeout(0.2 if walking else 2)
        try:
            answer_client(session, version, session.receive_packet())
        except socket.timeout:
            if walking:
                step(session, version, session.player, *walking.pop(0))
                continue
            session.send(wander(steps) + sparkles(version) + b"\x1d")
            steps += 1


EVENT_NAMES = ["death", "modal", "quests", "text", "list", "outfit", "vips", "trade", "npctrade", "hint", "broadcast",
               "grounds", "ownchannel", "guarddeath", "close", "garbage"]
# The events still to send; the first stay in the game takes them all, and each talk the next of
# the talk events.
EVENTS = []
TALK_EVENTS = []
# The characters that died and have not entered again.
DIED = set()


def death_message(version):
    message = b"\x28"
    if version >= 1055:
        message += b"\x00"
    if version >= 862:
        message += b"\x46"
    if version >= 1121:
        message += b"\x00"
    return message


def modal_dialog_message(version):
    message = b"\xfa" + struct.pack("<I", 42) + string("Ferry") + string("Where shall the ferry take you?")
    message += b"\x02" + string("Go") + b"\x01" + string("Stay") + b"\x02"
    if version >= 970:
        message += b"\x03" + string("North Isle") + b"\x05" + string("South Isle") + b"\x06"
        message += string("Old Harbour") + b"\x07"
    message += b"\x02\x01"
    if version >= 970:
        message += b"\x01"
    return message


def quest_log_message():
    quests = [(4, "The Lost Ring", True), (9, "Wolves at the Mill", False)]
    message = b"\xf0" + struct.pack("<H", len(quests))
    for quest_id, name, completed in quests:
        message += struct.pack("<H", quest_id) + string(name) + bytes([completed])
    return message


def quest_line_message(version, quest_id):
    missions = [("Ask the miller", "The miller heard howling at night."), ("Find the den", "Follow the tracks.")]
    message = b"\xf1" + struct.pack("<HB", quest_id, len(missions))
    for number, (name, description) in enumerate(missions):
        if version >= 1121:
            message += struct.pack("<H", number + 1)
        message += string(name) + string(description)
    return message


def item(version, item_id, count=None):
    data = struct.pack("<H", item_id)
    if 1000 <= version <= 1184:
        data += b"\x00"
    if count is not None:
        data += bytes([count])
    return data


def text_window_message(version):
    # A book of the demo set would be writable; an unknown item shows the text read-only.
    message = b"\x96" + struct.pack("<I", 3) + item(version, 9999) + struct.pack("<H", 512)
    message += string("Day one: the ferry left without me.") + string("Testknight")
    if version >= 790:
        message += string("Dec 14 2026")
    return message


def edit_list_message():
    return b"\x97\x01" + struct.pack("<I", 11) + string("Testdruid\nTestknight")


def outfit_window_message(version):
    # The demo set's citizen (look type 1) and its mount (look type 2).
    message = struct.pack("<H", 1) if version >= 770 else b"\x01"
    message += bytes([78, 69, 58, 76])
    if version >= 780:
        message += b"\x00"
    if version >= 870:
        message += struct.pack("<H", 0)
    if version < 780:
        message += struct.pack("<HH", 1, 1) if version >= 770 else bytes([1, 1])
        return b"\xc8" + message
    wide = version >= 1185
    count = (lambda n: struct.pack("<H", n)) if wide else (lambda n: bytes([n]))
    mode = b"\x00" if wide else b""
    message += count(1) + struct.pack("<H", 1) + string("Citizen") + b"\x03" + mode
    if version >= 870:
        message += count(1) + struct.pack("<H", 2) + string("Pony") + mode
    if wide:
        message += b"\x00\x00"
    return b"\xc8" + message


def vip_messages(version):
    message = b"\xd2" + struct.pack("<I", 0x10000002) + string("Testdruid")
    if version > 962:
        message += string("the druid") + struct.pack("<I", 2) + b"\x01"
    message += b"\x01"
    if version >= 1110:
        message += b"\x01\x01"
        message = b"\xd4\x01\x01" + string("Friends") + b"\x01\x04" + message
    message += b"\xd3" + struct.pack("<I", 0x10000002) + (b"\x00" if version >= 980 else b"")
    return message


def trade_messages(version):
    # Demo items: gold coins offered, a shield and a flask asked for.
    message = b"\x7d" + string("Testknight") + b"\x01" + item_record(version, 109, 25)
    return message + b"\x7e" + string("Testdruid") + b"\x02" + item_record(version, 117) + item_record(version, 110, 1)


def npc_trade_messages(version):
    message = b"\x7a"
    if version >= 910:
        message += string("Oswin")
    if version >= 1203:
        message += struct.pack("<H", 0)
    if version >= 1240:
        message += string("")
    offers = [(118, "arrows", 70, 3, 1), (117, "shield", 580, 90, 30)]
    message += struct.pack("<H", len(offers)) if version >= 980 else bytes([len(offers)])
    for item_id, name, weight, buy, sell in offers:
        message += struct.pack("<HB", item_id, 0) + string(name) + struct.pack("<III", weight, buy, sell)
    message += b"\x7b" + (struct.pack("<Q", 1234) if version >= 973 else struct.pack("<I", 1234))
    return message + b"\x01" + struct.pack("<HB", 118, 57)


def ground_messages(version):
    square = struct.pack("<HHB", CENTRE[0] + 1, CENTRE[1], CENTRE[2])
    ground = item_record(version, DEMO["SAND"])
    # Before 841 the add message carries no stack position.
    added = b"".join(b"\x6a" + square + (bytes([position]) if version >= 841 else b"") + ground
                     for position in range(256))
    return added + b"".join(b"\x6b" + square + bytes([position]) + ground for position in range(256))


def own_channel_message(version):
    """Message 0xB2: the player's own private channel, from 872 with its (empty) lists of members and
    invitees."""
    message = b"\xb2" + struct.pack("<H", 0x20) + string("Testknight")
    return message + (struct.pack("<HH", 0, 0) if version >= 872 else b"")


def guard_death_messages():
    """Messages 0x8C and 0x6C: the guard's health drops to nothing and it leaves its square, where it
    stands on the grass at stack position 1."""
    x, y, z = CENTRE
    return b"\x8c" + struct.pack("<IB", GUARD_ID, 0) + b"\x6c" + struct.pack("<HHBB", x - 8 + 10, y - 6 + 4, z, 1)


def event_message(version, name):
    return {
        "death": lambda: death_message(version),
        "modal": lambda: modal_dialog_message(version),
        "quests": quest_log_message,
        "text": lambda: text_window_message(version),
        "list": edit_list_message,
        "outfit": lambda: outfit_window_message(version),
        "vips": lambda: vip_messages(version),
        "trade": lambda: trade_messages(version),
        "npctrade": lambda: npc_trade_messages(version),
        "hint": lambda: b"\xdc\x02",
        "broadcast": lambda: talk_header(version, 1, "Gamemaster", talk_mode(version, "broadcast"))
        + string("The ferry leaves at noon."),
        "grounds": lambda: ground_messages(version),
        "ownchannel": lambda: own_channel_message(version),
        "guarddeath": guard_death_messages,
    }[name]()


def send_events(session, version, events):
    """Sends the events in order, those joined by "+" in one go; "close" ends the connection without
    a logout and "garbage" sends a packet the client cannot read."""
    while events:
        for name in events.pop(0).split("+"):
            if name == "close":
                session.connection.shutdown(socket.SHUT_RDWR)
            elif name == "garbage":
                session.connection.sendall(b"\x04\x00\x01\x02\x03\x04")
            else:
                session.send(event_message(version, name))
                if name == "death":
                    DIED.add(session.name)


def event_names(text):
    """An event of EVENT_NAMES, or several joined by "+"."""
    unknown = [name for name in text.split("+") if name not in EVENT_NAMES]
    if unknown:
        raise argparse.ArgumentTypeError("unknown event: " + ", ".join(unknown))
    return text


def client_message(session, packet):
    """The body of one client packet, unframed and decrypted."""
    if session.checksum:
        packet = packet[4:]
    if session.key is not None:
        packet = xtea_decrypt(session.key, packet)
        packet = packet[2:2 + struct.unpack("<H", packet[:2])[0]]
    return packet


def answer_client(session, version, packet):
    message = client_message(session, packet)
    if not message:
        return
    opcode = message[0]
    if opcode == 0x0F:
        # Back into the world after a death, on the same connection.
        DIED.discard(session.name)
        session.send(b"\x17" + login_data(version) + b"\x03" + player_record(version, session.name) + b"\x0f"
            + map_description(version, session.name) + side_bar(version, session.name, new_life=True))
        session.player = Player()
    elif opcode == 0xF0:
        session.send(quest_log_message())
    elif opcode == 0xF1 and len(message) >= 3:
        session.send(quest_line_message(version, struct.unpack("<H", message[1:3])[0]))
    elif opcode == 0xD2:
        session.send(outfit_window_message(version))
    elif act(session, version, message):
        pass
    elif opcode not in (0x1D, 0x1E):
        print("client message 0x%02X: %s" % (opcode, message[1:].hex()), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=7172, help="0 takes a free port and prints it")
    parser.add_argument("--host", default="127.0.0.1", choices=("127.0.0.1", "::1"), help="the loopback address to listen on")
    parser.add_argument("--version", type=int, default=772, help="the client version to answer")
    parser.add_argument("--seconds", type=float, default=300, help="stop after this long")
    parser.add_argument("--logins", type=int, default=10, help="stop after this many logins")
    parser.add_argument("--events", nargs="*", default=[], type=event_names, help="server events to send")
    parser.add_argument("--talk-events", nargs="*", default=[], type=event_names,
                        help="server events to send, one for each talk of the player (several joined by +)")
    parser.add_argument("--gm-actions", action="store_true", help="grant the first login game-master actions (before 1100)")
    parser.add_argument("--leave-before-entering", action="store_true",
                        help="end the first login after the events, before the player enters the world")
    arguments = parser.parse_args()
    EVENTS.extend(arguments.events)
    TALK_EVENTS.extend(arguments.talk_events)
    listener = socket.socket(socket.AF_INET6 if ":" in arguments.host else socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((arguments.host, arguments.port))
    listener.listen(4)
    if arguments.port == 0:
        print(listener.getsockname()[1], flush=True)
    deadline = time.time() + arguments.seconds
    for _ in range(arguments.logins):
        listener.settimeout(max(0.1, deadline - time.time()))
        try:
            connection, _ = listener.accept()
        except socket.timeout:
            break
        with connection:
            try:
                serve_game(connection, arguments.version, deadline, arguments)
            except OSError:
                pass
        if time.time() >= deadline:
            break


if __name__ == "__main__":
    main()
