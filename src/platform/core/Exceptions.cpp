// SPDX-License-Identifier: MIT
#include "platform/core/Exceptions.h"

#include "platform/core/Unicode.h"

#include <cerrno>
#include <cstring>

namespace zrk {

const TMetaClass& TObject::StaticClass() noexcept {
    // The root class record, named "TObject", with its other two fields null.
    static const TMetaClass meta{u"TObject", nullptr, nullptr};
    return meta;
}

ZRK_CLASS_IMPL(Exception, TObject, nullptr)

Exception::Exception(String message) : FMessage(std::move(message)), FUtf8(StringToUtf8(FMessage)) {}

// Format runs first and its result goes through the String constructor, so FUtf8 is filled here
// too.
Exception::Exception(StringView format, std::initializer_list<FormatArg> args)
    : Exception(Format(format, args)) {}

// Both fields change together so what() keeps matching Message().
void Exception::SetMessage(String m) {
    FMessage = std::move(m);
    FUtf8 = StringToUtf8(FMessage);
}

// Each class declared with ZRK_EXCEPTION in Exceptions.h has a line here with the same base, plus
// EOSError, which the header declares separately.
#define ZRK_EXC_IMPL(Name, Base) ZRK_CLASS_IMPL(Name, Base, nullptr)
ZRK_EXC_IMPL(EAbort, Exception)
ZRK_EXC_IMPL(EConvertError, Exception)
ZRK_EXC_IMPL(EInvalidOperation, Exception)
ZRK_EXC_IMPL(EInvalidArgument, Exception)
ZRK_EXC_IMPL(EInvalidCast, Exception)
ZRK_EXC_IMPL(EInvalidPointer, Exception)
ZRK_EXC_IMPL(EListError, Exception)
ZRK_EXC_IMPL(EStringListError, EListError)
ZRK_EXC_IMPL(EBitsError, Exception)
ZRK_EXC_IMPL(EStreamError, Exception)
ZRK_EXC_IMPL(EReadError, EStreamError)
ZRK_EXC_IMPL(EWriteError, EStreamError)
ZRK_EXC_IMPL(EFilerError, EStreamError)
ZRK_EXC_IMPL(EClassNotFound, EFilerError)
ZRK_EXC_IMPL(EFOpenError, EStreamError)
ZRK_EXC_IMPL(EFCreateError, EStreamError)
ZRK_EXC_IMPL(EResNotFound, Exception)
ZRK_EXC_IMPL(EComponentError, Exception)
ZRK_EXC_IMPL(EPropertyError, Exception)
ZRK_EXC_IMPL(EOutOfResources, Exception)
ZRK_EXC_IMPL(EOutOfMemory, Exception)
ZRK_EXC_IMPL(EInvalidGraphic, Exception)
ZRK_EXC_IMPL(EInvalidGraphicOperation, Exception)
ZRK_EXC_IMPL(EMathError, Exception)
ZRK_EXC_IMPL(EZeroDivide, EMathError)
ZRK_EXC_IMPL(EOverflow, EMathError)
ZRK_EXC_IMPL(ERangeError, Exception)
ZRK_EXC_IMPL(EIntOverflow, Exception)
ZRK_EXC_IMPL(EVariantError, Exception)
ZRK_EXC_IMPL(EVariantTypeCastError, EVariantError)
ZRK_EXC_IMPL(EExternal, Exception)
ZRK_EXC_IMPL(EOSError, Exception)

String SysErrorMessage(int code) {
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char* s = strerror_r(code, buf, sizeof buf);
    // A null result gives empty text instead of reading through a null pointer.
    return Utf8ToString(s ? s : "");
}

void RaiseLastOSError(int code) {
    // Code 0 reads errno at this point, so call this straight after the failing system call,
    // before anything can change errno.
    if (code == 0) code = errno;
    // Code 2, for example, gives "System Error.  Code: 2." and a newline, then SysErrorMessage's
    // text; the code is also kept for ErrorCode().
    throw EOSError(u"System Error.  Code: " + U(std::to_string(code)) + u".\n" + SysErrorMessage(code), code);
}

} // namespace zrk
