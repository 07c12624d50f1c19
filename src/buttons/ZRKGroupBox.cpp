// SPDX-License-Identifier: MIT
#include "buttons/ZRKGroupBox.h"

#include "paint/ZRKBevel.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKCustomGroupBox, TZRKCustomParentPanel, nullptr)

const TTypeInfo& GroupCaptionAlignType() {
    // The names are given in the same order as the enumerators of TZRKGroupCaptionAlign, so each
    // published name maps to the value with the same ordinal. Being a function-local static, the
    // type is built once, on first use.
    static const TTypeInfo t = MakeEnumType(
        u"TZRKGroupCaptionAlign", {u"gcaTopLeft", u"gcaTopCenter", u"gcaTopRight", u"gcaLeftBottom",
                                   u"gcaLeftCenter", u"gcaLeftTop", u"gcaBottomLeft", u"gcaBottomCenter",
                                   u"gcaBottomRight", u"gcaRightTop", u"gcaRightCenter", u"gcaRightBottom"});
    return t;
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKGroupBox, TZRKCustomGroupBox, &ComponentFactory<TZRKGroupBox>) {
    PublishGroupBox<TZRKGroupBox>(P);
}

using GA = TZRKGroupCaptionAlign;
using GS = TZRKGroupSide;
using AG = TZRKAlignment;
using State = TComponentStateFlag;

// ---- geometry --------------------------------------------------------------------------------

TZRKGroupSide GroupCaptionSide(TZRKGroupCaptionAlign a) noexcept {
    // The twelve alignments come in runs of three per side, in the same order as TZRKGroupSide, so
    // integer division picks the side. For example, gcaBottomCenter is 7, and 7 / 3 = 2 gives
    // gsBottom; gcaRightTop is 9 and gives gsRight.
    return TZRKGroupSide(int(a) / 3);
}

int GroupCaptionAngle(TZRKGroupCaptionAlign a) noexcept {
    switch (GroupCaptionSide(a)) {
    case GS::gsLeft:
        return 90;
    case GS::gsRight:
        return 270;
    default:
        return 0;
    }
}

TZRKAlignment GroupCaptionTextAlignment(TZRKGroupCaptionAlign a) noexcept {
    switch (a) {
    case GA::gcaTopLeft:
    case GA::gcaLeftTop:
        return AG::agTopLeft;
    case GA::gcaTopCenter:
        return AG::agTopCenter;
    case GA::gcaTopRight:
    case GA::gcaRightTop:
        return AG::agTopRight;
    case GA::gcaLeftCenter:
        return AG::agCenterLeft;
    case GA::gcaRightCenter:
        return AG::agCenterRight;
    case GA::gcaLeftBottom:
    case GA::gcaBottomLeft:
        return AG::agBottomLeft;
    case GA::gcaBottomCenter:
        return AG::agBottomCenter;
    case GA::gcaBottomRight:
    case GA::gcaRightBottom:
        return AG::agBottomRight;
    }
    // Reached only for a value outside the twelve enumerators.
    return AG::agTopLeft;
}

TZRKGroupCaptionGeometry GroupCaptionGeometry(TZRKGroupCaptionAlign a, int h, int w, int height,
                                              int offset) noexcept {
    // offL sits at the start of the side as the text reads it, offR at its end.
    int offL = 0, offR = 0;
    // Centered alignments take no offset; every other alignment offsets from one end only. On the
    // left side the text runs upward, so gcaLeftBottom starts its reading at the bottom and takes
    // offL.
    switch (a) {
    case GA::gcaTopLeft:
    case GA::gcaLeftBottom:
    case GA::gcaBottomLeft:
    case GA::gcaRightTop:
        offL = offset;
        break;
    case GA::gcaTopRight:
    case GA::gcaLeftTop:
    case GA::gcaBottomRight:
    case GA::gcaRightBottom:
        offR = offset;
        break;
    default:
        break;
    }
    // The frame begins about halfway down the caption band, so the frame line runs through the
    // middle of the text. For example, h = 14 gives half = 6.
    const int half = h / 2 - 1;
    switch (GroupCaptionSide(a)) {
    case GS::gsTop:
        // Example for gcaTopLeft with h = 14, w = 185, height = 105 and offset = 8: the band is
        // {8, 0, 185, 14} and the frame is {0, 6, 185, 105}.
        return {{offL, 0, w - offR, h}, {0, half, w, height}};
    case GS::gsLeft:
        return {{0, offR, h, height - offL}, {half, 0, w, height}};
    case GS::gsBottom:
        return {{offL, height - h, w - offR, height}, {0, 0, w, height - half}};
    case GS::gsRight:
        // The right-side band starts 2 pixels below offL, unlike the other three sides.
        return {{w - h, offL + 2, w, height - offR}, {0, 0, w - half, height}};
    }
    return {};
}

