// SPDX-License-Identifier: MIT
#include "platform/widgets/ColorDialog.h"
#include "platform/core/ScopeGuard.h"

#include "platform/controls/Application.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/CustomControl.h"
#include "platform/controls/GraphicControl.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zrk {

ZRK_CLASS_IMPL(TColorDialogForm, TForm, nullptr)
ZRK_CLASS_IMPL(TColorDialog, TComponent, &ComponentFactory<TColorDialog>)

// ---- hue, luminosity, saturation --------------------------------------------------------

namespace {
// H, L and S all run on a 0..240 scale (HlsMax), while red, green and blue run on 0..255.
constexpr int HlsMax = 240, RgbMax = 255;

int HueToRgb(int n1, int n2, int hue) {
    // Wraps any hue, negative ones included, into 0..239. For example, -80 becomes 160.
    hue = ((hue % HlsMax) + HlsMax) % HlsMax;
    // The channel rises from n1 to n2 over the first sixth of the circle (hue 0..39). It stays at
    // n2 up to 119, falls back over 120..159, and stays at n1 after that. Adding HlsMax/12 (20)
    // rounds the division by 40.
    if (hue < HlsMax / 6) return n1 + ((n2 - n1) * hue + HlsMax / 12) / (HlsMax / 6);
    if (hue < HlsMax / 2) return n2;
    if (hue < HlsMax * 2 / 3) return n1 + ((n2 - n1) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6);
    return n1;
}
} // namespace

// For pure red (255,0,0): L = (255*240+255)/510 = 120 and S = (255*240+127)/255 = 240. Then rd = 0
// and gd = bd = 40, so H = bd-gd = 0.
THls ColorToHls(TColor color) {
    TColorRef c = ColorToRGB(color);
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    THls out;
    // Lightness is the mean of the largest and smallest channel, scaled to 240 and rounded.
    out.L = ((mx + mn) * HlsMax + RgbMax) / (2 * RgbMax);
    if (mx == mn) {
        out.S = 0;
        out.H = HlsMax * 2 / 3; // no hue: the classic dialog shows 160 for grays
        return out;
    }
    int sum = mx + mn, diff = mx - mn;
    // Saturation divides the spread by mx+mn in the darker half, and by 510-(mx+mn) in the lighter
    // half. Both results are rounded.
    out.S = out.L <= HlsMax / 2 ? (diff * HlsMax + sum / 2) / sum
                                : (diff * HlsMax + (2 * RgbMax - sum) / 2) / (2 * RgbMax - sum);
    // Each d is how far a channel lies below the maximum, scaled to one sixth of the circle (40).
    // The hue is then measured from the sector of the largest channel.
    int rd = ((mx - r) * (HlsMax / 6) + diff / 2) / diff;
    int gd = ((mx - g) * (HlsMax / 6) + diff / 2) / diff;
    int bd = ((mx - b) * (HlsMax / 6) + diff / 2) / diff;
    if (r == mx)
        out.H = bd - gd;
    else if (g == mx)
        out.H = HlsMax / 3 + rd - bd;
    else
        out.H = HlsMax * 2 / 3 + gd - rd;
    // The red sector can give a negative hue, so the result is wrapped back into 0..239.
    if (out.H < 0) out.H += HlsMax;
    if (out.H >= HlsMax) out.H -= HlsMax;
    return out;
}

TColor HlsToColor(const THls& hls) {
    // Only L and S are clamped here; the hue is wrapped inside HueToRgb.
    int h = hls.H, l = std::clamp(hls.L, 0, HlsMax), s = std::clamp(hls.S, 0, HlsMax);
    if (s == 0) {
        // A gray maps L straight to the channel value, rounded. For example, L = 240 gives 255.
        int v = (l * RgbMax + HlsMax / 2) / HlsMax;
        return TColor(RGB(v, v, v));
    }
    // m2 is the upper and m1 the lower channel level. For H=0, L=120, S=240: m2 = 240 and m1 = 0,
    // so red = part(80) = 255, green = part(0) = 0 and blue = part(-80) = 0.
    int m2 =
        l <= HlsMax / 2 ? (l * (HlsMax + s) + HlsMax / 2) / HlsMax : l + s - (l * s + HlsMax / 2) / HlsMax;
    int m1 = 2 * l - m2;
    auto part = [&](int hue) {
        return std::clamp((HueToRgb(m1, m2, hue) * RgbMax + HlsMax / 2) / HlsMax, 0, 255);
    };
    return TColor(RGB(part(h + HlsMax / 3), part(h), part(h - HlsMax / 3)));
}

