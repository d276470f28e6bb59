#!/usr/bin/env python3
"""Idle cost of the client at its main screen, per back end, for one or more builds side by side.

Run under a virtual display of the size to measure, for example:
    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/idle_cost.py before/ after/

Each argument is a folder holding a `quellmark` program and its demo asset set (tools/make_assets).
Every launch gets a fresh settings folder, so the defaults apply. For each launch it reports:
- first frame: seconds from the launch to the first presented frame;
- CPU: cores used over ten seconds at the main screen, from /proc/PID/stat;
- peak memory: the resident high-water mark, from /proc/PID/status;
- frames per second over the same ten seconds.
Presented frames are counted by a small preloaded library that wraps the two SDL present calls.
"""

import argparse
import mmap
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

BACK_ENDS = ["-force-software", "-force-opengl-legacy", "-force-opengl-core"]

PRESENT_COUNTER = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

/* The record the script reads: the monotonic time of the first present and the present count. */
struct Record { volatile int64_t firstNs; volatile int64_t count; };
static struct Record* record;

__attribute__((constructor)) static void openRecord(void)
{
	const char* path = getenv("PRESENT_RECORD");
	int file = path ? open(path, O_RDWR) : -1;
	if(file < 0)
		return;
	void* map = mmap(0, sizeof(struct Record), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
	close(file);
	if(map != MAP_FAILED)
		record = map;
}

static void countPresent(void)
{
	if(!record)
		return;
	if(record->count == 0)
	{
		struct timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		record->firstNs = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
	}
	++record->count;
}

void SDL_GL_SwapWindow(void* window)
{
	static void (*next)(void*);
	if(!next)
		next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
	countPresent();
	next(window);
}

int SDL_UpdateWindowSurface(void* window)
{
	static int (*next)(void*);
	if(!next)
		next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
	countPresent();
	return next(window);
}
"""

RECORD_SIZE = 16


def build_counter(folder):
    source = os.path.join(folder, "present_counter.c")
    library = os.path.join(folder, "present_counter.so")
    with open(source, "w") as out:
        out.write(PRESENT_COUNTER)
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold blanks; the fields after it start at the closing parenthesis.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def read_record(view):
    return struct.unpack("qq", view[:RECORD_SIZE])


def launch(folder, back_end, counter, scratch, settle, window):
    record_path = os.path.join(scratch, "record")
    with open(record_path, "wb") as out:
        out.write(bytes(RECORD_SIZE))
    data_home = tempfile.mkdtemp(dir=scratch)
    environment = dict(os.environ, LD_PRELOAD=counter, PRESENT_RECORD=record_path, XDG_DATA_HOME=data_home,
                       QUELLMARK_HEADLESS="1")
    with open(record_path, "r+b") as record_file:
        view = mmap.mmap(record_file.fileno(), RECORD_SIZE)
        start_ns = time.monotonic_ns()
        process = subprocess.Popen([os.path.join(folder, "quellmark"), back_end], env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 30
            while read_record(view)[1] == 0 and process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.005)
            first_ns, _ = read_record(view)
            if first_ns == 0:
                return None
            time.sleep(settle)
            cpu_before, (_, frames_before), wall_before = cpu_seconds(process.pid), read_record(view), time.monotonic()
            time.sleep(window)
            cpu_after, (_, frames_after), wall_after = cpu_seconds(process.pid), read_record(view), time.monotonic()
            wall = wall_after - wall_before
            return {
                "first": (first_ns - start_ns) / 1e9,
                "cores": (cpu_after - cpu_before) / wall,
                "peak": peak_memory_mib(process.pid),
                "fps": (frames_after - frames_before) / wall,
            }
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()
            view.close()


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folders", nargs="+", help="folders holding quellmark and its asset set")
    parser.add_argument("--launches", type=int, default=3, help="launches per build and back end (median shown)")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after the first frame before measuring")
    parser.add_argument("--window", type=float, default=10.0, help="seconds measured")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        counter = build_counter(scratch)
        print(f"{'back end':<22} {'build':<28} {'first frame':>11} {'peak MiB':>9} {'cores':>7} {'fps':>7}")
        for back_end in BACK_ENDS:
            results = {folder: [] for folder in arguments.folders}
            # The builds take turns launch by launch, so a change in the machine's load hits them alike.
            for _ in range(arguments.launches):
                for folder in arguments.folders:
                    result = launch(folder, back_end, counter, scratch, arguments.settle, arguments.window)
                    if result:
                        results[folder].append(result)
            for folder, runs in results.items():
                if not runs:
                    print(f"{back_end:<22} {folder:<28} no frame presented")
                    continue
                figures = {key: median([run[key] for run in runs]) for key in runs[0]}
                print(f"{back_end:<22} {folder:<28} {figures['first']:>10.2f}s {figures['peak']:>9.0f} "
                      f"{figures['cores']:>7.2f} {figures['fps']:>7.0f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
