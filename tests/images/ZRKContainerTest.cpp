// SPDX-License-Identifier: MIT
// The sound and string-list containers, the container component and the internal container.
#include "images/ZRKContainer.h"
#include "paint/ZRKAlphaObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace zrk;

namespace {

// Temporary file in the system temp folder with a "zrkct_" prefix. The destructor deletes it, so a
// test that stops early on a failed ASSERT still leaves no file behind.
struct TTempFile {
    std::string Path;
    explicit TTempFile(const char* name)
        : Path((std::filesystem::temp_directory_path() / (std::string("zrkct_") + name)).string()) {}
    ~TTempFile() { std::filesystem::remove(Path); }
    // Builds the library's String from the path's characters, because the list file methods take
    // that type.
    String Name() const { return String(Path.begin(), Path.end()); }
    // Reads the whole file in binary mode, so the header bytes can be compared exactly as written.
    std::string Bytes() const {
        std::ifstream in(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Add(nullptr) returns the new item's index, and Contents turns that index into the item, which is
// then given its name and text. The item is returned so a caller can go on to set more, e.g.
// SetCompressed.
TZRKStringListItem* AddStrings(TZRKStringList& list, const char16_t* name, StringView text) {
    auto* item = list.Contents(list.Add(nullptr));
    item->SetDescription(name);
    item->Strings()->SetText(text);
    return item;
}

} // namespace

namespace zrk {
// A component that stores an alpha object, whose image list may be an internal one.
class TAlphaHolder : public TComponent {
    ZRK_CLASS(TAlphaHolder)
public:
    // The alpha object is created with the holder, so Alpha() never returns null and form reading
    // has an object to fill.
    explicit TAlphaHolder(TComponent* owner)
        : TComponent(owner), FAlpha(std::make_unique<TZRKAlphaObject>(this)) {}
    TZRKAlphaObject* Alpha() const noexcept { return FAlpha.get(); }
    // The setter copies the given object into the owned one through Assign; the pointer held in
    // FAlpha is never replaced.
    void SetAlpha(TZRKAlphaObject* v) { FAlpha->Assign(v); }

private:
    std::unique_ptr<TZRKAlphaObject> FAlpha;
};

// Registers the factory and publishes Alpha. The form-text test relies on this: the nested
// settings are written as "Alpha.…" lines, and ReadForm rebuilds the holder by its class name.
ZRK_CLASS_IMPL_PUBLISHED(TAlphaHolder, TComponent, &ComponentFactory<TAlphaHolder>) {
    P.Prop<&TAlphaHolder::Alpha, &TAlphaHolder::SetAlpha>(u"Alpha");
}
} // namespace zrk

// Sends a string list and a sound list through files, and checks that a sound file is refused by a
// string list.
TEST(ZRKContainer, StringAndSoundListsSurviveAFile) {
    TZRKStringList strings(nullptr);
    AddStrings(strings, u"first", u"alpha\nbeta\n");
    AddStrings(strings, u"second", u"gamma\n")->SetCompressed(true);
    TTempFile f("strings.zsl");
    strings.SaveToFile(f.Name());
    // The first nine bytes come before any item, so this pins the header that SaveToFile writes
    // for a string list.
    EXPECT_EQ(f.Bytes().substr(0, 9), std::string("\x08ZRKSLL30"));
    TZRKStringList back(nullptr);
    back.LoadFromFile(f.Name());
    ASSERT_EQ(back.Count(), 2);
    // The text "alpha\nbeta\n" reads back as two lines; the trailing newline adds no empty third
    // line.
    EXPECT_EQ(back.Contents(0)->Strings()->CommaText(), u"alpha,beta");
    EXPECT_EQ(back.Contents(1)->Strings()->CommaText(), u"gamma");
    EXPECT_TRUE(back.Contents(1)->Compressed());
    // Lookup by name is case-sensitive: "second" finds item 1, but "Second" finds nothing.
    EXPECT_EQ(static_cast<TZRKStringListItem*>(back.ContentsByName(u"second")), back.Contents(1));
    EXPECT_EQ(back.ContentsByName(u"Second"), nullptr);

    TZRKWaveList waves(nullptr);
    auto* w = waves.Contents(waves.Add(nullptr));
    // The explicit length of 12 keeps the embedded zero bytes, which a plain C string would cut
    // short.
    w->Wave()->SetData(std::string("RIFF\0\0\0\0WAVE", 12));
    w->SetIdent(7);
    TTempFile g("waves.zwl");
    waves.SaveToFile(g.Name());
    EXPECT_THROW(back.LoadFromFile(g.Name()), EZRKContainerError); // a sound file into a string list
    // The failed load leaves the earlier two items in place rather than an empty or partly read
    // list.
    EXPECT_EQ(back.Count(), 2);
    TZRKWaveList wavesBack(nullptr);
    wavesBack.LoadFromFile(g.Name());
    ASSERT_EQ(wavesBack.Count(), 1);
    EXPECT_EQ(wavesBack.Contents(0)->Wave()->Data(), std::string("RIFF\0\0\0\0WAVE", 12));
    EXPECT_EQ(wavesBack.Contents(0)->Ident(), 7);
}

// Builds a container file by hand that holds one payload the string list cannot read as text.
// Loading it must throw the container error and keep the list as it was.
TEST(ZRKContainer, UnreadableStringListTextIsAContainerError) {
    TZRKContainerFile file(TZRKListItemClassType::icStringList);
    TZRKContainerItem rec;
    rec.HasPayload = true;
    rec.Data = std::string("\xFE\xFF\x00a", 4); // a UTF-16BE mark
    file.Items.push_back(rec);
    TMemoryStream bytes;
    file.WriteStreamForm(bytes);
    TZRKStringList list(nullptr);
    AddStrings(list, u"kept", u"x");
    // Loading reads from the current position, so the stream is rewound after writing.
    bytes.SetPosition(0);
    EXPECT_THROW(list.LoadFromStream(bytes), EZRKContainerError);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Contents(0)->Description(), u"kept");
}

TEST(ZRKContainer, ListEditsNotifyAndMoveItems) {
    TZRKStringList list(nullptr);
    int changes = 0;
    // A local TObject subclass whose member function can be wrapped in a TNotifyEvent; N points at
    // the test's counter.
    struct Counter : TObject {
        int* N;
        void Hit(TObject*) { ++*N; }
    } counter;
    counter.N = &changes;
    list.SetOnChange(TNotifyEvent(&counter, &Counter::Hit));
    for (const char16_t* n : {u"a", u"b", u"c"}) AddStrings(list, n, u"x");
    // Starting from a b c, moving item 0 to position 2 gives b c a, and deleting item 0 then
    // leaves c a.
    list.Move(0, 2);
    list.Delete(0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Contents(0)->Description(), u"c");
    EXPECT_EQ(list.Contents(1)->Description(), u"a");
    // ListIndex is kept up to date with the item's place after the move and the delete.
    EXPECT_EQ(list.Contents(1)->ListIndex(), 1);
    // Three adds, one move and one delete make five edits; EXPECT_GE still passes if an edit sends
    // more than one notification.
    EXPECT_GE(changes, 5);
    TZRKStringList copy(nullptr);
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Contents(1)->Description(), u"a");
    // Assign makes new items rather than sharing the source's items, and the copies are owned by
    // the destination list.
    EXPECT_NE(copy.Contents(1), list.Contents(1));
    EXPECT_EQ(copy.Contents(1)->Owner(), &copy);
}

TEST(ZRKContainer, ContainerTravelsThroughAForm) {
    TComponent root(nullptr);
    root.SetName(u"Root");
    // Owned by root, so it is written as a child of root in the form and freed with root.
    auto* c = new TZRKContainer(&root);
    c->SetName(u"Store");
    AddStrings(*c->StringList(), u"lines", u"one\ntwo\n");
    auto* strip = c->ImageList()->Contents(c->ImageList()->Add(nullptr));
    strip->SetWidth(2);
    strip->SetHeight(2);
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf32bit);
    b.SetSize(4, 2);
    // A 4 x 2 bitmap in a strip of 2 x 2 images adds two images, which the read-back count of 2
    // checks.
    strip->Add(&b, nullptr);

