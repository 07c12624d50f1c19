#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The demo started as the README's run command starts it, but without a display: it must
# play its own session on the page control, say what each step did and end cleanly.
# Usage: headless_session.sh ZRKDEMO
set -euo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u ZRK_BACKEND -u ZRK_SCRIPT -u ZRK_SCREENSHOT "$1") ||
  { echo "zrkdemo failed"; exit 1; }
echo "$out"
# In this order: the style, position and page-count combos, MultiLine, CtlXP, the end.
expected=("zrkdemo: no display, running headlessly with a built-in session" "zrkdemo: tab style tsButtons"
  "zrkdemo: tab position tpBottom" "zrkdemo: pages freed, 15 made" "zrkdemo: page Page0"
  "zrkdemo: MultiLine on" "zrkdemo: CtlXP on" "zrkdemo: done")
rest=$out
for line in "${expected[@]}"; do
  case "$rest" in
  *"$line"*) rest=${rest#*"$line"} ;;
  *) echo "missing or out of order: $line"; exit 1 ;;
  esac
done
