// SPDX-License-Identifier: MIT
#include "platform/styles/StyleServices.h"

#include <algorithm>

namespace zrk {

namespace {

using E = TThemedElement;
using C = TStyleColor;
using M = TStyleMetric;

TParentBackgroundProc gParentBackground = nullptr;

// System metric indices the engine sizes.
enum : int {
    kSmCxVScroll = 2,
    kSmCyHScroll = 3,
    kSmCxBorder = 5,
    kSmCyBorder = 6,
    kSmCyVThumb = 9,
    kSmCxHThumb = 10,
    kSmCyVScroll = 20,
    kSmCxHScroll = 21,
    kSmCxEdge = 45,
    kSmCyEdge = 46,
    kSmCxSmSize = 52,
    kSmCySmSize = 53,
    kSmCxMenuCheck = 71,
    kSmCyMenuCheck = 72,
    kSmCxFocusBorder = 83,
    kSmCyFocusBorder = 84
};

// The look of one state, whatever the element: hot, pressed and disabled are shared words.
enum class V { Normal, Hot, Pressed, Disabled };

// ---- pixel helpers ----------------------------------------------------------------------

void Fill(HDC dc, const TRect& r, TColorRef c) {
    if (r.IsEmpty()) return;
    HBRUSH b = CreateSolidBrush(TColor(c));
    FillRect(dc, r, b);
    DeleteObject(b);
}
void HLine(HDC dc, int x1, int x2, int y, TColorRef c) {
    Fill(dc, {x1, y, x2, y + 1}, c);
}
void VLine(HDC dc, int x, int y1, int y2, TColorRef c) {
    Fill(dc, {x, y1, x + 1, y2}, c);
}

// A one-pixel outline whose corner pixels stay untouched, which reads as a slightly rounded
// box on any background; face fills the inside.
void Box(HDC dc, const TRect& r, TColorRef border, TColorRef face, bool fillFace = true) {
    if (r.Width() < 2 || r.Height() < 2) {
        Fill(dc, r, border);
        return;
    }
    if (fillFace) Fill(dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, face);
    HLine(dc, r.Left + 1, r.Right - 1, r.Top, border);
    HLine(dc, r.Left + 1, r.Right - 1, r.Bottom - 1, border);
    VLine(dc, r.Left, r.Top + 1, r.Bottom - 1, border);
    VLine(dc, r.Right - 1, r.Top + 1, r.Bottom - 1, border);
}

enum class Dir { Up, Down, Left, Right };

// A chevron two pixels thick, centred in r, with arms of `arm` pixels.
void Chevron(HDC dc, const TRect& r, Dir dir, TColorRef c, int arm = 3) {
    int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    for (int i = 0; i <= arm; ++i) {
        switch (dir) {
        case Dir::Down: // apex at the bottom
            Fill(dc, {cx - arm + i - 1, cy - arm / 2 + i - 1, cx - arm + i, cy - arm / 2 + i + 1}, c);
            Fill(dc, {cx + arm - i - 1, cy - arm / 2 + i - 1, cx + arm - i, cy - arm / 2 + i + 1}, c);
            break;
        case Dir::Up:
            Fill(dc, {cx - arm + i - 1, cy + arm / 2 - i - 1, cx - arm + i, cy + arm / 2 - i + 1}, c);
            Fill(dc, {cx + arm - i - 1, cy + arm / 2 - i - 1, cx + arm - i, cy + arm / 2 - i + 1}, c);
            break;
        case Dir::Right:
            Fill(dc, {cx - arm / 2 + i - 1, cy - arm + i - 1, cx - arm / 2 + i + 1, cy - arm + i}, c);
            Fill(dc, {cx - arm / 2 + i - 1, cy + arm - i - 1, cx - arm / 2 + i + 1, cy + arm - i}, c);
            break;
        case Dir::Left:
            Fill(dc, {cx + arm / 2 - i - 1, cy - arm + i - 1, cx + arm / 2 - i + 1, cy - arm + i}, c);
            Fill(dc, {cx + arm / 2 - i - 1, cy + arm - i - 1, cx + arm / 2 - i + 1, cy + arm - i}, c);
            break;
        }
    }
}

void Disc(HDC dc, const TRect& r, TColorRef pen, TColorRef brush) {
    HPEN p = CreatePen(PS_SOLID, 1, TColor(pen));
    HBRUSH b = CreateSolidBrush(TColor(brush));
    HGDIOBJ op = SelectObject(dc, p);
    HGDIOBJ ob = SelectObject(dc, b);
    Ellipse(dc, r.Left, r.Top, r.Right, r.Bottom);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(p);
    DeleteObject(b);
}

TRect Centered(const TRect& r, int w, int h) {
    int x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
    return {x, y, x + w, y + h};
}

// ---- state words --------------------------------------------------------------------------

V FourStates(int s) { // 1 normal, 2 hot, 3 pressed, 4 disabled, repeating in fours
    if (s <= 0) return V::Normal;
    return V((s - 1) % 4);
}

} // namespace

// ---- the engine ---------------------------------------------------------------------------

namespace {

class TStyleDrawer {
public:
    TStyleDrawer(const TStyleTheme& t, HDC dc) : T(t), Dc(dc) {}
    const TStyleTheme& T;
    HDC Dc;
    TColorRef Col(C c) const { return T.Color(c); }

