#!/usr/bin/env python3
"""The heaviest packets a hostile server can send cheaply: one packet of the largest size, filled with
the smallest instance of one message over and over. The parse-time benchmarks measure them with the
fuzz targets' seeds against the 50 ms any packet may take. They are not seeds themselves: a fuzz
target would spend its few seconds mutating full floods instead of trying many packets.

    tests/servers/heavy_packets.py bench/heavy_packets

Game server (into game/):
- map_new_area_each_time: full map descriptions (0x64) whose squares are all empty, each centred in
  another automap area of the ground floor, so every message explores a new area.
- map_same_centre: the same descriptions, all centred on one square.
- login_errors: login errors (0x14) with empty texts.

Login server (into login/):
- login_errors: errors (0x0A) with empty texts.
- token_errors: two-factor token errors (0x0D).
- update_required: update requests (0x15).
"""
import argparse
import os
import struct

from catalogue import VERSIONS

VERSION = 772
# The login fuzz target's versions, in the order of its table (tests/support/LoginInput.cpp).
LOGIN_VERSIONS = [760, 772, 860, 1000, 1012, 1080, 1082, 1098, 1250]
# The largest payload of one packet: the body less its two length bytes.
PAYLOAD = 65534
GROUND_FLOOR = 7
# With the player on the ground floor a description covers floors 7 to 0 of 18 x 14 squares.
SQUARES = 8 * 18 * 14
# An end marker with a skip count of 255 empties its own square and the next 255.
EMPTY_RUN = 256
AREA = 256


def empty_map_description(x, y, z):
    runs = (SQUARES + EMPTY_RUN - 1) // EMPTY_RUN
    return b"\x64" + struct.pack("<HHB", x, y, z) + struct.pack("<H", 0xFFFF) * runs


def fill(message_at):
    """As many messages as one packet holds; message_at(i) gives the i-th."""
    payload = bytearray()
    index = 0
    while True:
        message = message_at(index)
        if len(payload) + len(message) > PAYLOAD:
            return bytes(payload)
        payload += message
        index += 1


def new_area_each_time(index):
    # The middle of an area, so the window of 18 x 14 squares stays inside it.
    column, row = index % AREA, index // AREA
    return empty_map_description(column * AREA + AREA // 2, row * AREA + AREA // 2, GROUND_FLOOR)


def game_seeds():
    return {
        "map_new_area_each_time": fill(new_area_each_time),
        "map_same_centre": fill(lambda index: empty_map_description(1000, 1000, GROUND_FLOOR)),
        "login_errors": fill(lambda index: b"\x14" + struct.pack("<H", 0)),
    }


def login_seeds():
    return {
        "login_errors": fill(lambda index: b"\x0A" + struct.pack("<H", 0)),
        "token_errors": fill(lambda index: b"\x0D\x00"),
        "update_required": fill(lambda index: b"\x15\x00" + struct.pack("<I", 0)),
    }


def write_seeds(folder, versions, seeds):
    os.makedirs(folder, exist_ok=True)
    # The first byte of a seed picks the client version from the fuzz target's list.
    version_byte = bytes([versions.index(VERSION)])
    for name, payload in seeds.items():
        with open(os.path.join(folder, "v%d_heavy_%s.bin" % (VERSION, name)), "wb") as seed:
            seed.write(version_byte + payload)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the benchmarks' folder of heavy packets, holding game/ and login/")
    arguments = parser.parse_args()
    write_seeds(os.path.join(arguments.folder, "game"), VERSIONS, game_seeds())
    write_seeds(os.path.join(arguments.folder, "login"), LOGIN_VERSIONS, login_seeds())


if __name__ == "__main__":
    main()
