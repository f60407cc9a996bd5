#!/usr/bin/env bash
# The calculator's start-up and its first responses, timed by bench/startup_bench as an X client
# under Xvfb (Debian package xvfb; no window manager), with the Qt platform plugin for X:
#   bench/startup.sh [RUNS] [CALCULATOR]     (defaults: 21, build/default/bin/kermacf)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
calculator=$(realpath "${2:-build/default/bin/kermacf}")
bench=$(dirname "$calculator")/startup_bench
unset QT_QPA_PLATFORM
# A runtime folder of its own, as a desktop session gives one.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a -s "-screen 0 1600x1000x24" "$bench" --runs "$runs" "$calculator"
