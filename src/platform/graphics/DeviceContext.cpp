// SPDX-License-Identifier: MIT
// Device contexts: creation, object selection, modes, coordinates, SaveDC and clipping.
#include "platform/graphics/DeviceContext.h"

#include "platform/graphics/Raster.h"

#include <climits>
#include <cstring>
#include <unordered_set>

namespace zrk {

namespace {
// Holds every constructed TDeviceContext not yet destroyed. Ok checks membership, so a deleted or
// foreign pointer is rejected without being dereferenced.
std::unordered_set<const TDeviceContext*>& LiveDCs() {
    static std::unordered_set<const TDeviceContext*> s;
    return s;
}
bool Ok(HDC dc) {
    return dc && LiveDCs().count(dc);
}

// Built once and never freed. It is marked Stock, so SelectObject never records it as selected
// into a DC, and every memory DC can start with it at the same time.
TGdiBitmap* StockMonoBitmap() {
    static TGdiBitmap* b = [] {
        auto* bmp = new TGdiBitmap;
        bmp->Allocate(1, 1, 1);
        bmp->Stock = true;
        return bmp;
    }();
    return b;
}

// 2^27 (134,217,728), far beyond any surface; the sum of two such values still fits in int.
constexpr int kHuge = 1 << 27;
} // namespace

TDeviceContext::TDeviceContext(bool memory, TGdiBitmap* surface) : Memory(memory) {
    // Registered first, so Ok accepts the DC as soon as it exists.
    LiveDCs().insert(this);
    S.Pen = static_cast<TGdiPen*>(GetStockObject(BLACK_PEN));
    S.Brush = static_cast<TGdiBrush*>(GetStockObject(WHITE_BRUSH));
    S.Font = static_cast<TGdiFont*>(GetStockObject(SYSTEM_FONT));
    S.Palette = static_cast<TGdiPalette*>(GetStockObject(DEFAULT_PALETTE));
    // A memory DC ignores the surface argument and draws into whatever bitmap is selected. Other
    // DCs keep a reference to the fixed surface until destruction.
    if (memory)
        S.Bitmap = StockMonoBitmap();
    else if (surface) {
        FixedSurface = surface;
        GdiAddRef(surface);
    }
}

TDeviceContext::~TDeviceContext() {
    LiveDCs().erase(this);
    // Clearing SelectedInto lets the bitmap be selected into another DC afterwards.
    if (S.Bitmap && S.Bitmap->SelectedInto == this) S.Bitmap->SelectedInto = nullptr;
    ReleaseState(S);
    // Saved states hold their own references, so each one is released separately.
    for (auto& s : Saved) ReleaseState(s);
    GdiRelease(FixedSurface);
    GdiRelease(SystemClip);
}

void ReleaseState(TDcState& s) noexcept {
    GdiRelease(s.Pen);
    GdiRelease(s.Brush);
    GdiRelease(s.Font);
    GdiRelease(s.Bitmap);
    GdiRelease(s.Palette);
    GdiRelease(s.Clip);
    // Cleared so the state no longer points at objects it has released.
    s.Pen = nullptr, s.Brush = nullptr, s.Font = nullptr, s.Bitmap = nullptr, s.Palette = nullptr,
    s.Clip = nullptr;
}

TDcState CopyState(const TDcState& s) {
    TDcState c = s;
    GdiAddRef(c.Pen);
    GdiAddRef(c.Brush);
    GdiAddRef(c.Font);
    GdiAddRef(c.Bitmap);
    GdiAddRef(c.Palette);
    // Objects are shared by adding a reference, but the clip is copied deeply. Clip calls modify
    // S.Clip in place, and sharing it would change the saved state too.
    if (s.Clip) {
        c.Clip = new TGdiRegion;
        RegionCopy(c.Clip, s.Clip);
    }
    return c;
}

// Cached until InvalidateClip. The result is the surface rectangle, intersected with the system
// clip and with the application clip shifted by DeviceOrigin. On a 200x100 surface, clip
// (0,0,50,50) with DeviceOrigin (20,10) gives (20,10,70,60).
const std::vector<TRect>& TDeviceContext::ClipRects() {
    if (FClipValid) return FClipRects;
    FClipValid = true;
    FClipRects.clear();
    TGdiBitmap* surf = Surface();
    // No surface, or a zero-width one, leaves the list empty, which every caller treats as nothing
    // visible.
    if (!surf || surf->Width == 0) return FClipRects;
    TGdiRegion r;
    RegionSetRect(&r, {0, 0, surf->Width, surf->Height});
    if (SystemClip) RegionCombine(&r, &r, SystemClip, RGN_AND);
    if (S.Clip) {
        TGdiRegion c;
        RegionCopy(&c, S.Clip);
        RegionTranslate(&c, DeviceOrigin.X, DeviceOrigin.Y);
        RegionCombine(&r, &r, &c, RGN_AND);
    }
    RegionRects(&r, FClipRects);
    return FClipRects;
}

TRect TDeviceContext::ClipBounds() {
    TRect box;
    for (const TRect& r : ClipRects()) UnionRect(box, box, r);
    return box;
}

// ---- creation ------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
    // The argument is ignored. The DC starts with the stock 1x1 one-bit bitmap.
    return new TDeviceContext(true, nullptr);
}

