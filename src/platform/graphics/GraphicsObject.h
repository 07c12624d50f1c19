// SPDX-License-Identifier: MIT
// The base of TPen, TBrush and TFont: a persistent with a lazily created GDI handle and an
// OnChange event that fires only when a value really changes.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/core/Event.h"
#include "platform/graphics/Gdi.h"

namespace zrk {

class TGraphicsObject : public TPersistent {
    ZRK_CLASS(TGraphicsObject)
public:
    ~TGraphicsObject() override;
    TNotifyEvent OnChange;

protected:
    // Sets a field; true when the value really changed.
    template <class T> static bool Store(T& field, const T& v) {
        if (field == v) return false;
        field = v;
        return true;
    }
    // Drops the handle (recreated on demand) and fires OnChange.
    virtual void Changed();
    void FreeHandle();
    HGDIOBJ FHandle = nullptr;
};

} // namespace zrk
