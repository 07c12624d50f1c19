// SPDX-License-Identifier: MIT
#include "images/ZRKListItem.h"

#include "platform/classes/Filer.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/system/Paths.h"

#include <algorithm>

namespace zrk {

// Built once, on the first call, as a function-local static; the names are listed in the same
// order as the enumerators of TZRKContainerSource in the header.
const TTypeInfo& ZRKContainerSourceType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKContainerSource", {u"sdComponent", u"sdFile", u"sdAppResource", u"sdLibResource", u"sdPath"});
    return t;
}

// Built once on the first call, like the other two type infos here.
const TTypeInfo& ZRKPathPrefixType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKPathPrefix", {u"ppWindows", u"ppSystem", u"ppProgram", u"ppFixed"});
    return t;
}

const TTypeInfo& ZRKSavePixelFormatType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKSavePixelFormat",
                                            {u"spfDefault", u"spfMono", u"spf4bit", u"spf8bit", u"spf16bit"});
    return t;
}

// The defaults given for Ident and Compressed are the same as the field initialisers in the
// header.
ZRK_CLASS_IMPL_PUBLISHED(TZRKListItem, TZRKCustomComponent, nullptr) {
    P.Prop<&TZRKListItem::Description, &TZRKListItem::SetDescription>(u"Description");
    P.Prop<&TZRKListItem::Ident, &TZRKListItem::SetIdent>(u"Ident").Default(0);
    P.Prop<&TZRKListItem::Compressed, &TZRKListItem::SetCompressed>(u"Compressed").Default(false);
}

TZRKListItem::TZRKListItem(TComponent* owner) : TZRKCustomComponent(owner) {}

// Detach takes the item out of its holder's list and clears FHolder, so deleting an item is how
// DeleteItem, ClearItems, FreeItems and ReplaceAll remove one.
TZRKListItem::~TZRKListItem() {
    if (FHolder) FHolder->Detach(this);
}

// An unchanged value returns before Change, so it sends no notice.
void TZRKListItem::SetDescription(const String& v) {
    if (v == FDescription) return;
    FDescription = v;
    Change();
}

void TZRKListItem::SetIdent(Word v) {
    if (v == FIdent) return;
    FIdent = v;
    Change();
}

void TZRKListItem::SetCompressed(bool v) {
    if (v == FCompressed) return;
    FCompressed = v;
    Change();
}

// A linear search of the holder's list, so each call costs up to Count comparisons.
int TZRKListItem::ListIndex() const {
    return FHolder ? FHolder->IndexOf(this) : -1;
}

// The stream must hold exactly one record of this item's RecordKind: a stream of 0 or 2 records
// raises before any field of the item is touched.
void TZRKListItem::LoadFromStream(TStream& stream) {
    TZRKContainerFile file(RecordKind());
    file.ReadStreamForm(stream);
    if (file.Items.size() != 1)
        throw EZRKContainerError(u"an item's stream holds %d records, not 1", {file.Items.size()});
    LoadRecord(file.Items[0]);
}

// Writes the one-record form that LoadFromStream expects back.
void TZRKListItem::SaveToStream(TStream& stream) {
    TZRKContainerFile file(RecordKind());
    file.Items.emplace_back();
    SaveRecord(file.Items[0]);
    file.WriteStreamForm(stream);
}

// PixelFormat is virtual, and the base class always reports spfDefault.
void TZRKListItem::SaveRecord(TZRKContainerItem& rec) {
    rec.Description = FDescription;
    rec.Ident = FIdent;
    rec.Compressed = FCompressed;
    rec.PixelFormat = PixelFormat();
}

// The fields are written directly, without their setters, and SetPixelFormat runs inside the
// update, so Change returns early (IsUpdating) until EndUpdate.
void TZRKListItem::LoadRecord(const TZRKContainerItem& rec) {
    BeginUpdate();
    FDescription = rec.Description;
    FIdent = rec.Ident;
    FCompressed = rec.Compressed;
    SetPixelFormat(rec.PixelFormat);
    EndUpdate(true);
}

