// SPDX-License-Identifier: MIT
// The look of the style engine as data: one table of colours and one of metrics.  The
// drawing code reads only these, so another look is another table.
#pragma once

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

#include <array>

namespace zrk {

enum class TStyleColor : int {
    Surface,     // window and dialog background, tab body
    Face,        // buttons, tabs, spin and scroll arrows at rest
    FaceHot,     // under the mouse
    FacePressed, // held down
    FaceDisabled,
    Border, // one-pixel outline at rest
    BorderHot,
    BorderPressed,
    BorderDisabled,
    Accent, // focus, selection, checked glyphs, default button
    AccentHot,
    AccentPressed,
    AccentSoft, // selection background, checked tool buttons
    AccentText, // marks drawn on the accent (check mark, radio dot)
    Text,
    TextDisabled,
    Glyph, // arrows and chevrons
    GlyphDisabled,
    Field, // edit and check-box background
    FieldDisabled,
    FieldReadOnly,
    Pane,    // tab page face
    TabFace, // unselected tab
    TabFaceHot,
    Track, // scroll-bar and progress track
    Thumb,
    ThumbHot,
    ThumbPressed,
    CloseHot, // small close button under the mouse
    ClosePressed,
    InfoFace, // tool tips
    Count
};

enum class TStyleMetric : int {
    CheckSize,       // check box and radio glyph, square
    ScrollArrow,     // scroll-bar width and arrow height (SM_CXVSCROLL)
    ThumbMin,        // shortest thumb
    ComboButton,     // drop-down button width
    SpinWidth,       // up-down button width
    EditMargin,      // border plus padding of an edit, each side
    ButtonMargin,    // content inset of a push button
    TabPadding,      // text inset of a tab
    TabAccent,       // height of the accent bar on the selected tab
    CloseSize,       // small close button, square
    GripperSize,     // size box
    EdgeSize,        // SM_CXEDGE
    BorderWidth,     // the one-pixel outline every boxed element has; content starts inside it
    TabItemInset,    // vertical content inset of a tab
    PushButtonMin,   // smallest push button, square
    SpinArrowLength, // the short side of an up-down button
    SplitDropWidth,  // drop-down arrow of a split tool button, square
    TreeGlyphSize,   // expand button of a tree, square
    TrackThickness,  // the groove of a track bar
    Count
};

struct TStyleTheme {
    String Name;
    std::array<TColorRef, std::size_t(TStyleColor::Count)> Colors{};
    std::array<int, std::size_t(TStyleMetric::Count)> Metrics{};
    TColorRef Color(TStyleColor c) const noexcept { return Colors[std::size_t(c)]; }
    int Metric(TStyleMetric m) const noexcept { return Metrics[std::size_t(m)]; }
    void SetColor(TStyleColor c, TColorRef v) noexcept { Colors[std::size_t(c)] = v; }
    void SetMetric(TStyleMetric m, int v) noexcept { Metrics[std::size_t(m)] = v; }
};

// The built-in light look (colours documented in StyleTheme.cpp).
const TStyleTheme& DefaultStyleTheme() noexcept;
// A dark variant, to show that a second look needs no code.
const TStyleTheme& DarkStyleTheme() noexcept;

} // namespace zrk
