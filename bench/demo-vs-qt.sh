#!/usr/bin/env bash
# The demo window beside its Qt 5 Widgets rebuild (../shared/peers/qt-demo): builds both in
# Release, runs them back to back RUNS times and prints the medians and four ratios ours / Qt
# against the goals: full repaint and page switch plus repaint at most 1.0x, shell to first
# frame and peak memory at most 0.5x.
#   nice bash bench/demo-vs-qt.sh
# Environment: RUNS (3), FRAMES (500 per timed loop), STARTS (9 start-ups per run),
# QT_DEMO_DIR (the peer's sources).
# Wall medians come from the programs' per-frame times.  CPU per frame is taken from the
# processes' user+system time, running each loop with FRAMES and 2*FRAMES frames and dividing
# the difference, so start-up costs cancel; each such frame is the mode's whole loop (render:
# window + page control alone; switch: switch + full repaint, then switch through the event loop).
# Needs Qt 5 Widgets (apt-get install -y qtbase5-dev); the project's own build never does.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-3}
FRAMES=${FRAMES:-500}
STARTS=${STARTS:-9}
QT_DEMO_DIR=${QT_DEMO_DIR:-../../shared/peers/qt-demo}
[ -d "$QT_DEMO_DIR" ] || QT_DEMO_DIR=../shared/peers/qt-demo

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZRK_TESTS=OFF -DZRK_BENCH=ON >/dev/null
cmake --build build/bench --target zrk_demo_bench >/dev/null
if ! cmake -S "$QT_DEMO_DIR" -B build/qt-demo -DCMAKE_BUILD_TYPE=Release >/dev/null; then
  echo "Qt 5 Widgets not found: apt-get install -y qtbase5-dev" >&2
  exit 1
fi
cmake --build build/qt-demo >/dev/null
ours=build/bench/bench/demo/zrk_demo_bench
qt=build/qt-demo/qt-demo

runtime=$(mktemp -d)
results=$(mktemp)
out=$(mktemp)
times=$(mktemp)
trap 'rm -rf "$runtime" "$results" "$out" "$times"' EXIT
chmod 700 "$runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime ZRK_BACKEND=headless

# field NAME KEY: the value of KEY= on the line starting with NAME in $out.
field() { awk -v n="$1" -v k="$2" '$1 == n { for (i = 2; i <= NF; ++i) if (index($i, k "=") == 1) print substr($i, length(k) + 2) }' "$out"; }
# Runs a program under /usr/bin/time; leaves its output in $out, "wall user sys maxrss_kb" in $times.
timed() { /usr/bin/time -f '%e %U %S %M' -o "$times" "$@" >"$out"; }
cpu_ms() { awk '{ print ($2 + $3) * 1000 }' "$times"; }
record() { echo "$1 $2 $3" >>"$results"; }

for run in $(seq "$RUNS"); do
  echo "== run $run of $RUNS"
  for who in ours qt; do
    bin=$([ "$who" = ours ] && echo "$ours" || echo "$qt")
    # Start-up straight from the shell (a wrapper's own exec would count on both sides), the
    # median of STARTS runs; then the peak memory of one more, and the CPU of STARTS more
    # (the process's user+system time has 10 ms steps: one measure for all of them).
    for i in $(seq "$STARTS"); do
      ZRK_T0=$EPOCHREALTIME QTD_T0=$EPOCHREALTIME "$bin" --startup >"$out"
      field startup shell_to_frame_us
    done | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' >"$times"
    record "$who" startup_us "$(cat "$times")"
    timed "$bin" --startup
    record "$who" maxrss_kb "$(awk '{ print $4 }' "$times")"
    timed sh -c 'for i in $(seq "$1"); do "$2" --startup; done' sh "$STARTS" "$bin"
    record "$who" startup_cpu_us "$(awk -v n="$STARTS" '{ print ($2 + $3) * 1e6 / n }' "$times")"
    timed "$bin" --render --frames "$FRAMES"
    record "$who" render_us "$(field render.window median_us)"
    record "$who" render_tab_us "$(field render.tabwidget median_us)"
    c1=$(cpu_ms)
    timed "$bin" --render --frames $((2 * FRAMES))
    record "$who" render_cpu_us "$(awk -v a="$c1" -v b="$(cpu_ms)" -v n="$FRAMES" 'BEGIN { print (b - a) * 1000 / n }')"
    timed "$bin" --switch --frames "$FRAMES"
    record "$who" switch_us "$(field switch.total median_us)"
    record "$who" switch_loop_us "$(field switch.eventloop median_us)"
    c1=$(cpu_ms)
    timed "$bin" --switch --frames $((2 * FRAMES))
    record "$who" switch_cpu_us "$(awk -v a="$c1" -v b="$(cpu_ms)" -v n="$FRAMES" 'BEGIN { print (b - a) * 1000 / n }')"
  done
  awk -v r="$run" '{ k = $1 " " $2; v[k] = $3 } END { for (k in v) printf "  %s %s\n", k, v[k] }' "$results" | sort
done

# The median over the runs of one measure for one side.
middle() {
  awk -v who="$1" -v what="$2" '$1 == who && $2 == what { print $3 }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
line() { # label measure goal unit
  local o q
  o=$(middle ours "$2")
  q=$(middle qt "$2")
  awk -v l="$1" -v o="$o" -v q="$q" -v g="$3" -v u="$4" 'BEGIN {
    r = o / q
    printf "%-34s %10.1f %10.1f %-3s %6.2fx", l, o, q, u, r
    if (g != "") printf "  goal <= %.1fx: %s", g, r <= g ? "met" : sprintf("MISSED by %.0f%%", (r / g - 1) * 100)
    printf "\n" }'
}

echo
echo "Medians of $RUNS runs ($FRAMES frames per timed loop); ratio = ours / Qt"
printf '%-34s %10s %10s %-3s %7s\n' measure ours Qt unit ratio
line "full window repaint (wall)" render_us 1.0 us
line "page switch + repaint (wall)" switch_us 1.0 us
line "shell to first frame (wall)" startup_us 0.5 us
line "peak RSS of a start-up run" maxrss_kb 0.5 KiB
echo "-- beside them"
line "start-up, whole process (CPU)" startup_cpu_us "" us
line "repaint loop frame (CPU)" render_cpu_us "" us
line "switch loop frame (CPU)" switch_cpu_us "" us
line "page control alone repaint (wall)" render_tab_us "" us
line "switch through the event loop" switch_loop_us "" us
