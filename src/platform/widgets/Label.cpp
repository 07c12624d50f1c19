// SPDX-License-Identifier: MIT
#include "platform/widgets/Label.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/WinControl.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"

namespace zrk {

namespace {

// Built once, on the first call, as a function-local static; the names are in the same order as
// TTextLayoutPos, so an ordinal read from a stream maps straight onto the enum.
const TTypeInfo& LayoutType() {
    static const TTypeInfo t = MakeEnumType(u"TTextLayout", {u"tlTop", u"tlCenter", u"tlBottom"});
    return t;
}

} // namespace

// A label takes its parent's colour by default; once it has its own, the colour is always
// written, since reading it must not fall back to the parent's.
ZRK_CLASS_IMPL_PUBLISHED(TLabel, TGraphicControl, &ComponentFactory<TLabel>) {
    P.Prop<&TLabel::Color, &TLabel::SetColor>(u"Color", ColorType())
        .NoDefault()
        .Stored<&TLabel::IsColorStored>();
    // The default of true matches the constructor's SetParentColor(true), so a fresh label writes
    // nothing for ParentColor.
    P.Prop<&TLabel::ParentColor, &TLabel::SetParentColor>(u"ParentColor").Default(true);
    P.Prop<&TLabel::Alignment, &TLabel::SetAlignment>(u"Alignment", AlignmentType())
        .Default(TAlignment::taLeftJustify);
    // The default of true matches the constructor's SetAutoSize(true).
    P.Prop<&TLabel::AutoSize, &TLabel::SetAutoSize>(u"AutoSize").Default(true);
    P.Prop<&TLabel::Caption, &TLabel::SetCaption>(u"Caption");
    P.Prop<&TLabel::Layout, &TLabel::SetLayout>(u"Layout", LayoutType()).Default(TTextLayoutPos::tlTop);
    P.Prop<&TLabel::ShowAccelChar, &TLabel::SetShowAccelChar>(u"ShowAccelChar").Default(true);
    // The default of false agrees with the constructor including csOpaque, since Transparent() is
    // the absence of that flag.
    P.Prop<&TLabel::Transparent, &TLabel::SetTransparent>(u"Transparent").Default(false);
    P.Prop<&TLabel::WordWrap, &TLabel::SetWordWrap>(u"WordWrap").Default(false);
}

// csOpaque makes a new label paint its own background. 65 by 13 is only the starting box; once
// AutoSize is on, CanAutoSize fits the size to the caption.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    FControlStyle.Include(TControlStyleFlag::csOpaque).Include(TControlStyleFlag::csReplicatable);
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
    SetAutoSize(true);
}

// DT_EXPANDTABS is always set, and left justification adds no flag because DT_LEFT is zero. For
// example, a centred, word-wrapped label that shows accelerators gives DT_EXPANDTABS |
// DT_WORDBREAK | DT_CENTER. Without ShowAccelChar, DT_NOPREFIX draws '&' as itself.
UINT TLabel::TextFormat() const {
    UINT f = DT_EXPANDTABS;
    if (FWordWrap) f |= DT_WORDBREAK;
    if (!FShowAccelChar) f |= DT_NOPREFIX;
    if (FAlignment == TAlignment::taCenter)
        f |= DT_CENTER;
    else if (FAlignment == TAlignment::taRightJustify)
        f |= DT_RIGHT;
    return f;
}

void TLabel::SetAlignment(TAlignment v) {
    if (v == FAlignment) return;
    FAlignment = v;
    Invalidate();
}

void TLabel::SetLayout(TTextLayoutPos v) {
    if (v == FLayout) return;
    FLayout = v;
    Invalidate();
}

// Wrapping changes the measured height, so AdjustSize re-runs autosizing before the repaint.
void TLabel::SetWordWrap(bool v) {
    if (v == FWordWrap) return;
    FWordWrap = v;
    AdjustSize();
    Invalidate();
}

// There is no field behind this property; the state lives only in the csOpaque style flag, so the
// early return compares through the getter.
void TLabel::SetTransparent(bool v) {
    if (v == Transparent()) return;
    if (v)
        FControlStyle.Exclude(TControlStyleFlag::csOpaque);
    else
        FControlStyle.Include(TControlStyleFlag::csOpaque);
    Invalidate();
}

// Switching DT_NOPREFIX changes whether '&' is counted in the measured width, so the size is
// adjusted again.
void TLabel::SetShowAccelChar(bool v) {
    if (v == FShowAccelChar) return;
    FShowAccelChar = v;
    AdjustSize();
    Invalidate();
}

// The label registers for free notification so that Notification can clear the pointer when the
// target is destroyed. The old target is unregistered first so that it stops notifying this label.
void TLabel::SetFocusControl(TWinControl* c) {
    if (c == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = c;
    if (c) c->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Only the control being removed is forgotten; other removals pass through the base class
    // untouched.
    if (operation == TOperation::opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// An empty caption is measured as one space, so an autosized label keeps one line's height instead
// of collapsing to zero. With WordWrap the text wraps at the current Width, and only the height
// changes. Without it, the limit passed is 0 and the measured width replaces Width. It always
// agrees to resize.
bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
    String text = Caption().empty() ? String(u" ") : Caption();
    TSize s = MeasureControlText(*Font(), text, TextFormat(), FWordWrap ? Width() : 0);
    if (!FWordWrap) newWidth = s.cx;
    newHeight = s.cy;
    return true;
}

// The background is filled only when the label is opaque; a transparent label leaves what lies
// beneath showing.
void TLabel::Paint() {
    HDC dc = Canvas().Handle();
    TRect r = ClientRect();
    if (!Transparent()) {
        FillSolidRect(dc, r, Color());
    }
    UINT f = TextFormat();
    // The caption is measured with the same flags it is drawn with. For example, a client height
    // of 30 and a text height of 13 give dy 17: tlCenter moves the top down 8 and tlBottom moves
    // it down 17. Text taller than the client gives a negative dy, which moves the text up.
    if (FLayout != TTextLayoutPos::tlTop) {
        TSize s = MeasureControlText(*Font(), Caption(), f, FWordWrap ? r.Width() : 0);
        int dy = r.Height() - s.cy;
        r.Top += FLayout == TTextLayoutPos::tlCenter ? dy / 2 : dy;
    }
    // A disabled label is drawn embossed: a highlight copy offset by one pixel right and down,
    // then a shadow copy at the true position on top of it.
    if (IsEnabledInTree()) {
        DrawControlText(dc, *Font(), Caption(), r, f);
    } else {
        OffsetRect(r, 1, 1);
        DrawControlText(dc, *Font(), Caption(), r, f, clBtnHighlight);
        OffsetRect(r, -1, -1);
        DrawControlText(dc, *Font(), Caption(), r, f, clBtnShadow);
    }
}

// CM_DIALOGCHAR never reaches the base class. Result 1 reports the key as used, and only when
// every condition holds and the target can take focus.
void TLabel::WndProc(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        if (FFocusControl && IsEnabledInTree() && FShowAccelChar && IsAccel(WideChar(m.WParam), Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            m.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(m);
}

} // namespace zrk
