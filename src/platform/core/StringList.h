// SPDX-License-Identifier: MIT
// TStrings, the abstract list of strings with an optional object per line, and TStringList,
// its stored implementation with sorting, duplicates handling and change events.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <vector>

namespace zrk {

class TEncoding;

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TObject {
    ZRK_CLASS(TStrings)
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // --- The storage a descendant provides ---------------------------------------------
    virtual int Count() const = 0;
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& s); // default: Delete + InsertObject, keeping the object
    virtual TObject* GetObject(int index) const;  // default: nullptr
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const String& s) = 0; // 0..Count
    virtual void InsertObject(int index, const String& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    String operator[](int index) const { return Get(index); }
    String Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }

    // --- Editing --------------------------------------------------------------------------
    virtual int Add(const String& s); // the index the line got
    virtual int AddObject(const String& s, TObject* object);
    void Append(const String& s) { Add(s); }
    void AddStrings(const TStrings& source);
    virtual void Move(int curIndex, int newIndex);
    virtual void Exchange(int index1, int index2);
    // Copies lines, objects, the delimiter settings and LineBreak (not sorting or events).  Objects are
    // shared, so at most one owning list may hold them.
    virtual void Assign(const TStrings& source);
    bool Equals(const TStrings& other) const; // same lines, exactly

    // --- Searching (case follows CompareStrings: insensitive unless a list says otherwise)
    virtual int IndexOf(StringView s) const;
    int IndexOfName(StringView name) const;
    int IndexOfObject(const TObject* object) const;

    // --- Name=value lines -------------------------------------------------------------------
    char16_t NameValueSeparator() const noexcept { return FNameValueSeparator; }
    void SetNameValueSeparator(char16_t c) noexcept { FNameValueSeparator = c; }
    String Names(int index) const;          // text before the first separator; "" without one
    String ValueFromIndex(int index) const; // text after it; "" without one
    void SetValueFromIndex(int index, const String& value);
    String Values(StringView name) const; // "" when absent
    // Adds or replaces "name=value"; an empty value deletes the line.
    void SetValue(StringView name, const String& value);

    // --- Text forms -------------------------------------------------------------------------
    // Every line followed by LineBreak (CR LF unless changed), the last one too.  Setting
    // splits at CR LF, CR or LF whatever LineBreak is; a final line break adds no empty line.
    String Text() const;
    void SetText(StringView text);
    const String& LineBreak() const noexcept { return FLineBreak; }
    void SetLineBreak(String lineBreak) { FLineBreak = std::move(lineBreak); }
    // Delimited text: lines holding a blank, a control character, the delimiter or the
    // quote are quoted (quotes doubled), and so is an empty line.  Reading splits at the
    // delimiter and, unless StrictDelimiter, at blanks.
    char16_t Delimiter() const noexcept { return FDelimiter; }
    void SetDelimiter(char16_t c) noexcept { FDelimiter = c; }
    char16_t QuoteChar() const noexcept { return FQuoteChar; }
    void SetQuoteChar(char16_t c) noexcept { FQuoteChar = c; }
    bool StrictDelimiter() const noexcept { return FStrictDelimiter; }
    void SetStrictDelimiter(bool v) noexcept { FStrictDelimiter = v; }
    String DelimitedText() const;
    void SetDelimitedText(StringView text);
    // DelimitedText with ',' and '"', not strict.
    String CommaText() const;
    void SetCommaText(StringView text);

    // --- Updates ----------------------------------------------------------------------------
    // Nested; the list reports one change when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const noexcept { return FUpdateCount; }

    // --- Streams and files --------------------------------------------------------------------
    // Loading honours a UTF-8 or UTF-16LE mark; without one it uses `encoding` (nullptr: the
    // ANSI page).  UTF-16BE, UTF-32 and UTF-7 marks raise EReadError.  The encoding found is
    // kept and used by a later save that names none.
    void LoadFromStream(TStream& stream, const TEncoding* encoding = nullptr);
    void LoadFromFile(const String& fileName, const TEncoding* encoding = nullptr);
    // Writes Text in `encoding` (nullptr: the one loaded, else ANSI), with its mark when
    // WriteBOM is set.  Files are replaced atomically.
    void SaveToStream(TStream& stream, const TEncoding* encoding = nullptr) const;
    void SaveToFile(const String& fileName, const TEncoding* encoding = nullptr) const;
    const TEncoding* Encoding() const noexcept { return FEncoding; }
    bool WriteBOM() const noexcept { return FWriteBOM; }
    void SetWriteBOM(bool v) noexcept { FWriteBOM = v; }

