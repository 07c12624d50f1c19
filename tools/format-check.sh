#!/usr/bin/env bash
# Fails when clang-format would change any tracked C++ source (the style is .clang-format's).
#   tools/format-check.sh --fix   reformats them instead
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
((${#files[@]})) || exit 0
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run -Werror >/tmp/zrk-format.$$ 2>&1; then
  grep -E '^[^ ].*(warning|error):' /tmp/zrk-format.$$ | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /' >&2
  rm -f /tmp/zrk-format.$$
  echo "format check failed: run bash tools/format-check.sh --fix" >&2
  exit 1
fi
rm -f /tmp/zrk-format.$$
