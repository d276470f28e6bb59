#!/usr/bin/env python3
"""A login peer to start by hand for trying the client: it answers one client version's login
packet (decrypting the RSA block with the project's test key) with a message of the day, a session
key and a character list, or, with --http, answers a web login. It listens on 127.0.0.1, or on ::1
with --host ::1, and stops by itself after --seconds or --logins. The web login reads its request
as JSON in UTF-8, prints the texts it was given ("web login: accountname=... password=...", the hex
of their UTF-8) and answers in UTF-8, or with --escaped in \\u escapes, with characters whose names
hold letters outside ASCII besides the two made-up ones. The characters' world is at the address
it listens on, or at the one given with --world-host, sent as written ("[::1]" keeps its brackets;
before 1012 the list carries an IPv4 address only). Point the client at it with a deployment.cfg:

    # or http://127.0.0.1:7171/login for --http; ::1 or http://[::1]:7171/login with --host ::1
    LoginHost = 127.0.0.1
    LoginPort = 7171
    ClientVersion = 772
"""
import argparse
import http.server
import json
import socket
import struct
import threading
import time
import zlib

# The project's test key pair; its public modulus is the client's built-in default.
MODULUS = int(
    "142885668508508619930275362283584649567691688761494495191657134143722719629460408536768854837844838029860114068"
    "274129090915677409470479612231137456544786799089392263090751146988315737513211990875269421526163963272347346914"
    "794806231057144137525215477998859086465748714584058985474271539668839586980693098962717")
PRIVATE_EXPONENT = int(
    "349904953521377975992338570470001684683748708810782482159834192268887182405848619345805171321935975943547152094"
    "501044872378306413871817034148271211695268772353111705668246971414530771594925975752462526740970104415201746926"
    "98297138969600751987568278737860493043241673248037743377929140241125308165612131255485")
MOTD = "1\nWelcome to the Quellmark test server.\nEverything here is made up."
# The game server's address and port that the character list names.
world_host = "127.0.0.1"
world_port = 7172


def xtea_encrypt(key, data):
    out = bytearray()
    for i in range(0, len(data), 8):
        v0, v1 = struct.unpack("<II", data[i:i + 8])
        total = 0
        for _ in range(32):
            v0 = (v0 + ((((v1 << 4) ^ (v1 >> 5)) + v1) ^ (total + key[total & 3]))) & 0xFFFFFFFF
            total = (total + 0x9E3779B9) & 0xFFFFFFFF
            v1 = (v1 + ((((v0 << 4) ^ (v0 >> 5)) + v0) ^ (total + key[(total >> 11) & 3]))) & 0xFFFFFFFF
        out += struct.pack("<II", v0, v1)
    return bytes(out)


def string(text):
    data = text.encode("latin-1")
    return struct.pack("<H", len(data)) + data


def reply_payload(version):
    payload = b"\x14" + string(MOTD) + b"\x28" + string("test-session-key") + b"\x64"
    if version < 1012:
        payload += b"\x02"
        for name in ("Testknight", "Testdruid"):
            payload += string(name) + string("Quellwelt") + socket.inet_aton(world_host) + struct.pack("<H", world_port)
            if version >= 971:
                payload += b"\x00"
    else:
        payload += b"\x01\x00" + string("Quellwelt") + string(world_host) + struct.pack("<H", world_port) + b"\x00"
        payload += b"\x02\x00" + string("Testknight") + b"\x00" + string("Testdruid")
    if version < 1080:
        payload += struct.pack("<H", 30)
    else:
        if version >= 1082:
            payload += b"\x00"
        payload += b"\x01" + struct.pack("<I", int(time.time()) + 30 * 86400 + 3600)
    return payload


def answer_login(connection, version):
    connection.settimeout(10)
    head = connection.recv(2)
    if len(head) < 2:
        return
    length = struct.unpack("<H", head)[0]
    packet = b""
    while len(packet) < length:
        chunk = connection.recv(length - len(packet))
        if not chunk:
            return
        packet += chunk
    checksum = version >= 830
    key = None
    if version >= 770:
        start = (4 if checksum else 0) + 5 + (4 if version >= 971 else 0) + 12 + (1 if version >= 971 else 0)
        block = pow(int.from_bytes(packet[start:start + 128], "big"), PRIVATE_EXPONENT, MODULUS).to_bytes(128, "big")
        key = struct.unpack("<IIII", block[1:17])
    body = reply_payload(version)
    if key is not None:
        inner = struct.pack("<H", len(body)) + body
        inner += b"\x00" * (-len(inner) % 8)
        body = xtea_encrypt(key, inner)
    if checksum:
        body = struct.pack("<I", zlib.adler32(body)) + body
    connection.sendall(struct.pack("<H", len(body)) + body)


