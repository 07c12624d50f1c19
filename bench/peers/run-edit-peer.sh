#!/usr/bin/env bash
# The painted edit keystroke side by side: builds bench_edits (release benchmark build) and the
# QLineEdit peer, runs them one after the other RUNS times, and prints the median of the runs
# for each and the ratios ours / Qt (wall and CPU, against each of the peer's paint modes).
#   nice bash bench/peers/run-edit-peer.sh
# Environment: RUNS (3), REPS (5 repetitions inside each program), MIN_TIME (0.5 s per repetition).
# Needs Qt 5 Widgets (apt-get install -y qtbase5-dev); the project's own build never does.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS=${RUNS:-3}
REPS=${REPS:-5}
MIN_TIME=${MIN_TIME:-0.5}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZRK_TESTS=OFF -DZRK_BENCH=ON >/dev/null
cmake --build build/bench --target bench_edits
if ! cmake -S bench/peers/qt-lineedit -B build/qt-lineedit -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; then
  echo "Qt 5 Widgets not found: apt-get install -y qtbase5-dev" >&2
  exit 1
fi
cmake --build build/qt-lineedit

runtime=$(mktemp -d)
results=$(mktemp)
raw=$(mktemp)
trap 'rm -rf "$runtime" "$results" "$raw"' EXIT
chmod 700 "$runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime

# Google Benchmark's console lines: NAME/SIZE_median TIME UNIT CPU UNIT ITERATIONS ... (a single
# repetition prints NAME/SIZE alone).
# The peer prints the same shape.  Both become "run who size wall_us cpu_us".
collect() {
  awk -v run="$1" -v who="$2" '
    function us(v, unit) { return unit == "ns" ? v / 1000 : unit == "ms" ? v * 1000 : unit == "s" ? v * 1e6 : v }
    $1 ~ /(_median|\/[0-9]+)$/ {
      name = $1; sub(/_median$/, "", name)
      n = split(name, part, "/")
      side = who == "qt" ? part[1] : "ours"
      printf "%s %s %s %.3f %.3f\n", run, side, part[n], us($2, $3), us($4, $5)
    }'
}

for run in $(seq "$RUNS"); do
  echo "== run $run of $RUNS"
  build/bench/bench/edits/bench_edits --benchmark_filter='^BM_EditKeystrokePainted/' \
    --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_min_time="$MIN_TIME" --benchmark_color=false >"$raw" 2>/dev/null
  cat "$raw"
  collect "$run" ours <"$raw" >>"$results"
  build/qt-lineedit/qt-lineedit --reps "$REPS" --min-time "$MIN_TIME" --mode all >"$raw"
  cat "$raw"
  collect "$run" qt <"$raw" >>"$results"
done

# The median over the runs of one column (4 = wall, 5 = CPU) for one side and size.
middle() {
  awk -v who="$1" -v size="$2" -v col="$3" '$2 == who && $3 == size { print $col }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
echo "Median of $RUNS runs (each the median of $REPS repetitions), microseconds per keystroke"
printf '%-8s %-22s %10s %10s %10s %10s\n' chars peer "ours wall" "Qt wall" "ours CPU" "Qt CPU"
for size in 1000 10000; do
  ow=$(middle ours "$size" 4)
  oc=$(middle ours "$size" 5)
  for peer in QLineEdit_repaint QLineEdit_eventloop QLineEdit_render; do
    qw=$(middle "$peer" "$size" 4)
    qc=$(middle "$peer" "$size" 5)
    awk -v s="$size" -v p="$peer" -v ow="$ow" -v qw="$qw" -v oc="$oc" -v qc="$qc" 'BEGIN {
      printf "%-8s %-22s %10.1f %10.1f %10.1f %10.1f   ratio ours/Qt: wall %.2f, CPU %.2f\n",
             s, p, ow, qw, oc, qc, ow / qw, oc / qc }'
  done
  limit=$([ "$size" = 1000 ] && echo 2000 || echo 16000)
  awk -v s="$size" -v ow="$ow" -v oc="$oc" -v l="$limit" 'BEGIN {
    printf "%-8s ours under %g ms: wall %s, CPU %s\n", s, l / 1000, ow == "nan" ? "n/a" : ow + 0 < l ? "yes" : "NO", oc == "nan" ? "n/a" : oc + 0 < l ? "yes" : "NO" }'
done