// The widened edge is where the text begins as it reads: left for horizontal text, bottom for text
// turned 90 (it reads upward), and top for text turned 270.
TRect GroupCaptionGap(TZRKGroupCaptionAlign a, const TRect& text) noexcept {
    TRect r = text;
    switch (GroupCaptionSide(a)) {
    case GS::gsTop:
    case GS::gsBottom:
        r.Left -= 2;
        break;
    case GS::gsLeft:
        r.Bottom += 2;
        break;
    case GS::gsRight:
        r.Top -= 2;
        break;
    }
    return r;
}

// Only the caption's side loses space, and it loses the whole band height rather than half of it,
// so children never overlap the caption.
TRect GroupChildArea(TZRKGroupCaptionAlign a, const TRect& rect, int h) noexcept {
    TRect r = rect;
    switch (GroupCaptionSide(a)) {
    case GS::gsTop:
        r.Top += h;
        break;
    case GS::gsLeft:
        r.Left += h;
        break;
    case GS::gsBottom:
        r.Bottom -= h;
        break;
    case GS::gsRight:
        r.Right -= h;
        break;
    }
    return r;
}

// ---- TZRKCustomGroupBox ----------------------------------------------------------------------

TZRKCustomGroupBox::TZRKCustomGroupBox(TComponent* owner) : TZRKCustomParentPanel(owner) {
    // The caption font copies the control font before its OnChange is hooked, so this Assign
    // raises no CaptionFontChanged while the box is still being built.
    FCaptionFont = std::make_unique<TFont>();
    FCaptionFont->Assign(Font());
    FCaptionFont->OnChange = TNotifyEvent(this, &TZRKCustomGroupBox::CaptionFontChanged);
    FFont3D = std::make_unique<TZRK3DCaption>(this);
    FFont3D->SetOnChange(TNotifyEvent(this, &TZRKCustomGroupBox::CaptionFontChanged));
    FFontFX = std::make_unique<TZRKFxCaption>();
    FControlStyle.Include(TControlStyleFlag::csAcceptsControls).Include(TControlStyleFlag::csSetCaption);
    FBevel->SetSupportWindowsMode(false);
    FBevel->SetMode(TZRKBevelMode::bmWindows);
    SetParentColor(true);
    SetParentBackground(true);
    // The box starts at 185 x 105, keeping its current position.
    SetBounds(Left(), Top(), 185, 105);
    // Run last, once the caption font, the 3D effect and the bevel mode are set, so that
    // FCaptionHeight is valid before the first alignment or paint.
    UpdateCaptionMetrics();
}

// Both change handlers are cleared so that nothing raised while the owned font and effect objects
// are destroyed after this body calls back into the box.
TZRKCustomGroupBox::~TZRKCustomGroupBox() {
    FCaptionFont->OnChange = nullptr;
    FFont3D->SetOnChange(nullptr);
}

// Every character below 33 counts as blank, which covers the space and all control characters. For
// example, "  &Options\t" becomes "&Options". A caption made only of blanks yields an empty
// string, and Paint then draws a frame with no gap.
String TZRKCustomGroupBox::TrimmedCaption() const {
    StringView s = Caption();
    while (!s.empty() && s.front() < 33) s.remove_prefix(1);
    while (!s.empty() && s.back() < 33) s.remove_suffix(1);
    return String(s);
}

void TZRKCustomGroupBox::UpdateCaptionMetrics() {
    // The drawn effect is rebuilt from the 3D settings each time, then given the turn that the
    // current side needs.
    FFontFX->Assign(FFont3D.get());
    FFontFX->SetAngle(GroupCaptionAngle(FAlignCaption));
    // Raster fonts do not turn.
    if (FFontFX->Angle() != 0 && !IsTrueTypeFont(*FCaptionFont)) {
        // The handler is detached while the name is changed, so this repair does not re-enter
        // CaptionFontChanged and does not clear FCaptionParentFont as an explicit font change
        // would.
        TNotifyEvent saved = FCaptionFont->OnChange;
        FCaptionFont->OnChange = nullptr;
        FCaptionFont->SetName(u"Arial");
        FCaptionFont->OnChange = saved;
    }
    FCaptionHeight = CaptionTextHeight(FFont3D.get(), FCaptionFont.get());
}

