// SPDX-License-Identifier: MIT
#include "platform/graphics/DcScope.h"
#include "Surface.h"
#include "platform/graphics/SystemMetrics.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zrk;
using namespace zrk::test;

namespace {

constexpr TColorRef kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);

// Changes the text colour and background mode inside a saved state, then leaves.
void PaintInsideSavedState(HDC dc, bool fail) {
    // The saver restores the DC state when it is destroyed, and that also happens during exception
    // unwinding.
    TDcStateSaver state(dc);
    SetTextColor(dc, TColor(kRed));
    SetBkMode(dc, TRANSPARENT);
    if (fail) throw std::runtime_error("painting failed");
}

void FillWithSelectedBrush(HDC dc, HBRUSH brush, TSelectedObject::TOwnership own, bool fail) {
    // The brush stays selected for the lifetime of selected; own decides whether the brush is
    // deleted when it ends.
    TSelectedObject selected(dc, brush, own);
    PatBlt(dc, 0, 0, 2, 2, PATCOPY);
    if (fail) throw std::runtime_error("painting failed");
}

} // namespace

TEST(DcScope, StateSaverRestoresOnReturnAndOnException) {
    for (bool fail : {false, true}) {
        TSurface s(4, 4);
        // Blue and opaque are set before the call so their return can be checked afterwards.
        SetTextColor(s.Dc, TColor(kBlue));
        SetBkMode(s.Dc, OPAQUE);
        if (fail)
            EXPECT_THROW(PaintInsideSavedState(s.Dc, true), std::runtime_error);
        else
            PaintInsideSavedState(s.Dc, false);
        EXPECT_EQ(GetTextColor(s.Dc), kBlue) << fail;
        EXPECT_EQ(GetBkMode(s.Dc), OPAQUE) << fail;
    }
}

TEST(DcScope, SelectedObjectPutsTheOldOneBackAndDeletesWhatItOwns) {
    for (bool fail : {false, true})
        for (auto own : {TSelectedObject::soBorrowed, TSelectedObject::soOwned}) {
            TSurface s(4, 4);
            HGDIOBJ before = GetCurrentObject(s.Dc, OBJ_BRUSH);
            HBRUSH brush = CreateSolidBrush(TColor(kRed));
            if (fail)
                EXPECT_THROW(FillWithSelectedBrush(s.Dc, brush, own, true), std::runtime_error);
            else
                FillWithSelectedBrush(s.Dc, brush, own, false);
            // The red at (0,0) proves the brush was selected while painting, even on the path that
            // throws.
            EXPECT_EQ(s.At(0, 0), kRed); // the brush was in the DC while the block ran
            EXPECT_EQ(GetCurrentObject(s.Dc, OBJ_BRUSH), before);
            // Type 0 means the handle no longer names an object: an owned brush is deleted on
            // exit, while a borrowed one remains a brush.
            EXPECT_EQ(GetObjectType(brush), own == TSelectedObject::soOwned ? 0 : OBJ_BRUSH);
            // A borrowed brush is still the caller's to delete.
            if (own == TSelectedObject::soBorrowed) DeleteObject(brush);
        }
}

TEST(DcScope, SolidFillCoversTheRectangleOnly) {
    TSurface s(5, 4);
    // Right and bottom are exclusive: {1,1,4,3} fills x 1 to 3 and y 1 to 2.
    FillSolidRect(s.Dc, {1, 1, 4, 3}, TColor(kRed));
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {kRed, 'r'}}), Rows({".....", ".rrr.", ".rrr.", "....."}));
}

TEST(SystemMetrics, ScrollBarsAndTheScreenFromTheRuntimeSource) {
    // The classic scheme's scroll bar at 96 ppi is 17 pixels wide.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    // Screen size is taken from this callback each time it is queried.
    SetScreenRectSource([] { return TRect{0, 0, 800, 600}; });
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    SetScreenRectSource(nullptr);
    // With no source installed, the screen size reads as 0.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
}
