// SPDX-License-Identifier: MIT
// The caret of the family's edits: one of six shapes (a line as tall as the font, a block,
// a bar under or over the character, a bitmap, a block standing on the text's bottom), made
// as the process caret for the owning window while it has the focus.  A bitmap caret takes
// the bitmap as it is, tiled or stretched to Width x Height.  Every focused edit sets the
// process blink time to its BlinkRate and gives back the time it saw at creation when it
// loses the focus.
#pragma once

#include "foundation/ZRKObject.h"
#include "platform/core/Types.h"
#include "platform/graphics/Geometry.h"

#include <memory>

namespace zrk {

class TBitmap;
class TCustomImageList;
class TWinControl;
struct TTypeInfo;

enum class TZRKCaretStyle : Byte { csDefault, csBlock, csUnder, csOver, csBitmap, csUnderBlock };
enum class TZRKCaretBitmap : Byte { cbBmpSize, cbTile, cbStretch };

// The stored form's types of the caret settings.
const TTypeInfo& ZRKCaretStyleType();
const TTypeInfo& ZRKCaretBitmapType();

class TZRKCaret : public TZRKObject {
    ZRK_CLASS(TZRKCaret)
public:
    // The owner's window carries the caret.
    explicit TZRKCaret(TWinControl* owner);
    ~TZRKCaret() override;

    Word BlinkRate() const noexcept { return FBlinkRate; }
    void SetBlinkRate(Word v);
    TZRKCaretStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKCaretStyle v);
    Word Width() const noexcept { return FWidth; }
    void SetWidth(Word v);
    Word Height() const noexcept { return FHeight; }
    void SetHeight(Word v);
    TZRKCaretBitmap CaretBmpMode() const noexcept { return FCaretBmp; }
    void SetCaretBmpMode(TZRKCaretBitmap v);
    TBitmap* Bitmap() const noexcept { return FBitmap.get(); }
    void SetBitmap(TBitmap* v);
    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    int ImageIndex() const noexcept { return FImageIndex; }
    void SetImageIndex(int v);
    int ListIndex() const noexcept { return FListIndex; }
    void SetListIndex(int v);
    bool CanEnable() const noexcept { return FCanEnable; }
    void SetCanEnable(bool v) noexcept { FCanEnable = v; }
    // The owner's row height: the height of the default line caret and where the bars sit.
    Word FontHeight() const noexcept { return FFontHeight; }
    void SetFontHeight(Word v) noexcept { FFontHeight = v; }
    bool Enabled() const noexcept { return FEnabled; }
    TPoint Pos() const noexcept { return FPos; }

    // Makes the platform caret in the shape of Style (again) for the owner's window.
    void BuildCaret();
    void DestroyCaret();
    void Enable();
    void Disable();
    // The top-left corner of the character cell the caret marks (client coordinates); the
    // shape decides where inside that cell it shows.
    void SetCaretPos(int x, int y);
    // Takes BlinkRate, Width, Height and Style of another caret.
    void Assign(TPersistent* source) override;
    // Copies the chosen image of the image list into Bitmap.
    void GetIMLChange(TObject* sender);

private:
    void ApplyPos();

    TPoint FPos;
    std::unique_ptr<TBitmap> FHBmp; // the tiled or stretched picture handed to the platform
    std::unique_ptr<TBitmap> FBitmap;
    TCustomImageList* FImageList = nullptr;
    Word FFontHeight = 10;
    Word FOldBlinkRate, FWidth = 2, FHeight = 10;
    Word FImageIndex = 0, FListIndex = 0;
    Word FBlinkRate;
    TZRKCaretStyle FStyle = TZRKCaretStyle::csDefault;
    TWinControl* FOwner;
    bool FCanEnable = true, FCreated = false, FEnabled = false;
    TZRKCaretBitmap FCaretBmp = TZRKCaretBitmap::cbBmpSize;
};

} // namespace zrk
