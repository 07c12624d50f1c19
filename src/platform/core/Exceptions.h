// SPDX-License-Identifier: MIT
// Exception classes.  Messages are UTF-16 and stay exactly as given: a message built from
// raw text is never formatted, so "%d" inside it survives.  Use Format() to build one.
#pragma once

#include "platform/core/Format.h"
#include "platform/core/Object.h"

#include <exception>

namespace zrk {

class Exception : public TObject, public std::exception {
    ZRK_CLASS(Exception)
public:
    explicit Exception(String message);
    // Formats the message: EListError(u"List index out of bounds (%d)", {index}).
    Exception(StringView format, std::initializer_list<FormatArg> args);
    const String& Message() const noexcept { return FMessage; }
    void SetMessage(String m);
    int HelpContext() const noexcept { return FHelpContext; }
    void SetHelpContext(int v) noexcept { FHelpContext = v; }
    // Where it was raised; 0 unless a raise site pins it ("%s, Address: %p").
    const void* ExceptAddress() const noexcept { return FAddress; }
    void SetExceptAddress(const void* a) noexcept { FAddress = a; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
    const void* FAddress = nullptr;
    int FHelpContext = 0;
};

// A raise through a class reference: the factory makes and throws the right class.
using ExceptClass = void (*)(const String& message);
template <class E> [[noreturn]] void RaiseAs(const String& message) {
    throw E(message);
}

#define ZRK_EXCEPTION(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
        ZRK_CLASS(Name)                                                                                      \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    };

ZRK_EXCEPTION(EAbort, Exception)
ZRK_EXCEPTION(EConvertError, Exception)
ZRK_EXCEPTION(EInvalidOperation, Exception)
ZRK_EXCEPTION(EInvalidArgument, Exception)
ZRK_EXCEPTION(EInvalidCast, Exception)
ZRK_EXCEPTION(EInvalidPointer, Exception)
ZRK_EXCEPTION(EListError, Exception)
ZRK_EXCEPTION(EStringListError, EListError)
ZRK_EXCEPTION(EBitsError, Exception)
ZRK_EXCEPTION(EStreamError, Exception)
ZRK_EXCEPTION(EReadError, EStreamError)
ZRK_EXCEPTION(EWriteError, EStreamError)
ZRK_EXCEPTION(EFilerError, EStreamError)
ZRK_EXCEPTION(EClassNotFound, EFilerError)
ZRK_EXCEPTION(EFOpenError, EStreamError)
ZRK_EXCEPTION(EFCreateError, EStreamError)
ZRK_EXCEPTION(EResNotFound, Exception)
ZRK_EXCEPTION(EComponentError, Exception)
ZRK_EXCEPTION(EPropertyError, Exception)
ZRK_EXCEPTION(EOutOfResources, Exception)
ZRK_EXCEPTION(EOutOfMemory, Exception)
ZRK_EXCEPTION(EInvalidGraphic, Exception)
ZRK_EXCEPTION(EInvalidGraphicOperation, Exception)
ZRK_EXCEPTION(EMathError, Exception)
ZRK_EXCEPTION(EZeroDivide, EMathError)
ZRK_EXCEPTION(EOverflow, EMathError)
ZRK_EXCEPTION(ERangeError, Exception)
ZRK_EXCEPTION(EIntOverflow, Exception)
ZRK_EXCEPTION(EVariantError, Exception)
ZRK_EXCEPTION(EVariantTypeCastError, EVariantError)
ZRK_EXCEPTION(EExternal, Exception)

// An operating-system error: the code and the system's text for it.
class EOSError : public Exception {
    ZRK_CLASS(EOSError)
public:
    EOSError(String message, int code) : Exception(std::move(message)), FErrorCode(code) {}
    int ErrorCode() const noexcept { return FErrorCode; }

private:
    int FErrorCode;
};

// Text of an errno value, e.g. "No such file or directory".
String SysErrorMessage(int code);
// Raises EOSError for errno (or the given code) as "System Error.  Code: %d.\n%s".
[[noreturn]] void RaiseLastOSError(int code = 0);

} // namespace zrk
