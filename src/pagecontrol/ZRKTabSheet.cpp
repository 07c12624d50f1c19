// SPDX-License-Identifier: MIT
#include "pagecontrol/ZRKTabSheet.h"

#include "pagecontrol/ZRKPageControl.h"
#include "paint/ZRKBevel.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

using State = TComponentStateFlag;

// Published properties for streaming. ImageIndex and ListIndex share one getter and setter pair,
// told apart by the Index value 0 or 1.
ZRK_CLASS_IMPL_PUBLISHED(TZRKTabSheet, TZRKCustomSheet, &ComponentFactory<TZRKTabSheet>) {
    using S = TZRKTabSheet;
    P.Prop<&S::TabEnabled, &S::SetTabEnabled>(u"TabEnabled").Default(true);
    P.Prop<&S::TabVisible, &S::SetTabVisible>(u"TabVisible").Default(true);
    P.Prop<&S::ImageList, &S::SetImageList>(u"ImageList");
    P.Prop<&S::GetImageIndex, &S::SetImageIndex>(u"ImageIndex").Index(0).Default(0);
    P.Prop<&S::GetImageIndex, &S::SetImageIndex>(u"ListIndex").Index(1).Default(0);
}

TZRKTabSheet::TZRKTabSheet(TComponent* owner) : TZRKCustomSheet(owner) {}

namespace {
// Sets Enabled on every child of parent. It recurses only into windowed children that accept
// controls, so a nested panel's contents follow while a windowed control that takes no children is
// set but not entered.
void EnableTree(TWinControl* parent, bool v) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        c->SetEnabled(v);
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HasStyle(TControlStyleFlag::csAcceptsControls))
            EnableTree(w, v);
    }
}
} // namespace

TZRKPageControl* TZRKTabSheet::PageControl() const {
    return dynamic_cast<TZRKPageControl*>(SheetControl());
}

void TZRKTabSheet::SetPageControl(TZRKPageControl* v) {
    SetSheetControl(v);
}

// A repeated value returns at once, so the tree walk runs only on a real change. The page control
// is repainted so its tab strip shows the new enabled state.
void TZRKTabSheet::SetTabEnabled(bool v) {
    if (v == FTabEnabled) return;
    FTabEnabled = v;
    EnableTree(this, v);
    if (TZRKPageControl* pc = PageControl()) pc->Invalidate();
}

// The base handler runs first so the new text is in place. Only the tab area is invalidated, and
// only when the sheet has a tab and sits in a page control.
void TZRKTabSheet::CMTextChanged(TMessage& m) {
    TZRKCustomSheet::WndProc(m);
    TZRKPageControl* pc = PageControl();
    if (!Included() || !pc) return;
    pc->InvalidateRect(pc->TabAreaRect(), false);
}

// The base handler runs first so the new colour is stored before children are told.
void TZRKTabSheet::CMColorChanged(TMessage& m) {
    TZRKCustomSheet::WndProc(m);
    TZRKPageControl* pc = PageControl();
    if (!pc) return;
    // Transparent children copy the new colour only when told.
    if (!IsThemed() || HasStyle(TControlStyleFlag::csOpaque)) {
        TMessage t{CM_ZRKTHEMECHANGED, 0, 0, 0};
        Broadcast(t);
    }
    // A hidden page has no tab showing its colour, so the page control is repainted only while the
    // sheet is included.
    if (Included()) pc->Invalidate();
}

// Each handler calls the base WndProc itself, so these two messages reach the base exactly once.
void TZRKTabSheet::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_TEXTCHANGED:
        return CMTextChanged(m);
    case CM_COLORCHANGED:
        return CMColorChanged(m);
    default:
        TZRKCustomSheet::WndProc(m);
    }
}

// Nothing is painted while the component is loading or reading, or while it is not showing. The
// background goes first and the bevel is drawn over it along the client rectangle.
void TZRKTabSheet::Paint() {
    if (HasState(State::csLoading) || HasState(State::csReading) || !Showing()) return;
    PaintBackground();
    PanelBevel()->PaintBevel(Canvas(), ClientRect(), TransparentBorder());
}

} // namespace zrk
