// SPDX-License-Identifier: MIT
// Writing a published-property table.  Include this only in the .cpp that defines a class:
//
//   ZRK_CLASS_IMPL_PUBLISHED(TMyPanel, TComponent, &ComponentFactory<TMyPanel>) {
//       P.Prop<&TMyPanel::Color, &TMyPanel::SetColor>(u"Color", ColorType()).Default(clBtnFace);
//       P.Prop<&TMyPanel::Caption, &TMyPanel::SetCaption>(u"Caption", CaptionType());
//       P.Prop<&TMyPanel::GetFlag, &TMyPanel::SetFlag>(u"MultiLine").Index(3).Default(false);
//       P.Prop<&TMyPanel::Font, &TMyPanel::SetFont>(u"Font");
//       P.Prop<&TMyPanel::Count>(u"Count").Stored(false);        // read-only
//       P.Method<&TMyPanel::PanelClick>(u"PanelClick");           // bindable by name
//   }
//
// Getters are member functions (with an int index when Index() is used) or data members;
// setters likewise, or left out for read-only properties.  The property type is deduced for
// int, unsigned, bool, Int64, small integers, char16_t, float, double, long double, String,
// TVariant, object pointers and TNotifyEvent; pass it for enumerations, sets and named types.
#pragma once

#include "platform/classes/TypeInfo.h"
#include "platform/core/Variant.h"

#include <cstddef>
#include <type_traits>