    TColorRef FaceOf(V v) const {
        switch (v) {
        case V::Hot:
            return Col(C::FaceHot);
        case V::Pressed:
            return Col(C::FacePressed);
        case V::Disabled:
            return Col(C::FaceDisabled);
        default:
            return Col(C::Face);
        }
    }
    TColorRef BorderOf(V v) const {
        switch (v) {
        case V::Hot:
            return Col(C::BorderHot);
        case V::Pressed:
            return Col(C::BorderPressed);
        case V::Disabled:
            return Col(C::BorderDisabled);
        default:
            return Col(C::Border);
        }
    }
    TColorRef GlyphOf(V v) const { return v == V::Disabled ? Col(C::GlyphDisabled) : Col(C::Glyph); }

    void PushButton(const TRect& r, int s) {
        if (s == PBS_DEFAULTED || s == 6) {
            Box(Dc, r, Col(C::Accent), Col(C::Face));
            Box(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, Col(C::AccentSoft), Col(C::Face));
            return;
        }
        V v = FourStates(s);
        Box(Dc, r, BorderOf(v), FaceOf(v));
    }

    void CheckBox(const TRect& bounds, int s) {
        int n = T.Metric(M::CheckSize);
        TRect r = Centered(bounds, n, n);
        int group = (s - 1) / 4; // 0 unchecked, 1 checked, 2 mixed, 3 implicit, 4 excluded
        V v = FourStates(s);
        bool filled = group == 1 || group == 2;
        if (filled) {
            TColorRef a = v == V::Hot        ? Col(C::AccentHot)
                          : v == V::Pressed  ? Col(C::AccentPressed)
                          : v == V::Disabled ? Col(C::BorderDisabled)
                                             : Col(C::Accent);
            Box(Dc, r, a, a);
            TColorRef mark = v == V::Disabled ? Col(C::FieldDisabled) : Col(C::AccentText);
            if (group == 1)
                CheckMark(r, mark);
            else
                Fill(Dc, {r.Left + 3, r.Top + n / 2 - 1, r.Right - 3, r.Top + n / 2 + 1}, mark);
            return;
        }
        TColorRef face = v == V::Pressed    ? Col(C::AccentSoft)
                         : v == V::Disabled ? Col(C::FieldDisabled)
                                            : Col(C::Field);
        TColorRef border = v == V::Normal ? Col(C::Glyph) : BorderOf(v);
        Box(Dc, r, border, face);
        if (group == 3) // implicit: a small accent square
            Fill(Dc, Centered(r, n - 8, n - 8), v == V::Disabled ? Col(C::GlyphDisabled) : Col(C::Accent));
        if (group == 4) // excluded: a cross
            for (int i = 3; i < n - 3; ++i) {
                Fill(Dc, {r.Left + i, r.Top + i, r.Left + i + 1, r.Top + i + 1}, GlyphOf(v));
                Fill(Dc, {r.Right - 1 - i, r.Top + i, r.Right - i, r.Top + i + 1}, GlyphOf(v));
            }
    }

    void CheckMark(const TRect& r, TColorRef c) {
        // Short leg down to the right, long leg up to the right, two pixels thick.
        int n = r.Width();
        int x = r.Left + n / 4, y = r.Top + n / 2 - 1;
        for (int i = 0; i < 3; ++i) Fill(Dc, {x + i, y + i, x + i + 1, y + i + 2}, c);
        x += 3, y += 1;
        for (int i = 0; i < n / 2; ++i) Fill(Dc, {x + i, y - i, x + i + 1, y - i + 2}, c);
    }

    void Radio(const TRect& bounds, int s) {
        int n = T.Metric(M::CheckSize);
        TRect r = Centered(bounds, n, n);
        V v = FourStates(s);
        bool checked = s >= RBS_CHECKEDNORMAL;
        if (checked) {
            TColorRef a = v == V::Hot        ? Col(C::AccentHot)
                          : v == V::Pressed  ? Col(C::AccentPressed)
                          : v == V::Disabled ? Col(C::BorderDisabled)
                                             : Col(C::Accent);
            Disc(Dc, r, a, a);
            int d = n / 3 + (n / 3 % 2 == 0 ? 1 : 0);
            Disc(Dc, Centered(r, d, d), Col(C::AccentText),
                 v == V::Disabled ? Col(C::FieldDisabled) : Col(C::AccentText));
            return;
        }
        TColorRef face = v == V::Pressed    ? Col(C::AccentSoft)
                         : v == V::Disabled ? Col(C::FieldDisabled)
                                            : Col(C::Field);
        Disc(Dc, r, v == V::Normal ? Col(C::Glyph) : BorderOf(v), face);
    }

