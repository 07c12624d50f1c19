#!/usr/bin/env bash
# Regenerates the family's picture sheets under docs/gallery: builds the fast test
# configuration's gallery tests, runs them (each writes its sheet into its working folder)
# and copies the sheets over.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/fast
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DZRK_SANITIZE=OFF -DZRK_TESTS=ON >/dev/null
cmake --build "$dir" --target zrk_paint_tests zrk_buttons_tests zrk_pagecontrol_tests zrk_edit_controls_tests \
  zrk_maskedit_tests zrk_list_controls_tests
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
ZRK_SHOT_DIR=$shots ctest --test-dir "$dir" -R "Sheet|Gallery" >/dev/null
mkdir -p docs/gallery
rm -f docs/gallery/*.png
for f in paint/button-face-sheet paint/caption-sheet paint/fill-sheet buttons/buttons-sheet \
  buttons/check-group-sheet pagecontrol/tab-gallery edits/edit-sheet edits/mask-edit-sheet \
  edits/spin-button-sheet; do
  cp "$dir/tests/$f.png" docs/gallery/
done
cp "$shots/lists-gallery.png" docs/gallery/
ls docs/gallery
