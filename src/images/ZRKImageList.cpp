// SPDX-License-Identifier: MIT
#include "images/ZRKImageList.h"

#include "paint/ZRKFillUtils.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"

namespace zrk {

namespace {
// Colour returned when there is no entry or no pixel to report.
constexpr TColor kWhite = TColor(0xFFFFFF);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomImageList, TCustomImageList, nullptr) {
    using L = TZRKCustomImageList;
    P.Prop<&L::GetDefaultCompressed, &L::PutDefaultCompressed>(u"DefaultCompressed").Default(false);
    P.Prop<&L::DefaultPixelFormat, &L::SetDefaultPixelFormat>(u"DefaultPixelFormat", ZRKSavePixelFormatType())
        .Default(TZRKSavePixelFormat::spfDefault);
    P.Prop<&L::GetFileName, &L::PutFileName>(u"FileName");
    P.Prop<&L::GetFilePrefix, &L::PutFilePrefix>(u"FilePrefix", ZRKPathPrefixType())
        .Default(TZRKPathPrefix::ppProgram);
    P.Prop<&L::GetSource, &L::PutSource>(u"Source", ZRKContainerSourceType())
        .Default(TZRKContainerSource::sdComponent);
}

TZRKCustomImageList::TZRKCustomImageList(TComponent* owner, const TMetaClass& listClass,
                                         TZRKListItemClassType listType)
    : TCustomImageList(owner), TZRKItemHolder(listClass, listType) {
    // Items in forms are read by their class name.
    static const bool registered = [] {
        // The function-local static runs this registration once, on the first list of any derived
        // class to be constructed.
        RegisterClasses({&TZRKImageListItem::StaticClass(), &TZRKBitmapListItem::StaticClass()});
        return true;
    }();
    (void)registered;
}

// Releases the items while the list part of the object still exists.
TZRKCustomImageList::~TZRKCustomImageList() {
    FreeItems();
}

// Accepts only TZRKListItem objects whose class inherits from the list class given to the
// constructor; a TZRKImageList admits TZRKImageListItem and its descendants. A null value passes
// both checks and goes to AddItem as it is.
int TZRKCustomImageList::Add(TPersistent* value) {
    auto* item = dynamic_cast<TZRKListItem*>(value);
    if (value && !item) throw EZRKContainerError(u"%s cannot hold a %s", {ClassName(), value->ClassName()});
    if (item && !item->ClassType().InheritsFrom(ListClass()))
        throw EZRKContainerError(u"%s cannot hold a %s", {ClassName(), item->ClassName()});
    return AddItem(item);
}

void TZRKCustomImageList::AddList(TZRKCustomImageList* value) {
    if (value) AddItems(*value);
}

// Setting the current value does nothing and sends no change. An index at or beyond Count raises
// before FIndex changes.
void TZRKCustomImageList::SetIndex(int v) {
    if (v == FIndex) return;
    if (v >= Count()) throw EInvalidGraphicOperation(u"List index out of bounds (%d)", {v});
    FIndex = v;
    Change();
}

// Calls past the matching BeginUpdate are ignored. Only the outermost EndUpdate sends Change, so a
// batch of edits gives one notification.
void TZRKCustomImageList::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Change();
}

// Notifications are dropped, not queued, while updating or destroying; EndUpdate sends the one
// that covers a batch.
void TZRKCustomImageList::Change() {
    if (FUpdateCount > 0 || FDestroying || HasState(TComponentStateFlag::csDestroying)) return;
    TCustomImageList::Change();
}

// Runs after the holder's own preparation, so a new item takes the list's DefaultPixelFormat over
// whatever the holder set.
void TZRKCustomImageList::PrepareNewItem(TZRKListItem* item) {
    TZRKItemHolder::PrepareNewItem(item);
    item->SetPixelFormat(FDefaultPixel);
}

