// SPDX-License-Identifier: MIT
// Which part of a frame the SDL backend uploads: a pure computation, so no display is needed.
#include "platform/backends/SdlBackend.h"

#include <gtest/gtest.h>

using namespace zrk;

namespace {

// Each row gives a dirty box as left, top, right, bottom, then the buffer size bw×bh, the surface
// size sw×sh, and whether the surface is new. The expected result is the box clipped to the
// smaller of the two sizes, or an empty TRect when nothing is left, as for an inverted box or one
// wholly outside.
TEST(SdlUploadRect, DirtyBoxClippedToBufferAndSurface) {
    struct Row {
        const char* what;
        TRect dirty;
        int bw, bh, sw, sh;
        bool fresh;
        TRect expected;
    };
    // Worked case: "surface smaller than the buffer" clips right to min(300, 240) = 240 and bottom
    // to min(200, 120) = 120. When fresh is true, the dirty box is ignored and the whole shared
    // area is taken, so {0, 0, 0, 0} with a 240×120 surface gives {0, 0, 240, 120}.
    const Row rows[] = {
        {"inside", {10, 20, 50, 60}, 300, 200, 300, 200, false, {10, 20, 50, 60}},
        {"full box", {0, 0, 300, 200}, 300, 200, 300, 200, false, {0, 0, 300, 200}},
        {"past the right and bottom", {250, 150, 400, 260}, 300, 200, 300, 200, false, {250, 150, 300, 200}},
        {"before the left and top", {-5, -8, 20, 30}, 300, 200, 300, 200, false, {0, 0, 20, 30}},
        {"surface smaller than the buffer",
         {100, 50, 300, 200},
         300,
         200,
         240,
         120,
         false,
         {100, 50, 240, 120}},
        {"buffer smaller than the surface",
         {100, 50, 300, 200},
         160,
         90,
         300,
         200,
         false,
         {100, 50, 160, 90}},
        {"empty box", {0, 0, 0, 0}, 300, 200, 300, 200, false, {}},
        {"inverted box", {40, 40, 10, 10}, 300, 200, 300, 200, false, {}},
        {"wholly outside", {310, 10, 330, 20}, 300, 200, 300, 200, false, {}},
        {"new surface takes everything", {10, 20, 50, 60}, 300, 200, 300, 200, true, {0, 0, 300, 200}},
        {"new surface, empty box", {0, 0, 0, 0}, 300, 200, 240, 120, true, {0, 0, 240, 120}},
        {"no surface area", {0, 0, 300, 200}, 300, 200, 0, 0, true, {}},
    };
    for (const Row& r : rows) {
        // Every row goes through one assertion, so the row's description is what tells a failure
        // apart.
        SCOPED_TRACE(r.what);
        TRect got = SdlUploadRect(r.dirty, r.bw, r.bh, r.sw, r.sh, r.fresh);
        EXPECT_EQ(got, r.expected);
    }
}

} // namespace
