// SPDX-License-Identifier: MIT
// The style engine's elements, one record per element class: how it draws, the inset of
// its content, its natural size and the colours it shows.  Every record reads sizes and
// colours from the look's tables only, so another look is another table.  Classes without
// a look of their own draw as a plain outlined face.
#pragma once

#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleTheme.h"
#include "platform/styles/ThemedElements.h"

namespace zrk {

// What GetElementColor reports for one state; the engine starts from the plain border and
// face and lets the record change them.
struct TElementInk {
    TColorRef Border = 0;
    TColorRef Fill = 0;
    bool Disabled = false;
};

struct TStyleElementRecord {
    TThemedElement Element;
    void (*Draw)(const TStyleTheme& look, HDC dc, const TRect& r, int part, int state);
    // Horizontal and vertical inset of the content on each side.
    TSize (*Inset)(const TStyleTheme& look, int part);
    // False for parts without a natural size.
    bool (*NaturalSize)(const TStyleTheme& look, int part, TSize& size);
    void (*Colors)(const TStyleTheme& look, int part, int state, TElementInk& ink);
};

// The record of an element class; values outside the enumeration get a plain record.
const TStyleElementRecord& StyleElementRecord(TThemedElement element) noexcept;
// All records in the order of TThemedElement; count receives their number.
const TStyleElementRecord* StyleElementRecords(int& count) noexcept;

} // namespace zrk
