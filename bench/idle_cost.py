#!/usr/bin/env python3
"""Idle cost of the client per back end, at its main screen and standing in the game, for one or more
builds side by side.

Run under a virtual display of the size to measure, for example:
    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/idle_cost.py before/ after/

Each argument is a folder holding a `quellmark` program and its demo asset set of version 772
(tools/make_assets); for the Direct3D back ends the Direct3D layer must lie beside the program, as
in a build configured with the tests (without it those rows say the back end was refused).
Every launch gets a fresh settings folder, so the defaults apply. For the game, the launch also
gets its own scripted login and game servers (tests/servers) and a deployment file naming them;
the script then logs in as a player does, through synthetic mouse and key events (XTEST): "Enter
Game", the account and password, the message of the day and the character list, and waits until
the client holds its connection to the game server.

For each launch it reports:
- first frame: seconds from the launch to the first presented frame;
- CPU: cores used over the measured seconds, from /proc/PID/stat;
- peak memory: the resident high-water mark, from /proc/PID/status, and the resident memory as the
  measured seconds end;
- frames per second over the same seconds.
Presented frames are counted by bench/present_counter.c, built here: preloaded, it wraps SDL's two
present calls (OpenGL, software, and the Direct3D layer, which presents through SDL); it is also a
Vulkan layer, enabled for the launch, that counts vkQueuePresentKHR.
"""

import argparse
import ctypes
import json
import mmap
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

BACK_ENDS = {
    "software": "-force-software",
    "opengl-legacy": "-force-opengl-legacy",
    "opengl-core": "-force-opengl-core",
    "vulkan": "-force-vulkan",
    "d3d9": "-force-d3d9",
    "d3d11": "-force-d3d11",
}
PLACES = ["main", "game"]

SOURCE_FOLDER = os.path.dirname(os.path.abspath(__file__))
SERVER_FOLDER = os.path.join(SOURCE_FOLDER, "..", "tests", "servers")
LAYER_NAME = "VK_LAYER_QUELLMARK_present_counter"
# firstNs, count, then the window's x, y, width and height.
RECORD_FORMAT = "qqiiii"
RECORD_SIZE = struct.calcsize(RECORD_FORMAT)
CLIENT_VERSION = 772
# The demo world's account at version 772 (digits only) and any password.
ACCOUNT = "1234567"
PASSWORD = "secret"
# Where the main menu's "Enter Game" button lies: the menu sits 60 pixels from the window's left and
# bottom edges, 171 high, the button's middle 58 pixels from its left and 25 from its top.
ENTER_GAME_FROM_LEFT = 60 + 58
ENTER_GAME_FROM_BOTTOM = 60 + 171 - 25


def build_counter(folder):
    library = os.path.join(folder, "present_counter.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, os.path.join(SOURCE_FOLDER, "present_counter.c"),
                    "-ldl"], check=True)
    manifest = {
        "file_format_version": "1.1.0",
        "layer": {
            "name": LAYER_NAME,
            "type": "GLOBAL",
            "library_path": library,
            "api_version": "1.3.0",
            "implementation_version": "1",
            "description": "counts the presented frames for idle_cost.py",
            "functions": {"vkGetInstanceProcAddr": "counterGetInstanceProcAddr",
                          "vkGetDeviceProcAddr": "counterGetDeviceProcAddr"},
        },
    }
    with open(os.path.join(folder, "present_counter.json"), "w") as out:
        json.dump(manifest, out)
    return library


