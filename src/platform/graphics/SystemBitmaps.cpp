// SPDX-License-Identifier: MIT
#include "platform/graphics/SystemBitmaps.h"

namespace zrk {

namespace {

HBITMAP CheckBoxSprite() {
    static constexpr UINT rows[] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
    static constexpr UINT columns[] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
    TBitmapInfo bi;
    bi.bmiHeader.biWidth = 4 * CheckBoxCell;
    // A negative height makes the DIB top-down, so row 0 of the sprite is the top cell row.
    bi.bmiHeader.biHeight = -3 * CheckBoxCell;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits);
    if (!bmp) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The radio's corners keep the face colour around its circle.
    TRect all = Rect(0, 0, 4 * CheckBoxCell, 3 * CheckBoxCell);
    FillRect(dc, all, GetSysColorBrush(COLOR_BTNFACE));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            TRect cell = Bounds(c * CheckBoxCell, r * CheckBoxCell, CheckBoxCell, CheckBoxCell);
            // The row picks the control type and the column adds state flags. For example, r=1 and
            // c=3 draws a pushed, checked radio button at (39,13).
            DrawFrameControl(dc, cell, DFC_BUTTON, rows[r] | columns[c]);
        }
    // The old bitmap is selected back before the DC is deleted, so the returned bitmap is free.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

} // namespace

HBITMAP LoadSystemBitmap(int id) {
    return id == OBM_CHECKBOXES ? CheckBoxSprite() : nullptr;
}

} // namespace zrk
