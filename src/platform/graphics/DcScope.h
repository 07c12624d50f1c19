// SPDX-License-Identifier: MIT
// Scope objects for drawing state: what a block changes on a device context is put back when
// the block ends, by return or by exception.  TDcStateSaver saves and restores the whole
// state; TSelectedObject selects one object and reselects the one it replaced, and deletes
// the object it selected when it was handed over as owned.
#pragma once

#include "platform/graphics/Gdi.h"

namespace zrk {

class TDcStateSaver {
public:
    explicit TDcStateSaver(HDC dc) : FDc(dc), FSaved(dc ? SaveDC(dc) : 0) {}
    TDcStateSaver(const TDcStateSaver&) = delete;
    TDcStateSaver& operator=(const TDcStateSaver&) = delete;
    ~TDcStateSaver() {
        if (FSaved) RestoreDC(FDc, FSaved);
    }

private:
    HDC FDc;
    int FSaved;
};

class TSelectedObject {
public:
    enum TOwnership { soBorrowed, soOwned };
    TSelectedObject(HDC dc, HGDIOBJ obj, TOwnership own = soBorrowed)
        : FDc(dc), FObject(obj), FOld(SelectObject(dc, obj)), FOwned(own == soOwned) {}
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;
    ~TSelectedObject() {
        if (FOld) SelectObject(FDc, FOld);
        if (FOwned) DeleteObject(FObject);
    }
    // The object this one replaced (null when the selection failed).
    HGDIOBJ Old() const noexcept { return FOld; }

private:
    HDC FDc;
    HGDIOBJ FObject;
    HGDIOBJ FOld;
    bool FOwned;
};

} // namespace zrk