    void GroupBox(const TRect& r, int s) {
        Box(Dc, r, s == GBS_DISABLED ? Col(C::BorderDisabled) : Col(C::Border), 0, false);
    }

    void DropDown(const TRect& r, int part, int s) {
        V v = FourStates(s);
        TRect f = r;
        if (v != V::Normal && v != V::Disabled)
            Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1},
                 v == V::Hot ? Col(C::FaceHot) : Col(C::FacePressed));
        if (part == CP_DROPDOWNBUTTONRIGHT)
            VLine(Dc, r.Left, r.Top + 3, r.Bottom - 3, Col(C::BorderDisabled));
        if (part == CP_DROPDOWNBUTTONLEFT)
            VLine(Dc, r.Right - 1, r.Top + 3, r.Bottom - 3, Col(C::BorderDisabled));
        Chevron(Dc, f, Dir::Down, GlyphOf(v));
    }

    void Field(const TRect& r, V v, bool focused, bool readOnly) {
        TColorRef face = v == V::Disabled ? Col(C::FieldDisabled)
                         : readOnly       ? Col(C::FieldReadOnly)
                                          : Col(C::Field);
        TColorRef border = focused ? Col(C::Accent) : BorderOf(v);
        Box(Dc, r, border, face);
        if (focused) HLine(Dc, r.Left + 1, r.Right - 1, r.Bottom - 2, Col(C::Accent));
    }

    void Edit(const TRect& r, int part, int s) {
        if (part == EP_CARET) {
            Fill(Dc, r, Col(C::Text));
            return;
        }
        switch (s) {
        case ETS_HOT:
            Field(r, V::Hot, false, false);
            break;
        case ETS_DISABLED:
            Field(r, V::Disabled, false, false);
            break;
        case ETS_SELECTED:
        case ETS_FOCUSED:
            Field(r, V::Normal, true, false);
            break;
        case ETS_READONLY:
            Field(r, V::Normal, false, true);
            break;
        default:
            Field(r, V::Normal, false, false);
            break;
        }
    }

    void ComboBox(const TRect& r, int part, int s) {
        switch (part) {
        case CP_DROPDOWNBUTTON:
        case CP_DROPDOWNBUTTONRIGHT:
        case CP_DROPDOWNBUTTONLEFT:
            DropDown(r, part, s);
            break;
        case CP_BORDER:
            Field(r,
                  s == CBB_HOT        ? V::Hot
                  : s == CBB_DISABLED ? V::Disabled
                                      : V::Normal,
                  s == CBB_FOCUSED, false);
            break;
        case CP_BACKGROUND:
            Field(r, FourStates(s), false, false);
            break;
        case CP_TRANSPARENTBACKGROUND:
            break;
        case CP_READONLY:
            PushButton(r, s);
            break;
        default:
            break;
        }
    }

    void ArrowButton(const TRect& r, Dir dir, V v) {
        if (v == V::Hot || v == V::Pressed)
            Box(Dc, r, v == V::Hot ? Col(C::Border) : Col(C::BorderPressed),
                v == V::Hot ? Col(C::FaceHot) : Col(C::FacePressed));
        else
            Fill(Dc, r, Col(C::Track));
        Chevron(Dc, r, dir, GlyphOf(v), std::max(2, std::min(r.Width(), r.Height()) / 5));
    }

