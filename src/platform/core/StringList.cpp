// SPDX-License-Identifier: MIT
#include "platform/core/StringList.h"

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TStrings, TObject, nullptr)
ZRK_CLASS_IMPL(TStringList, TStrings, nullptr)

namespace {
// Keeps an update block open for the scope, so an exception still closes it.
struct UpdateScope {
    TStrings& s;
    explicit UpdateScope(TStrings& list) : s(list) { s.BeginUpdate(); }
    ~UpdateScope() { s.EndUpdate(); }
};
} // namespace

// --- TStrings ------------------------------------------------------------------------------

void TStrings::IndexError(int index) {
    // Declared [[noreturn]], so callers such as Move and InsertObject rely on this throw to stop
    // before touching storage.
    throw EStringListError(Format(u"List index out of bounds (%d)", {index}));
}

// With this default, descendants that store no objects carry nullptr through Put, Move and
// Exchange.
TObject* TStrings::GetObject(int) const {
    return nullptr;
}
void TStrings::PutObject(int, TObject*) {}

// The object is read before Delete removes the line, then given back to the reinserted line; the
// update scope makes the delete and insert report as one change.
void TStrings::Put(int index, const String& s) {
    TObject* o = GetObject(index);
    UpdateScope u(*this);
    Delete(index);
    InsertObject(index, s, o);
}

// Insert and PutObject run inside one update block, so a listener sees a single change rather than
// the line appearing first without its object.
void TStrings::InsertObject(int index, const String& s, TObject* object) {
    UpdateScope u(*this);
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const String& s) {
    int i = Count();
    Insert(i, s);
    return i;
}

// Uses the index that the virtual Add returns, so a descendant that places lines elsewhere still
// gets the object on the right line.
int TStrings::AddObject(const String& s, TObject* object) {
    UpdateScope u(*this);
    int i = Add(s);
    PutObject(i, object);
    return i;
}

void TStrings::AddStrings(const TStrings& source) {
    UpdateScope u(*this);
    const int n = source.Count(); // fixed first, so adding a list to itself terminates
    for (int i = 0; i < n; ++i) AddObject(source.Get(i), source.GetObject(i));
}

// cur equal to dst returns before any check, even for invalid indices. Only dst is checked here;
// cur is checked by Get. Example: Move(0, 2) on [a, b, c] deletes a to give [b, c], then inserts
// at 2 to give [b, c, a].
void TStrings::Move(int cur, int dst) {
    if (cur == dst) return;
    if (dst < 0 || dst >= Count()) IndexError(dst);
    UpdateScope u(*this);
    String s = Get(cur);
    TObject* o = GetObject(cur);
    Delete(cur);
    InsertObject(dst, s, o);
}

// Put keeps each line's old object, so the PutObject calls that follow are what actually swap the
// objects.
void TStrings::Exchange(int a, int b) {
    UpdateScope u(*this);
    String sa = Get(a), sb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
}

void TStrings::Assign(const TStrings& source) {
    // Self-assignment would otherwise Clear the source before AddStrings could copy it. FEncoding,
    // FWriteBOM and FUpdateCount are not copied.
    if (&source == this) return;
    UpdateScope u(*this);
    FNameValueSeparator = source.FNameValueSeparator;
    FDelimiter = source.FDelimiter;
    FQuoteChar = source.FQuoteChar;
    FStrictDelimiter = source.FStrictDelimiter;
    FLineBreak = source.FLineBreak;
    Clear();
    AddStrings(source);
}

// Compares with != on each line, so case always matters here whatever CompareStrings does; objects
// are ignored.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

int TStrings::CompareStrings(StringView a, StringView b) const {
    return CompareText(a, b);
}

