#!/usr/bin/env python3
"""A server-list web site for trying the server browser: it serves the files of a folder (list
pages named as the browser asks for them, list-server_players_online-desc-<n>.html) over plain
HTTP on 127.0.0.1 only, prints the port it listens on as its first line, and stops by itself after
--seconds or --requests. Point the client at it with a deployment.cfg line:

    ServerListHost = http://127.0.0.1:<port>/
"""
import argparse
import functools
import http.server
import sys
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", required=True, help="the folder whose files are served")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--seconds", type=float, default=300.0)
    parser.add_argument("--requests", type=int, default=1000)
    arguments = parser.parse_args()

    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=arguments.folder)
    server = http.server.HTTPServer(("127.0.0.1", arguments.port), handler)
    print(server.server_address[1], flush=True)
    deadline = time.monotonic() + arguments.seconds
    served = 0
    while served < arguments.requests:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        server.timeout = left
        before = time.monotonic()
        server.handle_request()
        if time.monotonic() - before < left:
            served += 1
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