// The class test runs both ways, each class inheriting from the other, which holds only for the
// very same class. Any other source, nullptr included, goes to the base Assign. The copy travels
// through a record, so only what SaveRecord writes and LoadRecord reads is copied.
void TZRKListItem::Assign(TPersistent* source) {
    auto* item = dynamic_cast<TZRKListItem*>(source);
    if (!item || !ClassType().InheritsFrom(item->ClassType()) ||
        !item->ClassType().InheritsFrom(ClassType())) {
        TZRKCustomComponent::Assign(source);
        return;
    }
    TZRKContainerItem rec;
    item->SaveRecord(rec);
    LoadRecord(rec);
}

// While updating, neither the item's own notice nor the holder's is sent; otherwise the base
// notice goes first, then the holder's ItemsChanged.
void TZRKListItem::Change() {
    if (IsUpdating()) return;
    TZRKCustomComponent::Change();
    if (FHolder) FHolder->ItemsChanged();
}

TComponent* TZRKListItem::GetParentComponent() const {
    return FHolder ? FHolder->HolderComponent() : nullptr;
}

// A parent that is not a holder, or the holder it is already in, changes nothing. Otherwise the
// item's class must inherit from the holder's ListClass, and AddItem appends it, taking it over
// from its current owner.
void TZRKListItem::SetParentComponent(TComponent* parent) {
    auto* holder = dynamic_cast<TZRKItemHolder*>(parent);
    if (!holder || holder == FHolder) return;
    if (!ClassType().InheritsFrom(holder->ListClass()))
        throw EZRKContainerError(u"a %s cannot hold a %s", {parent->ClassName(), ClassName()});
    holder->AddItem(this);
}

void TZRKListItem::DefineProperties(TFiler& filer) {
    TZRKCustomComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        u"Data", [this](TStream& s) { LoadFromStream(s); }, [this](TStream& s) { SaveToStream(s); }, true);
}

// --- TZRKItemHolder ------------------------------------------------------------------------------

TZRKListItem* TZRKItemHolder::Contents(int index) const noexcept {
    // An index outside 0..Count-1, negative ones included, gives nullptr instead of raising.
    return index >= 0 && index < Count() ? FList[size_t(index)] : nullptr;
}

// Returns the first item in list order whose Description matches, so later duplicates are never
// found.
TZRKListItem* TZRKItemHolder::ContentsByName(StringView name) const noexcept {
    for (TZRKListItem* item : FList)
        if (item->Description() == name) return item;
    return nullptr;
}

