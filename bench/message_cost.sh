#!/usr/bin/env bash
# The message-cost benchmark in one command: builds the benchmark program in a Release folder
# (BUILD, default build/bench), writes the packets of every message for the client versions given
# (default 772,1098,1250; "all" for every version of the catalogue) into a temporary folder and
# prints the table of what each packet and the frame after it cost.
#   bench/message_cost.sh [versions]
# QUELLMARK_MESSAGE_FILTER, QUELLMARK_MESSAGE_TIMEOUT and QUELLMARK_MESSAGE_JOBS pass on to the
# benchmark.
source "$(dirname "$0")/../scripts/common.sh"

VERSIONS="${1:-772,1098,1250}"
BUILD="${BUILD:-$ROOT/build/bench}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUELLMARK_TESTS=OFF -DQUELLMARK_BENCH=ON
cmake --build "$BUILD" -j "$JOBS" --target quellmark_bench >/dev/null

FLOODS="$(mktemp -d)"
trap 'rm -rf "$FLOODS"' EXIT
"$ROOT/tests/servers/message_floods.py" "$FLOODS" --versions "$VERSIONS"
QUELLMARK_MESSAGE_FLOODS="$FLOODS" "$BUILD/bench/quellmark_bench" --benchmark_filter=BM_MessageCost
# The benchmark prints the machine's load as it starts; a busy machine stretches the rows that touch
# fresh memory, so the load as it ends goes with the table.
echo "Load Average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