// Copies items only from a list whose class is this class or an ancestor of it; anything else goes
// to the base Assign. Self-assignment returns before Clear, which would also empty the source. The
// update bracket turns the whole copy into one Change, and the catch restores the update count
// before rethrowing.
void TZRKCustomImageList::Assign(TPersistent* source) {
    auto* list = dynamic_cast<TZRKCustomImageList*>(source);
    if (!list || !ClassType().InheritsFrom(list->ClassType())) {
        TCustomImageList::Assign(source);
        return;
    }
    if (list == this) return;
    BeginUpdate();
    try {
        Clear();
        SetDefaultCompressed(list->DefaultCompressed());
        FDefaultPixel = list->FDefaultPixel;
        AddList(list);
        // Set directly, since SetIndex(0) would raise on an empty list unless FIndex were already
        // 0.
        FIndex = 0;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TZRKCustomImageList::DefineProperties(TFiler& filer) {
    // The items travel as children; the plain list's image data would be empty.
    filer.SuppressProperty(u"Bitmap");
    TCustomImageList::DefineProperties(filer);
    // Left and Top are stored only when nonzero and travel as 16-bit values, so 40000 would be
    // written and read back as -25536.
    filer.DefineProperty(
        u"Left", [this](TReader& r) { FLeft = std::int16_t(r.ReadInteger()); },
        [this](TWriter& w) { w.WriteInteger(std::int16_t(FLeft)); }, FLeft != 0);
    filer.DefineProperty(
        u"Top", [this](TReader& r) { FTop = std::int16_t(r.ReadInteger()); },
        [this](TWriter& w) { w.WriteInteger(std::int16_t(FTop)); }, FTop != 0);
}

// Hands each item to proc so the items stream as the list's children; the root argument is not
// used.
void TZRKCustomImageList::GetChildren(TGetChildProc& proc, TComponent*) {
    for (int i = 0; i < Count(); ++i) proc(Contents(i));
}

// --- TZRKImageList -------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKImageList, TZRKCustomImageList, &ComponentFactory<TZRKImageList>) {}

namespace {
// Registers both list classes during static initialisation, before any list is constructed.
const bool kRegistered = [] {
    RegisterClasses({&TZRKImageList::StaticClass(), &TZRKBitmapList::StaticClass()});
    return true;
}();
} // namespace

TZRKImageList::TZRKImageList(TComponent* owner)
    : TZRKCustomImageList(owner, TZRKImageListItem::StaticClass(), TZRKListItemClassType::icImageList) {
    (void)kRegistered;
}

// The static_cast relies on the items being of the list class. Here Add admits only classes that
// inherit from TZRKImageListItem.
TZRKImageListItem* TZRKImageList::Contents(int i) const noexcept {
    return static_cast<TZRKImageListItem*>(TZRKItemHolder::Contents(i));
}

TZRKImageListItem* TZRKImageList::ContentsByName(StringView name) const noexcept {
    return static_cast<TZRKImageListItem*>(TZRKItemHolder::ContentsByName(name));
}

// Each strip accessor below looks up the strip at index and delegates to it. A missing strip
// yields a neutral answer (nullptr, an empty rectangle, 0 or white) instead of raising.
TCanvas* TZRKImageList::BmpCanvas(int index) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->ImageBitmap()->Canvas() : nullptr;
}

TRect TZRKImageList::ItemRect(int index, int item) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->GetImageRect(item) : TRect{};
}

// tp 0 asks for the width and 1 for the height; any other value, or a missing strip, gives 0.
int TZRKImageList::Dimensions(int index, int tp) {
    TZRKImageListItem* s = Contents(index);
    if (!s) return 0;
    return tp == 0 ? s->Width() : tp == 1 ? s->Height() : 0;
}

// -1 tells a missing strip apart from a strip holding no images.
int TZRKImageList::ItemCount(int index) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->Count() : -1;
}

bool TZRKImageList::IsValidItem(int index, int item) {
    TZRKImageListItem* s = Contents(index);
    return s && s->ValidIndex(item);
}

void TZRKImageList::GetBitmapItem(int index, int item, TBitmap* tb) {
    if (TZRKImageListItem* s = Contents(index)) s->GetBitmap(item, tb);
}

bool TZRKImageList::Masked(int index) {
    TZRKImageListItem* s = Contents(index);
    return s && s->Masked();
}

HPALETTE TZRKImageList::Palette(int index) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->ImageBitmap()->Palette() : nullptr;
}

TColor TZRKImageList::TransparentColor(int index, int item) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->TransparentColor(item) : kWhite;
}

TColor TZRKImageList::GetColorAtPoint(TPoint point, int index, int item) {
    TZRKImageListItem* s = Contents(index);
    return s ? s->GetColorAtPoint(point, item) : kWhite;
}

void TZRKImageList::Draw(TCanvas* canvas, int x, int y, int listIndex, int index) {
    if (TZRKImageListItem* s = Contents(listIndex)) s->Draw(canvas, x, y, index);
}

TRect TZRKImageList::DrawExt(TCanvas* canvas, const TRect& target, Word flags, int listIndex, int index) {
    TZRKImageListItem* s = Contents(listIndex);
    // Without a strip, the target rectangle is returned unchanged.
    return s ? s->DrawExt(canvas, target, flags, index) : target;
}