protected:
    // Called on the first BeginUpdate (true) and the last EndUpdate (false).
    virtual void SetUpdateState(bool updating) {}
    // The order and equality of lines; CompareText unless overridden.
    virtual int CompareStrings(StringView a, StringView b) const;
    [[noreturn]] static void IndexError(int index);
    // Replaces a name=value line (Values and ValueFromIndex); Put unless overridden.
    virtual void PutValueLine(int index, const String& line) { Put(index, line); }

private:
    String DelimitWith(char16_t delim, char16_t quote, bool strict) const;
    int FUpdateCount = 0;
    char16_t FNameValueSeparator = u'=';
    char16_t FDelimiter = u',';
    char16_t FQuoteChar = u'"';
    bool FStrictDelimiter = false;
    bool FWriteBOM = true;
    const TEncoding* FEncoding = nullptr;
    String FLineBreak = u"\r\n";
};

class TStringList;
// Returns < 0, 0 or > 0 for the lines at index1 and index2.
using TStringListSortCompare = int (*)(TStringList& list, int index1, int index2);

class TStringList : public TStrings {
    ZRK_CLASS(TStringList)
public:
    TStringList() = default;
    explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TStringList() override;

    int Count() const override { return int(FItems.size()); }
    String Get(int index) const override;
    void Put(int index, const String& s) override; // raises on a sorted list
    TObject* GetObject(int index) const override;
    // Replacing an object does not free the old one.
    void PutObject(int index, TObject* object) override;
    int Add(const String& s) override;
    int AddObject(const String& s, TObject* object) override;
    void Insert(int index, const String& s) override; // raises on a sorted list
    void InsertObject(int index, const String& s, TObject* object) override;
    void Delete(int index) override; // frees the object when OwnsObjects
    void Clear() override;
    void Move(int curIndex, int newIndex) override; // raises on a sorted list
    void Exchange(int index1, int index2) override; // raises on a sorted list
    int IndexOf(StringView s) const override;

    // Binary search of a sorted list: true with the first match's index, or false with the
    // insertion point.
    bool Find(StringView s, int& index) const;
    void Sort();
    void CustomSort(TStringListSortCompare compare);

    bool Sorted() const noexcept { return FSorted; }
    void SetSorted(bool v);
    TDuplicates Duplicates() const noexcept { return FDuplicates; }
    void SetDuplicates(TDuplicates v) noexcept { FDuplicates = v; }
    bool CaseSensitive() const noexcept { return FCaseSensitive; }
    void SetCaseSensitive(bool v);
    bool OwnsObjects() const noexcept { return FOwnsObjects; }
    void SetOwnsObjects(bool v) noexcept { FOwnsObjects = v; }

    // Fired before and after each change (or once around an update block), sender = the list.
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual void Changing();
    virtual void Changed();
    void SetUpdateState(bool updating) override;
    int CompareStrings(StringView a, StringView b) const override;
    void PutValueLine(int index, const String& line) override;

private:
    struct TItem {
        String S;
        TObject* Object;
    };
    void CheckIndex(int index) const;
    void CheckNotSorted() const;
    void InsertItem(int index, const String& s, TObject* object);
    std::vector<TItem> FItems;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};

} // namespace zrk