    void Gripper(const TRect& r, V v, bool leftAlign) {
        // Six dots in a triangle towards the corner.
        TColorRef c = GlyphOf(v == V::Disabled ? V::Disabled : V::Normal);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col <= row; ++col) {
                int x = leftAlign ? r.Left + 2 + col * 3 : r.Right - 4 - col * 3;
                int y = r.Bottom - 4 - (2 - row) * 3;
                Fill(Dc, {x, y, x + 2, y + 2}, c);
            }
    }

    void ScrollBar(const TRect& r, int part, int s) {
        switch (part) {
        case SBP_ARROWBTN: {
            if (s >= ABS_UPHOVER) {
                ArrowButton(r, Dir(s - ABS_UPHOVER), V::Normal);
                return;
            }
            static const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
            ArrowButton(r, dirs[std::clamp((s - 1) / 4, 0, 3)], FourStates(s));
            break;
        }
        case SBP_THUMBBTNHORZ:
        case SBP_THUMBBTNVERT: {
            V v = FourStates(s);
            Fill(Dc, r, Col(C::Track));
            TRect t = r;
            if (part == SBP_THUMBBTNHORZ)
                InflateRect(t, 0, -3);
            else
                InflateRect(t, -3, 0);
            TColorRef c = v == V::Hot        ? Col(C::ThumbHot)
                          : v == V::Pressed  ? Col(C::ThumbPressed)
                          : v == V::Disabled ? Col(C::BorderDisabled)
                                             : Col(C::Thumb);
            Box(Dc, t, c, c);
            break;
        }
        case SBP_LOWERTRACKHORZ:
        case SBP_UPPERTRACKHORZ:
        case SBP_LOWERTRACKVERT:
        case SBP_UPPERTRACKVERT:
            Fill(Dc, r, FourStates(s) == V::Pressed ? Col(C::Thumb) : Col(C::Track));
            break;
        case SBP_GRIPPERHORZ:
        case SBP_GRIPPERVERT: {
            TColorRef c = Col(C::ThumbHot);
            TRect g = Centered(r, part == SBP_GRIPPERHORZ ? 7 : 5, part == SBP_GRIPPERHORZ ? 5 : 7);
            for (int i = 0; i < 3; ++i)
                if (part == SBP_GRIPPERHORZ)
                    VLine(Dc, g.Left + i * 3, g.Top, g.Bottom, c);
                else
                    HLine(Dc, g.Left, g.Right, g.Top + i * 3, c);
            break;
        }
        case SBP_SIZEBOX:
            Gripper(r, V::Normal, s == SZB_LEFTALIGN);
            break;
        default:
            break;
        }
    }

    void Spin(const TRect& r, int part, int s) {
        V v = FourStates(s);
        Box(Dc, r, BorderOf(v), FaceOf(v));
        static const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Right, Dir::Left};
        Chevron(Dc, r, dirs[std::clamp(part - 1, 0, 3)], GlyphOf(v),
                std::max(2, std::min(3, std::min(r.Width(), r.Height()) / 4)));
    }

    void Tab(const TRect& r, int part, int s) {
        if (part == TABP_PANE) {
            Box(Dc, r, Col(C::Border), Col(C::Pane));
            return;
        }
        if (part == TABP_BODY) {
            Fill(Dc, r, Col(C::Pane));
            return;
        }
        // Tabs sit on the pane: their open bottom side is not outlined, and a selected tab
        // paints its face down to its last row so it covers the pane's border under it.
        bool selected = s == TIS_SELECTED || s == TIS_FOCUSED;
        TColorRef face = selected ? Col(C::Pane) : s == TIS_HOT ? Col(C::TabFaceHot) : Col(C::TabFace);
        TColorRef border = s == TIS_DISABLED ? Col(C::BorderDisabled) : Col(C::Border);
        if (r.Width() < 3 || r.Height() < 3) {
            Fill(Dc, r, face);
            return;
        }
        Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom}, face);
        HLine(Dc, r.Left + 1, r.Right - 1, r.Top, border);
        VLine(Dc, r.Left, r.Top + 1, r.Bottom, border);
        VLine(Dc, r.Right - 1, r.Top + 1, r.Bottom, border);
        if (selected) {
            int a = T.Metric(M::TabAccent);
            Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1 + a}, Col(C::Accent));
        } else if (s != TIS_HOT)
            HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
        if (s == TIS_HOT) HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
    }

    void ToolButton(const TRect& r, int part, int s) {
        if (part == TP_SEPARATOR) {
            VLine(Dc, r.Left + r.Width() / 2, r.Top + 2, r.Bottom - 2, Col(C::BorderDisabled));
            return;
        }
        if (part == TP_SEPARATORVERT) {
            HLine(Dc, r.Left + 2, r.Right - 2, r.Top + r.Height() / 2, Col(C::BorderDisabled));
            return;
        }
        // Flat at rest: only hot, pressed and checked states get a face.
        switch (s) {
        case TS_HOT:
        case TS_NEARHOT:
        case TS_OTHERSIDEHOT:
            Box(Dc, r, Col(C::BorderHot), Col(C::FaceHot));
            break;
        case TS_PRESSED:
            Box(Dc, r, Col(C::BorderPressed), Col(C::FacePressed));
            break;
        case TS_CHECKED:
            Box(Dc, r, Col(C::Accent), Col(C::AccentSoft));
            break;
        case TS_HOTCHECKED:
            Box(Dc, r, Col(C::AccentPressed), Col(C::FacePressed));
            break;
        default:
            break;
        }
        V v = s == TS_DISABLED ? V::Disabled : V::Normal;
        if (part == TP_SPLITBUTTONDROPDOWN || part == TP_DROPDOWNBUTTON) {
            TRect a = r;
            if (part == TP_DROPDOWNBUTTON) a.Left = std::max(r.Left, r.Right - 12);
            Chevron(Dc, a, Dir::Down, GlyphOf(v), 2);
        }
    }

    void SmallClose(const TRect& bounds, int s) {
        int n = std::min(std::min(bounds.Width(), bounds.Height()), T.Metric(M::CloseSize));
        TRect r = Centered(bounds, n, n);
        TColorRef mark = Col(C::Glyph);
        if (s == CBS_HOT || s == CBS_PUSHED) {
            TColorRef f = s == CBS_HOT ? Col(C::CloseHot) : Col(C::ClosePressed);
            Box(Dc, r, f, f);
            mark = Col(C::AccentText);
        } else if (s == CBS_DISABLED)
            mark = Col(C::GlyphDisabled);
        int m = n / 4 + 1;
        for (int i = m; i < n - m; ++i) {
            Fill(Dc, {r.Left + i, r.Top + i, r.Left + i + 1, r.Top + i + 1}, mark);
            Fill(Dc, {r.Right - 1 - i, r.Top + i, r.Right - i, r.Top + i + 1}, mark);
        }
    }

    void Status(const TRect& r, int part) {
        if (part == SP_GRIPPER)
            Gripper(r, V::Normal, false);
        else
            HLine(Dc, r.Left, r.Right, r.Top, Col(C::BorderDisabled));
    }

    void Generic(const TThemedElementDetails& d, const TRect& r) {
        switch (d.Element) {
        case E::teProgress:
            if (d.Part == 3 || d.Part == 4)
                Fill(Dc, r, Col(C::Accent));
            else
                Box(Dc, r, Col(C::Border), Col(C::Track));
            break;
        case E::teTrackBar:
            if (d.Part <= 2)
                Box(Dc, Centered(r, d.Part == 1 ? r.Width() : 4, d.Part == 1 ? 4 : r.Height()),
                    Col(C::Border), Col(C::Track));
            else if (d.Part <= 8) {
                V v = d.State == 2   ? V::Hot
                      : d.State == 3 ? V::Pressed
                      : d.State == 5 ? V::Disabled
                                     : V::Normal;
                TColorRef c = v == V::Disabled  ? Col(C::BorderDisabled)
                              : v == V::Hot     ? Col(C::AccentHot)
                              : v == V::Pressed ? Col(C::AccentPressed)
                                                : Col(C::Accent);
                // Focused: an accent outline around a lighter face.
                Box(Dc, r, c, d.State == 4 ? Col(C::AccentSoft) : c);
            } else
                VLine(Dc, r.Left, r.Top, r.Bottom, Col(C::Glyph));
            break;
        case E::teHeader:
            if (d.Part == 4)
                Chevron(Dc, r, d.State == 1 ? Dir::Up : Dir::Down, Col(C::Glyph), 3);
            else {
                Fill(Dc, r,
                     d.State == 2   ? Col(C::FaceHot)
                     : d.State == 3 ? Col(C::FacePressed)
                                    : Col(C::Field));
                VLine(Dc, r.Right - 1, r.Top + 2, r.Bottom - 2, Col(C::BorderDisabled));
                HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
            }
            break;
        case E::teTreeview:
        case E::teListView:
            if (d.Element == E::teTreeview && d.Part == 2) {
                TRect g = Centered(r, 9, 9);
                Box(Dc, g, Col(C::Glyph), Col(C::Field));
                HLine(Dc, g.Left + 2, g.Right - 2, g.Top + 4, Col(C::Glyph));
                if (d.State == 1) VLine(Dc, g.Left + 4, g.Top + 2, g.Bottom - 2, Col(C::Glyph));
            } else if (d.Part == 1) {
                switch (d.State) {
                case 2:
                    Box(Dc, r, Col(C::FaceHot), Col(C::FaceHot));
                    break;
                case 3:
                    Box(Dc, r, Col(C::AccentSoft), Col(C::AccentSoft));
                    break;
                case 5:
                    Box(Dc, r, Col(C::Border), Col(C::FaceDisabled));
                    break;
                case 6:
                    Box(Dc, r, Col(C::Accent), Col(C::AccentSoft));
                    break;
                default:
                    break;
                }
            }
            break;
        case E::teToolTip:
            if (d.Part == 5)
                SmallClose(r, d.State);
            else
                Box(Dc, r, Col(C::Border), Col(C::InfoFace));
            break;
        default:
            Box(Dc, r, Col(C::Border), Col(C::Face));
            break;
        }
    }

    void Draw(const TThemedElementDetails& d, const TRect& r) {
        switch (d.Element) {
        case E::teButton:
            switch (d.Part) {
            case BP_PUSHBUTTON:
                PushButton(r, d.State);
                break;
            case BP_RADIOBUTTON:
                Radio(r, d.State);
                break;
            case BP_CHECKBOX:
                CheckBox(r, d.State);
                break;
            case BP_GROUPBOX:
                GroupBox(r, d.State);
                break;
            default:
                PushButton(r, PBS_NORMAL);
                break;
            }
            break;
        case E::teComboBox:
            ComboBox(r, d.Part, d.State);
            break;
        case E::teEdit:
            Edit(r, d.Part, d.State);
            break;
        case E::teScrollBar:
            ScrollBar(r, d.Part, d.State);
            break;
        case E::teSpin:
            Spin(r, d.Part, d.State);
            break;
        case E::teStatus:
            Status(r, d.Part);
            break;
        case E::teTab:
            Tab(r, d.Part, d.State);
            break;
        case E::teToolBar:
            ToolButton(r, d.Part, d.State);
            break;
        case E::teWindow:
            if (d.Part == WP_SMALLCLOSEBUTTON) SmallClose(r, d.State);
            break;
        default:
            Generic(d, r);
            break;
        }
    }
};

} // namespace

