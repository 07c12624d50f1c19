// SPDX-License-Identifier: MIT
#include "platform/core/StringList.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace zrk;

namespace {
// Copies the list's lines into a vector so a whole list can be compared in one assertion.
std::vector<String> Lines(const TStrings& s) {
    std::vector<String> r;
    for (int i = 0; i < s.Count(); ++i) r.push_back(s[i]);
    return r;
}

// Records each notification and its sender, to check which events fire and in what order.
struct Listener : TObject {
    std::vector<std::string> log;
    TObject* lastSender = nullptr;
    void Changing(TObject* sender) { log.push_back("changing"), lastSender = sender; }
    void Changed(TObject* sender) { log.push_back("changed"), lastSender = sender; }
};

// Kept apart from ListTest's counter by this file's anonymous namespace; OwnedObjectsAndAssign
// sets it to 0 before counting.
int gAlive = 0;
struct Counted : TObject {
    Counted() { ++gAlive; }
    ~Counted() override { --gAlive; }
};
} // namespace

TEST(StringList, EditingAndIndexErrors) {
    TStringList l;
    l.Add(u"one");
    l.Add(u"two");
    l.Insert(0, u"zero");
    l.Add(u"three");
    l.Move(3, 1);     // zero three one two
    l.Exchange(0, 3); // two three one zero
    l.Delete(1);      // two one zero
    EXPECT_EQ(Lines(l), (std::vector<String>{u"two", u"one", u"zero"}));
    EXPECT_EQ(l.IndexOf(u"ONE"), 1); // case-insensitive by default
    EXPECT_EQ(l.IndexOf(u"none"), -1);
    TObject marker;
    l.PutObject(2, &marker);
    EXPECT_EQ(l.Objects(2), &marker);
    EXPECT_EQ(l.IndexOfObject(&marker), 2);
    // Each call has to raise EStringListError naming the bad index, and ADD_FAILURE flags any that
    // returns normally; Insert at 4 fails because only Count, here 3, is allowed.
    const std::pair<std::function<void()>, int> bad[] = {
        {[&] { l.Get(3); }, 3},     {[&] { l.Delete(-1); }, -1},           {[&] { l.Insert(4, u"x"); }, 4},
        {[&] { l.Move(0, 3); }, 3}, {[&] { l.PutObject(9, nullptr); }, 9},
    };
    for (const auto& [f, index] : bad) {
        try {
            f();
            ADD_FAILURE() << index;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), u"List index out of bounds (" + U(std::to_string(index)) + u")");
        }
    }
    // None of the rejected calls may change the list.
    EXPECT_EQ(l.Count(), 3);
}

TEST(StringList, SortedKeepsThePinnedOrder) {
    TStringList l;
    // A sorted list puts each added string at its place; by default a duplicate is ignored, so "a"
    // is dropped because "A" is already there.
    l.SetSorted(true);
    for (const char16_t* s : {u"b", u"_x", u"Qa", u"A", u"q", u"Z", u"a", u"[", u"\u00E9", u"Q1"}) l.Add(s);
    // Simple upper-casing, then code units: "a" equals "A" and is ignored, "_" (5F) and "["
    // (5B) follow "Z" (5A), digits (31) precede letters, U+00E9 (upper U+00C9) comes last.
    EXPECT_EQ(Lines(l), (std::vector<String>{u"A", u"b", u"q", u"Q1", u"Qa", u"Z", u"[", u"_x", u"\u00E9"}));
    // On a hit Find returns true and the index; on a miss it returns false and sets at to the
    // index where the string would go.
    int at = -1;
    EXPECT_TRUE(l.Find(u"QA", at));
    EXPECT_EQ(at, 4);
    EXPECT_FALSE(l.Find(u"Qb", at));
    EXPECT_EQ(at, 5); // after "Qa"
    EXPECT_FALSE(l.Find(u"", at));
    EXPECT_EQ(at, 0);
    EXPECT_EQ(l.IndexOf(u"z"), 5);
    // An ignored duplicate returns the index of the existing entry and adds nothing.
    EXPECT_EQ(l.Add(u"B"), 1); // ignored duplicate: the existing index
    EXPECT_EQ(l.Count(), 9);
    // Insert and Exchange pick positions themselves, which a sorted list refuses, so both raise.
    EXPECT_THROW(l.Insert(0, u"x"), EStringListError);
    EXPECT_THROW(l.Exchange(0, 1), EStringListError);
    // dupError turns the duplicate into an exception, and dupAccept lets it in.
    l.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(l.Add(u"b"), EStringListError);
    l.SetDuplicates(TDuplicates::dupAccept);
    l.Add(u"B");
    EXPECT_EQ(l.Count(), 10);
    l.SetCaseSensitive(true);
    int i;
    // With case sensitivity on, "a" no longer matches "A".
    EXPECT_FALSE(l.Find(u"a", i)); // only "A" is there
    l.Add(u"a");
    EXPECT_EQ(l[l.IndexOf(u"a")], u"a");
    // Turning Sorted on sorts what is there.
    TStringList u;
    u.SetText(u"c\nA\nb");
    u.SetSorted(true);
    EXPECT_EQ(Lines(u), (std::vector<String>{u"A", u"b", u"c"}));
}

