// SPDX-License-Identifier: MIT
#include "platform/backends/SdlBackend.h"

#include "platform/backends/CursorPictures.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/SdlLoopWaker.h"
#include "platform/controls/Application.h"
#include "platform/controls/Caret.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/GdiObjects.h"

#include "platform/backends/SdlApi.h"

namespace zrk {

namespace {

// SDL letter keycodes are lower-case characters and are mapped to upper-case keys, so SDLK_c gives
// 'C'. Keypad digits are offset from VK_NUMPAD0, so SDLK_KP_5 gives VK_NUMPAD0 + 5. 0 means
// unmapped, and callers drop such keys.
Word VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Word('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Word('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Word(VK_F1 + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Word(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_APPLICATION:
        return VK_APPS;
    case SDLK_PAUSE:
        return VK_PAUSE;
    default:
        return 0;
    }
}

// Splitter cursors share the resize shapes. Any cursor not listed gets the arrow.
SDL_SystemCursor SystemCursor(TCursor c) {
    switch (c) {
    case crIBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeWE:
    case crHSplit:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeNS:
    case crVSplit:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case crHandPoint:
        return SDL_SYSTEM_CURSOR_HAND;
    case crHourGlass:
    case crSQLWait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case crNo:
    case crNoDrop:
        return SDL_SYSTEM_CURSOR_NO;
    case crCross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

TSdlBackend::TSdlBackend() {
    // Must come first: every SDL_ call below goes through the table it fills. The hints are set
    // before SDL_Init.
    LoadSdlApi();
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw EOSError(Utf8ToString(SDL_GetError()), 0);
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend() {
    FWaker.reset(); // its thread pushes SDL events: it stops before SDL does
    // Windows and cached cursors are released while SDL is still running.
    for (auto& [top, w] : FWindows) SDL_DestroyWindow(w.Window);
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    SDL_Quit();
}

// A linear scan by SDL window ID. It gives nullptr for IDs that belong to no entry in FWindows.
TWinControl* TSdlBackend::TopOfWindow(unsigned windowId) const {
    for (auto& [top, w] : FWindows)
        if (SDL_GetWindowID(w.Window) == windowId) return top;
    return nullptr;
}

void TSdlBackend::WindowShown(TWinControl* top) {
    // operator[] adds an entry on the first show. The SDL window is created hidden and kept across
    // hides, so a later show reuses it.
    auto& w = FWindows[top];
    TPoint o = top->ClientOrigin();
    TRect c = top->ClientRect();
    if (!w.Window) {
        auto* form = dynamic_cast<TCustomForm*>(top);
        bool bare = form && form->BorderStyle() == TFormBorderStyle::bsNone;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!form)
            // Popups (drop-downs, menus, hints): override-redirect windows under X11 that
            // take no focus; hints are tooltips, the rest popup menus.
            flags |=
                SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP |
                ((top->WindowExStyle() & WS_EX_TRANSPARENT) ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU);
        else if (bare)
            flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        else if (form && form->BorderStyle() == TFormBorderStyle::bsSizeable)
            flags |= SDL_WINDOW_RESIZABLE;
        w.Window = SDL_CreateWindow(ToUtf8(top->Text()).c_str(), o.X, o.Y, std::max(1, c.Width()),
                                    std::max(1, c.Height()), flags);
        if (!w.Window) throw EOSError(Utf8ToString(SDL_GetError()), 0);
    }
    // Position and size are applied on every show, each at least 1 pixel, so a re-shown window
    // matches the control's current bounds.
    SDL_SetWindowPosition(w.Window, o.X, o.Y);
    SDL_SetWindowSize(w.Window, std::max(1, c.Width()), std::max(1, c.Height()));
    SDL_ShowWindow(w.Window);
    if (dynamic_cast<TCustomForm*>(top)) SDL_RaiseWindow(w.Window); // raising also focuses
}

void TSdlBackend::WindowHidden(TWinControl* top) {
    auto it = FWindows.find(top);
    if (it == FWindows.end()) return;
    // Checked before hiding, because hiding can move the keyboard focus.
    bool hadKeyboard = SDL_GetKeyboardFocus() == it->second.Window;
    SDL_HideWindow(it->second.Window);
    // A popup that was given the keyboard hands it back to the active form.
    if (hadKeyboard && !dynamic_cast<TCustomForm*>(top))
        if (TCustomForm* f = Screen().ActiveForm())
            if (auto fw = FWindows.find(f); fw != FWindows.end()) SDL_SetWindowInputFocus(fw->second.Window);
}

void TSdlBackend::WindowMoved(TWinControl* top) {
    auto it = FWindows.find(top);
    // Moving is set while this backend itself applies an SDL move or resize, so the resulting call
    // does not send the position back to SDL.
    if (it == FWindows.end() || it->second.Moving) return;
    TPoint o = top->ClientOrigin();
    TRect c = top->ClientRect();
    SDL_SetWindowPosition(it->second.Window, o.X, o.Y);
    SDL_SetWindowSize(it->second.Window, std::max(1, c.Width()), std::max(1, c.Height()));
}

void TSdlBackend::WindowTextChanged(TWinControl* top) {
    auto it = FWindows.find(top);
    if (it != FWindows.end()) SDL_SetWindowTitle(it->second.Window, ToUtf8(top->Text()).c_str());
}

void TSdlBackend::WindowDestroyed(TWinControl* top) {
    auto it = FWindows.find(top);
    if (it == FWindows.end()) return;
    SDL_DestroyWindow(it->second.Window);
    FWindows.erase(it);
}

// Clips to the overlap of back buffer and window surface. With a 300x200 buffer, a 280x220 surface
// and a dirty area of (250,150)-(320,210), the result is (250,150)-(280,200). A new surface gets
// the whole overlap, since its contents are not the last frame.
TRect SdlUploadRect(const TRect& dirty, int bufferWidth, int bufferHeight, int surfaceWidth,
                    int surfaceHeight, bool newSurface) {
    TRect all = Rect(0, 0, std::max(0, std::min(bufferWidth, surfaceWidth)),
                     std::max(0, std::min(bufferHeight, surfaceHeight)));
    if (all.IsEmpty()) return TRect{};
    if (newSurface) return all;
    TRect r;
    if (!IntersectRect(r, dirty, all)) return TRect{};
    return r;
}

void TSdlBackend::Present(TWinControl* top, HBITMAP buffer, const TRect& dirty) {
    auto it = FWindows.find(top);
    if (it == FWindows.end() || !buffer || buffer->BitCount != 32) return;
    TWindow& win = it->second;
    SDL_Surface* s = SDL_GetWindowSurface(win.Window);
    if (!s) return;
    // SDL may hand out a different surface after a resize, so both the pointer and its size are
    // compared with the last upload.
    const bool newSurface = s != win.Surface || s->w != win.SurfaceWidth || s->h != win.SurfaceHeight;
    TRect r = SdlUploadRect(dirty, buffer->Width, buffer->Height, s->w, s->h, newSurface);
    if (r.IsEmpty()) return;
    // Recorded only after a non-empty upload, so a surface that received nothing is still treated
    // as new next time.
    win.Surface = s;
    win.SurfaceWidth = s->w;
    win.SurfaceHeight = s->h;
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    // The back buffer holds BGRA bytes, which is SDL's ARGB8888 on little-endian machines.
    const Byte* src = buffer->Row(r.Top) + ptrdiff_t(r.Left) * 4;
    // For a bottom-up buffer the step between rows is negative, so the rows are still read top to
    // bottom from Row(r.Top).
    int pitch = buffer->TopDown ? buffer->Stride : -buffer->Stride;
    SDL_LockSurface(s);
    Byte* dst = static_cast<Byte*>(s->pixels) + ptrdiff_t(r.Top) * s->pitch +
                ptrdiff_t(r.Left) * s->format->BytesPerPixel;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, pitch, s->format->format, dst, s->pitch);
    // The caret is an overlay on the presented frame, never part of the back buffer.  It is
    // inverted into the uploaded part only: outside it the window keeps the last frame's.
    if (s->format->BytesPerPixel == 4) DrawCaretOverlay(top, dst, w, h, s->pitch, {-r.Left, -r.Top});
    SDL_UnlockSurface(s);
    SDL_Rect box{r.Left, r.Top, w, h};
    SDL_UpdateWindowSurfaceRects(win.Window, &box, 1);
}

// Re-sends each visible window's whole client area from its back buffer, so the caret is drawn or
// erased without a repaint.
void TSdlBackend::CaretChanged() {
    for (auto& [top, w] : FWindows)
        if (top->Visible())
            if (HBITMAP b = TPaintCycle::BackBuffer(top)) Present(top, b, top->ClientRect());
}

// Invalidating and then updating repaints the window at once instead of waiting for the idle pass.
void TSdlBackend::Repaint(TWinControl* top) {
    TPaintCycle::InvalidateWindow(top);
    TPaintCycle::Update(top);
}

void TSdlBackend::Handle(const SDL_Event& e) {
    auto& im = TInputManager::Get();
    // Turns window-relative points into screen points through the client origin. Events from a
    // window that is not in the list keep their coordinates unchanged.
    auto screenPoint = [&](unsigned id, int x, int y) -> TPoint {
        TWinControl* top = TopOfWindow(id);
        if (!top) return {x, y};
        TPoint o = top->ClientOrigin();
        return {o.X + x, o.Y + y};
    };
    switch (e.type) {
    case SDL_MOUSEMOTION:
        im.MouseMove(screenPoint(e.motion.windowID, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Any button other than right or middle, the extra side buttons included, counts as left.
        TMouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? TMouseButton::mbRight
                         : e.button.button == SDL_BUTTON_MIDDLE ? TMouseButton::mbMiddle
                                                                : TMouseButton::mbLeft;
        TPoint p = screenPoint(e.button.windowID, e.button.x, e.button.y);
        im.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, p);
        break;
    }
    case SDL_MOUSEWHEEL:
        im.MouseWheel(e.wheel.y * WHEEL_DELTA, im.CursorPos());
        break;
    case SDL_KEYDOWN: {
        Word vk = VirtualKey(e.key.keysym.sym);
        if (!vk) break;
        bool delivered = im.KeyDown(vk, e.key.repeat != 0);
        // Printable characters arrive as text input; the control keys have none there.
        TShiftState s = im.ShiftState();
        bool plain = !s.Contains(TShiftStateFlag::ssCtrl) && !s.Contains(TShiftStateFlag::ssAlt);
        // SDL sends no text for Enter, Escape, Backspace and Tab, so their character is generated
        // here, but only without Ctrl or Alt.
        if (delivered && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) && plain) {
            WideChar ch = KeyChar(vk, false);
            im.Text(StringView(&ch, 1));
        } else if (delivered && plain && !FTextInput) {
            // A control that switched the input method off still takes typing: the
            // key's own character, without the keyboard layout's shifted symbols.
            bool upper = s.Contains(TShiftStateFlag::ssShift) != ((SDL_GetModState() & KMOD_CAPS) != 0);
            if (WideChar ch = KeyChar(vk, upper)) im.Text(StringView(&ch, 1));
        }
        break;
    }
    case SDL_KEYUP:
        if (Word vk = VirtualKey(e.key.keysym.sym)) im.KeyUp(vk);
        break;
    case SDL_TEXTEDITING:
        // The preedit string; an empty one ends the composition.
        if (FComposing || e.edit.text[0]) im.ImeComposition(Utf8ToString(e.edit.text));
        FComposing = e.edit.text[0] != 0;
        break;
    case SDL_TEXTINPUT: {
        // Some desktops also send the letter of an Alt or Ctrl combination as text; those
        // keys were handled as key presses already.  AltGr (right Alt) still types.
        SDL_Keymod mod = SDL_GetModState();
        // Text is dropped under left Alt, and under Ctrl unless right Alt is also down.
        if ((mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & KMOD_RALT))) break;
        String text = Utf8ToString(e.text.text);
        // Text that ends a composition is delivered as the input method's result, and any other
        // text as plain typing.
        if (FComposing) {
            FComposing = false;
            im.ImeResult(text);
        } else {
            im.Text(text);
        }
        break;
    }
    case SDL_WINDOWEVENT: {
        TWinControl* top = TopOfWindow(e.window.windowID);
        if (!top) break;
        auto* form = dynamic_cast<TCustomForm*>(top);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // Closing goes through WM_CLOSE, so the control's own close handling decides what
            // happens.
            top->Perform(WM_CLOSE);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Repaint(top);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (form && !form->Active()) form->Activate();
            if (form) Application().SetActive(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The desktop gave the keyboard to another program: the form's popups close.
            // Without a window manager SDL focuses every window it shows, popups included;
            // that move stays inside the program.
            if (form) {
                SDL_Window* k = SDL_GetKeyboardFocus();
                // The form is deactivated only when the keyboard left all of this program's
                // windows.
                if (!k || !TopOfWindow(SDL_GetWindowID(k))) {
                    Screen().FormDeactivated(form);
                    Application().SetActive(false);
                }
            }
            break;
        case SDL_WINDOWEVENT_MOVED: {
            auto& w = FWindows[top];
            w.Moving = true;
            TPoint o = top->ClientOrigin();
            // SDL reports where the client area now is, and the bounds include the frame. With
            // Left 100, client origin X 108 and a reported x of 208, the new Left is 100 + 208 -
            // 108 = 200.
            top->SetBounds(top->Left() + e.window.data1 - o.X, top->Top() + e.window.data2 - o.Y,
                           top->Width(), top->Height());
            w.Moving = false;
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            auto& w = FWindows[top];
            w.Moving = true;
            // Moving suppresses the echo to SDL. The repaint then fills the resized surface.
            top->SetClientSize(e.window.data1, e.window.data2);
            w.Moving = false;
            Repaint(top);
            break;
        }
        default:
            break;
        }
        break;
    }
    case SDL_QUIT:
        // The main form is closed through its normal path. Without a main form, the application
        // ends directly.
        if (TCustomForm* main = Application().MainForm())
            main->Close();
        else
            Application().Terminate();
        break;
    default:
        break;
    }
}

bool TSdlBackend::PumpEvents() {
    // A modal loop started by a handler (a click that opens a menu or a dialog) goes on
    // pumping here, as the desktop's own loops do.
    SDL_Event e;
    // Handles at most one event per call and answers false when the queue is empty.
    if (!SDL_PollEvent(&e)) return false;
    Handle(e);
    return true;
}

void TSdlBackend::WaitEvents(Int64 timeoutMs) {
    std::vector<int> fds = Application().LoopWatchFds();
    if (!fds.empty()) {
        // The waker is made on first need and kept. It is armed with the loop's watched file
        // descriptors on every wait.
        if (!FWaker) FWaker = std::make_unique<TSdlLoopWaker>();
        FWaker->Arm(fds);
    }
    // A negative timeout waits without limit. Other timeouts are capped at 2^30 ms to fit SDL's
    // int. The event is left queued for PumpEvents.
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, int(std::min<Int64>(timeoutMs, 1 << 30)));
}

TRect TSdlBackend::ScreenRect() const {
    SDL_Rect r;
    // Only display 0 is used. If SDL cannot report it, the base class's rectangle is used.
    if (SDL_GetDisplayBounds(0, &r) != 0) return TBackend::ScreenRect();
    return Bounds(r.x, r.y, r.w, r.h);
}

TRect TSdlBackend::WorkArea() const {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return ScreenRect();
    return Bounds(r.x, r.y, r.w, r.h);
}

void TSdlBackend::SetCursor(TCursor cursor) {
    // The base class is told first.
    TBackend::SetCursor(cursor);
    if (const TCursorPicture* pic = CursorPicture(cursor)) {
        // Drag cursors are colour cursors made from their pictures, kept apart from the
        // system shapes' keys.
        SDL_Cursor*& c = FCursors[1000 - cursor];
        if (!c) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pic->Argb.data()), pic->Width,
                                                   pic->Height, 32, pic->Width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (s) {
                c = SDL_CreateColorCursor(s, pic->HotX, pic->HotY);
                SDL_FreeSurface(s);
            }
        }
        if (c) {
            SDL_SetCursor(c);
            return;
        }
    }
    SDL_SystemCursor id = SystemCursor(cursor);
    SDL_Cursor*& c = FCursors[int(id)];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
}