// ---- the parts of the form --------------------------------------------------------------

namespace {

constexpr int CellW = 25, CellH = 21, GridX = 8, BasicY = 24, CustomY = 176;
// Every control whose Left is at FullX or more belongs to the full part, which is shown or hidden
// as a group. The form is CompactWidth wide until it opens in full.
constexpr int CompactWidth = 216, FullWidth = 464, ClientH = 292, FullX = 224;
constexpr int SpecW = 180, SpecH = 164, BarW = 12;

// A grid of swatches: the basic colours or the custom ones.
class TSwatchGrid : public TCustomControl {
public:
    TSwatchGrid(TColorDialogForm* form, bool custom) : TCustomControl(form), FForm(form), FCustom(custom) {
        FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks);
        FTabStop = true;
        SetColor(clBtnFace);
        // There is one row per Columns swatches. SetBounds makes the control exactly one cell per
        // swatch.
        int rows = (custom ? TColorDialogForm::CustomCount : TColorDialogForm::BasicCount) /
                   TColorDialogForm::Columns;
        SetBounds(GridX, custom ? CustomY : BasicY, CellW * TColorDialogForm::Columns, CellH * rows);
        SetParent(form);
    }
    int Count() const { return FCustom ? TColorDialogForm::CustomCount : TColorDialogForm::BasicCount; }
    int Selected() const { return FCustom ? FForm->SelectedCustom() : FForm->SelectedBasic(); }
    TColor ColorAt(int i) const { return FCustom ? FForm->CustomColor(i) : TColorDialogForm::BasicColor(i); }
    // Cells are numbered row by row. Index Columns+1 is the second cell of the second row, at
    // (CellW, CellH).
    static TRect Cell(int i) {
        int c = i % TColorDialogForm::Columns, r = i / TColorDialogForm::Columns;
        return Bounds(c * CellW, r * CellH, CellW, CellH);
    }
    void Pick(int i) {
        if (FCustom)
            FForm->CustomClicked(i);
        else
            FForm->BasicClicked(i);
    }

