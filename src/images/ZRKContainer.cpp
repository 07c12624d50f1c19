// SPDX-License-Identifier: MIT
#include "images/ZRKContainer.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/StringList.h"

namespace zrk {

// --- TZRKCustomContainer -------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomContainer, TZRKBaseController, nullptr) {
    using L = TZRKCustomContainer;
    // The published properties forward to the base controller's accessors, with defaults of not
    // compressed, the program path prefix and the component source.
    P.Prop<&L::GetDefaultCompressed, &L::PutDefaultCompressed>(u"DefaultCompressed").Default(false);
    P.Prop<&L::GetFileName, &L::PutFileName>(u"FileName");
    P.Prop<&L::GetFilePrefix, &L::PutFilePrefix>(u"FilePrefix", ZRKPathPrefixType())
        .Default(TZRKPathPrefix::ppProgram);
    P.Prop<&L::GetSource, &L::PutSource>(u"Source", ZRKContainerSourceType())
        .Default(TZRKContainerSource::sdComponent);
}

TZRKCustomContainer::TZRKCustomContainer(TComponent* owner, const TMetaClass& listClass,
                                         TZRKListItemClassType listType)
    : TZRKBaseController(owner), TZRKItemHolder(listClass, listType) {
    // Registers the item, list and container classes once, on the first construction of any
    // container; the static initializer skips it afterwards.
    static const bool registered = [] {
        RegisterClasses({&TZRKWaveListItem::StaticClass(), &TZRKStringListItem::StaticClass(),
                         &TZRKWaveList::StaticClass(), &TZRKStringList::StaticClass(),
                         &TZRKContainer::StaticClass()});
        return true;
    }();
    (void)registered;
}

TZRKCustomContainer::~TZRKCustomContainer() {
    // The items are freed here, before the base destructors run.
    FreeItems();
}

void TZRKCustomContainer::AddList(TZRKCustomContainer* value) {
    if (value) AddItems(*value);
}