void TSdlBackend::SetClipboardText(const String& text) {
    TBackend::SetClipboardText(text);
    SDL_SetClipboardText(ToUtf8(text).c_str());
}

bool TSdlBackend::GetClipboardText(String& text) {
    // SDL's clipboard is preferred. When it has no text, the base class's own copy answers.
    if (!SDL_HasClipboardText()) return TBackend::GetClipboardText(text);
    char* t = SDL_GetClipboardText();
    // SDL's string is freed with SDL_free. A null result gives empty text but still counts as
    // success.
    text = t ? Utf8ToString(t) : String();
    SDL_free(t);
    return true;
}

bool TSdlBackend::HasClipboardText() {
    return SDL_HasClipboardText() == SDL_TRUE || TBackend::HasClipboardText();
}

void TSdlBackend::StartTextInput(TWinControl* top, const TRect& area) {
    SDL_Rect r{area.Left, area.Top, area.Width(), area.Height()};
    // The rectangle tells the input method where to place its window.
    SDL_SetTextInputRect(&r);
    if (!FTextInput) SDL_StartTextInput();
    FTextInput = true;
}

void TSdlBackend::StopTextInput() {
    if (FTextInput) SDL_StopTextInput();
    FTextInput = false;
    // Clearing FComposing makes the next text input plain typing again.
    FComposing = false;
}

} // namespace zrk