    void WndProc(TMessage& m) override {
        switch (m.Msg) {
        case WM_LBUTTONDOWN: {
            TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
            // The press selects the first cell containing the point. A press between cells selects
            // nothing but still reaches the inherited handler.
            for (int i = 0; i < Count(); ++i)
                if (Cell(i).Contains(p)) {
                    if (CanFocus()) SetFocus();
                    Pick(i);
                    break;
                }
            break;
        }
        case WM_GETDLGCODE:
            m.Result = DLGC_WANTARROWS;
            return;
        case WM_KEYDOWN: {
            // With no selection (Selected() = -1), the arrows start from the first swatch.
            int cols = TColorDialogForm::Columns, i = std::max(0, Selected());
            switch (m.WParam) {
            case VK_LEFT:
                // The arrows stop at the grid edges instead of wrapping. Left in column 0 and Up
                // in the first row keep the index.
                i = i % cols ? i - 1 : i;
                break;
            case VK_RIGHT:
                i = i % cols < cols - 1 ? i + 1 : i;
                break;
            case VK_UP:
                i = i >= cols ? i - cols : i;
                break;
            case VK_DOWN:
                i = i + cols < Count() ? i + cols : i;
                break;
            default:
                // Any other key falls through to the inherited handler. A handled arrow returns
                // without it.
                i = -1;
                break;
            }
            if (i >= 0) {
                Pick(i);
                return;
            }
            break;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            break;
        default:
            break;
        }
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override {
        HDC dc = Canvas().Handle();
        for (int i = 0; i < Count(); ++i) {
            TRect cell = Cell(i);
            TRect sw = cell;
            // The swatch is inset 3 pixels in its cell, which leaves room for the selection frame
            // at 1 pixel and the focus rectangle on the cell edge.
            InflateRect(sw, -3, -3);
            if (i == Selected()) {
                // The chosen swatch wears a black frame (a dotted one inside while focused).
                TRect f = cell;
                InflateRect(f, -1, -1);
                FrameRect(dc, f, GetSysColorBrush(COLOR_WINDOWTEXT));
                if (Focused()) {
                    TRect d = cell;
                    DrawFocusRect(dc, d);
                }
            }
            TRect e = sw;
            // BF_ADJUST shrinks e to the inside of the sunken edge, so the fill does not cover it.
            // Empty custom slots are shown white.
            DrawEdge(dc, e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            TColor c = ColorAt(i);
            FillSolidRect(dc, e, c == TColorDialogForm::EmptySlot ? clWhite : c);
        }
    }

private:
    TColorDialogForm* FForm;
    bool FCustom;
};

// The hue (across) and saturation (up) field at the middle luminosity, with a cross hair.
class TSpectrum : public TCustomControl {
public:
    explicit TSpectrum(TColorDialogForm* form) : TCustomControl(form), FForm(form) {
        FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks);
        SetBounds(FullX, 8, SpecW + 4, SpecH + 4);
        SetParent(form);
    }
    ~TSpectrum() override {
        // The spectrum bitmap is created lazily in Paint and owned by this control.
        if (FPicture) DeleteObject(FPicture);
    }
    THls Marker;

    void WndProc(TMessage& m) override {
        if (m.Msg == WM_LBUTTONDOWN || (m.Msg == WM_MOUSEMOVE && MouseCapture() && (m.WParam & MK_LBUTTON))) {
            // The 2 subtracted skips the sunken edge. x maps to hue 0..238. y maps to saturation
            // 240 at the top row and 0 at row 163.
            int x = std::clamp(GetXLParam(m.LParam) - 2, 0, SpecW - 1);
            int y = std::clamp(GetYLParam(m.LParam) - 2, 0, SpecH - 1);
            FForm->SpectrumPicked(x * HlsMax / SpecW, HlsMax - y * HlsMax / (SpecH - 1));
        }
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override {
        HDC dc = Canvas().Handle();
        TRect r = ClientRect();
        DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // The field does not depend on the current colour, so it is computed once at L = 120 and
        // cached.
        if (!FPicture) {
            std::vector<std::uint32_t> px(size_t(SpecW * SpecH));
            for (int y = 0; y < SpecH; ++y)
                for (int x = 0; x < SpecW; ++x) {
                    TColorRef c = ColorToRGB(
                        HlsToColor({x * HlsMax / SpecW, HlsMax / 2, HlsMax - y * HlsMax / (SpecH - 1)}));
                    // Pixels are packed as 0xFFRRGGBB words, row by row from the top.
                    px[size_t(y * SpecW + x)] = 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) |
                                                (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
                }
            FPicture = CreateBitmap(SpecW, SpecH, 1, 32, px.data());
        }
        HDC src = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(src, FPicture);
        BitBlt(dc, 2, 2, SpecW, SpecH, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        // The inverse of the mouse mapping. For example, H = 120 and S = 240 put the centre at
        // (92, 2).
        int cx = 2 + Marker.H * SpecW / HlsMax, cy = 2 + (HlsMax - Marker.S) * (SpecH - 1) / HlsMax;
        HBRUSH k = GetSysColorBrush(COLOR_WINDOWTEXT);
        // Four arms, each 5 pixels long and 3 wide, leave a gap around the centre so the picked
        // colour stays visible.
        FillRect(dc, Rect(cx - 7, cy - 1, cx - 2, cy + 2), k);
        FillRect(dc, Rect(cx + 3, cy - 1, cx + 8, cy + 2), k);
        FillRect(dc, Rect(cx - 1, cy - 7, cx + 2, cy - 2), k);
        FillRect(dc, Rect(cx - 1, cy + 3, cx + 2, cy + 8), k);
    }

private:
    TColorDialogForm* FForm;
    HBITMAP FPicture = nullptr;
};

// Luminosity from white (top) to black for the current hue and saturation, with a marker.
class TLumBar : public TCustomControl {
public:
    explicit TLumBar(TColorDialogForm* form) : TCustomControl(form), FForm(form) {
        FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks);
        SetColor(clBtnFace);
        SetBounds(FullX + SpecW + 10, 8, BarW + 12, SpecH + 4);
        SetParent(form);
    }
    THls Value;

    void WndProc(TMessage& m) override {
        if (m.Msg == WM_LBUTTONDOWN || (m.Msg == WM_MOUSEMOVE && MouseCapture() && (m.WParam & MK_LBUTTON))) {
            int y = std::clamp(GetYLParam(m.LParam) - 2, 0, SpecH - 1);
            // Same mapping as the spectrum's y axis: the top row gives L = 240 and row 163 gives L
            // = 0.
            FForm->LumPicked(HlsMax - y * HlsMax / (SpecH - 1));
        }
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override {
        HDC dc = Canvas().Handle();
        TRect r = Rect(0, 0, BarW + 4, SpecH + 4);
        DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // One row per luminosity, using the form's current H and S.
        for (int y = 0; y < SpecH; ++y)
            FillSolidRect(dc, Rect(2, 2 + y, 2 + BarW, 3 + y),
                          HlsToColor({Value.H, HlsMax - y * HlsMax / (SpecH - 1), Value.S}));
        int my = 2 + (HlsMax - Value.L) * (SpecH - 1) / HlsMax;
        HBRUSH k = GetSysColorBrush(COLOR_WINDOWTEXT);
        // Columns 1, 3, 5, 7 and 9 pixels tall form a triangle beside the bar at the current L,
        // with its point towards the bar.
        for (int i = 0; i < 5; ++i) FillRect(dc, Rect(BarW + 6 + i, my - i, BarW + 7 + i, my + i + 1), k);
    }

private:
    TColorDialogForm* FForm;
};

class TPreview : public TGraphicControl {
public:
    // Paint reads the form's colour through this pointer, so it always shows the value at paint
    // time.
    TPreview(TColorDialogForm* form, TColor* color) : TGraphicControl(form), FColor(color) {
        SetBounds(FullX, 180, 64, 42);
        SetParent(form);
    }

protected:
    void Paint() override {
        HDC dc = Canvas().Handle();
        TRect r = ClientRect();
        DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillSolidRect(dc, r, *FColor);
    }

private:
    TColor* FColor;
};

// A small number edit: digits, Backspace, three characters at most.
class TNumberEdit : public TCustomControl {
public:
    TNumberEdit(TColorDialogForm* form, int index, int x, int y)
        : TCustomControl(form), FForm(form), FIndex(index) {
        FTabStop = true;
        SetColor(clWindow);
        SetBounds(x, y, 32, 20);
        SetParent(form);
    }
    void WndProc(TMessage& m) override {
        switch (m.Msg) {
        case WM_GETDLGCODE:
            m.Result = DLGC_WANTCHARS;
            return;
        case WM_LBUTTONDOWN:
            if (CanFocus()) SetFocus();
            break;
        case WM_SETFOCUS:
            FFresh = true; // typing replaces the value, as with a selected text
            Invalidate();
            break;
        case WM_KILLFOCUS:
            Invalidate();
            break;
        case WM_CHAR: {
            char16_t ch = char16_t(m.WParam);
            // While FFresh is set, the first accepted key starts from an empty text. With "123"
            // shown, typing 4 gives "4".
            String t = FFresh ? String() : Text();
            if (ch >= u'0' && ch <= u'9' && t.size() < 3)
                t += ch;
            else if (ch == 0x08 && !t.empty())
                t.pop_back();
            else
                return;
            FFresh = false;
            SetText(t);
            // The form learns which edit changed by its index, 0..5 for Hue, Sat, Lum, Red, Green
            // and Blue.
            FForm->EditChanged(FIndex);
            return;
        }
        default:
            break;
        }
        TCustomControl::WndProc(m);
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TCustomControl::CreateParams(p);
        p.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void Paint() override {
        TRect r = ClientRect();
        r.Left += 2;
        bool sel = Focused() && FFresh;
        // The text width places both the selection highlight and the insertion point.
        TSize t = MeasureControlText(*Font(), Text(), DT_SINGLELINE | DT_NOPREFIX);
        if (sel)
            FillRect(Canvas().Handle(), Rect(r.Left, 1, r.Left + t.cx, r.Bottom - 1),
                     GetSysColorBrush(COLOR_HIGHLIGHT));
        DrawControlText(Canvas().Handle(), *Font(), Text(), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                        sel ? clHighlightText : clWindowText);
        if (Focused() && !sel) // the insertion point after the text
            FillRect(Canvas().Handle(), Rect(r.Left + t.cx, 2, r.Left + t.cx + 1, r.Bottom - 2),
                     GetSysColorBrush(COLOR_WINDOWTEXT));
    }

private:
    TColorDialogForm* FForm;
    int FIndex;
    bool FFresh = true;
};

TLabel* AddLabel(TColorDialogForm* form, const String& caption, int x, int y, TWinControl* focus) {
    auto* l = new TLabel(form);
    l->SetAutoSize(true);
    l->SetCaption(caption);
    l->SetLeft(x);
    l->SetTop(y);
    // The focus control lets the label's accelerator move the focus to that control.
    l->SetFocusControl(focus);
    l->SetParent(form);
    return l;
}

TButton* NewButton(TColorDialogForm* form, const String& caption, TRect r) {
    auto* b = new TButton(form);
    b->SetCaption(caption);
    b->SetBoundsRect(r);
    b->SetParent(form);
    return b;
}

// My own palette: eight hues in five luminosities at full saturation, then eight grays.
TColor MakeBasic(int index) {
    static constexpr int hues[8] = {0, 20, 40, 80, 120, 140, 160, 200};
    static constexpr int lums[5] = {200, 160, 120, 84, 48};
    static constexpr int grays[8] = {0, 40, 80, 100, 140, 180, 210, 240};
    // Indexes 0..39 give five rows of eight hues. Later indexes use the gray row at hue 160 and
    // saturation 0, so L = 240 gives white.
    int row = index / 8, col = index % 8;
    if (row < 5) return HlsToColor({hues[col], lums[row], HlsMax});
    return HlsToColor({HlsMax * 2 / 3, grays[col], 0});
}

// Gives the buttons' OnClick events an object and method to call, forwarding each click to the
// form. The form keeps it in FRelay.
class TClickRelay : public TObject {
public:
    explicit TClickRelay(TColorDialogForm* f) : Form(f) {}
    TColorDialogForm* Form;
    void Define(TObject*) { Form->OpenFull(); }
    void Add(TObject*) { Form->AddCustom(); }
};

} // namespace

// ---- the form ---------------------------------------------------------------------------

TColor TColorDialogForm::BasicColor(int index) {
    if (index < 0 || index >= BasicCount) throw EListError(u"List index out of bounds");
    return MakeBasic(index);
}

TRect TColorDialogForm::BasicSwatchRect(int index) {
    // The swatch position in form coordinates: the grid's cell offset by the grid's own origin.
    TRect r = TSwatchGrid::Cell(index);
    OffsetRect(r, GridX, BasicY);
    return r;
}

TRect TColorDialogForm::CustomSwatchRect(int index) {
    TRect r = TSwatchGrid::Cell(index);
    OffsetRect(r, GridX, CustomY);
    return r;
}

TRect TColorDialogForm::SpectrumRect() const {
    // The spectrum control starts at FullX, 8; adding its 2-pixel edge gives the colour field
    // itself.
    return Bounds(FullX + 2, 10, SpecW, SpecH);
}

TRect TColorDialogForm::LumBarRect() const {
    return Bounds(FullX + SpecW + 12, 10, BarW, SpecH);
}

TColorDialogForm::TColorDialogForm(TComponent* owner, TColorDialogOptions options)
    : TForm(owner), FOptions(options) {
    // Every custom slot starts empty until the caller fills it.
    FCustom.fill(EmptySlot);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poMainFormCenter);
    SetCaption(u"Color");
    SetName(u"ColorDialog");
    SetClientSize(CompactWidth, ClientH);

    auto* basic = new TSwatchGrid(this, false);
    auto* custom = new TSwatchGrid(this, true);
    AddLabel(this, u"&Basic colors:", GridX, 8, basic);
    AddLabel(this, u"&Custom colors:", GridX, CustomY - 16, custom);
    auto* relay = new TClickRelay(this);
    FRelay.reset(relay);
    FDefine = NewButton(this, u"&Define Custom Colors >>", Bounds(GridX, 228, 200, 23));
    FDefine->OnClick = TNotifyEvent(relay, &TClickRelay::Define);
    // With cdPreventFullOpen the full part can never be shown.
    FDefine->SetEnabled(!options.Contains(TColorDialogOption::cdPreventFullOpen));
    FOk = NewButton(this, u"OK", Bounds(GridX, 260, 64, 23));
    FOk->SetModalResult(mrOk);
    // OK is the Default button, so Enter confirms unless another button has the focus.
    FOk->SetDefault(true);
    FCancel = NewButton(this, u"Cancel", Bounds(GridX + 68, 260, 64, 23));
    FCancel->SetModalResult(mrCancel);
    FCancel->SetCancel(true);
    if (options.Contains(TColorDialogOption::cdShowHelp)) {
        FHelp = NewButton(this, u"&Help", Bounds(GridX + 136, 260, 64, 23));
        FHelp->SetModalResult(mrNone);
    }

    auto* spectrum = new TSpectrum(this);
    auto* bar = new TLumBar(this);
    auto* preview = new TPreview(this, &FColor);
    AddLabel(this, u"Color|Sol&id", FullX, 226, nullptr);
    static constexpr const char16_t* names[6] = {u"Hu&e:", u"&Sat:",   u"&Lum:",
                                                 u"&Red:", u"&Green:", u"Bl&ue:"};
    for (int i = 0; i < 6; ++i) {
        // Two columns of three: Hue, Sat and Lum at FullX+110, Red, Green and Blue 88 pixels
        // further right, with rows 24 pixels apart from y = 180.
        int x = FullX + 110 + (i / 3) * 88, y = 180 + (i % 3) * 24;
        auto* e = new TNumberEdit(this, i, x, y);
        FEdits[size_t(i)] = e;
        AddLabel(this, names[i], x - 40, y + 3, e);
    }
    FAdd = NewButton(this, u"&Add to Custom Colors", Bounds(FullX, 260, 220, 23));
    FAdd->OnClick = TNotifyEvent(relay, &TClickRelay::Add);
    // The order matters. Index 1 is the custom grid (SetCustomColor), and 2 and 3 are the spectrum
    // and the bar, which RepaintParts casts back to their types.
    FParts = {basic, custom, spectrum, bar, preview, nullptr};
    // The full part stays hidden until the dialog opens in full.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Left() >= FullX) Controls(i)->SetVisible(false);
    SetActiveControl(FOk);
    // cdPreventFullOpen wins over cdFullOpen.
    if (options.Contains(TColorDialogOption::cdFullOpen) &&
        !options.Contains(TColorDialogOption::cdPreventFullOpen))
        OpenFull();
    ShowValues();
}

TColorDialogForm::~TColorDialogForm() = default;

void TColorDialogForm::OpenFull() {
    // Opening is one-way and happens once. The Define button is disabled afterwards and the form
    // grows to FullWidth.
    if (FFullOpen) return;
    FFullOpen = true;
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Left() >= FullX) Controls(i)->SetVisible(true);
    FDefine->SetEnabled(false);
    SetClientSize(FullWidth, ClientH);
    // FEdits[3] is the Red edit. The focus moves there only while the form is shown.
    if (Visible()) SetActiveControl(static_cast<TWinControl*>(FEdits[3]));
}

TColor TColorDialogForm::CustomColor(int index) const {
    if (index < 0 || index >= CustomCount) throw EListError(u"List index out of bounds");
    return FCustom[size_t(index)];
}

void TColorDialogForm::SetCustomColor(int index, TColor c) {
    if (index < 0 || index >= CustomCount) throw EListError(u"List index out of bounds");
    FCustom[size_t(index)] = c;
    if (FParts[1]) FParts[1]->Invalidate();
}

void TColorDialogForm::SetSelectedColor(TColor c) {
    // The colour is normalised with ColorToRGB before matching. The first equal basic swatch wins,
    // and a custom slot is looked at only when no basic swatch matches.
    FColor = TColor(ColorToRGB(c));
    FHls = ColorToHls(FColor);
    FBasicSel = FCustomSel = -1;
    for (int i = 0; i < BasicCount && FBasicSel < 0; ++i)
        if (BasicColor(i) == FColor) FBasicSel = i;
    for (int i = 0; i < CustomCount && FBasicSel < 0 && FCustomSel < 0; ++i)
        if (FCustom[size_t(i)] == FColor) FCustomSel = i;
    ShowValues();
}

void TColorDialogForm::BasicClicked(int index) {
    FColor = BasicColor(index);
    FHls = ColorToHls(FColor);
    FBasicSel = index;
    FCustomSel = -1;
    ShowValues();
}

void TColorDialogForm::CustomClicked(int index) {
    TColor c = FCustom[size_t(index)];
    // An empty slot picks white, matching how the grid paints it. The slot also becomes the target
    // of the next Add.
    FColor = c == EmptySlot ? clWhite : c;
    FHls = ColorToHls(FColor);
    FCustomSel = index;
    FBasicSel = -1;
    FNextCustom = index; // "Add to Custom Colors" fills the chosen slot
    ShowValues();
}

void TColorDialogForm::SpectrumPicked(int hue, int sat) {
    // Luminosity is kept. Hue stays below 240 and saturation within 0..240.
    FHls.H = std::clamp(hue, 0, HlsMax - 1);
    FHls.S = std::clamp(sat, 0, HlsMax);
    FColor = HlsToColor(FHls);
    FBasicSel = FCustomSel = -1;
    ShowValues();
}

void TColorDialogForm::LumPicked(int lum) {
    FHls.L = std::clamp(lum, 0, HlsMax);
    FColor = HlsToColor(FHls);
    FBasicSel = FCustomSel = -1;
    ShowValues();
}

void TColorDialogForm::EditChanged(int index) {
    // FUpdating is set only while ShowValues or this method rewrite the edits.
    if (FUpdating) return;
    auto value = [this](int i) {
        String t = FEdits[size_t(i)]->Text();
        int v = 0;
        // Edits accept only digits, so each character adds one decimal place. An empty edit counts
        // as 0.
        for (char16_t ch : t) v = v * 10 + (ch - u'0');
        return v;
    };
    if (index < 3) {
        // The edits run Hue, Sat, Lum, but THls is built as H, L, S, so value(2) and value(1) swap
        // places. Hue is capped at 239 and the others at 240.
        FHls = {std::min(value(0), HlsMax - 1), std::min(value(2), HlsMax), std::min(value(1), HlsMax)};
        FColor = HlsToColor(FHls);
    } else {
        // Three digits can reach 999, so each channel is capped at 255.
        FColor = TColor(RGB(std::min(value(3), 255), std::min(value(4), 255), std::min(value(5), 255)));
        FHls = ColorToHls(FColor);
    }
    FBasicSel = FCustomSel = -1;
    // The edit being typed in keeps its text; the others follow.
    FUpdating = true;
    TColorRef c = ColorToRGB(FColor);
    int values[6] = {FHls.H, FHls.S, FHls.L, GetRValue(c), GetGValue(c), GetBValue(c)};
    // Only the other group is rewritten. Typing in Red updates Hue, Sat and Lum, but leaves Green
    // and Blue as typed.
    for (int i = 0; i < 6; ++i)
        if ((index < 3) != (i < 3)) FEdits[size_t(i)]->SetText(Utf8ToString(std::to_string(values[i])));
    FUpdating = false;
    RepaintParts();
}

void TColorDialogForm::AddCustom() {
    // Slots are filled in turn from FNextCustom, and after the last slot filling starts again at
    // 0. Clicking a custom swatch moves this point.
    SetCustomColor(FNextCustom, FColor);
    FCustomSel = FNextCustom;
    FBasicSel = -1;
    FNextCustom = (FNextCustom + 1) % CustomCount;
    RepaintParts();
}

void TColorDialogForm::ShowValues() {
    FUpdating = true;
    TColorRef c = ColorToRGB(FColor);
    int values[6] = {FHls.H, FHls.S, FHls.L, GetRValue(c), GetGValue(c), GetBValue(c)};
    for (int i = 0; i < 6; ++i)
        if (FEdits[size_t(i)]) FEdits[size_t(i)]->SetText(Utf8ToString(std::to_string(values[i])));
    FUpdating = false;
    RepaintParts();
}

void TColorDialogForm::RepaintParts() {
    // The spectrum and bar take their markers from FHls. The preview is invalidated with the rest
    // and repaints FColor.
    if (auto* s = static_cast<TSpectrum*>(FParts[2])) s->Marker = FHls;
    if (auto* b = static_cast<TLumBar*>(FParts[3])) b->Value = FHls;
    for (TControl* p : FParts)
        if (p) p->Invalidate();
}

// ---- the component ----------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent* owner)
    : TComponent(owner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

void TColorDialog::SetCustomColors(const TStrings* v) {
    // A null list clears the stored colours.
    if (v)
        FCustomColors->Assign(*v);
    else
        FCustomColors->Clear();
}

namespace {
String SlotName(int i) {
    // Slot names are letters after "Color": index 0 is "ColorA" and index 2 is "ColorC".
    return u"Color" + String(1, char16_t(u'A' + i));
}

// A slot value: hexadecimal digits of a colour value; anything else is an empty slot.
TColor ParseSlot(const String& s) {
    // "FFFFFFFF", the text SlotText writes for an empty slot, parses above 0xFFFFFF and so reads
    // back as empty. Text such as "FF8000" gives 0xFF8000.
    if (s.empty() || s.size() > 8) return TColorDialogForm::EmptySlot;
    std::uint32_t v = 0;
    for (char16_t ch : s) {
        int d = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                                           : -1;
        if (d < 0) return TColorDialogForm::EmptySlot;
        v = v * 16 + std::uint32_t(d);
    }
    return v > 0xFFFFFF ? TColorDialogForm::EmptySlot : TColor(v);
}

String SlotText(TColor c) {
    if (c == TColorDialogForm::EmptySlot) return u"FFFFFFFF";
    char buf[16];
    // Six upper-case hex digits of the normalised value, for example 0x0080FF becomes "0080FF".
    std::snprintf(buf, sizeof buf, "%06X", unsigned(ColorToRGB(c)));
    return Utf8ToString(buf);
}
} // namespace

bool TColorDialog::Execute() {
    // A second Execute while the dialog is running returns false at once.
    if (FForm) return false;
    auto form = std::make_unique<TColorDialogForm>(nullptr, FOptions);
    form->SetHelpContext(FHelpContext);
    for (int i = 0; i < TColorDialogForm::CustomCount; ++i)
        form->SetCustomColor(i, ParseSlot(FCustomColors->Values(SlotName(i))));
    form->SetSelectedColor(FColor);
    // The dialog opens over the form it belongs to (else over the main form).
    TCustomForm* over = dynamic_cast<TCustomForm*>(Owner());
    // A control owner that is not itself a form centres the dialog over its parent form.
    if (auto* c = dynamic_cast<TControl*>(Owner()); c && !over) over = GetParentForm(c);
    if (over && over->Visible()) {
        form->SetPosition(TPosition::poDesigned);
        // Centres the dialog on the owner form. A 600-pixel-wide owner and a 464-pixel-wide dialog
        // put the dialog 68 pixels in.
        form->SetBounds(over->Left() + (over->Width() - form->Width()) / 2,
                        over->Top() + (over->Height() - form->Height()) / 2, form->Width(), form->Height());
    }
    FForm = form.get();
    // The guard clears FForm even when ShowModal throws, so a later Execute is not refused.
    TScopeGuard closed([this] { FForm = nullptr; }); // the form goes with this scope
    OnShow(this);
    const TModalResult r = form->ShowModal();
    bool ok = r == mrOk;
    // Only OK writes back the colour and rebuilds the list, one line per slot with empty slots as
    // FFFFFFFF. Cancel leaves both unchanged.
    if (ok) {
        FColor = form->SelectedColor();
        FCustomColors->Clear();
        for (int i = 0; i < TColorDialogForm::CustomCount; ++i)
            FCustomColors->Add(SlotName(i) + u"=" + SlotText(form->CustomColor(i)));
    }
    OnClose(this);
    return ok;
}

} // namespace zrk