TStyleServices::TStyleServices() : FTheme(DefaultStyleTheme()) {}

TStyleServices& StyleServices() noexcept {
    static TStyleServices engine;
    return engine;
}

int TStyleServices::ThemeHandle(TThemedElement element) const noexcept {
    return FEnabled ? int(element) + 1 : 0;
}

bool TStyleServices::DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r,
                                 const TRect* clip) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        int saved = 0;
        if (clip) {
            saved = SaveDC(dc);
            IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
        }
        TStyleDrawer(FTheme, dc).Draw(d, r);
        if (clip) RestoreDC(dc, saved);
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::GetElementColor(const TThemedElementDetails& d, TElementColor kind,
                                     TColor& color) const noexcept {
    if (!FEnabled) return false;
    auto col = [&](C c) { return TColor(FTheme.Color(c)); };
    bool disabled = false;
    TColor border = col(C::Border), fill = col(C::Face);
    switch (d.Element) {
    case E::teButton:
        if (d.Part == BP_GROUPBOX) {
            disabled = d.State == GBS_DISABLED;
            fill = col(C::Surface);
        } else {
            disabled = d.Part == BP_PUSHBUTTON ? d.State == PBS_DISABLED : d.State > 0 && d.State % 4 == 0;
            if (d.Part == BP_PUSHBUTTON)
                fill = TColor(TStyleDrawer(FTheme, nullptr).FaceOf(FourStates(d.State)));
        }
        break;
    case E::teTab:
        fill = d.Part == TABP_PANE || d.Part == TABP_BODY || d.State == TIS_SELECTED ? col(C::Pane)
               : d.State == TIS_HOT                                                  ? col(C::TabFaceHot)
                                                                                     : col(C::TabFace);
        disabled = d.State == TIS_DISABLED;
        break;
    case E::teEdit:
        disabled = d.State == ETS_DISABLED;
        fill = disabled                  ? col(C::FieldDisabled)
               : d.State == ETS_READONLY ? col(C::FieldReadOnly)
                                         : col(C::Field);
        if (d.State == ETS_FOCUSED) border = col(C::Accent);
        break;
    case E::teToolBar:
    case E::teSpin:
    case E::teComboBox:
        disabled = d.State == 4;
        break;
    case E::teWindow:
        disabled = d.State == CBS_DISABLED;
        break;
    case E::teToolTip:
        fill = col(C::InfoFace);
        break;
    default:
        break;
    }
    switch (kind) {
    case TElementColor::ecBorderColor:
        color = disabled ? col(C::BorderDisabled) : border;
        return true;
    case TElementColor::ecFillColor:
        color = fill;
        return true;
    case TElementColor::ecTextColor:
    case TElementColor::ecGlyphTextColor:
        color = disabled ? col(C::TextDisabled) : col(C::Text);
        return true;
    case TElementColor::ecEdgeLightColor:
    case TElementColor::ecEdgeFillColor:
        color = col(C::Face);
        return true;
    case TElementColor::ecEdgeHighLightColor:
        color = col(C::Field);
        return true;
    case TElementColor::ecEdgeShadowColor:
        color = col(C::Border);
        return true;
    case TElementColor::ecEdgeDkShadowColor:
        color = col(C::Glyph);
        return true;
    case TElementColor::ecAccentColorHint:
        color = col(C::Accent);
        return true;
    default:
        return false;
    }
}

