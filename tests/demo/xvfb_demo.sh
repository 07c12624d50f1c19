#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end run of the demo in a real X11 window under Xvfb: xdotool clicks the second tab,
# the close button, the MultiLine check box and picks a tab style with the keyboard; the
# program then dumps its control tree and saves its own picture.  The same input played
# headlessly must give the same dump and the same pixels, and ImageMagick's grab of the
# window from the X server must show those pixels too.
# Usage: xvfb_demo.sh ZRKDEMO WORKDIR   (run inside xvfb-run)
set -euo pipefail
demo=$1
work=$2
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.json "$work"/go "$work"/*.log
export ASAN_OPTIONS=detect_leaks=0

# Client coordinates of the form: the second tab, the close button beside the scroll
# buttons, the MultiLine check box and the tab style combo box.
tab2=(195 28)
close=(392 29)
multiline=(417 150)
style=(478 65)

# The same input headlessly.
cat >"$work/headless.txt" <<EOF
click ${tab2[*]}
click ${close[*]}
click ${multiline[*]}
click ${style[*]}
key Down
key Enter
dump $work/headless.json
screenshot $work/headless.png
quit
EOF
ZRK_BACKEND=headless ZRK_SCRIPT="$work/headless.txt" "$demo" >"$work/headless.log" 2>&1 ||
  { echo "headless run failed"; cat "$work/headless.log"; exit 1; }

# The real window: the program waits until the input is delivered (the file "go"), then
# dumps, takes its own picture and waits to be closed.
cat >"$work/sdl.txt" <<EOF
waitfile 60000 $work/go
dump $work/app.json
screenshot $work/app.png
wait 30000
EOF
ZRK_BACKEND=sdl ZRK_SCRIPT="$work/sdl.txt" "$demo" >"$work/sdl.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window_title="ZRKPageControl demo"
# shellcheck source=../platform/backends/xvfb_window.sh
source "$(dirname "$0")/../platform/backends/xvfb_window.sh"
click() { on_window xdotool mousemove --sync --window WID "$1" "$2" click 1; sleep 0.3; }
[ -n "$(find_window)" ] || { echo "no window appeared"; cat "$work/sdl.log"; exit 1; }
sleep 0.5
click "${tab2[@]}"
click "${close[@]}"
click "${multiline[@]}"
click "${style[@]}"
xdotool key Down
sleep 0.2
xdotool key Return
sleep 0.5
touch "$work/go"
for _ in $(seq 1 400); do
  [ -s "$work/app.png" ] && break
  sleep 0.05
done
sleep 0.3
on_window import -window WID "$work/x11.png"
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT
[ -s "$work/app.json" ] && [ -s "$work/app.png" ] || { echo "the window wrote no dump or picture"; cat "$work/sdl.log"; exit 1; }

# The input must have done what it says, or equal runs would prove nothing: the second page
# closed, the third one active, multi-line buttons.
for want in '"captions":["ZRKT&abSheet1","ZRKTabSheet3","ZRKTabSheet4"]' '"multiLine":true' \
  '"style":"tsButtons"' '"tabIndex":1'; do
  grep -qF "$want" "$work/headless.json" || { echo "the headless run lacks $want"; exit 1; }
done
if ! cmp -s "$work/headless.json" "$work/app.json"; then
  echo "the control trees differ:"
  diff <(tr ',' '\n' <"$work/headless.json") <(tr ',' '\n' <"$work/app.json") | head -40
  exit 1
fi
for pic in app x11; do
  diff=$(compare -metric AE "$work/headless.png" "$work/$pic.png" null: 2>&1 || true)
  if [ "$diff" != "0" ]; then
    echo "$pic.png differs from the headless run in $diff pixels"
    exit 1
  fi
done
echo "real window, real input and the headless run agree"