void TZRKImageList::ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos,
                             TColor transColor, int listIndex, int index) {
    if (TZRKImageListItem* s = Contents(listIndex))
        s->ClipDraw(canvas, target, flags, pos, transColor, index);
}

// --- TZRKBitmapListItem --------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKBitmapListItem, TZRKListItem, &ComponentFactory<TZRKBitmapListItem>) {
    P.Prop<&TZRKBitmapListItem::PixelFormat, &TZRKBitmapListItem::SetPixelFormat>(u"PixelFormat",
                                                                                  ZRKSavePixelFormatType())
        .Default(TZRKSavePixelFormat::spfDefault);
}

// The bitmap's OnChange is routed to BitmapChanged, so edits to the picture notify the item.
TZRKBitmapListItem::TZRKBitmapListItem(TComponent* owner)
    : TZRKListItem(owner), FBitmap(std::make_unique<TBitmap>()) {
    FBitmap->OnChange = TNotifyEvent(this, &TZRKBitmapListItem::BitmapChanged);
}

TZRKBitmapListItem::~TZRKBitmapListItem() {
    // The unique_ptr frees the bitmap only after this body, so the handler is cleared first. The
    // bitmap then cannot call back into an item being destroyed.
    FBitmap->OnChange = TNotifyEvent();
}

void TZRKBitmapListItem::BitmapChanged(TObject*) {
    // FLoading marks internal loads and clears, whose changes are not reported.
    if (!FLoading) Change();
}

// Loads the picture lazily on first use. It loads only when the bitmap is empty, the item has a
// holder, no load is already running, and the component is neither designing nor loading. The
// holder's Source picks where from: the application resource named by Ident, or the file
// ItemFileName gives for Ident. Other sources leave the bitmap as it is.
TBitmap* TZRKBitmapListItem::Bitmap() {
    TZRKItemHolder* holder = Holder();
    if (!FBitmap->Empty() || !holder || FLoading || HasState(TComponentStateFlag::csDesigning) ||
        HasState(TComponentStateFlag::csLoading))
        return FBitmap.get();
    // Guards against re-entry and keeps BitmapChanged from sending Change during the load.
    FLoading = true;
    try {
        switch (holder->Source()) {
        case TZRKContainerSource::sdAppResource:
            FBitmap->LoadFromResourceID(Ident());
            break;
        case TZRKContainerSource::sdFile:
        case TZRKContainerSource::sdPath:
            FBitmap->LoadFromFile(holder->ItemFileName(Ident()));
            break;
        default:
            break;
        }
    } catch (const Exception&) {
        // After a failed load the bitmap is empty, so the next call tries again.
        FBitmap->SetSize(0, 0); // a picture that cannot be had is no picture
    }
    FLoading = false;
    return FBitmap.get();
}

void TZRKBitmapListItem::SetBitmap(TBitmap* v) {
    FBitmap->Assign(v);
}

// Tests the held bitmap without starting the lazy load that Bitmap would.
bool TZRKBitmapListItem::Empty() const {
    return FBitmap->Empty();
}

// Empties the bitmap without a change notification; a later Bitmap call may load it again.
void TZRKBitmapListItem::FreeData() {
    FLoading = true;
    FBitmap->SetSize(0, 0);
    FLoading = false;
}

// An empty bitmap gives no bytes and so no payload flag; LoadRecord then yields an item with an
// empty bitmap.
void TZRKBitmapListItem::SaveRecord(TZRKContainerItem& rec) {
    TZRKListItem::SaveRecord(rec);
    rec.Data = ZRKBitmapFileBytes(FBitmap.get(), FPixelFormat, Compressed());
    rec.HasPayload = !rec.Data.empty();
}

void TZRKBitmapListItem::LoadRecord(const TZRKContainerItem& rec) {
    // Decodes into a fresh bitmap first, so a record that fails to decode raises before the item
    // is touched.
    auto b = std::make_unique<TBitmap>();
    if (rec.HasPayload) ZRKLoadBitmapBytes(b.get(), rec.Data);
    BeginUpdate();
    TZRKListItem::LoadRecord(rec);
    // FLoading keeps the Assign from sending its own Change inside the update bracket.
    FLoading = true;
    FBitmap->Assign(b.get());
    FLoading = false;
    EndUpdate(true);
}

