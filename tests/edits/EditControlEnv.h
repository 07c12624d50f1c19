// SPDX-License-Identifier: MIT
// A form with one unthemed edit on it, the helpers that drive it through the input
// dispatcher, and an edit that answers the search questions without a dialog.
#pragma once

#include "../platform/controls/ControlTestEnv.h"
#include "edits/ZRKCustomEdit.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zrk::test {

class TTestEdit : public TZRKCustomEdit {
public:
    explicit TTestEdit(TComponent* owner) : TZRKCustomEdit(owner) {
        OnChange = TNotifyEvent(this, &TTestEdit::Changed);
        OnModified = TNotifyEvent(this, &TTestEdit::ModifiedEvent);
        OnCursorPosChanged = TNotifyEvent(this, &TTestEdit::CursorEvent);
        OnTextChangedAt = TZRKTextChangeEvent(this, &TTestEdit::TextAt);
    }
    struct {
        int change = 0, modified = 0, cursor = 0;
        std::vector<int> textAt;
    } Counts;
    std::vector<std::string> Asked;
    bool RestartAnswer = false;
    std::deque<TZRKReplaceAnswer> ReplaceAnswers; // Cancel once they run out
    bool RefuseC = false;                         // takes no text with a 'c' in it, as a mask might

    bool CanEdit(StringView s) override {
        return !(RefuseC && s.find(u'c') != StringView::npos) && TZRKCustomEdit::CanEdit(s);
    }

protected:
    bool AskRestart(bool atBottom) override {
        Asked.push_back(atBottom ? "restart from top" : "restart from bottom");
        return RestartAnswer;
    }
    TZRKReplaceAnswer AskReplace(bool) override {
        if (ReplaceAnswers.empty()) return TZRKReplaceAnswer::raCancel;
        TZRKReplaceAnswer a = ReplaceAnswers.front();
        ReplaceAnswers.pop_front();
        return a;
    }

private:
    void Changed(TObject*) { ++Counts.change; }
    void ModifiedEvent(TObject*) { ++Counts.modified; }
    void CursorEvent(TObject*) { ++Counts.cursor; }
    void TextAt(TObject*, int pos) { Counts.textAt.push_back(pos); }
};

struct EditEnv : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TTestEdit* E = nullptr;

    void SetUp() override {
        ControlEnv::SetUp();
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        F = MakeForm(400, 200);
        F->SetColor(clBtnFace);
        E = new TTestEdit(F);
        Place(E);
        F->Show();
        Application().IdleHook = [this] {
            TPopupMenu* m = E ? E->DefaultPopupMenu() : nullptr;
            if (!m || !m->IsOpen()) return false;
            PressKey(VK_ESCAPE);
            return true;
        };
        TPaintCycle::UpdateAll();
    }
    void TearDown() override {
        Application().IdleHook = nullptr;
        delete F;
        ZRKApplication()->SetEditMode({TZRKEditMode::emInsert});
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    void Place(TZRKCustomEdit* e, TRect bounds = Bounds(10, 10, 200, 24)) {
        e->SetThemeMode(TZRKThemeMode::ttmNone);
        e->SetBoundsRect(bounds);
        e->SetParent(F);
    }
    // The edit with this text, focused, the caret at `caret`, nothing selected, every option
    // as a new edit has it.
    void Fresh(const String& text, int caret) {
        Clock.Advance(1000); // no click of a test joins one of the last
        ZRKApplication()->SetEditMode({TZRKEditMode::emInsert});
        E->SetEnabled(true);
        E->SetReadOnly(false);
        E->SetEnableKeyInput(true);
        E->SetMaxLength(0);
        E->SetCharCase(TEditCharCase::ecNormal);
        E->SetOptions(
            {TZRKEditOption::eoAllowCopy, TZRKEditOption::eoAllowCut, TZRKEditOption::eoAllowPaste});
        E->SetPasswordChar(0);
        E->SetTabOnEnter(false);
        E->SetAskForLoop(true);
        E->RestartAnswer = false;
        E->ReplaceAnswers.clear();
        E->Asked.clear();
        E->SetText(text);
        E->ClearUndo();
        E->SetModified(false);
        E->SetFocus();
        E->SetCurrentChar(caret);
        TPaintCycle::UpdateAll();
    }
    void Mods(TShiftState s, bool down) {
        auto& im = TInputManager::Get();
        for (auto [f, vk] :
             {std::pair{TShiftStateFlag::ssShift, VK_SHIFT}, {TShiftStateFlag::ssCtrl, VK_CONTROL}})
            if (s.Contains(f)) down ? (void)im.KeyDown(vk) : im.KeyUp(vk);
    }
    void Keys(Word vk, TShiftState s = {}) {
        Mods(s, true);
        PressKey(vk);
        Mods(s, false);
    }
    // Screen point of the boundary before position `pos`, on the text's row.
    TPoint PointAt(int pos) { return At(E, E->CharPosToX(pos) - 1, E->TextRect().Top + 3); }
    void ClickAt(int pos) {
        TPoint p = PointAt(pos);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
    }
    void DragFrom(int from, int to) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, PointAt(from));
        TInputManager::Get().MouseMove(PointAt(to));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, PointAt(to));
    }
    // A right click at client x on the text row; the menu is closed again at once.
    void ContextMenuAt(int x) {
        TPoint p = At(E, x, E->TextRect().Top + 3);
        TInputManager::Get().MouseButton(TMouseButton::mbRight, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbRight, false, p);
    }
    TMenuItem* MenuItem(const char16_t* caption) {
        TPopupMenu* m = E->DefaultPopupMenu();
        if (!m) return nullptr;
        for (int i = 0; i < m->Items()->Count(); ++i)
            if (m->Items()->Items(i)->Caption() == caption) return m->Items()->Items(i);
        return nullptr;
    }
    // A pixel of the edit (its client coordinates) as last painted.
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        const TPoint p = E->ClientToParent({x, y}, F);
        TColorRef c = GetPixel(dc, p.X, p.Y);
        DeleteDC(dc);
        return c;
    }
};

} // namespace zrk::test