void TZRKCustomGroupBox::CaptionFontChanged(TObject* sender) {
    // Only a change to the caption font itself ends following the parent font; a change to the 3D
    // effect leaves that setting alone.
    if (sender == FCaptionFont.get()) FCaptionParentFont = false;
    UpdateCaptionMetrics();
    // While loading, only the metrics are refreshed; alignment and painting are left to the end of
    // loading.
    if (HasState(State::csLoading)) return;
    Realign();
    Invalidate();
}

void TZRKCustomGroupBox::SetAlignment(TZRKGroupCaptionAlign v) {
    if (v == FAlignCaption) return;
    FAlignCaption = v;
    UpdateCaptionMetrics();
    Realign();
    Invalidate();
}

void TZRKCustomGroupBox::SetCaptionOffset(int v) {
    if (v == FCaptionOffSet) return;
    FCaptionOffSet = v;
    SettingsChanged(nullptr);
}

void TZRKCustomGroupBox::SetShowAccelChar(bool v) {
    if (v == FAccelChar) return;
    FAccelChar = v;
    SettingsChanged(nullptr);
}

// A null source is ignored. Assign raises the caption font's OnChange, which turns off
// CaptionParentFont through CaptionFontChanged.
void TZRKCustomGroupBox::SetCaptionFont(TFont* v) {
    if (v) FCaptionFont->Assign(v);
}

void TZRKCustomGroupBox::SetCaptionParentFont(bool v) {
    if (v == FCaptionParentFont) return;
    FCaptionParentFont = v;
    // Going through the parent-font message makes WndProc copy the control font into the caption
    // font at once when the flag is turned back on.
    if (Parent()) Perform(CM_PARENTFONTCHANGED);
}

void TZRKCustomGroupBox::SetCaptionFont3D(TZRK3DCaption* v) {
    if (v) FFont3D->Assign(v);
}

void TZRKCustomGroupBox::SetCtlXPCaptionColor(bool v) {
    if (v == FCtlXPCaption) return;
    FCtlXPCaption = v;
    Invalidate();
}

void TZRKCustomGroupBox::CreateParams(TCreateParams& p) {
    TZRKCustomParentPanel::CreateParams(p);
    // The frame is painted; the window keeps neither a client edge nor a border.
    p.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
    p.Style &= ~DWORD(WS_BORDER);
}

void TZRKCustomGroupBox::AlignControls(TControl* control, TRect& rect) {
    // The client rectangle is first reduced by the caption band on its side; the base class then
    // aligns the children inside what remains.
    rect = GroupChildArea(FAlignCaption, rect, FCaptionHeight);
    TZRKCustomParentPanel::AlignControls(control, rect);
}

void TZRKCustomGroupBox::PaintFrame(const TRect& frame) {
    TCanvas& c = Canvas();
    TZRKBevel* bevel = PanelBevel();
    // Bevel modes other than bmWindows draw the panel's own bevel and ignore the theme.
    if (bevel->Mode() != TZRKBevelMode::bmWindows) {
        bevel->PaintBevel(c, frame, true);
        return;
    }
    if (IsThemed()) {
        ThemeServicesInstance().DrawElement(
            EffectiveThemeMode(), c.Handle(),
            Enabled() ? TThemedButton::tbGroupBoxNormal : TThemedButton::tbGroupBoxDisabled, frame);
        return;
    }
    TRect r = frame;
    DrawStandardBorder(c, r, TZRKBorderStyle::lsFrameInset, BF_RECT);
}