HDC CreateSurfaceDC(HBITMAP surface, TPoint origin, HRGN systemClip) {
    // A dead surface handle gives a DC with no surface. The system clip is copied, so the caller
    // keeps its own region.
    auto* dc = new TDeviceContext(false, GdiIsLive(surface) ? surface : nullptr);
    dc->DeviceOrigin = origin;
    if (GdiIsLive(systemClip)) {
        dc->SystemClip = new TGdiRegion;
        RegionCopy(dc->SystemClip, systemClip);
    }
    return dc;
}

BOOL DeleteDC(HDC dc) {
    // Only registered DCs are deleted, so a second DeleteDC on the same handle returns false.
    if (!Ok(dc)) return false;
    delete dc;
    return true;
}

HDC GetDC(void*) {
    // The window argument is ignored. The DC has no surface and no pixels, the measuring case that
    // GetClipBox handles.
    return new TDeviceContext(false, nullptr);
}
int ReleaseDC(void*, HDC dc) {
    return DeleteDC(dc);
}

int GetDeviceCaps(HDC dc, int index) {
    switch (index) {
    case BITSPIXEL: {
        // Only a memory DC reports its selected bitmap's depth; every other DC reports 32.
        TGdiBitmap* s = Ok(dc) && dc->Memory ? dc->Surface() : nullptr;
        return s ? s->BitCount : 32;
    }
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZRES:
        return 1920;
    case VERTRES:
        return 1080;
    case NUMCOLORS:
        return -1;
    case SIZEPALETTE:
        return 0;
    case RASTERCAPS:
        return 0x0001 | 0x0008 | 0x0800; // bitblt, bitmap64, stretchblt
    }
    return 0;
}

// ---- selection -----------------------------------------------------------------------------

