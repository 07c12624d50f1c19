# SPDX-License-Identifier: MIT
# Sourced by the Xvfb end-to-end tests.  The window manager-less server can report a window
# SDL replaces while it sets up, so the window is looked up again right before each use and a
# vanished one is retried.  Needs $window_title (the exact title) and $work (for the logs).
find_window() {
  local w=""
  for _ in $(seq 1 200); do
    w=$(xdotool search --onlyvisible --name "^${window_title}\$" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}
on_window() { # on_window CMD... with WID in the arguments replaced by the window
  local w
  for _ in 1 2 3; do
    w=$(find_window)
    [ -n "$w" ] || break
    if "${@//WID/$w}" 2>>"$work/xdotool.log"; then return 0; fi
    sleep 0.2
  done
  echo "no usable window: $*"
  cat "$work/sdl.log" "$work/xdotool.log" 2>/dev/null
  exit 1
}
