#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end run of the showcase in a real X11 window under Xvfb: xdotool clicks a button and
# presses Alt+C, the program saves its own picture of the form, ImageMagick's import grabs
# the window from the X server, and both must equal a headless run of the same input.
# Usage: xvfb_showcase.sh SHOWCASE WORKDIR   (run inside xvfb-run)
set -euo pipefail
showcase=$1
work=$2
mkdir -p "$work"
rm -f "$work"/*.png
export ASAN_OPTIONS=detect_leaks=0

# The same input headlessly.
printf 'click 56 108\nkey Alt+C\nscreenshot %s/headless.png\nquit\n' "$work" >"$work/headless.txt"
ZRK_BACKEND=headless ZRK_SCRIPT="$work/headless.txt" "$showcase" >/dev/null

# The real window: the program waits, takes its own screenshot, then waits to be closed.
printf 'wait 2500\nscreenshot %s/app.png\nwait 30000\n' "$work" >"$work/sdl.txt"
ZRK_BACKEND=sdl ZRK_SCRIPT="$work/sdl.txt" "$showcase" >"$work/sdl.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window_title="zrk showcase"
# shellcheck source=xvfb_window.sh
source "$(dirname "$0")/xvfb_window.sh"
[ -n "$(find_window)" ] || { echo "no window appeared"; cat "$work/sdl.log"; kill $pid; exit 1; }
sleep 0.5
on_window xdotool mousemove --window WID 56 108 click 1
sleep 0.3
xdotool key alt+c
for _ in $(seq 1 100); do
  [ -s "$work/app.png" ] && break
  sleep 0.05
done
sleep 0.3
on_window import -window WID "$work/x11.png"
on_window xdotool mousemove --window WID 232 108 click 1
wait $pid || { echo "showcase failed"; cat "$work/sdl.log"; exit 1; }

for pic in app x11; do
  diff=$(compare -metric AE "$work/headless.png" "$work/$pic.png" null: 2>&1 || true)
  if [ "$diff" != "0" ]; then
    echo "$pic.png differs from the headless run in $diff pixels"
    exit 1
  fi
done
echo "real window, real input and the headless run agree"
