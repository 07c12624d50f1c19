// SPDX-License-Identifier: MIT
// The root of everything that can be assigned and streamed.
#pragma once

#include "platform/core/Object.h"

namespace zrk {

class TFiler;

class TPersistent : public TObject {
    ZRK_CLASS(TPersistent)
public:
    // Copies Source into this object.  Classes that know Source override this; otherwise
    // Source.AssignTo(this) gets a chance, and the root raises EConvertError
    // "Cannot assign a <source> to a <dest>".
    virtual void Assign(TPersistent* source);
    // The object this one belongs to, for name paths and collections; nullptr at the top.
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual String GetNamePath() const;
    // Declares properties streamed by hand (legacy names, binary data).  Overrides call
    // the ancestor's first, unless they mean to hide what it defines.
    virtual void DefineProperties(TFiler& filer) {}

protected:
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

} // namespace zrk
