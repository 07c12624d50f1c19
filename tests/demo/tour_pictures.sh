#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tour writes one numbered picture per step under the names the README's pictures in
# docs/demo carry, and every step changes what is seen (no two pictures are equal).
# Usage: tour_pictures.sh ZRKDEMO WORKDIR DOCSDIR
set -euo pipefail
demo=$1
work=$2
docs=$3
rm -rf "$work"
mkdir -p "$work"
env -u ZRK_SCRIPT -u ZRK_SCREENSHOT "$demo" --tour "$work" >"$work/tour.log" 2>&1 ||
  { echo "the tour failed"; cat "$work/tour.log"; exit 1; }
if ! diff <(cd "$work" && ls ./*.png) <(cd "$docs" && ls ./*.png); then
  echo "the tour's pictures and those in $docs differ in name (regenerate: bash tools/demo-tour.sh)"
  exit 1
fi
dups=$(cd "$work" && md5sum ./*.png | sort | uniq -w32 -D)
[ -z "$dups" ] || { echo "steps that change nothing visible:"; echo "$dups"; exit 1; }
echo "$(ls "$work"/*.png | wc -l) distinct tour pictures"