bool TStyleServices::DrawText(HDC dc, const TThemedElementDetails& d, StringView text, TRect r,
                              unsigned flags, unsigned flags2) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        TColor c = clNone;
        if ((flags2 & DTT_GRAYED) != 0)
            c = TColor(FTheme.Color(C::TextDisabled));
        else if (!GetElementColor(d, TElementColor::ecTextColor, c))
            c = TColor(FTheme.Color(C::Text));
        TColorRef oldColor = SetTextColor(dc, c);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        ::zrk::DrawText(dc, text, r, flags);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, TColor(oldColor));
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::GetTextExtent(HDC dc, const TThemedElementDetails& d, StringView text, unsigned flags,
                                   const TRect* bounds, TRect& extent) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        TRect r = bounds ? *bounds : TRect{0, 0, 0, 0};
        ::zrk::DrawText(dc, text, r, flags | DT_CALCRECT);
        extent = r;
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::DrawEdge(HDC dc, const TThemedElementDetails& d, const TRect& dest, unsigned edge,
                              unsigned flags, TRect* content) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        TRect r = dest;
        ::zrk::DrawEdge(dc, r, edge, flags | BF_ADJUST);
        if (content) *content = r;
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::DrawParentBackground(void* window, HDC dc, const TRect* r) const noexcept {
    if (!FEnabled || !gParentBackground || !dc) return false;
    try {
        return gParentBackground(window, dc, r);
    } catch (...) {
        return false;
    }
}