def serve_login(arguments):
    listener = socket.socket(socket.AF_INET6 if ":" in arguments.host else socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((arguments.host, arguments.port))
    listener.listen(4)
    if arguments.port == 0:
        print(listener.getsockname()[1], flush=True)
    deadline = time.time() + arguments.seconds
    served = 0
    while served < arguments.logins and time.time() < deadline:
        listener.settimeout(max(0.1, deadline - time.time()))
        try:
            connection, _ = listener.accept()
        except socket.timeout:
            break
        with connection:
            try:
                answer_login(connection, arguments.version)
            except OSError:
                pass
        served += 1


def web_login_reply(request):
    """The reply to a web login's request: a session key that names the account it was given for, so
    that the game login shows the account's letters come through both logins, and the two made-up
    characters with two more whose names hold letters outside ASCII: one in Latin-1 (on a world
    named so as well), and one with a letter that Latin-1 lacks."""
    if not isinstance(request, dict) or request.get("type") != "login":
        return {"errorCode": 3, "errorMessage": "Unknown request."}
    account = request.get("accountname")
    if not isinstance(account, str):
        return {"errorCode": 3, "errorMessage": "The request names no account."}
    address = {"externaladdress": world_host, "externalport": world_port, "previewstate": 0}
    return {
        "session": {"sessionkey": "key of " + account, "ispremium": True, "premiumuntil": 0, "status": "active"},
        "playdata": {
            "worlds": [dict(address, id=0, name="Quellwelt"), dict(address, id=1, name="Sch\u00f6nwelt")],
            "characters": [
                {"worldid": 0, "name": "Testknight", "vocation": "Knight", "level": 42, "outfitid": 131,
                 "headcolor": 78, "torsocolor": 69, "legscolor": 58, "detailcolor": 76, "addonsflags": 0,
                 "health": 500, "healthmax": 520, "mana": 90, "manamax": 100},
                {"worldid": 0, "name": "Testdruid", "vocation": "Druid", "level": 17, "outfitid": 130,
                 "health": 150, "healthmax": 150, "mana": 400, "manamax": 420},
                {"worldid": 1, "name": "J\u00fcrgen B\u00e4r", "vocation": "Sorcerer", "level": 8, "outfitid": 130,
                 "health": 90, "healthmax": 90, "mana": 60, "manamax": 60},
                {"worldid": 0, "name": "\u0141ucja", "vocation": "Paladin", "level": 12, "outfitid": 137,
                 "health": 120, "healthmax": 120, "mana": 70, "manamax": 70}]}}


class WebLoginHandler(http.server.BaseHTTPRequestHandler):
    def do_PUT(self):
        size = min(int(self.headers.get("Content-Length", "0")), 65536)
        body = self.rfile.read(size)
        # JSON text is UTF-8 (RFC 8259): bytes that are not are refused as a web server's JSON reader
        # refuses them.
        try:
            request = json.loads(body.decode("utf-8") or "{}")
        except ValueError:
            request = None
        if isinstance(request, dict) and isinstance(request.get("accountname"), str):
            print("web login: %s" % " ".join(
                "%s=%s" % (field, request[field].encode("utf-8").hex()) for field in ("accountname", "password", "token")
                if isinstance(request.get(field), str)), flush=True)
        reply = web_login_reply(request) if request is not None else {
            "errorCode": 3, "errorMessage": "The request is not JSON in UTF-8."}
        data = json.dumps(reply, ensure_ascii=self.server.escaped).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        self.server.logins += 1

    def log_message(self, *arguments):
        pass


class WebLoginServer(http.server.HTTPServer):
    def __init__(self, host, port):
        self.address_family = socket.AF_INET6 if ":" in host else socket.AF_INET
        super().__init__((host, port), WebLoginHandler)


def serve_web_login(arguments):
    server = WebLoginServer(arguments.host, arguments.port)
    if arguments.port == 0:
        print(server.server_address[1], flush=True)
    server.logins = 0
    server.escaped = arguments.escaped
    server.timeout = 0.5
    deadline = time.time() + arguments.seconds
    while server.logins < arguments.logins and time.time() < deadline:
        server.handle_request()
    server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=7171, help="0 takes a free port and prints it")
    parser.add_argument("--host", default="127.0.0.1", choices=("127.0.0.1", "::1"), help="the loopback address to listen on")
    parser.add_argument("--world-host", help="the game server's address in the character list; the --host by default")
    parser.add_argument("--world-port", type=int, default=7172, help="the game server's port in the character list")
    parser.add_argument("--version", type=int, default=772, help="the client version to answer")
    parser.add_argument("--http", action="store_true", help="answer a web login instead")
    parser.add_argument("--escaped", action="store_true",
                        help="write the web login's letters outside ASCII as \\u escapes rather than as UTF-8")
    parser.add_argument("--seconds", type=float, default=300, help="stop after this long")
    parser.add_argument("--logins", type=int, default=10, help="stop after this many logins")
    arguments = parser.parse_args()
    global world_host, world_port
    world_host = arguments.world_host or arguments.host
    world_port = arguments.world_port
    if arguments.version < 1012 and not arguments.http:
        try:
            socket.inet_aton(world_host)
        except OSError:
            parser.error("before 1012 the character list carries an IPv4 address only")
    (serve_web_login if arguments.http else serve_login)(arguments)


if __name__ == "__main__":
    main()