namespace zrk {

namespace typeinfo_detail {

// Each value type maps to the one pair of TPropAccess pointers that FillAccess fills for it.
// chNone is never stored anywhere: it only makes FillAccess stop with a static_assert.
enum Channel { chNone, chOrd, chFloat, chStr, chObj, chMethod, chVariant };

// Matches any TEvent instantiation, so a member of an event type goes through the method channel
// whatever its argument list.
template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<TEvent<A...>> : std::true_type {};

// A set type qualifies when it has Mask() and a static FromMask(UInt64). Such types travel on the
// ordinal channel as bit masks, through ToOrd and FromOrd.
template <class V>
concept MaskLike = requires(const V v) {
    {v.Mask()};
    {V::FromMask(UInt64(0))};
};

// The tests run in this order, so bool, char16_t and enumerations come out as ordinals before
// anything else is tried. String must match exactly. A pointer counts as an object only when its
// pointee derives from TObject.
template <class V> constexpr Channel ChannelOf() {
    if constexpr (std::is_integral_v<V> || std::is_enum_v<V> || MaskLike<V>)
        return chOrd;
    else if constexpr (std::is_floating_point_v<V>)
        return chFloat;
    else if constexpr (std::is_same_v<V, String>)
        return chStr;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
        return chObj;
    else if constexpr (IsEvent<V>::value)
        return chMethod;
    else if constexpr (std::is_same_v<V, TVariant>)
        return chVariant;
    else
        return chNone;
}

// Splits a getter member pointer into its class, its value type and its form (field, plain call or
// call with an int index). cv and reference are stripped, so a getter returning const String&
// gives the value type String.
template <class T> struct Getter {};
// A data member pointer serves as a getter that reads the field directly.
template <class R, class K> struct Getter<R K::*> {
    using Class = K;
    using Value = std::remove_cvref_t<R>;
    static constexpr bool Field = true, Indexed = false;
};
// One pair of specialisations per qualifier set: plain, const, noexcept and const noexcept. Any
// other member function shape has no Class, so a property that uses it does not compile.
#define ZRK_TI_GETTER(QUAL)                                                                                  \
    template <class R, class K> struct Getter<R (K::*)() QUAL> {                                             \
        using Class = K;                                                                                     \
        using Value = std::remove_cvref_t<R>;                                                                \
        static constexpr bool Field = false, Indexed = false;                                                \
    };                                                                                                       \
    template <class R, class K> struct Getter<R (K::*)(int) QUAL> {                                          \
        using Class = K;                                                                                     \
        using Value = std::remove_cvref_t<R>;                                                                \
        static constexpr bool Field = false, Indexed = true;                                                 \
    };
ZRK_TI_GETTER()
ZRK_TI_GETTER(const)
ZRK_TI_GETTER(noexcept)
ZRK_TI_GETTER(const noexcept)
#undef ZRK_TI_GETTER

template <class T> struct Setter { static constexpr bool None = true; };
// A data member pointer serves as a setter that assigns the field.
template <class R, class K> struct Setter<R K::*> {
    using Class = K;
    using Value = std::remove_cvref_t<R>;
    static constexpr bool None = false, Field = true, Indexed = false;
};
// Only setters that return void and take either (value) or (int, value) match. A const setter
// finds no specialisation.
#define ZRK_TI_SETTER(QUAL)                                                                                  \
    template <class A, class K> struct Setter<void (K::*)(A) QUAL> {                                         \
        using Class = K;                                                                                     \
        using Value = std::remove_cvref_t<A>;                                                                \
        static constexpr bool None = false, Field = false, Indexed = false;                                  \
    };                                                                                                       \
    template <class A, class K> struct Setter<void (K::*)(int, A) QUAL> {                                    \
        using Class = K;                                                                                     \
        using Value = std::remove_cvref_t<A>;                                                                \
        static constexpr bool None = false, Field = false, Indexed = true;                                   \
    };
ZRK_TI_SETTER()
ZRK_TI_SETTER(noexcept)
#undef ZRK_TI_SETTER

template <class M> struct MethodTraits {};
// Only non-const member functions that return void match. Their parameter list becomes the TEvent
// type, so Method can check the function against that event's Code.
template <class K, class... A> struct MethodTraits<void (K::*)(A...)> {
    using Class = K;
    using Event = TEvent<A...>;
};

// Turns any ordinal-channel value into Int64. bool gives 0 or 1, and char goes through unsigned
// char, so byte 0xE9 gives 233 and not -23. A mask-like set gives its mask.
template <class V> Int64 ToOrd(const V& v) {
    if constexpr (std::is_same_v<V, bool>)
        return v ? 1 : 0;
    else if constexpr (std::is_same_v<V, char>)
        return static_cast<unsigned char>(v); // AnsiChar is 0..255 whatever char's sign
    else if constexpr (std::is_same_v<V, char16_t>)
        return static_cast<Int64>(v);
    else if constexpr (std::is_enum_v<V>)
        return static_cast<Int64>(v);
    else if constexpr (std::is_integral_v<V>)
        return static_cast<Int64>(v);
    else
        return static_cast<Int64>(v.Mask());
}
// The reverse of ToOrd. Any nonzero value reads as true. Integral targets narrow with a plain
// cast, so 300 cast to an 8-bit unsigned field gives 44. Sets are rebuilt with FromMask.
template <class V> V FromOrd(Int64 x) {
    if constexpr (std::is_same_v<V, bool>)
        return x != 0;
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        return static_cast<V>(x);
    else
        return V::FromMask(static_cast<UInt64>(x));
}

// o is static_cast to the getter's class without a check, so callers must pass an instance of that
// class. An indexed getter receives p.Index, which is read at call time.
template <auto Get> typename Getter<decltype(Get)>::Value DoGet(TObject* o, const TPropInfo& p) {
    using G = Getter<decltype(Get)>;
    auto* obj = static_cast<typename G::Class*>(o);
    if constexpr (G::Field)
        return obj->*Get;
    else if constexpr (G::Indexed)
        return (obj->*Get)(p.Index);
    else
        return (obj->*Get)();
}

// The counterpart of DoGet for setters. It casts o the same unchecked way and forwards v to the
// field, the plain setter or the indexed setter with p.Index.
template <auto Set, class V> void DoSet(TObject* o, const TPropInfo& p, V&& v) {
    using S = Setter<decltype(Set)>;
    auto* obj = static_cast<typename S::Class*>(o);
    if constexpr (S::Field)
        obj->*Set = static_cast<V&&>(v);
    else if constexpr (S::Indexed)
        (obj->*Set)(p.Index, static_cast<V&&>(v));
    else
        (obj->*Set)(static_cast<V&&>(v));
}

// Fills the accessors as captureless lambdas, which convert to the plain function pointers in
// TPropAccess. Get and Set are baked into each lambda, so every property gets its own thunks.
template <auto Get, auto Set> void FillAccess(TPropAccess& a) {
    using G = Getter<decltype(Get)>;
    using V = typename G::Value;
    constexpr Channel ch = ChannelOf<V>();
    // A type outside the supported channels stops the build here; nothing fails at run time.
    static_assert(ch != chNone, "unsupported property value type");
    using S = Setter<decltype(Set)>;
    // A getter returning int paired with a setter taking Int64 fails this assert. Getter and
    // setter must agree on the exact value type.
    if constexpr (!S::None)
        static_assert(std::is_same_v<typename S::Value, V>, "getter and setter types differ");
    if constexpr (ch == chOrd) {
        // When Set is left as nullptr, Setter picks its primary template with None, so the setter
        // pointer stays null.
        a.GetOrd = [](TObject* o, const TPropInfo& p) { return ToOrd(DoGet<Get>(o, p)); };
        if constexpr (!S::None)
            a.SetOrd = [](TObject* o, const TPropInfo& p, Int64 v) { DoSet<Set>(o, p, FromOrd<V>(v)); };
    } else if constexpr (ch == chFloat) {
        // Floats widen to long double for the shared float channel.
        a.GetFloat = [](TObject* o, const TPropInfo& p) {
            return static_cast<long double>(DoGet<Get>(o, p));
        };
        if constexpr (!S::None)
            a.SetFloat = [](TObject* o, const TPropInfo& p, long double v) {
                // The value is narrowed back to the property's own float type before the setter
                // sees it.
                DoSet<Set>(o, p, static_cast<V>(v));
            };
    } else if constexpr (ch == chStr) {
        // The string channel gets its own String copy of what the getter returns.
        a.GetStr = [](TObject* o, const TPropInfo& p) { return String(DoGet<Get>(o, p)); };
        if constexpr (!S::None)
            a.SetStr = [](TObject* o, const TPropInfo& p, const String& v) { DoSet<Set>(o, p, String(v)); };
    } else if constexpr (ch == chObj) {
        // A typed object pointer converts implicitly to TObject*.
        a.GetObj = [](TObject* o, const TPropInfo& p) -> TObject* { return DoGet<Get>(o, p); };
        if constexpr (!S::None)
            a.SetObj = [](TObject* o, const TPropInfo& p, TObject* v) {
                // dynamic_cast checks that the incoming object fits the property's class. A null
                // pointer passes through as null. An object of the wrong class goes to
                // PropertyTypeError, which does not return, so DoSet never sees it.
                V typed = dynamic_cast<V>(v);
                if (v && !typed) PropertyTypeError(p, v);
                DoSet<Set>(o, p, static_cast<V&&>(typed));
            };
    } else if constexpr (ch == chVariant) {
        // The variant channel gets its own TVariant copy of what the getter returns.
        a.GetVariant = [](TObject* o, const TPropInfo& p) { return TVariant(DoGet<Get>(o, p)); };
        if constexpr (!S::None)
            a.SetVariant = [](TObject* o, const TPropInfo& p, const TVariant& v) {
                DoSet<Set>(o, p, TVariant(v));
            };
    } else {
        // Event values cross the channel as a TMethod, via ToMethod on read and V::FromMethod on
        // write.
        a.GetMethod = [](TObject* o, const TPropInfo& p) { return DoGet<Get>(o, p).ToMethod(); };
        if constexpr (!S::None)
            a.SetMethod = [](TObject* o, const TPropInfo& p, const TMethod& m) {
                DoSet<Set>(o, p, V::FromMethod(m));
            };
    }
}

// bool and char16_t are tested before the size tests because both are integral. Integers are then
// picked by size and sign. Enumerations and sets reach the static_assert, which fires only when
// this branch is instantiated, so their type must be passed to Prop.
template <class V> const TTypeInfo& DeducedType() {
    if constexpr (std::is_same_v<V, bool>)
        return BooleanType();
    else if constexpr (std::is_same_v<V, char16_t>)
        return WideCharType();
    else if constexpr (std::is_integral_v<V> && sizeof(V) == 8)
        return Int64Type();
    else if constexpr (std::is_integral_v<V> && sizeof(V) == 4)
        return std::is_signed_v<V> ? IntegerType() : CardinalType();
    else if constexpr (std::is_integral_v<V> && sizeof(V) == 2)
        return std::is_signed_v<V> ? SmallIntType() : WordType();
    else if constexpr (std::is_integral_v<V> && sizeof(V) == 1)
        return std::is_signed_v<V> ? ShortIntType() : ByteType();
    else if constexpr (std::is_same_v<V, float>)
        return SingleType();
    else if constexpr (std::is_same_v<V, double>)
        return DoubleType();
    else if constexpr (std::is_same_v<V, long double>)
        return ExtendedType();
    else if constexpr (std::is_same_v<V, String>)
        return StringType();
    else if constexpr (std::is_pointer_v<V>)
        return ClassTypeInfo(std::remove_pointer_t<V>::StaticClass());
    else if constexpr (std::is_same_v<V, TNotifyEvent>)
        return NotifyEventType();
    else if constexpr (std::is_same_v<V, TVariant>)
        return VariantType();
    else
        static_assert(sizeof(V) == 0, "pass the property type explicitly");
}

} // namespace typeinfo_detail

// Options of the property just declared.
template <class C> class TPropDecl {
public:
    // Keeps the table and an index instead of a pointer into Own. A later push_back may move the
    // vector's storage, but the index still finds the entry.
    TPropDecl(TPropTable& table, size_t index) : FTable(table), FIndex(index) {}
    // Sets HasDefault together with the value, so a later NoDefault can drop the default again.
    TPropDecl& Default(Int64 value) {
        Info().HasDefault = true;
        Info().Default = value;
        return *this;
    }
    // An enumerator default is stored as its integer value.
    template <class E>
    requires std::is_enum_v<E> TPropDecl& Default(E value) { return Default(static_cast<Int64>(value)); }
    // A set default is stored as its mask.
    template <class S>
    requires typeinfo_detail::MaskLike<S> TPropDecl& Default(S value) {
        return Default(static_cast<Int64>(value.Mask()));
    }
    TPropDecl& NoDefault() {
        Info().HasDefault = false;
        return *this;
    }
    // May be chained after Prop because the accessors read p.Index only when they are called.
    TPropDecl& Index(int index) {
        Info().Index = index;
        Info().HasIndex = true;
        return *this;
    }
    // Fixes Stored to Always or Never. Any predicate set earlier with the template form is no
    // longer consulted.
    TPropDecl& Stored(bool stored) {
        Info().Stored = stored ? TStoredKind::Always : TStoredKind::Never;
        return *this;
    }
    // A member predicate: bool (C::*)() const.
    template <auto Pred> TPropDecl& Stored() {
        Info().Stored = TStoredKind::Predicate;
        // Casts o to C unchecked and calls Pred, which must be a const member returning bool.
        Info().StoredFn = [](TObject* o) -> bool { return (static_cast<C*>(o)->*Pred)(); };
        return *this;
    }

private:
    TPropInfo& Info() { return FTable.Own[FIndex]; }
    TPropTable& FTable;
    size_t FIndex;
};

// Appends properties and methods to one table in declaration order. The table is finished by
// FinishPropTable only after the whole publishing block has run.
template <class C> class TPropBuilder {
public:
    explicit TPropBuilder(TPropTable& table) : FTable(table) {}

    // The entry is filled completely, including Declarer and accessors, before CheckPropDecl sees
    // it. Only then is it appended, and a TPropDecl for it is returned.
    template <auto Get, auto Set = nullptr> TPropDecl<C> Prop(const char16_t* name, const TTypeInfo& type) {
        TPropInfo info;
        info.Name = name;
        info.Type = &type;
        info.Declarer = &C::StaticClass();
        typeinfo_detail::FillAccess<Get, Set>(info.Access);
        CheckPropDecl(info);
        FTable.Own.push_back(std::move(info));
        return TPropDecl<C>(FTable, FTable.Own.size() - 1);
    }
    // Takes the value type from the getter and looks up its predefined TTypeInfo.
    template <auto Get, auto Set = nullptr> TPropDecl<C> Prop(const char16_t* name) {
        using V = typename typeinfo_detail::Getter<decltype(Get)>::Value;
        return Prop<Get, Set>(name, typeinfo_detail::DeducedType<V>());
    }
    // Records a bindable method under a name.
    template <auto M> void Method(const char16_t* name) {
        using Tr = typeinfo_detail::MethodTraits<decltype(M)>;
        using Ev = typename Tr::Event;
        // The static_cast only compiles when M fits the Code type of the event deduced from its
        // parameters.
        auto code = static_cast<typename Ev::Code>(M);
        // The event's Code is bit_cast to the generic TMethod::Code, and the event signature is
        // stored beside it so that a later lookup can compare the two.
        FTable.Methods.push_back(TPublishedMethod{name, std::bit_cast<TMethod::Code>(code), Ev::Signature()});
    }

private:
    TPropTable& FTable;
};

// Builds a class's table once, on first use.
template <class C> const TPropTable* BuildPropTable() {
    // The function-local static is initialised once, even with concurrent first calls. The table
    // is allocated on the heap and never deleted here, so the pointers into Own stay valid for the
    // rest of the run.
    static const TPropTable* table = [] {
        auto* t = new TPropTable; // lives as long as the class
        t->Class = &C::StaticClass();
        TPropBuilder<C> builder(*t);
        // Runs the block written after ZRK_CLASS_IMPL_PUBLISHED, with builder as P.
        C::ZrkPublish(builder);
        // Called only after every declaration, once Own will not grow any more.
        FinishPropTable(*t);
        return t;
    }();
    return table;
}

} // namespace zrk

// Defines the class descriptor with a published table; the block that follows is the
// table, with the builder named P.
#define ZRK_CLASS_IMPL_PUBLISHED(Cls, ParentCls, FACTORY)                                                    \
    const ::zrk::TMetaClass& Cls::StaticClass() noexcept {                                                   \
        static const ::zrk::TMetaClass meta{u## #Cls, &ParentCls::StaticClass(), FACTORY,                    \
                                            &::zrk::BuildPropTable<Cls>};                                    \
        return meta;                                                                                         \
    }                                                                                                        \
    void Cls::ZrkPublish([[maybe_unused]] ::zrk::TPropBuilder<Cls>& P)