TEST(StringList, NamesAndValues) {
    TStringList l;
    // The name is the text before the first '=' and the value everything after it, so Name=a=b has
    // value a=b; a line without '=' has an empty name.
    l.SetText(u"Width=10\r\nplain line\r\nName=a=b\r\n");
    EXPECT_EQ(l.Names(0), u"Width");
    EXPECT_EQ(l.Names(1), u"");
    EXPECT_EQ(l.ValueFromIndex(2), u"a=b");
    EXPECT_EQ(l.Values(u"width"), u"10"); // names ignore case
    EXPECT_EQ(l.Values(u"missing"), u"");
    EXPECT_EQ(l.IndexOfName(u"NAME"), 2);
    // SetValue rewrites the whole line with the caller's spelling of the name, and appends
    // name=value when the name is missing.
    l.SetValue(u"WIDTH", u"20");
    EXPECT_EQ(l[0], u"WIDTH=20");
    l.SetValue(u"Height", u"5");
    EXPECT_EQ(l[3], u"Height=5");
    l.SetValue(u"width", u""); // empty deletes
    EXPECT_EQ(l.IndexOfName(u"Width"), -1);
    EXPECT_EQ(l.Count(), 3);
    l.SetValue(u"absent", u""); // nothing to delete
    EXPECT_EQ(l.Count(), 3);
    // An empty value through SetValueFromIndex also deletes the line: Height=5, at index 2, goes,
    // leaving 2 lines.
    l.SetValueFromIndex(2, u"");
    EXPECT_EQ(l.Count(), 2);
    // On a sorted list a changed line finds its place again.
    TStringList s;
    s.SetSorted(true);
    // On a sorted list, setting b again rewrites its line and moves it back into place.
    s.SetValue(u"b", u"1");
    s.SetValue(u"a", u"2");
    s.SetValue(u"b", u"3");
    EXPECT_EQ(Lines(s), (std::vector<String>{u"a=2", u"b=3"}));
}

TEST(StringList, TextSplitsAtEveryLineBreak) {
    struct Case {
        const char16_t* text;
        std::vector<String> lines;
    } cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\n", {u"a"}},
        {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"\n\n", {u"", u""}},
        {u"a\n\rb", {u"a", u"", u"b"}}, // LF CR is two breaks
    };
    TStringList l;
    for (const auto& c : cases) {
        l.SetText(c.text);
        EXPECT_EQ(Lines(l), c.lines) << StringToUtf8(c.text);
    }
    l.SetText(u"x\ny");
    // Text writes LineBreak, by default CR LF, after every line, the last one included.
    EXPECT_EQ(l.Text(), u"x\r\ny\r\n");
    l.SetLineBreak(u"\n");
    EXPECT_EQ(l.Text(), u"x\ny\n");
    TMemoryStream m;
    l.SaveToStream(m, &TEncoding::UTF8());
    // SaveToStream with UTF-8 writes the mark first, then the text with the list's chosen
    // LineBreak.
    EXPECT_EQ(std::string(m.Bytes()), "\xEF\xBB\xBFx\ny\n");
}

