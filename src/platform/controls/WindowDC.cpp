// SPDX-License-Identifier: MIT
#include "platform/controls/WindowDC.h"

#include "platform/controls/PaintCycle.h"
#include "platform/controls/WinControl.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zrk {

namespace {

// A DC handed out on a back buffer, with the pixels it may change as they were, so the
// release can tell which of them did change.
struct TLentDC {
    // Null only until Lend stores the DC it got from TPaintCycle; ReleaseDC finds the record by
    // this value.
    HDC Dc = nullptr;
    // Kept as a handle, not a pointer, so ReleaseDC can look the form up again with FindControl
    // and notice that it has gone.
    HWND Top = 0;
    HBITMAP Buffer = nullptr;
    // The clip bounds cut to the buffer. Example: a 100x50 buffer and clip (90,40,120,60) give
    // (90,40,100,50), so Before holds 10*10*4 = 400 bytes.
    TRect Box; // surface coordinates
    std::vector<Byte> Before;
};

// One list for the whole program, in no particular order. ReleaseDC removes entries by DC, so
// several DCs can be lent at once and given back in any order.
std::vector<TLentDC>& Lent() {
    static std::vector<TLentDC> lent;
    return lent;
}

// Copies the box row by row at 4 bytes per pixel into a tightly packed buffer of Width*4 bytes per
// row. The box must lie inside the bitmap.
void CopyBox(HBITMAP b, const TRect& box, Byte* out) {
    size_t row = size_t(box.Width()) * 4;
    for (int y = box.Top; y < box.Bottom; ++y, out += row) std::memcpy(out, b->Row(y) + box.Left * 4, row);
}

// The bounding box of the pixels that differ from the snapshot.
TRect ChangedBox(const TLentDC& l) {
    TRect changed;
    // Walks the buffer and the snapshot in step, one packed row at a time.
    size_t row = size_t(l.Box.Width()) * 4;
    const Byte* before = l.Before.data();
    for (int y = l.Box.Top; y < l.Box.Bottom; ++y, before += row) {
        const Byte* now = l.Buffer->Row(y) + l.Box.Left * 4;
        // Rows that are the same as before add nothing.
        if (std::memcmp(now, before, row) == 0) continue;
        // The row differs somewhere, so both scans below stop inside it. First ends on the
        // leftmost changed pixel, last on the rightmost.
        int first = 0, last = l.Box.Width() - 1;
        while (std::memcmp(now + first * 4, before + first * 4, 4) == 0) ++first;
        while (std::memcmp(now + last * 4, before + last * 4, 4) == 0) --last;
        // The span covers one row, from the first changed pixel to one past the last, in surface
        // coordinates.
        TRect r = Rect(l.Box.Left + first, y, l.Box.Left + last + 1, y + 1);
        if (changed.IsEmpty())
            changed = r;
        else
            UnionRect(changed, changed, r);
    }
    // Stays empty when no pixel changed.
    return changed;
}

// Gives the caller the DC unchanged. It records a snapshot only when the drawing lands on a form's
// back buffer: a redirected (printing) control or one without a top-level form is not tracked, and
// ReleaseDC then only deletes its DC.
HDC Lend(TWinControl* control, bool whole) {
    bool printing = TPaintCycle::Redirected(control);
    HDC dc = whole ? TPaintCycle::GetWindowDC(control) : TPaintCycle::GetClientDC(control);
    TWinControl* top = TPaintCycle::TopLevel(control);
    if (printing || !top) return dc;
    TLentDC l;
    l.Dc = dc;
    l.Top = top->Handle();
    l.Buffer = dc->Surface();
    // Only 32-bit surfaces are snapshotted. For any other surface Box stays empty and the release
    // presents nothing.
    if (l.Buffer && l.Buffer->BitCount == 32) {
        IntersectRect(l.Box, dc->ClipBounds(), Rect(0, 0, l.Buffer->Width, l.Buffer->Height));
        // The max(0, ...) keeps an empty or inverted intersection from giving a huge size_t.
        l.Before.resize(size_t(std::max(0, l.Box.Width())) * size_t(std::max(0, l.Box.Height())) * 4);
        if (!l.Box.IsEmpty()) CopyBox(l.Buffer, l.Box, l.Before.data());
    }
    Lent().push_back(std::move(l));
    return dc;
}

TWinControl* Window(HWND wnd) {
    return wnd ? FindControl(wnd) : nullptr;
}

} // namespace

