#!/usr/bin/env python3
"""A game peer to start by hand beside login_server.py for trying the client: it takes the login of
one client version (the world-name line, the challenge, the RSA block with the session key or the
account), enters the game, announces the player's creature and pings now and then. It listens on
127.0.0.1 only and stops by itself after --seconds or --logins.

    tests/servers/game_server.py --port 7172 --version 772
"""
import argparse
import socket
import struct
import time
import zlib

from login_server import MODULUS, PRIVATE_EXPONENT, string, xtea_encrypt

PLAYER_ID = 0x10000001
CHALLENGE_TIMESTAMP = 0x5EED1234
CHALLENGE_RANDOM = 0xA7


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
    record = struct.pack("<II", 0, PLAYER_ID)
    if version >= 910:
        record += b"\x00"
    record += string(name) + bytes([100, 2])
    record += struct.pack("<H", 128) if version >= 770 else b"\x80"
    record += bytes([78, 69, 58, 76])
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
        record += b"\x00"
        if version >= 1220:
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


def serve_game(connection, version, deadline):
    session = Session(connection, version)
    connection.settimeout(10)
    if version >= 1102:
        session.receive_line()
    if version >= 840:
        session.send(b"\x1f" + struct.pack("<IB", CHALLENGE_TIMESTAMP, CHALLENGE_RANDOM), checksum=3)
    packet = session.receive_packet()
    if version >= 770:
        block = pow(int.from_bytes(packet[-128:], "big"), PRIVATE_EXPONENT, MODULUS).to_bytes(128, "big")
        session.key = struct.unpack("<IIII", block[1:17])
    if version >= 980:
        session.send(b"\x0a")
        session.receive_packet()
        session.send(b"\x17" + login_data(version) + b"\x03" + player_record(version, "Testknight") + b"\x0f")
    else:
        session.send(b"\x0a" + login_data(version) + b"\x03" + player_record(version, "Testknight"))
    # Stays in the game, pinging now and then, until the client leaves or the peer's time is up.
    connection.settimeout(5)
    while time.time() < deadline:
        try:
            session.receive_packet()
        except socket.timeout:
            session.send(b"\x1d")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=7172)
    parser.add_argument("--version", type=int, default=772, help="the client version to answer")
    parser.add_argument("--seconds", type=float, default=300, help="stop after this long")
    parser.add_argument("--logins", type=int, default=10, help="stop after this many logins")
    arguments = parser.parse_args()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", arguments.port))
    listener.listen(4)
    deadline = time.time() + arguments.seconds
    for _ in range(arguments.logins):
        listener.settimeout(max(0.1, deadline - time.time()))
        try:
            connection, _ = listener.accept()
        except socket.timeout:
            break
        with connection:
            try:
                serve_game(connection, arguments.version, deadline)
            except OSError:
                pass
        if time.time() >= deadline:
            break


if __name__ == "__main__":
    main()