TEST(StringList, CommaAndDelimitedText) {
    TStringList l;
    l.SetText(u"a\nb c\nd\"e\n\nf,g");
    // CommaText quotes items that are empty or contain a blank, quote or comma, and doubles any
    // quote inside them.
    EXPECT_EQ(l.CommaText(), u"a,\"b c\",\"d\"\"e\",\"\",\"f,g\"");
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_TRUE(back.Equals(l));
    struct Case {
        const char16_t* text;
        std::vector<String> lines;
    } cases[] = {
        {u"a,b", {u"a", u"b"}},
        {u"  a , b  ", {u"a", u"b"}},
        {u"a b", {u"a", u"b"}}, // blanks split when not strict
        {u"a,,b", {u"a", u"", u"b"}},
        {u"a,", {u"a", u""}},
        {u"\"x, y\",z", {u"x, y", u"z"}},
        {u"\"unterminated", {u"unterminated"}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        back.SetCommaText(c.text);
        EXPECT_EQ(Lines(back), c.lines) << StringToUtf8(c.text);
    }
    TStringList d;
    d.SetDelimiter(u';');
    d.SetQuoteChar(u'\'');
    // Strict mode splits only at the delimiter, so "a b" stays whole and " c" keeps its leading
    // blank.
    d.SetStrictDelimiter(true);
    d.SetDelimitedText(u"a b; c;'d;e'");
    EXPECT_EQ(Lines(d), (std::vector<String>{u"a b", u" c", u"d;e"}));
    // Quotes are written only where needed: around d;e, which holds the delimiter.
    EXPECT_EQ(d.DelimitedText(), u"a b; c;'d;e'");
    EXPECT_EQ(d.Delimiter(), u';'); // CommaText does not disturb the settings
    // CommaText reads with comma and double quote regardless of the settings and leaves Delimiter
    // as it was.
    d.SetCommaText(u"x,y");
    EXPECT_EQ(d.Delimiter(), u';');
    EXPECT_EQ(d.Count(), 2);
}

TEST(StringList, ChangeEventsAndUpdateBlocks) {
    Listener w;
    TStringList l;
    l.OnChanging = TNotifyEvent(&w, &Listener::Changing);
    l.OnChange = TNotifyEvent(&w, &Listener::Changed);
    // A plain change sends OnChanging and then OnChange, with the list as sender.
    l.Add(u"a");
    EXPECT_EQ(w.log, (std::vector<std::string>{"changing", "changed"}));
    EXPECT_EQ(w.lastSender, &l);
    w.log.clear();
    // Update blocks nest: OnChanging fires at the first change inside the block, and OnChange only
    // when the outermost EndUpdate brings the count back to zero.
    l.BeginUpdate();
    l.BeginUpdate();
    l.Add(u"b");
    l.Delete(0);
    l.EndUpdate();
    l.Add(u"c");
    EXPECT_EQ(w.log, (std::vector<std::string>{"changing"}));
    l.EndUpdate();
    EXPECT_EQ(w.log, (std::vector<std::string>{"changing", "changed"}));
    w.log.clear();
    // SetText runs as one update block, so replacing all lines sends one pair of events.
    l.SetText(u"x\ny\nz"); // one block
    EXPECT_EQ(w.log.size(), 2u);
    // An extra EndUpdate is ignored, so UpdateCount stays at zero instead of going negative.
    l.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(l.UpdateCount(), 0);
    // Clearing OnChange silences only that event; OnChanging still fires.
    l.OnChange = nullptr;
    w.log.clear();
    l.Add(u"q");
    EXPECT_EQ(w.log, (std::vector<std::string>{"changing"}));
}

TEST(StringList, OwnedObjectsAndAssign) {
    gAlive = 0;
    {
        // An owning list frees its objects on Delete, Clear and destruction.
        TStringList owner(true);
        owner.AddObject(u"a", new Counted);
        owner.AddObject(u"b", new Counted);
        owner.AddObject(u"c", new Counted);
        owner.Delete(0);
        EXPECT_EQ(gAlive, 2);
        TStringList view; // not owning: shares the objects
        view.SetDelimiter(u'|');
        owner.SetDelimiter(u';');
        // Assign copies the lines, the object pointers and the delimiter setting, but not
        // ownership, so clearing view frees nothing.
        view.Assign(owner);
        EXPECT_EQ(Lines(view), Lines(owner));
        EXPECT_EQ(view.Objects(1), owner.Objects(1));
        EXPECT_EQ(view.Delimiter(), u';');
        view.Clear();
        EXPECT_EQ(gAlive, 2);
        owner.Clear();
        EXPECT_EQ(gAlive, 0);
        owner.AddObject(u"d", new Counted);
    }
    EXPECT_EQ(gAlive, 0); // freed with the list
}

TEST(StringList, StreamsAndEncodings) {
    TStringList l;
    l.SetText(u"caf\u00E9\n\u20AC1");
    struct Case {
        const TEncoding* enc;
        std::string bytes;
    } cases[] = {
        {nullptr, "caf\xE9\r\n\x80"
                  "1\r\n"}, // ANSI windows-1252, no mark
        {&TEncoding::UTF8(), "\xEF\xBB\xBF"
                             "caf\xC3\xA9\r\n\xE2\x82\xAC"
                             "1\r\n"},
        {&TEncoding::Unicode(), std::string("\xFF\xFE"
                                            "c\0a\0f\0\xE9\0\r\0\n\0\xAC\x20"
                                            "1\0\r\0\n\0",
                                            22)},
    };
    for (const auto& c : cases) {
        TMemoryStream m;
        l.SaveToStream(m, c.enc);
        EXPECT_EQ(std::string(m.Bytes()), c.bytes);
        TStringList back;
        m.SetPosition(0);
        back.LoadFromStream(m); // the mark decides; none means ANSI
        EXPECT_TRUE(back.Equals(l)) << c.bytes;
    }
    // Without a mark the caller's encoding applies; a mark overrides it.
    TStringList u;
    TMemoryStream plain(std::string_view("caf\xC3\xA9"));
    // Without a mark the caller's encoding decodes the text, and the list remembers it in
    // Encoding().
    u.LoadFromStream(plain, &TEncoding::UTF8());
    EXPECT_EQ(u[0], u"caf\u00E9");
    EXPECT_EQ(u.Encoding(), &TEncoding::UTF8());
    TMemoryStream marked(std::string_view("\xFF\xFEx\0", 4));
    // The little-endian UTF-16 mark wins over the code page passed in.
    u.LoadFromStream(marked, TEncoding::FromCodePage(1250));
    EXPECT_EQ(u[0], u"x");
    // A later save without an encoding keeps the one loaded.
    TMemoryStream again;
    // With no encoding given, the save reuses the one remembered from the last load, mark
    // included.
    u.SaveToStream(again);
    EXPECT_EQ(std::string(again.Bytes()), std::string("\xFF\xFEx\0\r\0\n\0", 8));
    // With WriteBOM off, the encoding is still applied but no mark is written.
    u.SetWriteBOM(false);
    TMemoryStream noMark;
    u.SaveToStream(noMark, &TEncoding::UTF8());
    EXPECT_EQ(std::string(noMark.Bytes()), "x\r\n");
    // Each of these inputs makes LoadFromStream raise EReadError; the text below, which only
    // shares the opening +/, loads as plain text.
    for (std::string_view bad : {std::string_view("\xFE\xFF\0x", 4), std::string_view("\xFF\xFE\0\0", 4),
                                 std::string_view("+/v8abc")}) {
        TMemoryStream m(bad);
        EXPECT_THROW(u.LoadFromStream(m), EReadError);
    }
    TMemoryStream notUtf7(std::string_view("+/value"));
    u.LoadFromStream(notUtf7);
    EXPECT_EQ(u[0], u"+/value");
}

TEST(StringList, FilesRoundTrip) {
    char dir[] = "/tmp/zrk-strings-XXXXXX";
    // mkdtemp fills in the XXXXXX, giving this test a directory of its own.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const String file = U(dir) + u"/list.txt";
    TStringList l;
    l.SetText(u"\u4E00\nline two");
    l.SaveToFile(file, &TEncoding::UTF8());
    EXPECT_EQ(ReadFileBytes(file).substr(0, 3), "\xEF\xBB\xBF");
    TStringList back;
    // With no encoding given, the UTF-8 mark written above decides how the file is read.
    back.LoadFromFile(file);
    EXPECT_TRUE(back.Equals(l));
    EXPECT_THROW(back.LoadFromFile(U(dir) + u"/missing.txt"), EFOpenError);
    // The file goes first, because rmdir removes only empty directories.
    std::remove(ToUtf8(file).c_str());
    rmdir(dir);
}
