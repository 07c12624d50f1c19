// SPDX-License-Identifier: MIT
#include "lists/ZRKCustomImageListBox.h"

#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

// Registers the published properties. The Options default equals the field initialiser, so only
// changed sets are stored.
ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomImageListBox, TZRKCustomListBox,
                         &ComponentFactory<TZRKCustomImageListBox>) {
    using S = TZRKCustomImageListBox;
    static const TTypeInfo option =
        MakeEnumType(u"TZRKImageBoxOption",
                     {u"lboImageListOrder", u"lboCheckImageNr", u"lboCalcHeight", u"lboTransparentImages"});
    static const TTypeInfo options = MakeSetType(u"TZRKImageBoxOptions", option);
    P.Prop<&S::ImageList, &S::SetImageList>(u"ImageList");
    P.Prop<&S::ListIndex, &S::SetListIndex>(u"ListIndex").Default(0);
    P.Prop<&S::DefaultItem, &S::SetDefaultItem>(u"DefaultItem").Default(-1);
    P.Prop<&S::Options, &S::SetOptions>(u"Options", options)
        .Default(
            TZRKImageBoxOptions{TZRKImageBoxOption::lboImageListOrder, TZRKImageBoxOption::lboCheckImageNr});
    P.Prop<&S::Layout, &S::SetLayout>(u"Layout");
    P.Prop<&S::Delimiter, &S::SetDelimiter>(u"Delimiter");
}

void TZRKCustomImageListBox::SetLayout(TZRKGlyphTextLayout* v) {
    // Copies the given settings into the owned layout and keeps the owned object. A null argument
    // changes nothing.
    if (v) FLayout->Assign(v);
}

TZRKCustomImageListBox::TZRKCustomImageListBox(TComponent* owner)
    : TZRKCustomListBox(owner), FLayout(std::make_unique<TZRKGlyphTextLayout>(this)) {
    // Every change of the owned layout goes to LayoutChanged.
    FLayout->SetOnChange({this, &TZRKCustomImageListBox::LayoutChanged});
}

TZRKCustomImageListBox::~TZRKCustomImageListBox() {
    // Unhooks from the image list so it no longer notifies a destroyed list box.
    if (FImageList) FImageList->RemoveFreeNotification(this);
}

void TZRKCustomImageListBox::LayoutChanged(TObject*) {
    // A layout change recreates the window instead of just repainting it.
    if (HandleAllocated()) RecreateWnd();
}

void TZRKCustomImageListBox::SetImageList(TCustomImageList* v) {
    if (FImageList == v) return;
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FImageList = v;
    // Registers for a free notification, so Notification can clear the pointer when the image list
    // is destroyed.
    if (FImageList) FImageList->FreeNotification(this);
    if (HandleAllocated()) RecreateWnd();
}

void TZRKCustomImageListBox::Notification(TComponent* component, TOperation operation) {
    TZRKCustomListBox::Notification(component, operation);
    // Drops the pointer to an image list that is being destroyed, so drawing falls back to no
    // pictures.
    if (operation == TOperation::opRemove && component == FImageList) {
        FImageList = nullptr;
        Invalidate();
    }
}

void TZRKCustomImageListBox::SetListIndex(int v) {
    if (FListIndex == v) return;
    FListIndex = v;
    Invalidate();
}

void TZRKCustomImageListBox::SetDefaultItem(int v) {
    if (FDefaultItem == v) return;
    FDefaultItem = v;
    Invalidate();
}

void TZRKCustomImageListBox::SetOptions(TZRKImageBoxOptions v) {
    if (FOptions == v) return;
    FOptions = v;
    Invalidate();
}

void TZRKCustomImageListBox::SetDelimiter(WideChar v) {
    if (FDelimiter == v) return;
    FDelimiter = v;
    Invalidate();
}

String TZRKCustomImageListBox::ItemCaption(int index) const {
    // Items() is not const, hence the const_cast.
    String s = const_cast<TZRKCustomImageListBox*>(this)->Items()[index];
    if (!FOptions.Contains(TZRKImageBoxOption::lboCheckImageNr)) return s;
    size_t p = s.find(FDelimiter);
    // Cuts at the first delimiter. For example, "Caption|3" shows "Caption", and text without a
    // delimiter shows whole.
    return p == String::npos ? s : s.substr(0, p);
}

int TZRKCustomImageListBox::ItemImageIndex(int index) const {
    int images = FImageList ? ListImageCount(FImageList, FListIndex) : 0;
    // With no image list, or no images in it, no item has a picture.
    if (images <= 0) return -1;
    if (FOptions.Contains(TZRKImageBoxOption::lboImageListOrder))
        return index < Count() && index < images ? index : -1;
    String s = const_cast<TZRKCustomImageListBox*>(this)->Items()[index];
    size_t p = s.find(FDelimiter);
    // Text without a delimiter uses DefaultItem. Text such as "Open|2" names image 2, and a
    // non-numeric tail gives -1. The result does not depend on lboCheckImageNr.
    if (p == String::npos) return FDefaultItem;
    int n = -1;
    return TryStrToInt(StringView(s).substr(p + 1), n) ? n : -1;
}

void TZRKCustomImageListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A user handler takes over entirely, through the base path that passes it the margin rect.
    if (OnDrawItem) return TZRKCustomListBox::DrawItem(index, rect, state);
    TRect a = MarginRect(rect);
    TZRKDrawTextStyles styles;
    styles.Include(Enabled() ? TZRKDrawTextStyle::dtEnabled : TZRKDrawTextStyle::dtDisabled);
    // The brush is clear so the background CNDrawItem painted stays behind picture and text.
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    DrawListGlyphText(Canvas(), ItemCaption(index), Font3D(), ItemTextFlags(), styles, false, MultiLine(),
                      FLayout.get(), FImageList, FListIndex, ItemImageIndex(index), a);
}

} // namespace zrk
