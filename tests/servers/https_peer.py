#!/usr/bin/env python3
"""A one-shot HTTPS peer for the web-login tests: listens on a loopback address (127.0.0.1 unless
--host names another) on a free port (printed as the first line of its output), answers each
request with the JSON reply given, and stops after --requests connections or --seconds, whichever
comes first."""
import argparse
import http.server
import ssl
import sys
import time


class Server(http.server.HTTPServer):
    connections = 0

    def verify_request(self, request, client_address):
        self.connections += 1
        return True

    def handle_error(self, request, client_address):
        # A refused handshake ends that connection and nothing more.
        pass


class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self):
        size = min(int(self.headers.get("Content-Length", "0")), 65536)
        self.rfile.read(size)
        data = self.server.reply
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_PUT = reply
    do_GET = reply

    def log_message(self, *arguments):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--reply", default="{}")
    parser.add_argument("--requests", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=20)
    arguments = parser.parse_args()
    if not arguments.host.startswith("127."):
        parser.error("--host must be a loopback address")
    server = Server((arguments.host, 0), Handler)
    server.reply = arguments.reply.encode()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(arguments.cert, arguments.key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    server.timeout = 0.5
    print(server.server_address[1], flush=True)
    deadline = time.time() + arguments.seconds
    while server.connections < arguments.requests and time.time() < deadline:
        server.handle_request()
    server.server_close()


if __name__ == "__main__":
    sys.exit(main())
