#!/usr/bin/env bash
# Regenerates the demo's tour pictures under docs/demo: builds zrkdemo (in ZRK_BUILD_DIR,
# else the release configuration) and lets it walk through the option controls headlessly.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZRK_BUILD_DIR:-build/release}
if [ -z "${ZRK_BUILD_DIR:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRK_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target zrkdemo
mkdir -p docs/demo
rm -f docs/demo/*.png
"$build/src/demo/zrkdemo" --tour docs/demo
