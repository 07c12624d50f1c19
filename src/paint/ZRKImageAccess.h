// SPDX-License-Identifier: MIT
// How a control reaches the picture named by its ImageList, ListIndex and ImageIndex,
// whatever kind the list is: no list, the class library's plain list (one strip of equal
// images; ListIndex plays no part) or one of the family's pack lists, which hold several
// strips or bitmaps and answer the access protocol below (ListIndex picks the strip,
// ImageIndex the image inside it).
#pragma once

#include "platform/graphics/Gdi.h"

#include <cstdint>

namespace zrk {

class TBitmap;
class TCanvas;
class TCustomImageList;
class TPersistent;

// The protocol every pack list answers; a pack list is a TCustomImageList that also
// derives from this.  index selects the strip or bitmap, item the image inside it.
class IZRKPackImageList {
public:
    virtual ~IZRKPackImageList() = default;
    virtual TCanvas* BmpCanvas(int index) = 0;
    virtual TRect ItemRect(int index, int item) = 0;
    // Image width (tp 0) or height (tp 1); 0 for anything else.
    virtual int Dimensions(int index, int tp) = 0;
    virtual int ItemCount(int index) = 0;
    virtual bool IsValidItem(int index, int item) = 0;
    // Copies the image into tb, resizing it.
    virtual void GetBitmapItem(int index, int item, TBitmap* tb) = 0;
    virtual bool Masked(int index) = 0;
    virtual HPALETTE Palette(int index) = 0;
    virtual TColor TransparentColor(int index, int item) = 0;
    virtual TColor GetColorAtPoint(TPoint point, int index, int item) = 0;
    virtual void Draw(TCanvas* canvas, int x, int y, int listIndex, int index) = 0;
    // Placement flags of DrawBitmapInRect; returns the rectangle covered.
    virtual TRect DrawExt(TCanvas* canvas, const TRect& target, Word flags, int listIndex, int index) = 0;
    // As ClipDrawBitmap, with a clip origin and a transparent colour.
    virtual void ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos,
                          TColor transColor, int listIndex, int index) = 0;
    virtual int Add(TPersistent* value) = 0;
    // The number of items: strips for a strip list, bitmaps for a bitmap list.
    virtual int PackCount() = 0;
    // A strip list counts its strips when asked for list -1.
    virtual bool IsStripList() const { return false; }
};

// The pack protocol of list, or nullptr for a plain list or none.
IZRKPackImageList* PackImageList(TCustomImageList* list) noexcept;

bool ListImageExists(TCustomImageList* list, int listIndex, int imageIndex);
// Nothing without a bitmap.
void CopyListImage(TCustomImageList* list, int listIndex, int imageIndex, TBitmap* bitmap);
// Flags and pos as ClipDrawBitmap.
void DrawListImage(TCanvas& canvas, const TRect& r, Word flags, std::uint32_t pos, TColor transColor,
                   TCustomImageList* list, int listIndex, int imageIndex);
TColor ListImageTransparentColor(TCustomImageList* list, int listIndex, int imageIndex); // clNone
HPALETTE ListImagePalette(TCustomImageList* list, int listIndex);                        // nullptr
int ListImageWidth(TCustomImageList* list, int listIndex);
int ListImageHeight(TCustomImageList* list, int listIndex);
int ListImageCount(TCustomImageList* list, int listIndex);

// The names forms give the process-wide internal lists (the stream property "Internal").
// The library that owns those lists installs the two lookups; until then no list has a name
// and no name a list.
using TZRKInternalListName = String (*)(const TCustomImageList* list);
using TZRKInternalListOfName = TCustomImageList* (*)(StringView name);
void SetInternalListLookups(TZRKInternalListName name, TZRKInternalListOfName find) noexcept;
String InternalImageListName(const TCustomImageList* list); // "" for any other list
TCustomImageList* InternalImageListOfName(StringView name); // nullptr for any other name

} // namespace zrk
