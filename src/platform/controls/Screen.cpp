// SPDX-License-Identifier: MIT
#include "platform/controls/Screen.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace zrk {

// Answers one TScreen that is built on the first call and lives for the rest of the program, so
// every caller and every input-manager hook below shares the same lists.
TScreen& TScreen::Get() {
    static TScreen s;
    return s;
}

// Installs three input-manager hooks. Each one reaches the screen through TScreen::Get() rather
// than by capturing this, and all of them are only called later from the input manager.
TScreen::TScreen() {
    auto& im = TInputManager::Get();
    im.WindowAtPoint = [](TPoint p) { return TScreen::Get().WindowAtPoint(p); };
    im.ActiveWindow = []() -> TWinControl* { return TScreen::Get().ActiveForm(); };
    im.AcceptsInput = [](TWinControl* w) { return TScreen::Get().AcceptsInput(w); };
}

TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount()) throw EListError(u"List index out of bounds");
    return FForms[size_t(index)];
}

// The new form is stored before the observers hear about the old one, so they already see f as
// ActiveForm(). Re-activating the same form, or activating from no form, announces nothing.
void TScreen::SetActiveForm(TCustomForm* f) {
    TCustomForm* old = FActiveForm;
    FActiveForm = f;
    if (old && old != f) FormDeactivated(old);
}

void TScreen::FormDeactivated(TCustomForm* form) {
    // Iterates a copy so that an observer may add or remove observers from its callback. The find
    // below skips any observer that an earlier callback in the same round removed.
    std::vector<TActivationObserver*> observers = FActivationObservers;
    for (TActivationObserver* o : observers)
        if (std::find(FActivationObservers.begin(), FActivationObservers.end(), o) !=
            FActivationObservers.end())
            o->FormDeactivated(form);
}

// Adding an observer twice keeps one entry, so it is told only once per deactivation.
void TScreen::AddActivationObserver(TActivationObserver* observer) {
    if (!observer) throw EInvalidArgument(u"No activation observer to add");
    if (std::find(FActivationObservers.begin(), FActivationObservers.end(), observer) ==
        FActivationObservers.end())
        FActivationObservers.push_back(observer);
}

void TScreen::RemoveActivationObserver(TActivationObserver* observer) noexcept {
    std::erase(FActivationObservers, observer);
}

int TScreen::Width() const {
    return Backend().ScreenRect().Width();
}
int TScreen::Height() const {
    return Backend().ScreenRect().Height();
}
TRect TScreen::WorkAreaRect() const {
    return Backend().WorkArea();
}
TRect TScreen::DesktopRect() const {
    return Backend().ScreenRect();
}

void TScreen::SetCursor(TCursor c) {
    if (c == FCursor) return;
    FCursor = c;
    // crDefault hands the cursor back to the control under the mouse.
    TInputManager::Get().UpdateCursor();
}

// Erasing first keeps each window in the list once. The window then goes to the back of the
// vector, which is the front of the stacking order, and a window not yet listed is simply added
// there.
void TScreen::BringWindowToTop(TWinControl* w) {
    std::erase(FTop, w);
    FTop.push_back(w);
}

void TScreen::WindowHidden(TWinControl* w) noexcept {
    std::erase(FTop, w);
}

// Walks from the front window to the back one and answers the first hit. A popup that was brought
// to the top after a form therefore wins where the two overlap.
TWinControl* TScreen::WindowAtPoint(TPoint screen) const {
    for (auto it = FTop.rbegin(); it != FTop.rend(); ++it) {
        TWinControl* w = *it;
        // Transparent windows let the mouse through to what is under them.
        if (!w->Visible() || (w->WindowExStyle() & WS_EX_TRANSPARENT)) continue;
        TPoint p = w->ScreenToClient(screen);
        if (w->ClientRect().Contains(p)) return w;
    }
    return nullptr;
}

void TScreen::PushModal(TCustomForm* f) {
    FModal.push_back(f);
}

// Removes only the innermost entry of f. std::next(it).base() turns the reverse iterator into a
// forward one that names the same element.
void TScreen::PopModal(TCustomForm* f) noexcept {
    auto it = std::find(FModal.rbegin(), FModal.rend(), f);
    if (it != FModal.rend()) FModal.erase(std::next(it).base());
}

// Without a modal form, or for no window, input always gets through. Otherwise only the innermost
// modal form and windows stacked after it are accepted: with FTop = [A, M, P] and M modal, P is
// accepted and A is refused. A window missing from FTop is refused too.
bool TScreen::AcceptsInput(TWinControl* top) const {
    if (FModal.empty() || !top) return true;
    TCustomForm* modal = FModal.back();
    if (top == modal) return true;
    auto mi = std::find(FTop.begin(), FTop.end(), modal);
    auto ti = std::find(FTop.begin(), FTop.end(), top);
    return mi != FTop.end() && ti != FTop.end() && ti > mi;
}

void TScreen::AddForm(TCustomForm* f) {
    FForms.push_back(f);
}

// Drops f from every list. Unlike SetActiveForm, clearing the active form here does not tell the
// activation observers.
void TScreen::RemoveForm(TCustomForm* f) noexcept {
    std::erase(FForms, f);
    std::erase(FTop, static_cast<TWinControl*>(f));
    PopModal(f);
    if (FActiveForm == f) FActiveForm = nullptr;
}

} // namespace zrk
