// SPDX-License-Identifier: MIT
// The counted root of the XML objects and the counted reference through which they are
// used.  A reference of type IZRKXmlNode, IZRKXmlElement ... keeps its object alive; the
// narrowing casts are the explicit As* operations of the node, never a general query.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace zrk {

class TZRKXmlArena;

class TZRKXmlBase {
public:
    TZRKXmlBase() = default;
    TZRKXmlBase(const TZRKXmlBase&) = delete;
    TZRKXmlBase& operator=(const TZRKXmlBase&) = delete;
    virtual ~TZRKXmlBase() = default;

    void AddRef() noexcept { ++FRefCount; }
    // Frees the object when the last reference goes.  Nested frees are queued and run in a
    // loop, so releasing a very deep tree never recurses.
    void Release() noexcept {
        if (--FRefCount <= 0) LastReleased();
    }
    int RefCount() const noexcept { return FRefCount; }
    TZRKXmlBase* ImplementingObject() noexcept { return this; }
    // Marks an object placed in an arena: freeing it runs the destructor and lets go of the
    // arena instead of returning the memory.
    inline void BindArena(TZRKXmlArena* arena) noexcept; // defined with the arena
    TZRKXmlArena* Arena() const noexcept { return FArena; }

private:
    void LastReleased() noexcept;
    void Free() noexcept;

    int FRefCount = 0;
    TZRKXmlArena* FArena = nullptr;
};

template <class T> class TZRKXmlRef {
public:
    TZRKXmlRef() noexcept = default;
    TZRKXmlRef(std::nullptr_t) noexcept {}
    TZRKXmlRef(T* p) noexcept : FPtr(p) {
        if (FPtr) FPtr->AddRef();
    }
    TZRKXmlRef(const TZRKXmlRef& o) noexcept : TZRKXmlRef(o.FPtr) {}
    TZRKXmlRef(TZRKXmlRef&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    template <class U>
    TZRKXmlRef(const TZRKXmlRef<U>& o) noexcept requires std::is_convertible_v<U*, T*>
        : TZRKXmlRef(static_cast<T*>(o.Get())) {}
    ~TZRKXmlRef() {
        if (FPtr) FPtr->Release();
    }
    TZRKXmlRef& operator=(TZRKXmlRef o) noexcept {
        std::swap(FPtr, o.FPtr);
        return *this;
    }
    T* Get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    T& operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }
    bool operator==(const TZRKXmlRef& o) const noexcept { return FPtr == o.FPtr; }
    bool operator==(std::nullptr_t) const noexcept { return FPtr == nullptr; }

private:
    T* FPtr = nullptr;
};

class TZRKXmlNameTable;
class TZRKXmlNodeList;
class TZRKXmlNode;
class TZRKXmlElement;
class TZRKXmlCharacterData;
class TZRKXmlText;
class TZRKXmlCDATASection;
class TZRKXmlComment;
class TZRKXmlProcessingInstruction;
class TZRKXmlDocument;

using IZRKXmlBase = TZRKXmlRef<TZRKXmlBase>;
using IZRKXmlNameTable = TZRKXmlRef<TZRKXmlNameTable>;
using IZRKXmlNodeList = TZRKXmlRef<TZRKXmlNodeList>;
using IZRKXmlNode = TZRKXmlRef<TZRKXmlNode>;
using IZRKXmlElement = TZRKXmlRef<TZRKXmlElement>;
using IZRKXmlCharacterData = TZRKXmlRef<TZRKXmlCharacterData>;
using IZRKXmlText = TZRKXmlRef<TZRKXmlText>;
using IZRKXmlCDATASection = TZRKXmlRef<TZRKXmlCDATASection>;
using IZRKXmlComment = TZRKXmlRef<TZRKXmlComment>;
using IZRKXmlProcessingInstruction = TZRKXmlRef<TZRKXmlProcessingInstruction>;
using IZRKXmlDocument = TZRKXmlRef<TZRKXmlDocument>;

} // namespace zrk