int TZRKItemHolder::IndexOf(const TZRKListItem* item) const noexcept {
    auto it = std::find(FList.begin(), FList.end(), item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TZRKItemHolder::SetFilePrefix(TZRKPathPrefix v) {
    if (v == FPrefix) return;
    FPrefix = v;
    ItemsChanged();
}

// The items' data are freed only when the holder component is not loading.
void TZRKItemHolder::SetSource(TZRKContainerSource v) {
    if (v == FSource) return;
    // Data of the old source would never be asked for again.
    if (!HolderComponent()->HasState(TComponentStateFlag::csLoading))
        for (TZRKListItem* item : FList) item->FreeData();
    FSource = v;
    ItemsChanged();
}

void TZRKItemHolder::SetFileName(const String& v) {
    if (v == FFileName) return;
    FFileName = v;
    ItemsChanged();
}

// Example for sdFile with FFileName "images", prefix ppProgram and ident 12: ExeDirectory() +
// "ima" + "12" + ".bmp". ppFixed leaves the folder empty. A name shorter than three letters is
// taken whole.
String TZRKItemHolder::ItemFileName(Word ident) const {
    using S = TZRKContainerSource;
    if (FSource != S::sdFile && FSource != S::sdPath) return String();
    String folder, stem;
    if (FSource == S::sdFile) {
        stem = FFileName.substr(0, 3);
        switch (FPrefix) {
        case TZRKPathPrefix::ppWindows:
        case TZRKPathPrefix::ppSystem:
            folder = UserConfigDir();
            break;
        case TZRKPathPrefix::ppProgram:
            folder = ExeDirectory();
            break;
        case TZRKPathPrefix::ppFixed:
            break;
        }
    } else {
        const String path = NormalizePath(FFileName);
        folder = ExtractFilePath(path);
        stem = ExtractFileName(path).substr(0, 3);
    }
    // The name part comes from stored data: it must not lead out of the folder.
    if (stem.find(u'/') != String::npos || stem.find(u'\\') != String::npos)
        throw EZRKContainerError(u"the file name part \"%s\" holds a path separator", {stem});
    // The ident is written in decimal with no padding: 7 gives "7", 300 gives "300".
    return folder + stem + Format(u"%d", {int(ident)}) + u".bmp";
}

// New items take the holder's default compression; ReplaceAll's LoadRecord then overwrites it from
// the record.
void TZRKItemHolder::PrepareNewItem(TZRKListItem* item) {
    item->FCompressed = FDefault;
}

// The metaclass may have no Create. Both that case and an object that is not a list item raise;
// the stray object is deleted first.
TZRKListItem* TZRKItemHolder::NewItem() {
    TObject* obj = FListClass->Create ? FListClass->Create(HolderComponent()) : nullptr;
    auto* item = dynamic_cast<TZRKListItem*>(obj);
    if (!item) {
        delete obj;
        throw EZRKContainerError(u"%s cannot make items", {HolderComponent()->ClassName()});
    }
    PrepareNewItem(item);
    return item;
}

// The order is: leave the old holder, move ownership to the holder component, then insert. Attach
// sends no notice of its own, and the index is not checked here, so its callers must check it and
// notify.
void TZRKItemHolder::Attach(int index, TZRKListItem* item) {
    if (item->FHolder) item->FHolder->Detach(item);
    TComponent* self = HolderComponent();
    if (item->Owner() != self) {
        if (item->Owner()) item->Owner()->RemoveComponent(item);
        self->InsertComponent(item);
    }
    FList.insert(FList.begin() + index, item);
    item->FHolder = this;
}

// Also called from the item's destructor. It clears FHolder even for an item not in the list.
void TZRKItemHolder::Detach(TZRKListItem* item) noexcept {
    auto it = std::find(FList.begin(), FList.end(), item);
    if (it != FList.end()) FList.erase(it);
    item->FHolder = nullptr;
    if (!FDestroying) ItemsChanged();
}

int TZRKItemHolder::AddItem(TZRKListItem* value) {
    return InsertItem(Count(), value);
}

// The index may equal Count, which appends: with 3 items, index 3 appends and index 4 raises. An
// item already in this list keeps its place and returns its index, with no notice. A null value
// makes a new item.
int TZRKItemHolder::InsertItem(int index, TZRKListItem* value) {
    if (index < 0 || index > Count()) throw EListError(u"List index out of bounds (%d)", {index});
    if (value && value->FHolder == this) return IndexOf(value);
    Attach(index, value ? value : NewItem());
    ItemsChanged();
    return index;
}

void TZRKItemHolder::AddItems(const TZRKItemHolder& source) {
    BeginItemsUpdate();
    try {
        // It iterates over a copy of the pointers, because source may be this holder: Attach then
        // grows FList, which could reallocate it mid-loop. Items already added stay when a later
        // one fails.
        for (TZRKListItem* src : std::vector<TZRKListItem*>(source.FList)) {
            TZRKListItem* item = NewItem();
            Attach(Count(), item);
            item->Assign(src);
        }
    } catch (...) {
        EndItemsUpdate();
        throw;
    }
    EndItemsUpdate();
}

void TZRKItemHolder::DeleteItem(int index) {
    if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (%d)", {index});
    // The item's destructor calls Detach, which erases it and sends ItemsChanged.
    delete FList[size_t(index)]; // leaves the list and notifies
}

void TZRKItemHolder::ClearItems() {
    if (FList.empty()) return;
    BeginItemsUpdate();
    while (!FList.empty()) delete FList.back();
    EndItemsUpdate();
}

void TZRKItemHolder::MoveItem(int oldIndex, int newIndex) {
    if (oldIndex == newIndex) return;
    if (oldIndex < 0 || oldIndex >= Count() || newIndex < 0 || newIndex >= Count())
        throw EListError(u"List index out of bounds (%d)",
                         {oldIndex < 0 || oldIndex >= Count() ? oldIndex : newIndex});
    TZRKListItem* item = FList[size_t(oldIndex)];
    // newIndex is the final position after removal: [A,B,C] moved from 0 to 2 gives [B,C,A].
    FList.erase(FList.begin() + oldIndex);
    FList.insert(FList.begin() + newIndex, item);
    ItemsChanged();
}

void TZRKItemHolder::FreeItems() noexcept {
    // Set before deleting so that Detach skips ItemsChanged; it is never reset.
    FDestroying = true;
    while (!FList.empty()) delete FList.back();
}

TZRKContainerFile TZRKItemHolder::Collect() {
    TZRKContainerFile file(FListType);
    file.Items.resize(FList.size());
    // One record per item, in list order.
    for (size_t i = 0; i < FList.size(); ++i) FList[i]->SaveRecord(file.Items[i]);
    return file;
}

void TZRKItemHolder::ReplaceAll(const TZRKContainerFile& file) {
    // The new items are made whole first, so that a bad record leaves the list as it was.
    std::vector<TZRKListItem*> made;
    try {
        for (size_t i = 0; i < file.Items.size(); ++i) {
            // Made without an owner; the vector made owns them until Attach hands them to the
            // holder component, and the catch below deletes them all on any failure.
            TObject* obj = FListClass->Create(nullptr);
            auto* item = dynamic_cast<TZRKListItem*>(obj);
            if (!item) {
                delete obj;
                throw EZRKContainerError(u"%s cannot make items", {HolderComponent()->ClassName()});
            }
            made.push_back(item);
            PrepareNewItem(item);
            try {
                item->LoadRecord(file.Items[i]);
            } catch (const EZRKContainerError& e) {
                // Container errors get the record's index in front, as in "Item 2: …"; other
                // exceptions pass unchanged but still free the new items.
                throw EZRKContainerError(Format(u"Item %d: %s", {i, e.Message()}));
            }
        }
    } catch (...) {
        for (TZRKListItem* item : made) delete item;
        throw;
    }
    BeginItemsUpdate();
    while (!FList.empty()) delete FList.back();
    for (TZRKListItem* item : made) Attach(Count(), item);
    // Needed because Attach sends no notice itself.
    ItemsChanged();
    EndItemsUpdate();
}

void TZRKItemHolder::LoadItemsFromFile(const String& fileName) {
    TZRKContainerFile file(FListType);
    // Errors of LoadFromFile itself are raised as they are; only ReplaceAll's container errors get
    // the file name in front.
    file.LoadFromFile(fileName, FListType);
    try {
        ReplaceAll(file);
    } catch (const EZRKContainerError& e) {
        throw EZRKContainerError(Format(u"Cannot open file %s: %s", {fileName, e.Message()}));
    }
}

void TZRKItemHolder::SaveItemsToFile(const String& fileName) {
    Collect().SaveToFile(fileName);
}

void TZRKItemHolder::LoadItemsFromStream(TStream& stream) {
    TZRKContainerFile file(FListType);
    file.ReadStreamForm(stream);
    // Unlike LoadItemsFromFile, errors are not wrapped with a source name.
    ReplaceAll(file);
}

void TZRKItemHolder::SaveItemsToStream(TStream& stream) {
    Collect().WriteStreamForm(stream);
}

} // namespace zrk
