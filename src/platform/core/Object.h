// SPDX-License-Identifier: MIT
// The root object and the run-time class descriptor.  Every class that is streamed, named
// in messages or created by class reference carries a TMetaClass with its declared name
// ("TZRKButton"), its parent and, for components, a virtual constructor.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

struct TPropTable;
template <class C> class TPropBuilder;

struct TMetaClass {
    const char16_t* Name;                  // declared name, e.g. u"TComponent"
    const TMetaClass* Parent;              // nullptr for TObject
    TObject* (*Create)(TComponent* owner); // nullptr for abstract classes
    // Published properties and methods declared by this class (platform/classes/TypeInfo.h);
    // nullptr when the class publishes nothing of its own.
    const TPropTable* (*PropTable)() = nullptr;

    bool InheritsFrom(const TMetaClass* other) const noexcept {
        for (const TMetaClass* c = this; c; c = c->Parent)
            if (c == other) return true;
        return false;
    }
    bool InheritsFrom(const TMetaClass& other) const noexcept { return InheritsFrom(&other); }
};

class TObject {
public:
    virtual ~TObject() = default;
    static const TMetaClass& StaticClass() noexcept;
    virtual const TMetaClass& ClassType() const noexcept { return StaticClass(); }
    String ClassName() const { return ClassType().Name; }
    bool InheritsFrom(const TMetaClass& c) const noexcept { return ClassType().InheritsFrom(&c); }
    template <class T> bool Is() const noexcept { return InheritsFrom(T::StaticClass()); }
};

} // namespace zrk

// Declares the class descriptor inside a class body.
#define ZRK_CLASS(Cls)                                                                                       \
public:                                                                                                      \
    static const ::zrk::TMetaClass& StaticClass() noexcept;                                                  \
    const ::zrk::TMetaClass& ClassType() const noexcept override {                                           \
        return StaticClass();                                                                                \
    }                                                                                                        \
    static void ZrkPublish(::zrk::TPropBuilder<Cls>& P);                                                     \
                                                                                                             \
private:

// Defines the descriptor in one .cpp.  FACTORY is nullptr or a function
// TObject* (*)(TComponent* owner).
#define ZRK_CLASS_IMPL(Cls, ParentCls, FACTORY)                                                              \
    const ::zrk::TMetaClass& Cls::StaticClass() noexcept {                                                   \
        static const ::zrk::TMetaClass meta{u## #Cls, &ParentCls::StaticClass(), FACTORY};                   \
        return meta;                                                                                         \
    }