// --- TZRKBitmapList ------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKBitmapList, TZRKCustomImageList, &ComponentFactory<TZRKBitmapList>) {}

TZRKBitmapList::TZRKBitmapList(TComponent* owner)
    : TZRKCustomImageList(owner, TZRKBitmapListItem::StaticClass(), TZRKListItemClassType::icBitmap) {}

TZRKBitmapListItem* TZRKBitmapList::Contents(int i) const noexcept {
    return static_cast<TZRKBitmapListItem*>(TZRKItemHolder::Contents(i));
}

TZRKBitmapListItem* TZRKBitmapList::ContentsByName(StringView name) const noexcept {
    return static_cast<TZRKBitmapListItem*>(TZRKItemHolder::ContentsByName(name));
}

// The picture of the entry at Index, loaded on demand; nullptr when Index names no entry.
TBitmap* TZRKBitmapList::Item() const {
    TZRKBitmapListItem* item = Contents(Index());
    return item ? item->Bitmap() : nullptr;
}

// Returns nullptr for a missing entry and for one whose bitmap is still empty after the lazy load,
// so the accessors below treat both alike.
TBitmap* TZRKBitmapList::Valid(int index) const {
    TZRKBitmapListItem* item = Contents(index);
    if (!item) return nullptr;
    TBitmap* b = item->Bitmap();
    return b->Empty() ? nullptr : b;
}

TCanvas* TZRKBitmapList::BmpCanvas(int index) {
    TZRKBitmapListItem* item = Contents(index);
    return item ? item->Bitmap()->Canvas() : nullptr;
}

TRect TZRKBitmapList::ItemRect(int index, int) {
    TBitmap* b = Valid(index);
    return b ? TRect{0, 0, b->Width(), b->Height()} : TRect{};
}

int TZRKBitmapList::Dimensions(int index, int tp) {
    TBitmap* b = Valid(index);
    if (!b) return 0;
    return tp == 0 ? b->Width() : tp == 1 ? b->Height() : 0;
}

// Each entry holds one picture, so the count is 1 or 0, and the item argument of these accessors
// is ignored.
int TZRKBitmapList::ItemCount(int index) {
    return Valid(index) ? 1 : 0;
}

bool TZRKBitmapList::IsValidItem(int index, int) {
    return Valid(index) != nullptr;
}

void TZRKBitmapList::GetBitmapItem(int index, int, TBitmap* tb) {
    if (TBitmap* b = Valid(index); b && tb) tb->Assign(b);
}

HPALETTE TZRKBitmapList::Palette(int index) {
    TBitmap* b = Valid(index);
    return b ? b->Palette() : nullptr;
}

TColor TZRKBitmapList::TransparentColor(int index, int) {
    TBitmap* b = Valid(index);
    return b ? b->TransparentColor() : kWhite;
}

TColor TZRKBitmapList::GetColorAtPoint(TPoint point, int index, int) {
    TBitmap* b = Valid(index);
    // Points outside the bitmap give white. Inside, the top byte is masked off and RefFromBgra
    // converts the BGRA value to a colour.
    if (!b || point.X < 0 || point.Y < 0 || point.X >= b->Width() || point.Y >= b->Height()) return kWhite;
    return TColor(RefFromBgra(b->Image()->GetColor(point.X, point.Y) & 0xFFFFFF));
}

void TZRKBitmapList::Draw(TCanvas* canvas, int x, int y, int listIndex, int) {
    TBitmap* b = Valid(listIndex);
    if (!canvas || !b) return;
    TRect covered;
    // Drawn at the bitmap's own size, with clNone as the transparent colour and no flags.
    DrawBitmapInRect(*canvas, Bounds(x, y, b->Width(), b->Height()), b, covered, clNone, 0);
}

TRect TZRKBitmapList::DrawExt(TCanvas* canvas, const TRect& target, Word flags, int listIndex, int) {
    // covered starts as target, so the rectangle comes back unchanged when nothing is drawn.
    TRect covered = target;
    TBitmap* b = Valid(listIndex);
    if (canvas && b) DrawBitmapInRect(*canvas, target, b, covered, b->TransparentColor(), flags);
    return covered;
}

void TZRKBitmapList::ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos,
                              TColor transColor, int listIndex, int) {
    TBitmap* b = Valid(listIndex);
    // No mask bitmap is passed, and the caller's transColor is used here, whereas DrawExt uses the
    // bitmap's own transparent colour.
    if (canvas && b) ClipDrawBitmap(*canvas, target, b, nullptr, transColor, pos, flags);
}

} // namespace zrk
