#!/usr/bin/env bash
# Builds the release configuration and runs the most complete program there is: the demo,
# else the class library's showcase, else zrktool's self-description.  Without a display the
# programs run headlessly (ZRK_BACKEND=headless) and say what they did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRK_TESTS=OFF >/dev/null
cmake --build build/release
for prog in src/demo/zrkdemo src/platform/backends/zrkshowcase src/tools/zrktool; do
  if [ -x "build/release/$prog" ]; then
    if [ "$prog" = src/tools/zrktool ]; then exec "build/release/$prog" about; fi
    exec "build/release/$prog" "$@"
  fi
done
echo "nothing to run yet: the build produced no program"