// A handle that has no control falls back to a screen DC.
HDC GetDC(HWND wnd) {
    TWinControl* w = Window(wnd);
    return w ? Lend(w, false) : GetDC(nullptr);
}

HDC GetWindowDC(HWND wnd) {
    TWinControl* w = Window(wnd);
    return w ? Lend(w, true) : GetDC(nullptr);
}

// The window argument is ignored; the DC alone identifies the loan.
int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    auto& lent = Lent();
    auto it = std::find_if(lent.begin(), lent.end(), [dc](const TLentDC& l) { return l.Dc == dc; });
    if (it != lent.end()) {
        // Moved out before the erase, because erasing invalidates the iterator.
        TLentDC l = std::move(*it);
        lent.erase(it);
        // A form that went away or got a new buffer meanwhile has nothing of it to present.
        TWinControl* top = FindControl(l.Top);
        HBITMAP now = top ? TPaintCycle::BackBuffer(top) : nullptr;
        // The box is presented only when it still fits the form's current buffer and is the same
        // bitmap; otherwise it could point outside the pixels it was measured on.
        if (now && now == l.Buffer && l.Box.Right <= now->Width && l.Box.Bottom <= now->Height &&
            !l.Box.IsEmpty())
            TPaintCycle::AddPending(top, ChangedBox(l));
    }
    // Untracked DCs (screen, printing) are also deleted here.
    return DeleteDC(dc) ? 1 : 0;
}

bool UpdateWindow(HWND wnd) {
    TWinControl* w = Window(wnd);
    if (!w) return false;
    TRect ci = w->ClientInWindow();
    // Shifts the window rectangle into client coordinates. Example: client inset (2,20) and a
    // window of 100x80 give (-2,-20,98,60).
    TPaintCycle::UpdateArea(w, Rect(-ci.Left, -ci.Top, w->Width() - ci.Left, w->Height() - ci.Top));
    return true;
}

bool RedrawWindow(HWND wnd, const TRect* update, HRGN region, UINT flags) {
    TWinControl* w = Window(wnd);
    if (!w) return false;
    TWinControl* top = TPaintCycle::TopLevel(w);
    // A hidden window or one outside a form counts as success with nothing to do.
    if (!top || !w->Showing()) return true;
    if (flags & RDW_INVALIDATE) {
        TRect cr = TPaintCycle::ClientRectOnTop(w);
        TRect wr = TPaintCycle::WindowRectOnTop(w);
        HRGN area;
        if (region) {
            // The caller's region is copied, so offsetting to form coordinates never changes the
            // caller's region.
            area = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(area, region, nullptr, RGN_COPY);
            OffsetRgn(area, cr.Left, cr.Top);
        } else if (update) {
            TRect r = *update;
            OffsetRect(r, cr.Left, cr.Top);
            area = CreateRectRgnIndirect(r);
        } else {
            area = CreateRectRgnIndirect(flags & RDW_FRAME ? wr : cr);
        }
        TRect keep = TPaintCycle::VisibleRectOnTop(w);
        // Without RDW_FRAME the non-client area is kept out, even when a given rectangle reaches
        // into it.
        if (!(flags & RDW_FRAME)) IntersectRect(keep, keep, cr);
        HRGN clip = CreateRectRgnIndirect(keep);
        CombineRgn(area, area, clip, RGN_AND);
        DeleteObject(clip);
        bool children = (flags & RDW_ALLCHILDREN)  ? true
                        : (flags & RDW_NOCHILDREN) ? false
                                                   : !(w->WindowStyle() & WS_CLIPCHILDREN);
        // Only windowed children are cut out; windowless children are drawn by their parent and
        // stay inside the area.
        if (!children)
            for (int i = 0; i < w->ControlCount(); ++i) {
                auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
                if (!child || !child->Visible()) continue;
                HRGN cut = CreateRectRgnIndirect(TPaintCycle::VisibleRectOnTop(child));
                CombineRgn(area, area, cut, RGN_DIFF);
                DeleteObject(cut);
            }
        TPaintCycle::AddInvalid(top, area, (flags & RDW_ERASE) != 0);
        DeleteObject(area);
    }
    // Runs even without RDW_INVALIDATE, so it paints whatever was already invalid.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(wnd);
    return true;
}

} // namespace zrk