class Keyboard:
    """Synthetic pointer and key events on the display, through the XTEST extension."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display to send events to")

    def click(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.2)
        for pressed in (1, 0):
            self.xtest.XTestFakeButtonEvent(self.display, 1, pressed, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.05)

    def key(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        for pressed in (1, 0):
            self.xtest.XTestFakeKeyEvent(self.display, code, pressed, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.03)

    def type(self, text):
        for character in text:
            self.key(character)


def start_server(script, arguments):
    process = subprocess.Popen([sys.executable, os.path.join(SERVER_FOLDER, script), "--port", "0"] + arguments,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = int(process.stdout.readline() or 0)
    return process, port


def connected_to(port):
    """True when a loopback connection to the port is established (the client's end of it)."""
    with open("/proc/net/tcp") as table:
        next(table)
        for line in table:
            fields = line.split()
            if fields[3] == "01" and int(fields[2].split(":")[1], 16) == port:
                return True
    return False


def enter_game(keyboard, view, game_port, process):
    _, _, x, y, _, height = read_record(view)
    keyboard.click(x + ENTER_GAME_FROM_LEFT, y + height - ENTER_GAME_FROM_BOTTOM)
    time.sleep(0.5)
    keyboard.type(ACCOUNT)
    keyboard.key("Tab")
    keyboard.type(PASSWORD)
    keyboard.key("Return")
    # The message of the day, then the character list.
    for _ in range(2):
        time.sleep(1.0)
        keyboard.key("Return")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and process.poll() is None:
        if connected_to(game_port):
            return True
        time.sleep(0.1)
    return False


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold blanks; the fields after it start at the closing parenthesis.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_mib(pid, field):
    """A memory figure of /proc/PID/status (VmHWM, VmRSS) in MiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def read_record(view):
    return struct.unpack(RECORD_FORMAT, view[:RECORD_SIZE])


def refusal(log_path):
    """The first error box the client showed (headless, they go to its standard error), or None."""
    with open(log_path, errors="replace") as log:
        for line in log:
            if line.startswith("Quellmark Client - "):
                return line.strip()
    return None


def launch(folder, back_end, place, counter, keyboard, scratch, settle, window):
    """The figures of one launch, or a text saying why there are none."""
    record_path = os.path.join(scratch, "record")
    with open(record_path, "wb") as out:
        out.write(bytes(RECORD_SIZE))
    data_home = tempfile.mkdtemp(dir=scratch)
    log_path = os.path.join(data_home, "stderr")
    environment = dict(os.environ, LD_PRELOAD=counter, PRESENT_RECORD=record_path, XDG_DATA_HOME=data_home,
                       QUELLMARK_HEADLESS="1", VK_LAYER_PATH=scratch, VK_INSTANCE_LAYERS=LAYER_NAME)
    servers = []
    if place == "game":
        game, game_port = start_server("game_server.py", ["--version", str(CLIENT_VERSION), "--logins", "1"])
        servers.append(game)
        login, login_port = start_server("login_server.py", ["--version", str(CLIENT_VERSION), "--logins", "1",
                                                             "--world-port", str(game_port)])
        servers.append(login)
        preferences = os.path.join(data_home, "Quellmark")
        os.makedirs(preferences)
        with open(os.path.join(preferences, "deployment.cfg"), "w") as out:
            out.write(f"LoginHost = 127.0.0.1\nLoginPort = {login_port}\nClientVersion = {CLIENT_VERSION}\n")
    with open(record_path, "r+b") as record_file, open(log_path, "w") as log:
        view = mmap.mmap(record_file.fileno(), RECORD_SIZE)
        start_ns = time.monotonic_ns()
        process = subprocess.Popen([os.path.join(os.path.abspath(folder), "quellmark"), BACK_ENDS[back_end]],
                                   env=environment, stdout=subprocess.DEVNULL, stderr=log)
        try:
            deadline = time.monotonic() + 30
            while read_record(view)[1] == 0 and process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.005)
            first_ns = read_record(view)[0]
            log.flush()
            refused = refusal(log_path)
            if refused:
                return refused
            if first_ns == 0:
                return "no frame presented"
            if place == "game" and not enter_game(keyboard, view, game_port, process):
                return "did not enter the game"
            time.sleep(settle)
            cpu_before, frames_before, wall_before = cpu_seconds(process.pid), read_record(view)[1], time.monotonic()
            time.sleep(window)
            cpu_after, frames_after, wall_after = cpu_seconds(process.pid), read_record(view)[1], time.monotonic()
            wall = wall_after - wall_before
            return {
                "first": (first_ns - start_ns) / 1e9,
                "cores": (cpu_after - cpu_before) / wall,
                "peak": memory_mib(process.pid, "VmHWM"),
                "resident": memory_mib(process.pid, "VmRSS"),
                "fps": (frames_after - frames_before) / wall,
            }
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()
            view.close()
            for server in servers:
                server.kill()
                server.wait()


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folders", nargs="+", help="folders holding quellmark and its asset set")
    parser.add_argument("--back-ends", nargs="+", choices=list(BACK_ENDS), default=list(BACK_ENDS),
                        help="back ends to measure (all by default)")
    parser.add_argument("--places", nargs="+", choices=PLACES, default=PLACES,
                        help="main: at the main screen; game: standing in the game")
    parser.add_argument("--launches", type=int, default=3, help="launches per build, back end and place (median)")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after the first frame or the login")
    parser.add_argument("--window", type=float, default=10.0, help="seconds measured")
    arguments = parser.parse_args()

    keyboard = Keyboard() if "game" in arguments.places else None
    with tempfile.TemporaryDirectory() as scratch:
        counter = build_counter(scratch)
        print(f"{'back end':<14} {'place':<5} {'build':<28} {'first frame':>11} {'peak MiB':>9} {'MiB':>6} "
              f"{'cores':>7} {'fps':>7}")
        for back_end in arguments.back_ends:
            for place in arguments.places:
                results = {folder: [] for folder in arguments.folders}
                failures = {folder: None for folder in arguments.folders}
                # The builds take turns launch by launch, so a change in the machine's load hits them alike.
                for _ in range(arguments.launches):
                    for folder in arguments.folders:
                        result = launch(folder, back_end, place, counter, keyboard, scratch, arguments.settle,
                                        arguments.window)
                        if isinstance(result, dict):
                            results[folder].append(result)
                        else:
                            failures[folder] = result
                for folder, runs in results.items():
                    if not runs:
                        print(f"{back_end:<14} {place:<5} {folder:<28} {failures[folder]}", flush=True)
                        continue
                    figures = {key: median([run[key] for run in runs]) for key in runs[0]}
                    print(f"{back_end:<14} {place:<5} {folder:<28} {figures['first']:>10.2f}s {figures['peak']:>9.0f} "
                          f"{figures['resident']:>6.0f} {figures['cores']:>7.2f} {figures['fps']:>7.0f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