namespace {
// The new object is referenced before the old one is released. Reselecting the current pen with
// RefCount 1 goes to 2 and back to 1, never reaching 0.
template <class T> T* Swap(T*& slot, T* obj) {
    T* prev = slot;
    GdiAddRef(obj);
    slot = obj;
    // The caller gets the previous object back, so it must outlive this call even when it was
    // deleted while selected: only then is it released for good.
    if (prev && prev->Deleted && prev->RefCount <= 1) {
        // This release is the last reference, so null is returned instead of a pointer to a freed
        // object.
        GdiRelease(prev);
        return nullptr;
    }
    GdiRelease(prev);
    return prev;
}
} // namespace

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    // Objects already marked deleted cannot be selected.
    if (!Ok(dc) || !GdiIsLive(obj) || obj->Deleted) return nullptr;
    switch (obj->Type) {
    case OBJ_PEN:
        return Swap(dc->S.Pen, static_cast<TGdiPen*>(obj));
    case OBJ_BRUSH:
        return Swap(dc->S.Brush, static_cast<TGdiBrush*>(obj));
    case OBJ_FONT:
        return Swap(dc->S.Font, static_cast<TGdiFont*>(obj));
    case OBJ_BITMAP: {
        auto* bmp = static_cast<TGdiBitmap*>(obj);
        // Bitmaps go only into memory DCs, and not while selected into another DC. The previous
        // bitmap is unmarked, and the clip is invalidated because the surface bounds change.
        if (!dc->Memory) return nullptr;
        if (bmp->SelectedInto && bmp->SelectedInto != dc) return nullptr;
        if (dc->S.Bitmap) dc->S.Bitmap->SelectedInto = nullptr;
        if (!bmp->Stock) bmp->SelectedInto = dc;
        dc->InvalidateClip();
        return Swap(dc->S.Bitmap, bmp);
    }
    case OBJ_REGION:
        // Regions return the clip kind from SelectClipRgn, cast to a handle.
        return reinterpret_cast<HGDIOBJ>(std::intptr_t(SelectClipRgn(dc, static_cast<HRGN>(obj))));
    case OBJ_PAL:
        return SelectPalette(dc, static_cast<HPALETTE>(obj), false);
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, int type) {
    if (!Ok(dc)) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->S.Pen;
    case OBJ_BRUSH:
        return dc->S.Brush;
    case OBJ_FONT:
        return dc->S.Font;
    case OBJ_BITMAP:
        // Returns the surface, so a window DC reports its fixed surface.
        return dc->Surface();
    case OBJ_PAL:
        return dc->S.Palette;
    }
    return nullptr;
}

HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
    if (!Ok(dc) || GetObjectType(pal) != OBJ_PAL) return nullptr;
    return Swap(dc->S.Palette, pal);
}

UINT RealizePalette(HDC dc) {
    // Does nothing and reports 0.
    return 0;
}