int TStrings::IndexOf(StringView s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

// Only the first separator splits a line, and lines without one never match. For "a=b=c" the name
// is "a".
int TStrings::IndexOfName(StringView name) const {
    for (int i = 0; i < Count(); ++i) {
        String line = Get(i);
        size_t p = line.find(FNameValueSeparator);
        if (p != String::npos && CompareStrings(StringView(line).substr(0, p), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

String TStrings::Names(int index) const {
    String line = Get(index);
    size_t p = line.find(FNameValueSeparator);
    return p == String::npos ? String() : line.substr(0, p);
}

String TStrings::ValueFromIndex(int index) const {
    String line = Get(index);
    size_t p = line.find(FNameValueSeparator);
    // For "a=b=c" this gives "b=c".
    return p == String::npos ? String() : line.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const String& value) {
    // Deleting shifts every later line down by one index.
    if (value.empty()) {
        Delete(index);
        return;
    }
    // A line without a separator has the name "", so it becomes "=value".
    String name = Names(index);
    PutValueLine(index, name + FNameValueSeparator + value);
}

String TStrings::Values(StringView name) const {
    int i = IndexOfName(name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValue(StringView name, const String& value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    String line = String(name) + FNameValueSeparator + value;
    if (i < 0)
        Add(line);
    else
        PutValueLine(i, line);
}

// An empty list gives "". [a, b] with the default break gives "a\r\nb\r\n".
String TStrings::Text() const {
    String r;
    for (int i = 0; i < Count(); ++i) r += Get(i) + FLineBreak;
    return r;
}

// Example: "a\r\nb\n\nc" gives a, b, "", c; "a\n" gives only a, because the loop ends once the
// break is consumed.
void TStrings::SetText(StringView text) {
    UpdateScope u(*this);
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
        Add(String(text.substr(start, i - start)));
        if (i < text.size() && text[i] == u'\r') ++i;
        if (i < text.size() && text[i] == u'\n') ++i;
    }
}

String TStrings::DelimitWith(char16_t delim, char16_t quoteChar, bool strict) const {
    String r;
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        // An empty line is quoted so it comes back as a line when the text is split again.
        bool quote = s.empty();
        for (char16_t c : s)
            if (c == quoteChar || c == delim || (!strict && c <= u' ')) quote = true;
        if (i > 0) r += delim;
        if (!quote) {
            r += s;
            continue;
        }
        // Example with ',' and '"': ab"c becomes "ab""c".
        r += quoteChar;
        for (char16_t c : s) {
            if (c == quoteChar) r += c;
            r += c;
        }
        r += quoteChar;
    }
    return r;
}

String TStrings::DelimitedText() const {
    return DelimitWith(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(StringView t) {
    UpdateScope u(*this);
    Clear();
    // In non-strict mode, skips characters up to space but never the delimiter, so a space
    // delimiter still separates.
    auto blank = [&](size_t i) {
        return !FStrictDelimiter && i < t.size() && t[i] <= u' ' && t[i] != FDelimiter;
    };
    size_t i = 0;
    while (blank(i)) ++i;
    while (i < t.size()) {
        String s;
        // Within quotes, a doubled quote yields one quote. An unclosed quote runs to the end of
        // the text. Characters right after a closing quote start a new line: "ab"cd gives ab and
        // cd.
        if (t[i] == FQuoteChar) {
            ++i;
            while (i < t.size()) {
                if (t[i] == FQuoteChar) {
                    if (i + 1 < t.size() && t[i + 1] == FQuoteChar) {
                        s += FQuoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += t[i++];
            }
        } else {
            size_t start = i;
            while (i < t.size() && t[i] != FDelimiter && (FStrictDelimiter || t[i] > u' ')) ++i;
            s = String(t.substr(start, i - start));
        }
        Add(s);
        while (blank(i)) ++i;
        // Example: a, "b c", gives a, "b c" and "". A lone "," gives two empty lines.
        if (i < t.size() && t[i] == FDelimiter) {
            ++i;
            if (i == t.size()) Add(String()); // "a," ends in an empty line
            while (blank(i)) ++i;
        }
    }
}

String TStrings::CommaText() const {
    return DelimitWith(u',', u'"', false);
}

void TStrings::SetCommaText(StringView text) {
    // The caller's settings are saved and the guard restores them when the scope ends, even if
    // SetDelimitedText throws, for instance on a duplicate.
    const char16_t d = FDelimiter, q = FQuoteChar;
    const bool strict = FStrictDelimiter;
    FDelimiter = u',', FQuoteChar = u'"', FStrictDelimiter = false;
    TScopeGuard restore([&] { FDelimiter = d, FQuoteChar = q, FStrictDelimiter = strict; });
    SetDelimitedText(text);
}

void TStrings::BeginUpdate() {
    // Only the transition from 0 to 1 calls SetUpdateState, so nested blocks notify once.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (FUpdateCount <= 0) return; // unbalanced: ignore rather than underflow
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& stream, const TEncoding* encoding) {
    std::string bytes = stream.ReadAll();
    size_t mark = 0;
    // DetectMark sets mark to the length of the mark it found. The encoding argument is used only
    // when no mark is found.
    const TEncoding* found = TEncoding::DetectMark(bytes, mark);
    const TEncoding* use = found ? found : (encoding ? encoding : &TEncoding::ANSI());
    String text = use->GetString(std::string_view(bytes).substr(mark));
    // The encoding is stored before SetText, so a later save without an encoding reuses it.
    FEncoding = use;
    SetText(text);
}

void TStrings::LoadFromFile(const String& fileName, const TEncoding* encoding) {
    // Per the stream's mode table, fmShareDenyWrite takes an advisory shared lock.
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f, encoding);
}

void TStrings::SaveToStream(TStream& stream, const TEncoding* encoding) const {
    // Precedence: the argument, then the encoding last loaded, then ANSI.
    const TEncoding* use = encoding ? encoding : (FEncoding ? FEncoding : &TEncoding::ANSI());
    std::string bytes;
    if (FWriteBOM) bytes = std::string(use->Preamble());
    bytes += use->GetBytes(Text());
    stream.WriteBytes(bytes);
}

void TStrings::SaveToFile(const String& fileName, const TEncoding* encoding) const {
    // The whole content is encoded in memory first, so a failed encode throws before
    // WriteFileAtomic touches the file.
    TMemoryStream m;
    SaveToStream(m, encoding);
    WriteFileAtomic(fileName, m.Bytes());
}

// --- TStringList ---------------------------------------------------------------------------

TStringList::~TStringList() {
    OnChanging = nullptr;
    OnChange = nullptr;
    // Objects are freed directly here, with no Changing or Changed calls.
    if (FOwnsObjects)
        for (TItem& it : FItems) delete it.Object;
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

void TStringList::CheckNotSorted() const {
    if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
}

void TStringList::Changing() {
    // Outside an update block each change fires on its own; inside one, SetUpdateState fires once
    // at each end.
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        OnChanging(this);
    else
        OnChange(this);
}

int TStringList::CompareStrings(StringView a, StringView b) const {
    // The choice also sets sort order and Find's results, so changing FCaseSensitive resorts the
    // list.
    return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

String TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[size_t(index)].S;
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[size_t(index)].Object;
}

void TStringList::Put(int index, const String& s) {
    // A sorted list refuses this because a new line could break the order; PutValueLine handles
    // that case.
    CheckNotSorted();
    CheckIndex(index);
    Changing();
    FItems[size_t(index)].S = s;
    Changed();
}

void TStringList::PutValueLine(int index, const String& line) {
    if (!FSorted) {
        Put(index, line);
        return;
    }
    // A sorted list moves the line to its new place and keeps its object.
    CheckIndex(index);
    Changing();
    // The item is taken out before Find, so the insertion point is found among the remaining
    // lines. The Duplicates setting is not consulted.
    TItem item = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    item.S = line;
    int at;
    Find(line, at);
    FItems.insert(FItems.begin() + at, std::move(item));
    Changed();
}

// Allowed on sorted lists because objects do not affect order.
void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    FItems[size_t(index)].Object = object;
    Changed();
}

int TStringList::Add(const String& s) {
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const String& s, TObject* object) {
    int index = Count();
    // On a sorted list Find sets index to the first match or the insertion point. Example: [a, c]
    // plus "b" gives index 1, so [a, b, c]. With dupIgnore the existing index is returned and the
    // object is not stored; with dupAccept the line goes before the first match.
    if (FSorted && Find(s, index)) {
        if (FDuplicates == TDuplicates::dupIgnore) return index;
        if (FDuplicates == TDuplicates::dupError)
            throw EStringListError(u"String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Insert(int index, const String& s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const String& s, TObject* object) {
    CheckNotSorted();
    // Count itself is a valid index and appends.
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, object);
}

// No checks: callers validate the index first, and sorted callers pass Find's position.
void TStringList::InsertItem(int index, const String& s, TObject* object) {
    Changing();
    FItems.insert(FItems.begin() + index, TItem{s, object});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    // The object is taken before erase and freed after, so the list no longer holds it while it is
    // destroyed.
    TObject* o = FItems[size_t(index)].Object;
    FItems.erase(FItems.begin() + index);
    if (FOwnsObjects) delete o;
    Changed();
}

void TStringList::Clear() {
    // An empty list returns without firing events.
    if (FItems.empty()) return;
    Changing();
    // The items are swapped out before any object is deleted, so the list is already empty while
    // they are destroyed.
    std::vector<TItem> old;
    old.swap(FItems);
    if (FOwnsObjects)
        for (TItem& it : old) delete it.Object;
    Changed();
}

void TStringList::Move(int cur, int dst) {
    CheckNotSorted();
    if (cur == dst) return;
    CheckIndex(cur);
    CheckIndex(dst);
    Changing();
    TItem item = std::move(FItems[size_t(cur)]);
    FItems.erase(FItems.begin() + cur);
    FItems.insert(FItems.begin() + dst, std::move(item));
    Changed();
}

void TStringList::Exchange(int a, int b) {
    CheckNotSorted();
    CheckIndex(a);
    CheckIndex(b);
    Changing();
    std::swap(FItems[size_t(a)], FItems[size_t(b)]);
    Changed();
}

// A sorted list uses Find, so the match returned is the first of any equal lines.
int TStringList::IndexOf(StringView s) const {
    int i;
    if (FSorted) return Find(s, i) ? i : -1;
    for (i = 0; i < Count(); ++i) // in place: no copy of each line
        if (CompareStrings(FItems[size_t(i)].S, s) == 0) return i;
    return -1;
}

// Lower-bound search, meaningful only when the list is ordered by this CompareStrings. Example:
// [a, b, b, d] searching b ends at lo=1, giving true; searching c ends at 3, where d differs,
// giving false with index 3.
bool TStringList::Find(StringView s, int& index) const {
    int lo = 0, hi = Count();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (CompareStrings(FItems[size_t(mid)].S, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < Count() && CompareStrings(FItems[size_t(lo)].S, s) == 0;
}

void TStringList::Sort() {
    Changing();
    // The stable sort keeps lines that compare equal, such as "A" and "a" when case-insensitive,
    // in their prior order. Events fire even if the list was already ordered.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.S, b.S) < 0; });
    Changed();
}

void TStringList::CustomSort(TStringListSortCompare compare) {
    // A sorted list, or one with fewer than two lines, returns without events.
    if (FSorted || Count() < 2) return;
    // Sort a permutation; the callback sees the list unchanged while it runs.
    std::vector<int> order(FItems.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    Changing();
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    for (int i : order) sorted.push_back(std::move(FItems[size_t(i)]));
    FItems.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool v) {
    if (v == FSorted) return;
    // The list is sorted before the flag is set; clearing the flag keeps the current order.
    if (v) Sort();
    FSorted = v;
}

void TStringList::SetCaseSensitive(bool v) {
    if (v == FCaseSensitive) return;
    FCaseSensitive = v;
    if (FSorted) Sort();
}

} // namespace zrk