void TZRKCustomGroupBox::Paint() {
    if (HasState(State::csLoading) || !HandleAllocated()) return;
    PaintBackground();
    const String text = TrimmedCaption();
    const int w = ClientWidth(), h = ClientHeight();
    // Without text, the frame takes the whole client rectangle, with no caption band and no gap.
    if (text.empty()) return PaintFrame(GetClientRect());
    const TZRKGroupCaptionGeometry g =
        GroupCaptionGeometry(FAlignCaption, FCaptionHeight, w, h, FCaptionOffSet);
    TCanvas& c = Canvas();
    // Turned text is put out glyph by glyph: it shows no accelerator underline.
    const int angle = FFontFX->Angle();
    const bool accel = FAccelChar && angle == 0;
    const String shown = angle != 0 && FAccelChar ? StripPrefix(text) : text;
    const Cardinal flags = DT_SINGLELINE | (accel ? 0u : Cardinal(DT_NOPREFIX));
    // The text's own size, turned with the caption, placed in the band.
    TRect size{0, 0, g.Band.Width(), g.Band.Height()};
    MeasureCaptionText(shown, FFont3D.get(), size, flags, 0, accel, false, FCaptionFont.get());
    // MeasureCaptionText measures the text unturned. For a turned caption the width and height are
    // swapped, so a 60 x 14 text takes a 14 x 60 rectangle in the band before it is aligned.
    TRect item = angle == 0 ? size : TRect{0, 0, size.Height(), size.Width()};
    const TRect textRect = AlignRect(GroupCaptionTextAlignment(FAlignCaption), item, g.Band);

    HDC dc = c.Handle();
    // The gap is cut out of the clip region only while the frame is drawn. RestoreDC brings the
    // full clip back before the caption is drawn.
    const int saved = SaveDC(dc);
    const TRect gap = GroupCaptionGap(FAlignCaption, textRect);
    ExcludeClipRect(dc, gap.Left, gap.Top, gap.Right, gap.Bottom);
    PaintFrame(g.Frame);
    RestoreDC(dc, saved);

    c.Font().Assign(FCaptionFont.get());
    TColor color = FCaptionFont->Color();
    if (IsThemed() && FCtlXPCaption) {
        TZRKThemeServices& ts = ThemeServicesInstance();
        TThemedElementDetails d =
            ts.GetDetails(TThemedElement::teButton, Enabled() ? int(TThemedButton::tbGroupBoxNormal)
                                                              : int(TThemedButton::tbGroupBoxDisabled));
        TColor themed = ts.GetThemeColor(EffectiveThemeMode(), d, TMT_TEXTCOLOR);
        // A theme that gives no text color (clNone) leaves the caption font's own color.
        if (themed != clNone) color = themed;
    }
    c.Font().SetColor(color);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    // A turned text starts at the corner its baseline begins from.
    FFontFX->SetPosXY(angle == 270 ? textRect.Width() : 0, angle == 90 ? textRect.Height() : 0);
    TZRKDrawTextStyles styles{TZRKDrawTextStyle::dt3DDisabled};
    if (Enabled()) styles.Include(TZRKDrawTextStyle::dtEnabled);
    DrawCaptionText(c, shown, FFontFX.get(), textRect, flags, styles);
    // The canvas font is set back to the control font once the caption is drawn.
    c.Font().Assign(Font());
}

bool TZRKCustomGroupBox::CaptionAccelerator() {
    // Focus goes to the first child, in Controls order, that is a windowed control and can take
    // focus. Graphic children are skipped.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->CanFocus()) {
            w->SetFocus();
            return true;
        }
    return false;
}

void TZRKCustomGroupBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        // The character counts as handled only when a child really took focus. Otherwise it goes
        // on to the base class like any other dialog character.
        if (FAccelChar && CanFocus() && IsAccel(WideChar(m.WParam), Caption()) && CaptionAccelerator()) {
            m.Result = 1;
            return;
        }
        return TZRKCustomParentPanel::WndProc(m);
    case CM_FONTCHANGED:
    case CM_PARENTFONTCHANGED:
        // The base class handles the message first, so the control font is already updated when it
        // is copied into the caption font.
        TZRKCustomParentPanel::WndProc(m);
        if (FCaptionParentFont) {
            TNotifyEvent saved = FCaptionFont->OnChange;
            FCaptionFont->OnChange = nullptr;
            // OnChange is detached during the copy, so FCaptionParentFont stays true; the metrics
            // and the layout are then updated directly.
            FCaptionFont->Assign(Font());
            FCaptionFont->OnChange = saved;
            UpdateCaptionMetrics();
            Realign();
        }
        Invalidate();
        return;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        TZRKCustomParentPanel::WndProc(m);
        Invalidate();
        return;
    default:
        TZRKCustomParentPanel::WndProc(m);
    }
}

} // namespace zrk