void TStyleServices::SetParentBackgroundProc(TParentBackgroundProc proc) noexcept {
    gParentBackground = proc;
}

namespace {
TStyleChangeProc gChangeProc = nullptr;
}

void TStyleServices::SetChangeProc(TStyleChangeProc proc) noexcept {
    gChangeProc = proc;
}

void TStyleServices::LookChanged() noexcept {
    if (gChangeProc) gChangeProc();
}

namespace {

// Border plus padding on each side of an element's content.
int ContentMargin(const TStyleTheme& t, const TThemedElementDetails& d) {
    switch (d.Element) {
    case E::teButton:
        if (d.Part == BP_PUSHBUTTON) return t.Metric(M::ButtonMargin);
        if (d.Part == BP_GROUPBOX) return 1;
        return 0;
    case E::teEdit:
        return d.Part == EP_EDITTEXT ? t.Metric(M::EditMargin) : 0;
    case E::teComboBox:
        return d.Part == CP_BORDER || d.Part == CP_BACKGROUND || d.Part == CP_READONLY
                   ? t.Metric(M::EditMargin)
                   : 0;
    case E::teTab:
        return d.Part == TABP_PANE ? 1 : d.Part == TABP_BODY ? 0 : 2;
    case E::teToolBar:
    case E::teSpin:
    case E::teHeader:
    case E::teToolTip:
    case E::teProgress:
        return 1;
    case E::teScrollBar:
        return d.Part == SBP_ARROWBTN || d.Part <= SBP_THUMBBTNVERT ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

TRect TStyleServices::ContentRect(HDC, const TThemedElementDetails& d, const TRect& bounds) const noexcept {
    if (!FEnabled) return bounds;
    int m = ContentMargin(FTheme, d);
    TRect r = bounds;
    if (d.Element == E::teTab && d.Part >= TABP_TABITEM && d.Part <= TABP_TOPTABITEMBOTHEDGE)
        InflateRect(r, -FTheme.Metric(M::TabPadding), -m);
    else
        InflateRect(r, -m, -m);
    return r;
}

bool TStyleServices::GetBackgroundExtent(HDC, const TThemedElementDetails& d, const TRect& content,
                                         TRect& extent) const noexcept {
    if (!FEnabled) return false;
    int m = ContentMargin(FTheme, d);
    extent = content;
    if (d.Element == E::teTab && d.Part >= TABP_TABITEM && d.Part <= TABP_TOPTABITEMBOTHEDGE)
        InflateRect(extent, FTheme.Metric(M::TabPadding), m);
    else
        InflateRect(extent, m, m);
    return true;
}

bool TStyleServices::GetPartSize(HDC, const TThemedElementDetails& d, int sizeKind,
                                 TSize& size) const noexcept {
    if (!FEnabled || sizeKind < TS_MIN || sizeKind > TS_DRAW) return false;
    const TStyleTheme& t = FTheme;
    auto sq = [&](int n) {
        size = {n, n};
        return true;
    };
    switch (d.Element) {
    case E::teButton:
        if (d.Part == BP_RADIOBUTTON || d.Part == BP_CHECKBOX) return sq(t.Metric(M::CheckSize));
        if (d.Part == BP_PUSHBUTTON) return sq(2 * t.Metric(M::ButtonMargin) + 2);
        return false;
    case E::teComboBox:
        if (d.Part == CP_DROPDOWNBUTTON || d.Part == CP_DROPDOWNBUTTONRIGHT ||
            d.Part == CP_DROPDOWNBUTTONLEFT)
            return sq(t.Metric(M::ComboButton));
        return false;
    case E::teScrollBar:
        switch (d.Part) {
        case SBP_ARROWBTN:
            return sq(t.Metric(M::ScrollArrow));
        case SBP_THUMBBTNHORZ:
            size = {t.Metric(M::ThumbMin), t.Metric(M::ScrollArrow)};
            return true;
        case SBP_THUMBBTNVERT:
            size = {t.Metric(M::ScrollArrow), t.Metric(M::ThumbMin)};
            return true;
        case SBP_SIZEBOX:
            return sq(t.Metric(M::GripperSize));
        default:
            return false;
        }
    case E::teSpin:
        if (d.Part == SPNP_UP || d.Part == SPNP_DOWN)
            size = {t.Metric(M::SpinWidth), t.Metric(M::SpinWidth) / 2 + 2};
        else
            size = {t.Metric(M::SpinWidth) / 2 + 2, t.Metric(M::SpinWidth)};
        return d.Part >= SPNP_UP && d.Part <= SPNP_DOWNHORZ;
    case E::teStatus:
        return d.Part == SP_GRIPPER && sq(t.Metric(M::GripperSize));
    case E::teToolBar:
        if (d.Part == TP_SPLITBUTTONDROPDOWN) {
            size = {t.Metric(M::ComboButton) - 4, t.Metric(M::ComboButton) - 4};
            return true;
        }
        return false;
    case E::teWindow:
        return d.Part == WP_SMALLCLOSEBUTTON && sq(t.Metric(M::CloseSize));
    case E::teTreeview:
        return d.Part == 2 && sq(9);
    default:
        return false;
    }
}

bool TStyleServices::GetElementSize(HDC dc, const TThemedElementDetails& d, TElementSize kind,
                                    TSize& size) const noexcept {
    return GetPartSize(dc, d, kind == TElementSize::esMinimum ? TS_MIN : TS_TRUE, size);
}

bool TStyleServices::GetFont(const TThemedElementDetails&, int propId, TLogFont& font) const noexcept {
    if (!FEnabled) return false;
    if (propId != TMT_FONT && propId != TMT_CAPTIONFONT && propId != TMT_MSGBOXFONT) return false;
    try {
        TLogFont lf;
        if (!GetObject(GetStockObject(DEFAULT_GUI_FONT), lf)) return false;
        if (propId == TMT_CAPTIONFONT) lf.lfWeight = FW_BOLD;
        font = lf;
        return true;
    } catch (...) {
        return false;
    }
}

int TStyleServices::GetSysSize(int id) const noexcept {
    if (!FEnabled) return 0;
    switch (id) {
    case kSmCxVScroll:
    case kSmCyHScroll:
    case kSmCyVScroll:
    case kSmCxHScroll:
    case kSmCxHThumb:
    case kSmCyVThumb:
        return FTheme.Metric(M::ScrollArrow);
    case kSmCxBorder:
    case kSmCyBorder:
    case kSmCxFocusBorder:
    case kSmCyFocusBorder:
        return 1;
    case kSmCxEdge:
    case kSmCyEdge:
        return FTheme.Metric(M::EdgeSize);
    case kSmCxSmSize:
    case kSmCySmSize:
        return FTheme.Metric(M::CloseSize);
    case kSmCxMenuCheck:
    case kSmCyMenuCheck:
        return FTheme.Metric(M::CheckSize);
    default:
        return 0;
    }
}

TColor TStyleServices::GetSysColor(int id) const noexcept {
    if (!FEnabled || id < 0 || id >= SysColorCount) return clNone;
    auto col = [&](C c) { return TColor(FTheme.Color(c)); };
    switch (id) {
    case COLOR_WINDOW:
        return col(C::Field);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return col(C::Text);
    case COLOR_BTNFACE:
        return col(C::Surface);
    case COLOR_BTNSHADOW:
        return col(C::Border);
    case COLOR_GRAYTEXT:
        return col(C::TextDisabled);
    case COLOR_HIGHLIGHT:
        return col(C::Accent);
    case COLOR_HIGHLIGHTTEXT:
        return col(C::AccentText);
    default:
        return TColor(::zrk::GetSysColor(id));
    }
}

TColor TStyleServices::GetStyleColor(TStyleColorKind kind) const noexcept {
    if (!FEnabled) return clNone;
    switch (kind) {
    case TStyleColorKind::scEdit:
        return TColor(FTheme.Color(C::Field));
    case TStyleColorKind::scPanel:
    case TStyleColorKind::scWindow:
        return TColor(FTheme.Color(C::Surface));
    case TStyleColorKind::scButtonNormal:
        return TColor(FTheme.Color(C::Face));
    }
    return clNone;
}

} // namespace zrk
