// SPDX-License-Identifier: MIT
// A list box with an optional picture per item.  The picture comes from an image list:
// either the item's own position (lboImageListOrder) or the number after the first
// Delimiter of the item text ("Caption|3"); with lboCheckImageNr only the part before the
// delimiter is shown.  Picture and caption are placed by a glyph-text layout.
#pragma once

#include "lists/ZRKCustomListBox.h"
#include "paint/ZRKGlyphTextLayout.h"

namespace zrk {

class TCustomImageList;

enum class TZRKImageBoxOption : Byte {
    lboImageListOrder,
    lboCheckImageNr,
    lboCalcHeight,
    lboTransparentImages
};
using TZRKImageBoxOptions = TSet<TZRKImageBoxOption>;

class TZRKCustomImageListBox : public TZRKCustomListBox {
    ZRK_CLASS(TZRKCustomImageListBox)
public:
    explicit TZRKCustomImageListBox(TComponent* owner);
    ~TZRKCustomImageListBox() override;

    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    int ListIndex() const noexcept { return FListIndex; }
    void SetListIndex(int v);
    int DefaultItem() const noexcept { return FDefaultItem; }
    void SetDefaultItem(int v);
    TZRKImageBoxOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKImageBoxOptions v);
    TZRKGlyphTextLayout* Layout() const noexcept { return FLayout.get(); }
    void SetLayout(TZRKGlyphTextLayout* v);
    WideChar Delimiter() const noexcept { return FDelimiter; }
    void SetDelimiter(WideChar v);

    // What an item shows: its caption and the image it names (-1 for none).
    String ItemCaption(int index) const;
    int ItemImageIndex(int index) const;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void LayoutChanged(TObject* sender);

    TCustomImageList* FImageList = nullptr;
    int FListIndex = 0;
    int FDefaultItem = -1;
    TZRKImageBoxOptions FOptions{TZRKImageBoxOption::lboImageListOrder, TZRKImageBoxOption::lboCheckImageNr};
    std::unique_ptr<TZRKGlyphTextLayout> FLayout;
    WideChar FDelimiter = u'|';
};

} // namespace zrk
