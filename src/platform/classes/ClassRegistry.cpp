// SPDX-License-Identifier: MIT
#include "platform/classes/ClassRegistry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <map>
#include <mutex>

namespace zrk {

namespace {
// One process-wide registry keyed by upper-cased class name; its mutex guards every lookup and
// change.
struct Registry {
    std::mutex Lock;
    std::map<String, const TMetaClass*, std::less<>> ByName; // upper-cased names
};
Registry& Reg() {
    // A function-local static is built on first use, so registering from another file's static
    // initialiser still finds it ready.
    static Registry r;
    return r;
}
// Only ASCII letters are folded, so "tbutton" and "TButton" share a key while other characters
// must match exactly.
String Key(StringView s) {
    String k(s);
    for (auto& c : k) c = AsciiUpper(c);
    return k;
}
} // namespace

void RegisterClass(const TMetaClass& cls) {
    auto& r = Reg();
    std::lock_guard g(r.Lock);
    // Registering a name again replaces the class stored under it.
    r.ByName[Key(cls.Name)] = &cls;
}

void RegisterClasses(std::initializer_list<const TMetaClass*> classes) {
    for (const TMetaClass* c : classes)
        if (c) RegisterClass(*c);
}

void UnRegisterClass(const TMetaClass& cls) {
    auto& r = Reg();
    std::lock_guard g(r.Lock);
    auto it = r.ByName.find(Key(cls.Name));
    // The entry is erased only while it still points at this class, so unregistering an older
    // class leaves a newer one of the same name in place.
    if (it != r.ByName.end() && it->second == &cls) r.ByName.erase(it);
}

const TMetaClass* GetClass(StringView name) {
    auto& r = Reg();
    std::lock_guard g(r.Lock);
    auto it = r.ByName.find(Key(name));
    return it == r.ByName.end() ? nullptr : it->second;
}

const TMetaClass& FindClass(StringView name) {
    const TMetaClass* c = GetClass(name);
    if (!c) throw EClassNotFound(u"Class " + String(name) + u" not found");
    return *c;
}

} // namespace zrk
