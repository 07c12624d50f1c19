// SPDX-License-Identifier: MIT
// The common part of the form reader and writer: the DefineProperties hooks.  A class
// declares extra stream properties in DefineProperties:
//
//   void TMyButton::DefineProperties(TFiler& filer) {
//       TControl::DefineProperties(filer);
//       filer.DefineProperty(u"CtlXP", [this](TReader& r) { SetThemed(r.ReadBoolean()); },
//                            nullptr, false);             // read-only legacy property
//   }
//
// The procedures are called during the DefineProperty call itself, so lambdas capturing
// locals are fine.
#pragma once

#include "platform/core/Types.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace zrk {

class TReader;
class TWriter;

// A non-owning reference to a callable, valid while the callable lives.
template <class Sig> class TFunctionRef;
template <class R, class... A> class TFunctionRef<R(A...)> {
public:
    TFunctionRef(std::nullptr_t = nullptr) noexcept {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TFunctionRef> && std::is_invocable_r_v<R, F&, A...>)
        TFunctionRef(F&& f)
    noexcept
        : FObj(const_cast<void*>(static_cast<const void*>(&f))), FCall([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(static_cast<A&&>(a)...);
          }) {}
    explicit operator bool() const noexcept { return FCall != nullptr; }
    R operator()(A... a) const { return FCall(FObj, static_cast<A&&>(a)...); }

private:
    void* FObj = nullptr;
    R (*FCall)(void*, A...) = nullptr;
};

using TReaderProc = TFunctionRef<void(TReader&)>;
using TWriterProc = TFunctionRef<void(TWriter&)>;
using TStreamProc = TFunctionRef<void(TStream&)>;

class TFiler {
public:
    virtual ~TFiler() = default;
    // `hasData` tells the writer whether to write the property at all.
    virtual void DefineProperty(StringView name, TReaderProc readData, TWriterProc writeData,
                                bool hasData) = 0;
    virtual void DefineBinaryProperty(StringView name, TStreamProc readData, TStreamProc writeData,
                                      bool hasData) = 0;
    // Hides a property an ancestor defines; call before the ancestor's DefineProperties.
    void SuppressProperty(StringView name);

    TComponent* Root() const noexcept { return FRoot; }
    TComponent* LookupRoot() const noexcept { return FRoot; }
    // The object of the inherited form being compared against; always null here, as
    // forms are read and written whole.
    TPersistent* Ancestor() const noexcept { return nullptr; }

protected:
    bool IsSuppressed(StringView name) const;
    void ClearSuppressed() { FSuppressed.clear(); }
    TComponent* FRoot = nullptr;

private:
    std::vector<String> FSuppressed;
};

} // namespace zrk
