// SPDX-License-Identifier: MIT
// The project's one delegate type: an object and one of its methods.  An event is null-able,
// copyable and equal to another only when both the object and the method are the same, so
// lists of receivers can reject duplicates.  Handlers belong to classes derived from TObject;
// the method is kept as a pointer to a TObject member, which keeps the type small and avoids
// any allocation.  Arguments the handler may change are passed by reference:
//   TEvent<TObject*, bool&> OnChanging;   // procedure(Sender; var AllowChange: Boolean)
// TNotifyEvent, the plain "something happened" event, is declared with the core's names in CoreFwd.h.
#pragma once

#include "platform/core/Object.h"

#include <bit>
#include <cstddef>
#include <type_traits>

namespace zrk {

// Tag whose address identifies one argument list; used to check that a handler found by
// name (form streaming) has the signature the event expects.
template <class... Args> inline constexpr char EventSignatureTag = 0;

// A type-erased event, as stored by streaming and run-time type information.
struct TMethod {
    using Code = void (TObject::*)();
    TObject* Data = nullptr;
    Code Method = nullptr;
    const void* Signature = nullptr;

    bool IsNull() const noexcept { return Data == nullptr || Method == nullptr; }
    friend bool operator==(const TMethod& a, const TMethod& b) noexcept {
        return a.Data == b.Data && a.Method == b.Method;
    }
};

template <class... Args> class TEvent {
public:
    using Code = void (TObject::*)(Args...);
    static_assert(sizeof(Code) == sizeof(TMethod::Code));

    TEvent() noexcept = default;
    TEvent(std::nullptr_t) noexcept {}
    // The method may belong to a base class of the object's class.
    template <class O, class C>
    requires std::is_base_of_v<C, O> TEvent(O* object, void (C::*method)(Args...))
    noexcept : FData(static_cast<C*>(object)), FCode(static_cast<Code>(method)) {}

    // Calls the handler; a null event does nothing.  Object and method are read before the
    // call, so a handler may free the object that holds this event.
    void operator()(Args... args) const {
        TObject* data = FData;
        Code code = FCode;
        if (data && code) (data->*code)(static_cast<Args&&>(args)...);
    }

    explicit operator bool() const noexcept { return FData && FCode; }
    bool IsNull() const noexcept { return !FData || !FCode; }
    TObject* Object() const noexcept { return FData; }
    Code Method() const noexcept { return FCode; }

    friend bool operator==(const TEvent& a, const TEvent& b) noexcept {
        return a.FData == b.FData && a.FCode == b.FCode;
    }
    friend bool operator==(const TEvent& a, std::nullptr_t) noexcept { return a.IsNull(); }

    static const void* Signature() noexcept { return &EventSignatureTag<Args...>; }
    TMethod ToMethod() const noexcept {
        return TMethod{FData, std::bit_cast<TMethod::Code>(FCode), Signature()};
    }
    // The caller checks m.Signature == Signature() first; a null method gives a null event.
    static TEvent FromMethod(const TMethod& m) noexcept {
        TEvent e;
        if (!m.IsNull() && m.Signature == Signature()) {
            e.FData = m.Data;
            e.FCode = std::bit_cast<Code>(m.Method);
        }
        return e;
    }

private:
    TObject* FData = nullptr;
    Code FCode = nullptr;
};

} // namespace zrk