    TComponent back(nullptr);
    ReadForm(WriteFormBinary(&root), &back);
    auto* read = dynamic_cast<TZRKContainer*>(back.FindComponent(u"Store"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->StringList()->Count(), 1);
    EXPECT_EQ(read->StringList()->Contents(0)->Strings()->CommaText(), u"one,two");
    ASSERT_EQ(read->ImageList()->Count(), 1);
    EXPECT_EQ(read->ImageList()->Contents(0)->Count(), 2);
    EXPECT_EQ(read->BitmapList()->Count(), 0);
}

// The internal container's image and bitmap lists map to fixed reference strings and back again.
// Any other list maps to the empty string, and lookup accepts only the exact strings.
TEST(ZRKContainer, InternalListsAreNamedByReference) {
    TZRKContainer* internal = InternalContainer();
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(InternalListReference(internal->ImageList()), u"ZRKIML30");
    EXPECT_EQ(InternalListReference(internal->BitmapList()), u"ZRKBML30");
    TZRKImageList other(nullptr);
    EXPECT_EQ(InternalListReference(&other), u"");
    EXPECT_EQ(InternalListOfReference(u"ZRKIML30"), internal->ImageList());
    EXPECT_EQ(InternalListOfReference(u"ZRKBML30"), internal->BitmapList());
    // The empty string, an unknown reference, lower case and a shortened reference all look up to
    // null.
    for (const char16_t* s : {u"", u"ZRKWVL30", u"zrkiml30", u"ZRKIML3"})
        EXPECT_EQ(InternalListOfReference(s), nullptr);
}

// While designing, items added to a container also show up in the internal container. A running
// container's items leave the shared entry where it is.
TEST(ZRKContainer, DesignedContainersFeedTheInternalOne) {
    TZRKContainer designed(nullptr);
    designed.SetDesigning(true);
    AddStrings(*designed.StringList(), u"shared", u"text\n");
    designed.ImageList()->Add(nullptr);
    TZRKContainer* internal = InternalContainer();
    ASSERT_EQ(internal->StringList()->Count(), 1);
    EXPECT_EQ(internal->StringList()->Contents(0)->Description(), u"shared");
    EXPECT_EQ(internal->ImageList()->Count(), 1);
    TZRKContainer running(nullptr);
    AddStrings(*running.StringList(), u"private", u"");
    EXPECT_EQ(internal->StringList()->Contents(0)->Description(), u"shared");
    // The internal container outlives this test, so it is emptied here and later tests start from
    // empty lists.
    internal->StringList()->Clear();
    internal->ImageList()->Clear();
}

// A holder that uses the internal image list is written with an Internal reference string, and one
// that uses a form list is written with a component reference. Reading resolves both, and an
// unknown reference reads back as no list.
TEST(ZRKContainer, FormsReferToTheInternalListsByName) {
    // Registration lets ReadForm create TAlphaHolder from the class name in the form text.
    RegisterClass(TAlphaHolder::StaticClass());
    TComponent root(nullptr);
    root.SetName(u"Root");
    auto* own = new TZRKImageList(&root);
    own->SetName(u"Own");
    auto* internalUser = new TAlphaHolder(&root);
    internalUser->SetName(u"UsesInternal");
    internalUser->Alpha()->SetImageList(InternalContainer()->ImageList());
    auto* ownUser = new TAlphaHolder(&root);
    ownUser->SetName(u"UsesOwn");
    ownUser->Alpha()->SetImageList(own);

    const std::string form = WriteFormText(&root);
    const size_t a = form.find("UsesInternal"), b = form.find("UsesOwn");
    // The holders are written in the order they were created, so the text between the two names
    // belongs to the first holder only.
    ASSERT_LT(a, b);
    const std::string first = form.substr(a, b - a), second = form.substr(b);
    EXPECT_NE(first.find("Alpha.Internal = 'ZRKIML30'"), std::string::npos) << form;
    EXPECT_EQ(first.find("ImageList"), std::string::npos) << form;
    EXPECT_NE(second.find("Alpha.ImageList = Own"), std::string::npos) << form;
    EXPECT_EQ(second.find("Internal"), std::string::npos) << form;

    TComponent back(nullptr);
    ReadForm(form, &back);
    auto* readInternal = dynamic_cast<TAlphaHolder*>(back.FindComponent(u"UsesInternal"));
    auto* readOwn = dynamic_cast<TAlphaHolder*>(back.FindComponent(u"UsesOwn"));
    ASSERT_TRUE(readInternal && readOwn);
    EXPECT_EQ(readInternal->Alpha()->ImageList(), InternalContainer()->ImageList());
    EXPECT_EQ(readOwn->Alpha()->ImageList(), back.FindComponent(u"Own"));

    std::string unknown = form;
    // Replacing exactly eight characters keeps the rest of the form text the same, so only the
    // reference lookup changes.
    unknown.replace(unknown.find("ZRKIML30"), 8, "ZRKWVL30");
    TComponent other(nullptr);
    ReadForm(unknown, &other);
    auto* readUnknown = dynamic_cast<TAlphaHolder*>(other.FindComponent(u"UsesInternal"));
    ASSERT_NE(readUnknown, nullptr);
    // An unknown reference raises no error; the image list is simply left null.
    EXPECT_EQ(readUnknown->Alpha()->ImageList(), nullptr);
}
