// SPDX-License-Identifier: MIT
#include "paint/ZRKImageAccess.h"

#include "paint/ZRKFillUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

namespace {

// Both lookups stay null until SetInternalListLookups installs them.
TZRKInternalListName gListName = nullptr;
TZRKInternalListOfName gListOfName = nullptr;

// A plain list checks only the image index; the list index plays no part.
bool PlainIndexValid(TCustomImageList* list, int imageIndex) noexcept {
    return imageIndex >= 0 && imageIndex < list->Count();
}

} // namespace

IZRKPackImageList* PackImageList(TCustomImageList* list) noexcept {
    // A pack list is found by cross-casting to the protocol, and a null list casts to nullptr.
    return dynamic_cast<IZRKPackImageList*>(list);
}

bool ListImageExists(TCustomImageList* list, int listIndex, int imageIndex) {
    if (!list) return false;
    // A pack list validates both indices itself.
    if (IZRKPackImageList* p = PackImageList(list)) return p->IsValidItem(listIndex, imageIndex);
    return PlainIndexValid(list, imageIndex);
}

void CopyListImage(TCustomImageList* list, int listIndex, int imageIndex, TBitmap* bitmap) {
    if (!list || !bitmap) return;
    if (IZRKPackImageList* p = PackImageList(list))
        p->GetBitmapItem(listIndex, imageIndex, bitmap);
    else
        list->GetBitmap(imageIndex, bitmap);
}

void DrawListImage(TCanvas& canvas, const TRect& r, Word flags, std::uint32_t pos, TColor transColor,
                   TCustomImageList* list, int listIndex, int imageIndex) {
    if (!list) return;
    if (IZRKPackImageList* p = PackImageList(list)) {
        p->ClipDraw(&canvas, r, flags, pos, transColor, listIndex, imageIndex);
        return;
    }
    // On a plain list, an out-of-range index draws nothing. A valid one is copied into a temporary
    // bitmap and clip-drawn without a mask.
    if (!PlainIndexValid(list, imageIndex)) return;
    TBitmap image;
    list->GetBitmap(imageIndex, &image);
    ClipDrawBitmap(canvas, r, &image, nullptr, transColor, pos, flags);
}

TColor ListImageTransparentColor(TCustomImageList* list, int listIndex, int imageIndex) {
    IZRKPackImageList* p = PackImageList(list);
    // A null or plain list yields clNone, since only pack lists have a per-image transparent
    // colour.
    return p ? p->TransparentColor(listIndex, imageIndex) : clNone;
}

HPALETTE ListImagePalette(TCustomImageList* list, int listIndex) {
    IZRKPackImageList* p = PackImageList(list);
    return p ? p->Palette(listIndex) : nullptr;
}

int ListImageWidth(TCustomImageList* list, int listIndex) {
    if (!list) return 0;
    IZRKPackImageList* p = PackImageList(list);
    return p ? p->Dimensions(listIndex, 0) : list->Width();
}

int ListImageHeight(TCustomImageList* list, int listIndex) {
    if (!list) return 0;
    IZRKPackImageList* p = PackImageList(list);
    return p ? p->Dimensions(listIndex, 1) : list->Height();
}

int ListImageCount(TCustomImageList* list, int listIndex) {
    if (!list) return 0;
    IZRKPackImageList* p = PackImageList(list);
    if (!p) return list->Count();
    // A strip list gives its strip count for list -1 and the image count of one strip otherwise. A
    // bitmap pack list always gives its pack count.
    if (p->IsStripList()) return listIndex == -1 ? p->PackCount() : p->ItemCount(listIndex);
    return p->PackCount();
}

void SetInternalListLookups(TZRKInternalListName name, TZRKInternalListOfName find) noexcept {
    gListName = name;
    gListOfName = find;
}

String InternalImageListName(const TCustomImageList* list) {
    // Returns an empty string when no lookup is installed or the list is null.
    return gListName && list ? gListName(list) : String();
}

TCustomImageList* InternalImageListOfName(StringView name) {
    return gListOfName ? gListOfName(name) : nullptr;
}

} // namespace zrk