void TZRKCustomContainer::Assign(TPersistent* source) {
    auto* list = dynamic_cast<TZRKCustomContainer*>(source);
    // Accepts only a container whose class this one's class inherits from, so a wave list does not
    // take a string list's items; anything else goes to the base Assign.
    if (!list || !ClassType().InheritsFrom(list->ClassType())) {
        TZRKBaseController::Assign(source);
        return;
    }
    // Self-assignment would clear the items before copying them, so it returns early.
    if (list == this) return;
    // One update bracket around the clear, the flag and the items gives one change; the catch
    // closes the bracket before rethrowing, so a failed copy still ends the update.
    BeginUpdate();
    try {
        Clear();
        SetDefaultCompressed(list->DefaultCompressed());
        AddList(list);
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TZRKCustomContainer::GetChildren(TGetChildProc& proc, TComponent*) {
    // Children are reported in item order, which is the order in which they are streamed.
    for (int i = 0; i < Count(); ++i) proc(Contents(i));
}

// --- Sounds and string lists ---------------------------------------------------------------------

ZRK_CLASS_IMPL(TZRKWave, TPersistent, nullptr)

void TZRKWave::SetData(std::string data) {
    // Equal data changes nothing and fires no OnChange.
    if (data == FData) return;
    FData = std::move(data);
    OnChange(this);
}

void TZRKWave::LoadFromFile(const String& fileName) {
    // The file is opened for reading, with writers denied while its whole contents are read.
    TFileStream in(fileName, fmOpenRead | fmShareDenyWrite);
    SetData(in.ReadAll());
}

void TZRKWave::Assign(TPersistent* source) {
    if (auto* w = dynamic_cast<TZRKWave*>(source)) {
        SetData(w->FData);
        return;
    }
    TPersistent::Assign(source);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKWaveListItem, TZRKListItem, &ComponentFactory<TZRKWaveListItem>) {}

TZRKWaveListItem::TZRKWaveListItem(TComponent* owner)
    : TZRKListItem(owner), FWave(std::make_unique<TZRKWave>()) {
    // Edits to the wave are forwarded as changes of the item; the destructor clears this handler
    // before FWave is destroyed.
    FWave->OnChange = TNotifyEvent(this, &TZRKWaveListItem::WaveChanged);
}

TZRKWaveListItem::~TZRKWaveListItem() {
    FWave->OnChange = TNotifyEvent();
}

void TZRKWaveListItem::SaveRecord(TZRKContainerItem& rec) {
    TZRKListItem::SaveRecord(rec);
    rec.Data = FWave->Data();
    // An empty wave is saved without a payload, and LoadRecord turns a record without a payload
    // back into empty data.
    rec.HasPayload = !rec.Data.empty();
}

void TZRKWaveListItem::LoadRecord(const TZRKContainerItem& rec) {
    // The bracket makes the base fields and the wave data report a single change.
    BeginUpdate();
    TZRKListItem::LoadRecord(rec);
    FWave->SetData(rec.HasPayload ? rec.Data : std::string());
    EndUpdate(true);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKStringListItem, TZRKListItem, &ComponentFactory<TZRKStringListItem>) {}

TZRKStringListItem::TZRKStringListItem(TComponent* owner)
    : TZRKListItem(owner), FStrings(std::make_unique<TStringList>()) {}

TZRKStringListItem::~TZRKStringListItem() = default;

void TZRKStringListItem::SetStrings(TStringList* v) {
    // A null list clears the strings; Change fires in either case.
    if (v)
        FStrings->Assign(*v);
    else
        FStrings->Clear();
    Change();
}

bool TZRKStringListItem::Empty() const {
    return FStrings->Count() == 0;
}

void TZRKStringListItem::FreeData() {
    FStrings->Clear();
}

void TZRKStringListItem::SaveRecord(TZRKContainerItem& rec) {
    TZRKListItem::SaveRecord(rec);
    TMemoryStream s;
    FStrings->SaveToStream(s);
    rec.Data = std::string(s.Bytes());
    // A string list always carries a payload, even when it is empty.
    rec.HasPayload = true;
}

void TZRKStringListItem::LoadRecord(const TZRKContainerItem& rec) {
    // Reads into a new list first, so a record that fails to parse leaves the current strings
    // untouched; other exceptions are rethrown as EZRKContainerError with their message.
    auto strings = std::make_unique<TStringList>();
    if (rec.HasPayload) {
        TPointerStream s(rec.Data.data(), Int64(rec.Data.size()));
        try {
            strings->LoadFromStream(s);
        } catch (const EZRKContainerError&) {
            throw;
        } catch (const Exception& e) {
            throw EZRKContainerError(Format(u"the string list cannot be read: %s", {e.Message()}));
        }
    }
    BeginUpdate();
    TZRKListItem::LoadRecord(rec);
    // Replaces the owned list object, so a pointer taken from Strings() before the load no longer
    // refers to the item's list.
    FStrings = std::move(strings);
    EndUpdate(true);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKWaveList, TZRKCustomContainer, &ComponentFactory<TZRKWaveList>) {}

TZRKWaveList::TZRKWaveList(TComponent* owner)
    : TZRKCustomContainer(owner, TZRKWaveListItem::StaticClass(), TZRKListItemClassType::icWave) {}

ZRK_CLASS_IMPL_PUBLISHED(TZRKStringList, TZRKCustomContainer, &ComponentFactory<TZRKStringList>) {}

TZRKStringList::TZRKStringList(TComponent* owner)
    : TZRKCustomContainer(owner, TZRKStringListItem::StaticClass(), TZRKListItemClassType::icStringList) {}

// --- TZRKContainer -------------------------------------------------------------------------------

namespace {
// Set once the holder's container is built and cleared after it is freed; InternalContainer, the
// reference lookups and ListChanged read it.
TZRKContainer* gInternal = nullptr;

// Made at start-up and freed at exit, after everything made later.
struct TInternalHolder {
    std::unique_ptr<TZRKContainer> Container;
    TInternalHolder() : Container(std::make_unique<TZRKContainer>(nullptr)) { gInternal = Container.get(); }
    ~TInternalHolder() {
        Container.reset();
        gInternal = nullptr;
    }
};

TInternalHolder& Holder() {
    // A function-local static, made on the first call from kInternalMade during static
    // initialization and destroyed at exit.
    static TInternalHolder holder;
    return holder;
}

// Runs when this file's statics are initialized: it builds the internal container and installs the
// two lookups that map the internal lists to their reference names and back.
const bool kInternalMade = [] {
    Holder();
    SetInternalListLookups(&InternalListReference, &InternalListOfReference);
    return true;
}();
} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TZRKContainer, TZRKBaseController, &ComponentFactory<TZRKContainer>) {}

TZRKContainer::TZRKContainer(TComponent* owner)
    : TZRKBaseController(owner), FBitmapList(std::make_unique<TZRKBitmapList>(nullptr)),
      FImageList(std::make_unique<TZRKImageList>(nullptr)),
      FWaveList(std::make_unique<TZRKWaveList>(nullptr)),
      FStringList(std::make_unique<TZRKStringList>(nullptr)) {
    (void)kInternalMade;
    // Every list reports through ListChanged, which tells from the sender which list changed.
    const TNotifyEvent changed(this, &TZRKContainer::ListChanged);
    FBitmapList->OnChange = changed;
    FImageList->OnChange = changed;
    FWaveList->SetOnChange(changed);
    FStringList->SetOnChange(changed);
}

TZRKContainer::~TZRKContainer() {
    // The destructor body clears the handlers before the member lists are destroyed.
    FBitmapList->OnChange = TNotifyEvent();
    FImageList->OnChange = TNotifyEvent();
    FWaveList->SetOnChange(TNotifyEvent());
    FStringList->SetOnChange(TNotifyEvent());
}

void TZRKContainer::ListChanged(TObject* sender) {
    Change();
    // At design time the internal container follows the lists being edited.
    TZRKContainer* internal = gInternal;
    // Only a container other than the internal one, and only at design time, mirrors its lists;
    // the Assigns below change the internal lists, and the internal container's own ListChanged
    // stops here because internal == this.
    if (!internal || internal == this || !HasState(TComponentStateFlag::csDesigning)) return;
    // The changed list is copied whole into the matching internal list.
    if (sender == FBitmapList.get()) internal->FBitmapList->Assign(FBitmapList.get());
    if (sender == FImageList.get()) internal->FImageList->Assign(FImageList.get());
    if (sender == FWaveList.get()) internal->FWaveList->Assign(FWaveList.get());
    if (sender == FStringList.get()) internal->FStringList->Assign(FStringList.get());
}

// Assigns into the owned list, so the pointer BitmapList() returns stays the same.
void TZRKContainer::SetBitmapList(TZRKBitmapList* v) {
    FBitmapList->Assign(v);
}

void TZRKContainer::SetImageList(TZRKImageList* v) {
    FImageList->Assign(v);
}

void TZRKContainer::SetWaveList(TZRKWaveList* v) {
    FWaveList->Assign(v);
}

void TZRKContainer::SetStringList(TZRKStringList* v) {
    FStringList->Assign(v);
}

void TZRKContainer::Assign(TPersistent* source) {
    auto* c = dynamic_cast<TZRKContainer*>(source);
    if (!c) {
        TZRKBaseController::Assign(source);
        return;
    }
    // Copies all four lists inside one update bracket, so the container reports one change.
    BeginUpdate();
    FBitmapList->Assign(c->FBitmapList.get());
    FImageList->Assign(c->FImageList.get());
    FWaveList->Assign(c->FWaveList.get());
    FStringList->Assign(c->FStringList.get());
    EndUpdate(true);
}

void TZRKContainer::DefineProperties(TFiler& filer) {
    TZRKBaseController::DefineProperties(filer);
    // Each list becomes a binary property streamed in its own item stream form; the last argument
    // is true only when the list has items.
    auto define = [&filer](const char16_t* name, TZRKItemHolder* list) {
        filer.DefineBinaryProperty(
            name, [list](TStream& s) { list->LoadItemsFromStream(s); },
            [list](TStream& s) { list->SaveItemsToStream(s); }, list->Count() > 0);
    };
    define(u"BitmapData", FBitmapList.get());
    define(u"ImageData", FImageList.get());
    define(u"WaveData", FWaveList.get());
    define(u"StringData", FStringList.get());
}

TZRKContainer* InternalContainer() {
    return gInternal;
}

String InternalListReference(const TCustomImageList* list) {
    if (!gInternal || !list) return String();
    // Matches by pointer identity with the internal lists, so the lists of any other container
    // give "".
    if (list == gInternal->BitmapList()) return u"ZRKBML30";
    if (list == gInternal->ImageList()) return u"ZRKIML30";
    return String();
}

TCustomImageList* InternalListOfReference(StringView reference) {
    if (!gInternal) return nullptr;
    if (reference == u"ZRKBML30") return gInternal->BitmapList();
    if (reference == u"ZRKIML30") return gInternal->ImageList();
    return nullptr;
}

} // namespace zrk