int SaveDC(HDC dc) {
    if (!Ok(dc)) return 0;
    dc->Saved.push_back(CopyState(dc->S));
    // Returns the new depth, which is 1 for the first save.
    return int(dc->Saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    if (!Ok(dc) || dc->Saved.empty()) return false;
    int n = int(dc->Saved.size());
    // A negative value counts back from the newest save. With three saves, -1 means 3, -3 means 1,
    // and -4 becomes 0, which is rejected.
    int target = saved < 0 ? n + saved + 1 : saved; // level to restore
    if (target < 1 || target > n) return false;
    while (int(dc->Saved.size()) > target) {
        ReleaseState(dc->Saved.back());
        dc->Saved.pop_back();
    }
    TGdiBitmap* oldBmp = dc->S.Bitmap;
    ReleaseState(dc->S);
    // The target state moves into S with its references, then leaves the stack, so afterwards the
    // depth is target - 1.
    dc->S = dc->Saved.back();
    dc->Saved.pop_back();
    if (dc->Memory && oldBmp != dc->S.Bitmap) {
        // oldBmp lost its reference when S was released and may no longer be live, so that is
        // checked before it is touched.
        if (GdiIsLive(oldBmp) && oldBmp->SelectedInto == dc) oldBmp->SelectedInto = nullptr;
        if (dc->S.Bitmap && !dc->S.Bitmap->Stock) dc->S.Bitmap->SelectedInto = dc;
    }
    dc->InvalidateClip();
    return true;
}

// ---- modes ---------------------------------------------------------------------------------

TColorRef SetTextColor(HDC dc, TColor c) {
    if (!Ok(dc)) return CLR_INVALID;
    TColorRef old = dc->S.TextColor;
    // Stored as RGB through ColorToRGB. The old value is returned, or CLR_INVALID for a dead DC.
    dc->S.TextColor = ColorToRGB(c);
    return old;
}
TColorRef GetTextColor(HDC dc) {
    return Ok(dc) ? dc->S.TextColor : CLR_INVALID;
}
TColorRef SetBkColor(HDC dc, TColor c) {
    if (!Ok(dc)) return CLR_INVALID;
    TColorRef old = dc->S.BkColor;
    dc->S.BkColor = ColorToRGB(c);
    return old;
}
TColorRef GetBkColor(HDC dc) {
    return Ok(dc) ? dc->S.BkColor : CLR_INVALID;
}

namespace {
template <class T, class V> T SetField(HDC dc, T TDcState::*field, V v, bool valid) {
    // A dead DC or an invalid mode leaves the state unchanged and returns T{}, which is 0.
    if (!Ok(dc) || !valid) return T{};
    T old = dc->S.*field;
    dc->S.*field = T(v);
    return old;
}
} // namespace

int SetBkMode(HDC dc, int mode) {
    return SetField(dc, &TDcState::BkMode, mode, mode == OPAQUE || mode == TRANSPARENT);
}
int GetBkMode(HDC dc) {
    return Ok(dc) ? dc->S.BkMode : 0;
}
UINT SetTextAlign(HDC dc, UINT align) {
    // Checked here so a dead DC returns this call's own failure value instead of SetField's 0.
    if (!Ok(dc)) return 0xFFFFFFFFu;
    return SetField(dc, &TDcState::TextAlign, align, true);
}
UINT GetTextAlign(HDC dc) {
    return Ok(dc) ? dc->S.TextAlign : 0xFFFFFFFFu;
}
int SetTextCharacterExtra(HDC dc, int extra) {
    if (!Ok(dc)) return int(0x80000000);
    return SetField(dc, &TDcState::CharExtra, extra, true);
}
int GetTextCharacterExtra(HDC dc) {
    return Ok(dc) ? dc->S.CharExtra : int(0x80000000);
}
int SetROP2(HDC dc, int mode) {
    return SetField(dc, &TDcState::Rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE);
}
int GetROP2(HDC dc) {
    return Ok(dc) ? dc->S.Rop2 : 0;
}
int SetPolyFillMode(HDC dc, int mode) {
    return SetField(dc, &TDcState::PolyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}
int GetPolyFillMode(HDC dc) {
    return Ok(dc) ? dc->S.PolyFillMode : 0;
}
int SetStretchBltMode(HDC dc, int mode) {
    return SetField(dc, &TDcState::StretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}
int GetStretchBltMode(HDC dc) {
    return Ok(dc) ? dc->S.StretchMode : 0;
}
int SetArcDirection(HDC dc, int dir) {
    return SetField(dc, &TDcState::ArcDirection, dir, dir == AD_CLOCKWISE || dir == AD_COUNTERCLOCKWISE);
}

namespace {
BOOL SetPointField(HDC dc, TPoint TDcState::*field, TPoint v, TPoint* old, bool clip) {
    if (!Ok(dc)) return false;
    if (old) *old = dc->S.*field;
    dc->S.*field = v;
    // Every caller passes false. ClipRects depends on S.Clip and DeviceOrigin, not on the window
    // or viewport origin.
    if (clip) dc->InvalidateClip();
    return true;
}
BOOL GetPointField(HDC dc, TPoint TDcState::*field, TPoint* out) {
    if (!Ok(dc) || !out) return false;
    *out = dc->S.*field;
    return true;
}
} // namespace

BOOL SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) {
    return SetPointField(dc, &TDcState::BrushOrg, {x, y}, old, false);
}
BOOL GetBrushOrgEx(HDC dc, TPoint* org) {
    return GetPointField(dc, &TDcState::BrushOrg, org);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) {
    return SetPointField(dc, &TDcState::WindowOrg, {x, y}, old, false);
}
BOOL GetWindowOrgEx(HDC dc, TPoint* org) {
    return GetPointField(dc, &TDcState::WindowOrg, org);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
    return SetPointField(dc, &TDcState::ViewportOrg, {x, y}, old, false);
}
BOOL GetViewportOrgEx(HDC dc, TPoint* org) {
    return GetPointField(dc, &TDcState::ViewportOrg, org);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old) {
    if (!Ok(dc)) return false;
    TPoint p = dc->S.WindowOrg;
    // old receives the origin as it was before the offset.
    return SetWindowOrgEx(dc, p.X + dx, p.Y + dy, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
    if (!Ok(dc)) return false;
    TPoint p = dc->S.ViewportOrg;
    return SetViewportOrgEx(dc, p.X + dx, p.Y + dy, old);
}
BOOL LPtoDP(HDC dc, TPoint* pts, int count) {
    if (!Ok(dc) || !pts) return false;
    // Only translation, and without DeviceOrigin, unlike ToDevice. With window origin (10,10) and
    // viewport origin (0,5), (30,30) becomes (20,25).
    for (int i = 0; i < count; ++i)
        pts[i] = {pts[i].X - dc->S.WindowOrg.X + dc->S.ViewportOrg.X,
                  pts[i].Y - dc->S.WindowOrg.Y + dc->S.ViewportOrg.Y};
    return true;
}
BOOL DPtoLP(HDC dc, TPoint* pts, int count) {
    if (!Ok(dc) || !pts) return false;
    for (int i = 0; i < count; ++i)
        pts[i] = {pts[i].X + dc->S.WindowOrg.X - dc->S.ViewportOrg.X,
                  pts[i].Y + dc->S.WindowOrg.Y - dc->S.ViewportOrg.Y};
    return true;
}

// ---- clipping ------------------------------------------------------------------------------

namespace {
// Logical to the DC's device space (relative to the window, without the surface offset).
TRect LogicalToDevice(HDC dc, int l, int t, int r, int b) {
    // Normalised so left <= right and top <= bottom. (50,40,10,20) with dx = 5 and dy = 0 gives
    // (15,20,55,40).
    int dx = dc->S.ViewportOrg.X - dc->S.WindowOrg.X, dy = dc->S.ViewportOrg.Y - dc->S.WindowOrg.Y;
    return {std::min(l, r) + dx, std::min(t, b) + dy, std::max(l, r) + dx, std::max(t, b) + dy};
}
TRect DeviceExtent(HDC dc) {
    TGdiBitmap* s = dc->Surface();
    if (s && dc->Memory) return {0, 0, s->Width, s->Height};
    // A memory DC with a bitmap uses the bitmap's bounds. Any other DC gets a huge square standing
    // for everything.
    return {-kHuge, -kHuge, kHuge, kHuge};
}
int ClipKind(HDC dc) {
    const auto& rects = dc->ClipRects();
    // Zero rectangles give NULLREGION, one gives SIMPLEREGION, and more give COMPLEXREGION.
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int SelectClipRgn(HDC dc, HRGN rgn) {
    return ExtSelectClipRgn(dc, rgn, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
    if (!Ok(dc)) return RGN_ERROR;
    if (!GdiIsLive(rgn)) {
        // A dead region is accepted only with RGN_COPY, where it removes the clip.
        if (mode != RGN_COPY) return RGN_ERROR;
        GdiRelease(dc->S.Clip);
        dc->S.Clip = nullptr;
    } else if (mode == RGN_COPY) {
        if (!dc->S.Clip) dc->S.Clip = new TGdiRegion;
        RegionCopy(dc->S.Clip, rgn);
    } else {
        // Without a clip, combining starts from the device extent. RGN_AND with R gives R, and
        // RGN_DIFF gives the extent minus R.
        if (!dc->S.Clip) {
            dc->S.Clip = new TGdiRegion;
            RegionSetRect(dc->S.Clip, DeviceExtent(dc));
        }
        if (RegionCombine(dc->S.Clip, dc->S.Clip, rgn, mode) == RGN_ERROR) return RGN_ERROR;
    }
    dc->InvalidateClip();
    return ClipKind(dc);
}

int GetClipRgn(HDC dc, HRGN rgn) {
    if (!Ok(dc) || !GdiIsLive(rgn)) return -1;
    // Returns 0 when there is no clip, leaving rgn untouched, and -1 for bad handles.
    if (!dc->S.Clip) return 0;
    RegionCopy(rgn, dc->S.Clip);
    return 1;
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    if (!Ok(dc)) return RGN_ERROR;
    TRect rc = LogicalToDevice(dc, l, t, r, b);
    // Without a clip, the rectangle itself becomes the clip and is not limited to the device
    // extent.
    if (!dc->S.Clip) {
        dc->S.Clip = new TGdiRegion;
        RegionSetRect(dc->S.Clip, rc);
    } else
        RegionIntersectRect(dc->S.Clip, rc);
    dc->InvalidateClip();
    return ClipKind(dc);
}

int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    if (!Ok(dc)) return RGN_ERROR;
    if (!dc->S.Clip) {
        dc->S.Clip = new TGdiRegion;
        RegionSetRect(dc->S.Clip, DeviceExtent(dc));
    }
    TGdiRegion ex;
    RegionSetRect(&ex, LogicalToDevice(dc, l, t, r, b));
    RegionCombine(dc->S.Clip, dc->S.Clip, &ex, RGN_DIFF);
    dc->InvalidateClip();
    return ClipKind(dc);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    if (!Ok(dc)) return RGN_ERROR;
    // dx and dy are applied in device units, not mapped through the origins. With no clip nothing
    // moves, but the kind is still reported.
    if (dc->S.Clip) RegionTranslate(dc->S.Clip, dx, dy);
    dc->InvalidateClip();
    return ClipKind(dc);
}

int GetClipBox(HDC dc, TRect* box) {
    if (!Ok(dc) || !box) return RGN_ERROR;
    TRect b = dc->ClipBounds();
    // A DC without a surface has no clip rectangles. Here the screen, cut to the application clip
    // and shifted by DeviceOrigin, is reported instead. For a GetDC DC with zero origins, this
    // gives (0,0,1920,1080) as SIMPLEREGION.
    if (b.IsEmpty() && !dc->Surface()) {
        // A measuring DC has no pixels; report the screen.
        b = {0, 0, 1920, 1080};
        if (dc->S.Clip) IntersectRect(b, b, RegionBox(dc->S.Clip));
        OffsetRect(b, dc->DeviceOrigin.X, dc->DeviceOrigin.Y);
    }
    TPoint o = dc->Offset();
    // Moves the box from surface coordinates back to logical ones.
    OffsetRect(b, -o.X, -o.Y);
    *box = b;
    return b.IsEmpty() ? NULLREGION : ClipKind(dc) == COMPLEXREGION ? COMPLEXREGION : SIMPLEREGION;
}

BOOL PtVisible(HDC dc, int x, int y) {
    if (!Ok(dc)) return false;
    // ToDevice includes DeviceOrigin, matching the surface space of ClipRects. A DC without a
    // surface therefore always reports false.
    TPoint p = dc->ToDevice({x, y});
    for (const TRect& r : dc->ClipRects())
        if (r.Contains(p)) return true;
    return false;
}

BOOL RectVisible(HDC dc, const TRect& rc) {
    if (!Ok(dc)) return false;
    TRect d = rc;
    TPoint o = dc->Offset();
    // rc is logical; one overlap with any clip rectangle is enough.
    OffsetRect(d, o.X, o.Y);
    TRect tmp;
    for (const TRect& r : dc->ClipRects())
        if (IntersectRect(tmp, r, d)) return true;
    return false;
}

bool DcIsLive(HDC dc) noexcept {
    return Ok(dc);
}

} // namespace zrk
