// SPDX-License-Identifier: MIT
#include "platform/styles/StyleElements.h"

#include "platform/graphics/DcScope.h"

#include <algorithm>
#include <iterator>

namespace zrk {

namespace {

using E = TThemedElement;
using C = TStyleColor;
using M = TStyleMetric;

// The look of one state, whatever the element: hot, pressed and disabled are shared words.
enum class V { Normal, Hot, Pressed, Disabled };
// Most parts number their states in runs of these four words, one run per check state or
// arrow direction.
constexpr int kStateWords = 4;
// The runs of a check box, in state order.
enum class Check { Unchecked, Checked, Mixed, Implicit, Excluded };

// ---- pixel helpers ----------------------------------------------------------------------

void Fill(HDC dc, const TRect& r, TColorRef c) {
    // HLine, VLine and Box all end here, so a line is a fill one pixel thick.
    FillSolidRect(dc, r, TColor(c));
}
// Covers columns x1 up to but not including x2 on row y: HLine(dc, 2, 5, 7, c) paints three
// pixels.
void HLine(HDC dc, int x1, int x2, int y, TColorRef c) {
    Fill(dc, {x1, y, x2, y + 1}, c);
}
// Covers rows y1 up to but not including y2 in column x.
void VLine(HDC dc, int x, int y1, int y2, TColorRef c) {
    Fill(dc, {x, y1, x + 1, y2}, c);
}

// A one-pixel outline whose corner pixels stay untouched, which reads as a slightly rounded
// box on any background; face fills the inside.
void Box(HDC dc, const TRect& r, TColorRef border, TColorRef face, bool fillFace = true) {
    // Under two pixels either way there is no inside and no corner to leave out, so the whole
    // rectangle takes the border colour.
    if (r.Width() < 2 || r.Height() < 2) {
        Fill(dc, r, border);
        return;
    }
    // The face stays one pixel in from every side, and each edge then stops one pixel short of the
    // corners: a 13-wide box gets edges of 11 pixels.
    if (fillFace) Fill(dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, face);
    HLine(dc, r.Left + 1, r.Right - 1, r.Top, border);
    HLine(dc, r.Left + 1, r.Right - 1, r.Bottom - 1, border);
    VLine(dc, r.Left, r.Top + 1, r.Bottom - 1, border);
    VLine(dc, r.Right - 1, r.Top + 1, r.Bottom - 1, border);
}

enum class Dir { Up, Down, Left, Right };

// A chevron two pixels thick, centred in r, with arms of `arm` pixels.
void Chevron(HDC dc, const TRect& r, Dir dir, TColorRef c, int arm = 3) {
    // The centre is rounded down. Each pass paints one 1×2 block per arm, stepping one pixel along
    // and one across, and at i == arm both arms meet in the apex: with arm 3 a Down chevron spans
    // columns cx-4 to cx+2 and rows cy-2 to cy+2.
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
        // The horizontal cases swap the roles of x and y, so their blocks are two pixels wide and
        // one tall.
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
    // Ellipse outlines with the selected pen and fills with the selected brush, so both scope
    // objects are built before it runs.
    TSelectedObject p(dc, CreatePen(PS_SOLID, 1, TColor(pen)), TSelectedObject::soOwned);
    TSelectedObject b(dc, CreateSolidBrush(TColor(brush)), TSelectedObject::soOwned);
    Ellipse(dc, r.Left, r.Top, r.Right, r.Bottom);
}

TRect Centered(const TRect& r, int w, int h) {
    // Integer halving puts an odd leftover pixel after the shape: width 20 and w 13 give x = Left
    // + 3, leaving 4 pixels on the right. A w wider than r reaches outside r.
    int x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
    return {x, y, x + w, y + h};
}

// ---- state words --------------------------------------------------------------------------

V FourStates(int s) {
    // States below PBS_NORMAL count as normal. From there the remainder picks Normal, Hot, Pressed
    // or Disabled: check box state 6 gives (6 - 1) % 4 = 1, Hot, and the push button's defaulted
    // state 5 wraps back to Normal.
    if (s < PBS_NORMAL) return V::Normal;
    return V((s - PBS_NORMAL) % kStateWords);
}

// The pixel work of every element, in one look.
class TStylePainter {
public:
    // Built fresh for each call; it holds only a reference to the theme and the DC, so it must not
    // outlive that theme.
    TStylePainter(const TStyleTheme& t, HDC dc) : T(t), Dc(dc) {}
    const TStyleTheme& T;
    HDC Dc;
    TColorRef Col(C c) const { return T.Color(c); }

    // FaceOf and BorderOf turn a state word into the matching theme colour; Normal takes the
    // default branch.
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
    // Glyphs change colour only when disabled; hot and pressed keep the normal glyph colour.
    TColorRef GlyphOf(V v) const { return v == V::Disabled ? Col(C::GlyphDisabled) : Col(C::Glyph); }

    void PushButton(const TRect& r, int s) {
        // Defaulted states get a double outline, Accent outside and AccentSoft one pixel in; the
        // inner Box leaves its own corners untouched, so they keep the face the outer Box painted.
        if (s == PBS_DEFAULTED || s == PBS_DEFAULTED_ANIMATING) {
            Box(Dc, r, Col(C::Accent), Col(C::Face));
            Box(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, Col(C::AccentSoft), Col(C::Face));
            return;
        }
        V v = FourStates(s);
        Box(Dc, r, BorderOf(v), FaceOf(v));
    }

    void CheckBox(const TRect& bounds, int s) {
        // The box is a fixed CheckSize square centred in bounds, whatever the size of bounds.
        int n = T.Metric(M::CheckSize);
        TRect r = Centered(bounds, n, n);
        // Each check state owns a run of four state numbers, so the quotient picks the run and
        // FourStates the look: CBS_MIXEDPRESSED, 11, gives (11 - 1) / 4 = 2, Mixed, and look
        // Pressed.
        Check group = Check((s - CBS_UNCHECKEDNORMAL) / kStateWords);
        V v = FourStates(s);
        bool filled = group == Check::Checked || group == Check::Mixed;
        // Checked and mixed boxes are solid in the accent tone of their look, with the mark in
        // AccentText, or in the disabled field colour when disabled.
        if (filled) {
            TColorRef a = v == V::Hot        ? Col(C::AccentHot)
                          : v == V::Pressed  ? Col(C::AccentPressed)
                          : v == V::Disabled ? Col(C::BorderDisabled)
                                             : Col(C::Accent);
            Box(Dc, r, a, a);
            TColorRef mark = v == V::Disabled ? Col(C::FieldDisabled) : Col(C::AccentText);
            // A mixed box gets a bar inset three pixels from each side on rows n/2 - 1 and n/2:
            // for n 13 that is 7 columns on rows 5 and 6.
            if (group == Check::Checked)
                CheckMark(r, mark);
            else
                Fill(Dc, {r.Left + 3, r.Top + n / 2 - 1, r.Right - 3, r.Top + n / 2 + 1}, mark);
            return;
        }
        // Empty boxes darken to AccentSoft only while pressed; a normal one is outlined in the
        // glyph colour, the other looks in BorderOf's colour.
        TColorRef face = v == V::Pressed    ? Col(C::AccentSoft)
                         : v == V::Disabled ? Col(C::FieldDisabled)
                                            : Col(C::Field);
        TColorRef border = v == V::Normal ? Col(C::Glyph) : BorderOf(v);
        Box(Dc, r, border, face);
        // The square is n - 8 wide, 5 pixels for n 13.
        if (group == Check::Implicit) // a small accent square
            Fill(Dc, Centered(r, n - 8, n - 8), v == V::Disabled ? Col(C::GlyphDisabled) : Col(C::Accent));
        // i runs from 3 to n - 4, one pixel per diagonal per row: for n 13 each diagonal has 7
        // pixels, and they cross at i 6.
        if (group == Check::Excluded) // a cross
            for (int i = 3; i < n - 3; ++i) {
                Fill(Dc, {r.Left + i, r.Top + i, r.Left + i + 1, r.Top + i + 1}, GlyphOf(v));
                Fill(Dc, {r.Right - 1 - i, r.Top + i, r.Right - i, r.Top + i + 1}, GlyphOf(v));
            }
    }

    // For n 13 the short leg starts at column n/4 = 3, row n/2 - 1 = 5, and steps three columns
    // down; the long leg resumes at column 6, one row lower, and climbs n/2 = 6 columns.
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
        // Radio states are four unchecked looks, then four checked ones, so anything from
        // RBS_CHECKEDNORMAL on is checked.
        bool checked = s >= RBS_CHECKEDNORMAL;
        if (checked) {
            TColorRef a = v == V::Hot        ? Col(C::AccentHot)
                          : v == V::Pressed  ? Col(C::AccentPressed)
                          : v == V::Disabled ? Col(C::BorderDisabled)
                                             : Col(C::Accent);
            Disc(Dc, r, a, a);
            // The dot's diameter is kept odd so it centres exactly: n 13 gives 13 / 3 = 4, bumped
            // to 5, placed 4 pixels in from each side.
            int d = n / 3 + (n / 3 % 2 == 0 ? 1 : 0);
            // The dot is always outlined in AccentText; only its fill turns to the disabled field
            // colour.
            Disc(Dc, Centered(r, d, d), Col(C::AccentText),
                 v == V::Disabled ? Col(C::FieldDisabled) : Col(C::AccentText));
            return;
        }
        TColorRef face = v == V::Pressed    ? Col(C::AccentSoft)
                         : v == V::Disabled ? Col(C::FieldDisabled)
                                            : Col(C::Field);
        // Unchecked radios take the empty check box colours, drawn as a disc.
        Disc(Dc, r, v == V::Normal ? Col(C::Glyph) : BorderOf(v), face);
    }

    void GroupBox(const TRect& r, int s) {
        // fillFace is false, so the 0 face colour goes unused and whatever lies inside the outline
        // stays.
        Box(Dc, r, s == GBS_DISABLED ? Col(C::BorderDisabled) : Col(C::Border), 0, false);
    }

    void DropDown(const TRect& r, int part, int s) {
        V v = FourStates(s);
        TRect f = r;
        // Only hot and pressed buttons get a face, one pixel in from the edges; normal and
        // disabled show just the separator and the arrow.
        if (v != V::Normal && v != V::Disabled)
            Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1},
                 v == V::Hot ? Col(C::FaceHot) : Col(C::FacePressed));
        // The separator goes on the side facing the field, the left edge for a right button and
        // the right edge for a left one, three pixels short of top and bottom.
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
        // Focus swaps the border to the accent in any look, and the extra accent row above the
        // bottom edge makes that edge two pixels thick.
        TColorRef border = focused ? Col(C::Accent) : BorderOf(v);
        Box(Dc, r, border, face);
        if (focused) HLine(Dc, r.Left + 1, r.Right - 1, r.Bottom - 2, Col(C::Accent));
    }

    void Edit(const TRect& r, int part, int s) {
        // The caret is a solid bar in the text colour whatever its state.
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
        // Selected draws the same as focused.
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
            // Only the border part shows focus: CBB_FOCUSED gives a normal field with the accent
            // border.
            Field(r,
                  s == CBB_HOT        ? V::Hot
                  : s == CBB_DISABLED ? V::Disabled
                                      : V::Normal,
                  s == CBB_FOCUSED, false);
            break;
        case CP_BACKGROUND:
            Field(r, FourStates(s), false, false);
            break;
        // Draws nothing, leaving whatever is already under r.
        case CP_TRANSPARENTBACKGROUND:
            break;
        // The state number is passed on unchanged, so it is read as a push button state.
        case CP_READONLY:
            PushButton(r, s);
            break;
        default:
            break;
        }
    }

    void ArrowButton(const TRect& r, Dir dir, V v) {
        // At rest and disabled the button blends into the track; only hot and pressed get a box.
        if (v == V::Hot || v == V::Pressed)
            Box(Dc, r, v == V::Hot ? Col(C::Border) : Col(C::BorderPressed),
                v == V::Hot ? Col(C::FaceHot) : Col(C::FacePressed));
        else
            Fill(Dc, r, Col(C::Track));
        // The arm grows with the button: a 17×17 button gives 17 / 5 = 3, and a shorter side under
        // 15 pixels falls back to 2.
        Chevron(Dc, r, dir, GlyphOf(v), std::max(2, std::min(r.Width(), r.Height()) / 5));
    }

    void Gripper(const TRect& r, V v, bool leftAlign) {
        // Six dots in a triangle towards the corner.
        TColorRef c = GlyphOf(v == V::Disabled ? V::Disabled : V::Normal);
        // Row r holds r + 1 dots, 2×2 pixels on a 3-pixel pitch; the bottom row ends 2 pixels
        // above r.Bottom, and its outer dot sits 2 pixels in from the side.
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
            // The hover states come after the sixteen numbered ones, one per direction in Dir's
            // order, and draw like normal.
            if (s >= ABS_UPHOVER) {
                ArrowButton(r, Dir(s - ABS_UPHOVER), V::Normal);
                return;
            }
            static const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
            // The quotient picks the direction and the remainder the look: ABS_LEFTPRESSED, 11,
            // gives (11 - 1) / 4 = 2, Left, and Pressed; the clamp keeps the index inside the
            // four-entry table.
            ArrowButton(r, dirs[std::clamp((s - ABS_UPNORMAL) / kStateWords, 0, 3)], FourStates(s));
            break;
        }
        case SBP_THUMBBTNHORZ:
        case SBP_THUMBBTNVERT: {
            V v = FourStates(s);
            // The track goes first so the strip beside the narrowed thumb shows the track colour.
            Fill(Dc, r, Col(C::Track));
            TRect t = r;
            // The thumb loses 3 pixels on each side across the bar: a 17-pixel-tall horizontal
            // thumb is drawn 11 tall.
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
            // A pressed track section takes the thumb colour; every other look shows the plain
            // track.
            Fill(Dc, r, FourStates(s) == V::Pressed ? Col(C::Thumb) : Col(C::Track));
            break;
        case SBP_GRIPPERHORZ:
        case SBP_GRIPPERVERT: {
            TColorRef c = Col(C::ThumbHot);
            // Three lines on a 3-pixel pitch span 7 pixels along the thumb and 5 across it; on a
            // horizontal thumb they stand vertical.
            TRect g = Centered(r, part == SBP_GRIPPERHORZ ? 7 : 5, part == SBP_GRIPPERHORZ ? 5 : 7);
            for (int i = 0; i < 3; ++i)
                if (part == SBP_GRIPPERHORZ)
                    VLine(Dc, g.Left + i * 3, g.Top, g.Bottom, c);
                else
                    HLine(Dc, g.Left, g.Right, g.Top + i * 3, c);
            break;
        }
        case SBP_SIZEBOX:
            // Only SZB_LEFTALIGN mirrors the dots into the left corner.
            Gripper(r, V::Normal, s == SZB_LEFTALIGN);
            break;
        default:
            break;
        }
    }

    void Spin(const TRect& r, int part, int s) {
        V v = FourStates(s);
        Box(Dc, r, BorderOf(v), FaceOf(v));
        // Parts from SPNP_UP on map to up, down, right, left, so the horizontal up arrow points
        // right; the clamp sends any other part to the nearer end of the table.
        static const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Right, Dir::Left};
        // The arm is a quarter of the shorter side, held between 2 and 3.
        Chevron(Dc, r, dirs[std::clamp(part - SPNP_UP, 0, 3)], GlyphOf(v),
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
        // Selected and focused tabs take the pane colour, so they merge with the pane under them.
        TColorRef face = selected ? Col(C::Pane) : s == TIS_HOT ? Col(C::TabFaceHot) : Col(C::TabFace);
        TColorRef border = s == TIS_DISABLED ? Col(C::BorderDisabled) : Col(C::Border);
        // Under three pixels either way there is no room for the outline, so the tab is only its
        // face.
        if (r.Width() < 3 || r.Height() < 3) {
            Fill(Dc, r, face);
            return;
        }
        // The face and both side lines run down to r.Bottom, the last row included, while the top
        // line skips the corner pixels.
        Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom}, face);
        HLine(Dc, r.Left + 1, r.Right - 1, r.Top, border);
        VLine(Dc, r.Left, r.Top + 1, r.Bottom, border);
        VLine(Dc, r.Right - 1, r.Top + 1, r.Bottom, border);
        // Only a selected tab keeps its last row open; every other tab gets a full-width border
        // line there, hot tabs through the check below.
        if (selected) {
            // The accent band is TabAccent rows tall, just under the top outline.
            int a = T.Metric(M::TabAccent);
            Fill(Dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 1 + a}, Col(C::Accent));
        } else if (s != TIS_HOT)
            HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
        if (s == TIS_HOT) HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
    }

    void ToolButton(const TRect& r, int part, int s) {
        // A separator is one line through the middle of r, inset 2 pixels from its ends.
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
        // The arrow is drawn over whatever face the state gave and is greyed only for TS_DISABLED.
        V v = s == TS_DISABLED ? V::Disabled : V::Normal;
        if (part == TP_SPLITBUTTONDROPDOWN || part == TP_DROPDOWNBUTTON) {
            TRect a = r;
            // A drop-down button keeps its arrow in its rightmost 12 pixels, or in the whole
            // button if narrower; a split button's drop-down part centres it in all of r.
            if (part == TP_DROPDOWNBUTTON) a.Left = std::max(r.Left, r.Right - 12);
            Chevron(Dc, a, Dir::Down, GlyphOf(v), 2);
        }
    }

    void SmallClose(const TRect& bounds, int s) {
        // The button is never larger than CloseSize or the shorter side of bounds, and sits
        // centred in bounds.
        int n = std::min(std::min(bounds.Width(), bounds.Height()), T.Metric(M::CloseSize));
        TRect r = Centered(bounds, n, n);
        TColorRef mark = Col(C::Glyph);
        // Hot and pressed get a solid box in the close colours and turn the cross to AccentText;
        // disabled only greys the cross.
        if (s == CBS_HOT || s == CBS_PUSHED) {
            TColorRef f = s == CBS_HOT ? Col(C::CloseHot) : Col(C::ClosePressed);
            Box(Dc, r, f, f);
            mark = Col(C::AccentText);
        } else if (s == CBS_DISABLED)
            mark = Col(C::GlyphDisabled);
        // The cross keeps a margin of n / 4 + 1: for n 16, i runs 5 to 10, six pixels on each
        // diagonal.
        int m = n / 4 + 1;
        for (int i = m; i < n - m; ++i) {
            Fill(Dc, {r.Left + i, r.Top + i, r.Left + i + 1, r.Top + i + 1}, mark);
            Fill(Dc, {r.Right - 1 - i, r.Top + i, r.Right - i, r.Top + i + 1}, mark);
        }
    }

    void Status(const TRect& r, int part) {
        // Every part but the gripper is one line along the top edge.
        if (part == SP_GRIPPER)
            Gripper(r, V::Normal, false);
        else
            HLine(Dc, r.Left, r.Right, r.Top, Col(C::BorderDisabled));
    }

    void Progress(const TRect& r, int part) {
        // Chunks are solid accent; any other part, the bar included, is an outlined track box.
        if (part == PP_CHUNK || part == PP_CHUNKVERT)
            Fill(Dc, r, Col(C::Accent));
        else
            Box(Dc, r, Col(C::Border), Col(C::Track));
    }

    void TrackBar(const TRect& r, int part, int s) {
        // These tests rely on the order of the TKP_ parts: the two tracks first, then the thumbs
        // up to TKP_THUMBRIGHT; anything later gets one line at r.Left.
        if (part <= TKP_TRACKVERT) {
            int n = T.Metric(M::TrackThickness);
            // The track is TrackThickness across and the full length of r along: a horizontal
            // track keeps r's width, a vertical one its height.
            Box(Dc, Centered(r, part == TKP_TRACK ? r.Width() : n, part == TKP_TRACK ? n : r.Height()),
                Col(C::Border), Col(C::Track));
        } else if (part <= TKP_THUMBRIGHT) {
            // TUS_FOCUSED falls to Normal here, so focus shows only through the lighter face
            // below.
            V v = s == TUS_HOT        ? V::Hot
                  : s == TUS_PRESSED  ? V::Pressed
                  : s == TUS_DISABLED ? V::Disabled
                                      : V::Normal;
            TColorRef c = v == V::Disabled  ? Col(C::BorderDisabled)
                          : v == V::Hot     ? Col(C::AccentHot)
                          : v == V::Pressed ? Col(C::AccentPressed)
                                            : Col(C::Accent);
            // Focused: an accent outline around a lighter face.
            Box(Dc, r, c, s == TUS_FOCUSED ? Col(C::AccentSoft) : c);
        } else
            VLine(Dc, r.Left, r.Top, r.Bottom, Col(C::Glyph));
    }

    void Header(const TRect& r, int part, int s) {
        if (part == HP_HEADERSORTARROW) {
            // The arrow points up only for HSAS_SORTEDUP; every other state draws it pointing
            // down.
            Chevron(Dc, r, s == HSAS_SORTEDUP ? Dir::Up : Dir::Down, Col(C::Glyph), 3);
            return;
        }
        // Header items have no outline: a divider on the right, inset 2 pixels top and bottom, and
        // a full-width bottom line.
        Fill(Dc, r, s == HIS_HOT ? Col(C::FaceHot) : s == HIS_PRESSED ? Col(C::FacePressed) : Col(C::Field));
        VLine(Dc, r.Right - 1, r.Top + 2, r.Bottom - 2, Col(C::BorderDisabled));
        HLine(Dc, r.Left, r.Right, r.Bottom - 1, Col(C::Border));
    }

    // A list or tree item: only hot and selected items get a face.
    void Item(const TRect& r, int s) {
        // States are read against the LISS_ values; normal and disabled items draw nothing.
        switch (s) {
        case LISS_HOT:
            Box(Dc, r, Col(C::FaceHot), Col(C::FaceHot));
            break;
        case LISS_SELECTED:
            Box(Dc, r, Col(C::AccentSoft), Col(C::AccentSoft));
            break;
        case LISS_SELECTEDNOTFOCUS:
            Box(Dc, r, Col(C::Border), Col(C::FaceDisabled));
            break;
        case LISS_HOTSELECTED:
            Box(Dc, r, Col(C::Accent), Col(C::AccentSoft));
            break;
        default:
            break;
        }
    }

    // The expand button of a tree: a minus, with a bar across it while closed.
    void TreeGlyph(const TRect& r, int s) {
        // For n 9, half is 4: the minus runs from 2 in to 2 short of the right edge on row 4, and
        // the closed bar does the same down column 4, so they cross at the centre.
        int n = T.Metric(M::TreeGlyphSize), half = n / 2;
        TRect g = Centered(r, n, n);
        Box(Dc, g, Col(C::Glyph), Col(C::Field));
        HLine(Dc, g.Left + 2, g.Right - 2, g.Top + half, Col(C::Glyph));
        if (s == GLPS_CLOSED) VLine(Dc, g.Left + half, g.Top + 2, g.Bottom - 2, Col(C::Glyph));
    }

    void Plain(const TRect& r) { Box(Dc, r, Col(C::Border), Col(C::Face)); }
};

// ---- the records ----------------------------------------------------------------------------

template <void (TStylePainter::*Method)(const TRect&, int, int)>
void PartState(const TStyleTheme& t, HDC dc, const TRect& r, int part, int state) {
    // Fits a painter member to the record's draw signature by building a painter around t and dc
    // for this one call.
    TStylePainter p(t, dc);
    (p.*Method)(r, part, state);
}

void DrawButton(const TStyleTheme& t, HDC dc, const TRect& r, int part, int s) {
    TStylePainter p(t, dc);
    // Parts outside the four known ones draw as a normal push button, not as nothing.
    switch (part) {
    case BP_PUSHBUTTON:
        p.PushButton(r, s);
        break;
    case BP_RADIOBUTTON:
        p.Radio(r, s);
        break;
    case BP_CHECKBOX:
        p.CheckBox(r, s);
        break;
    case BP_GROUPBOX:
        p.GroupBox(r, s);
        break;
    default:
        p.PushButton(r, PBS_NORMAL);
        break;
    }
}
// The status bar ignores the state.
void DrawStatus(const TStyleTheme& t, HDC dc, const TRect& r, int part, int) {
    TStylePainter(t, dc).Status(r, part);
}
void DrawWindow(const TStyleTheme& t, HDC dc, const TRect& r, int part, int s) {
    // Only the small close button is painted; other window parts draw nothing.
    if (part == WP_SMALLCLOSEBUTTON) TStylePainter(t, dc).SmallClose(r, s);
}
void DrawProgress(const TStyleTheme& t, HDC dc, const TRect& r, int part, int) {
    TStylePainter(t, dc).Progress(r, part);
}
void DrawTreeview(const TStyleTheme& t, HDC dc, const TRect& r, int part, int s) {
    // Tree items and list items share Item, so both are read against the LISS_ states.
    if (part == TVP_GLYPH)
        TStylePainter(t, dc).TreeGlyph(r, s);
    else if (part == TVP_TREEITEM)
        TStylePainter(t, dc).Item(r, s);
}
void DrawListView(const TStyleTheme& t, HDC dc, const TRect& r, int part, int s) {
    if (part == LVP_LISTITEM) TStylePainter(t, dc).Item(r, s);
}
void DrawToolTip(const TStyleTheme& t, HDC dc, const TRect& r, int part, int s) {
    // Every other part is an outlined box in the info face, drawn with Box directly rather than
    // through a painter.
    if (part == TTP_CLOSE)
        TStylePainter(t, dc).SmallClose(r, s);
    else
        Box(dc, r, t.Color(C::Border), t.Color(C::InfoFace));
}
void DrawPlain(const TStyleTheme& t, HDC dc, const TRect& r, int, int) {
    TStylePainter(t, dc).Plain(r);
}

// Insets: the one-pixel outline, or a margin of the look.
TSize Square(int n) {
    return {n, n};
}
TSize NoInset(const TStyleTheme&, int) {
    return {};
}
TSize OutlineInset(const TStyleTheme& t, int) {
    // Reserves BorderWidth on every side for the outline.
    return Square(t.Metric(M::BorderWidth));
}
TSize ButtonInset(const TStyleTheme& t, int part) {
    // A push button keeps ButtonMargin clear, a group box only its outline width; check and radio
    // boxes get no inset.
    if (part == BP_PUSHBUTTON) return Square(t.Metric(M::ButtonMargin));
    if (part == BP_GROUPBOX) return Square(t.Metric(M::BorderWidth));
    return {};
}
TSize EditInset(const TStyleTheme& t, int part) {
    return part == EP_EDITTEXT ? Square(t.Metric(M::EditMargin)) : TSize{};
}
TSize ComboBoxInset(const TStyleTheme& t, int part) {
    // The field parts share the edit margin; the drop-down buttons and the transparent background
    // get none.
    return part == CP_BORDER || part == CP_BACKGROUND || part == CP_READONLY ? Square(t.Metric(M::EditMargin))
                                                                             : TSize{};
}
TSize TabInset(const TStyleTheme& t, int part) {
    if (part == TABP_PANE) return Square(t.Metric(M::BorderWidth));
    if (part == TABP_BODY) return {};
    // The text of a tab keeps its padding from the sides.
    if (part >= TABP_TABITEM && part <= TABP_TOPTABITEMBOTHEDGE)
        return {t.Metric(M::TabPadding), t.Metric(M::TabItemInset)};
    // Any other tab part takes TabItemInset on both axes.
    return Square(t.Metric(M::TabItemInset));
}
TSize ScrollBarInset(const TStyleTheme& t, int part) {
    // Arrow buttons and both thumbs, the parts up to SBP_THUMBBTNVERT, keep BorderWidth clear; the
    // other scroll bar parts get none.
    return part <= SBP_THUMBBTNVERT ? Square(t.Metric(M::BorderWidth)) : TSize{};
}

// Natural sizes.
bool NoSize(const TStyleTheme&, int, TSize&) {
    // False means the part has no natural size; the caller's size is left as it was.
    return false;
}
bool SquareOf(int n, TSize& size) {
    // Always true, so the size functions can chain it after a part test with &&; a part that
    // doesn't match stops the chain and leaves size untouched.
    size = Square(n);
    return true;
}
bool ButtonSize(const TStyleTheme& t, int part, TSize& size) {
    if (part == BP_RADIOBUTTON || part == BP_CHECKBOX) return SquareOf(t.Metric(M::CheckSize), size);
    // Push buttons report their minimum as a square; group boxes and other parts have no natural
    // size.
    if (part == BP_PUSHBUTTON) return SquareOf(t.Metric(M::PushButtonMin), size);
    return false;
}
bool ComboBoxSize(const TStyleTheme& t, int part, TSize& size) {
    if (part == CP_DROPDOWNBUTTON || part == CP_DROPDOWNBUTTONRIGHT || part == CP_DROPDOWNBUTTONLEFT)
        return SquareOf(t.Metric(M::ComboButton), size);
    return false;
}
bool ScrollBarSize(const TStyleTheme& t, int part, TSize& size) {
    switch (part) {
    case SBP_ARROWBTN:
        return SquareOf(t.Metric(M::ScrollArrow), size);
    case SBP_THUMBBTNHORZ:
        // Thumbs are ThumbMin long and ScrollArrow thick, so the long side follows the bar's
        // direction.
        size = {t.Metric(M::ThumbMin), t.Metric(M::ScrollArrow)};
        return true;
    case SBP_THUMBBTNVERT:
        size = {t.Metric(M::ScrollArrow), t.Metric(M::ThumbMin)};
        return true;
    case SBP_SIZEBOX:
        return SquareOf(t.Metric(M::GripperSize), size);
    default:
        return false;
    }
}
bool SpinSize(const TStyleTheme& t, int part, TSize& size) {
    // size is written for every part, up and down arrows standing and the rest lying, but the
    // result is true only for the four spin parts, so size means something only then.
    if (part == SPNP_UP || part == SPNP_DOWN)
        size = {t.Metric(M::SpinWidth), t.Metric(M::SpinArrowLength)};
    else
        size = {t.Metric(M::SpinArrowLength), t.Metric(M::SpinWidth)};
    return part >= SPNP_UP && part <= SPNP_DOWNHORZ;
}
bool StatusSize(const TStyleTheme& t, int part, TSize& size) {
    // Only the gripper has a natural size, the GripperSize square.
    return part == SP_GRIPPER && SquareOf(t.Metric(M::GripperSize), size);
}
bool ToolBarSize(const TStyleTheme& t, int part, TSize& size) {
    // The split drop-down is a SplitDropWidth square; other toolbar parts report no size.
    return part == TP_SPLITBUTTONDROPDOWN && SquareOf(t.Metric(M::SplitDropWidth), size);
}
bool WindowSize(const TStyleTheme& t, int part, TSize& size) {
    return part == WP_SMALLCLOSEBUTTON && SquareOf(t.Metric(M::CloseSize), size);
}
bool TreeviewSize(const TStyleTheme& t, int part, TSize& size) {
    return part == TVP_GLYPH && SquareOf(t.Metric(M::TreeGlyphSize), size);
}

// Colours: the border and fill the element shows in a state, and whether that state is
// the disabled one.
void PlainColors(const TStyleTheme&, int, int, TElementInk&) {}
void ButtonColors(const TStyleTheme& t, int part, int s, TElementInk& ink) {
    if (part == BP_GROUPBOX) {
        // A group box reports the surface as its fill and leaves Border alone.
        ink.Disabled = s == GBS_DISABLED;
        ink.Fill = t.Color(C::Surface);
        return;
    }
    // Radio and check boxes repeat normal, hot, pressed, disabled for every check state.
    ink.Disabled = part == BP_PUSHBUTTON ? s == PBS_DISABLED : s > 0 && FourStates(s) == V::Disabled;
    // FaceOf reads only theme colours, so the painter gets a null DC; the other button parts leave
    // Fill as the caller set it.
    if (part == BP_PUSHBUTTON) ink.Fill = TStylePainter(t, nullptr).FaceOf(FourStates(s));
}
void TabColors(const TStyleTheme& t, int part, int s, TElementInk& ink) {
    // Pane, body and selected tabs fill with the pane colour, hot tabs with the hot tab face, and
    // all others with the plain tab face.
    ink.Fill = part == TABP_PANE || part == TABP_BODY || s == TIS_SELECTED ? t.Color(C::Pane)
               : s == TIS_HOT                                              ? t.Color(C::TabFaceHot)
                                                                           : t.Color(C::TabFace);
    ink.Disabled = s == TIS_DISABLED;
}
void EditColors(const TStyleTheme& t, int, int s, TElementInk& ink) {
    ink.Disabled = s == ETS_DISABLED;
    ink.Fill = ink.Disabled        ? t.Color(C::FieldDisabled)
               : s == ETS_READONLY ? t.Color(C::FieldReadOnly)
                                   : t.Color(C::Field);
    // Border is set only for focus; in every other state it stays as the caller filled it.
    if (s == ETS_FOCUSED) ink.Border = t.Color(C::Accent);
}
void ToolBarColors(const TStyleTheme&, int, int s, TElementInk& ink) {
    // This and the next three record only the disabled flag; fill and border stay as they were
    // passed in.
    ink.Disabled = s == TS_DISABLED;
}
void SpinColors(const TStyleTheme&, int, int s, TElementInk& ink) {
    ink.Disabled = s == UPS_DISABLED;
}
void ComboBoxColors(const TStyleTheme&, int, int s, TElementInk& ink) {
    ink.Disabled = s == CBXS_DISABLED;
}
void WindowColors(const TStyleTheme&, int, int s, TElementInk& ink) {
    ink.Disabled = s == CBS_DISABLED;
}
void ToolTipColors(const TStyleTheme& t, int, int, TElementInk& ink) {
    // The info face is the fill for every part and state; Disabled and Border are left alone.
    ink.Fill = t.Color(C::InfoFace);
}

constexpr TStyleElementRecord Plain(TThemedElement e) {
    // A plain element draws as a bordered face, has no inset or natural size, and leaves the
    // colours as they were passed in.
    return {e, &DrawPlain, &NoInset, &NoSize, &PlainColors};
}

// In the order of TThemedElement.
constexpr TStyleElementRecord kRecords[] = {
    {E::teButton, &DrawButton, &ButtonInset, &ButtonSize, &ButtonColors},
    Plain(E::teClock),
    {E::teComboBox, &PartState<&TStylePainter::ComboBox>, &ComboBoxInset, &ComboBoxSize, &ComboBoxColors},
    Plain(E::teDatePicker),
    {E::teEdit, &PartState<&TStylePainter::Edit>, &EditInset, &NoSize, &EditColors},
    Plain(E::teExplorerBar),
    Plain(E::teFlyOut),
    {E::teHeader, &PartState<&TStylePainter::Header>, &OutlineInset, &NoSize, &PlainColors},
    Plain(E::teLink),
    {E::teListView, &DrawListView, &NoInset, &NoSize, &PlainColors},
    Plain(E::teMenu),
    Plain(E::teMenuBand),
    Plain(E::teMonthCal),
    Plain(E::teNavigation),
    Plain(E::tePage),
    {E::teProgress, &DrawProgress, &OutlineInset, &NoSize, &PlainColors},
    Plain(E::teRebar),
    {E::teScrollBar, &PartState<&TStylePainter::ScrollBar>, &ScrollBarInset, &ScrollBarSize, &PlainColors},
    {E::teSpin, &PartState<&TStylePainter::Spin>, &OutlineInset, &SpinSize, &SpinColors},
    Plain(E::teStartPanel),
    {E::teStatus, &DrawStatus, &NoInset, &StatusSize, &PlainColors},
    {E::teTab, &PartState<&TStylePainter::Tab>, &TabInset, &NoSize, &TabColors},
    Plain(E::teTaskBand),
    Plain(E::teTaskBar),
    Plain(E::teTaskDialog),
    Plain(E::teTextStyle),
    {E::teToolBar, &PartState<&TStylePainter::ToolButton>, &OutlineInset, &ToolBarSize, &ToolBarColors},
    {E::teToolTip, &DrawToolTip, &OutlineInset, &NoSize, &ToolTipColors},
    {E::teTrackBar, &PartState<&TStylePainter::TrackBar>, &NoInset, &NoSize, &PlainColors},
    Plain(E::teTrayNotify),
    {E::teTreeview, &DrawTreeview, &NoInset, &TreeviewSize, &PlainColors},
    {E::teWindow, &DrawWindow, &NoInset, &WindowSize, &WindowColors},
    Plain(E::teCategoryButtons),
    Plain(E::teCategoryPanelGroup),
    Plain(E::teCheckListBox),
    Plain(E::teControlBar),
    Plain(E::teDataNavButtons),
    Plain(E::teGrid),
    Plain(E::teHint),
    Plain(E::tePanel),
    Plain(E::teTabSet),
    Plain(E::teTextLabel),
    Plain(E::teMPlayerButtons),
    Plain(E::teToggleSwitch),
    Plain(E::teSearchIndicators),
};
// Together with the order check below, this lets StyleElementRecord index the table by the
// element's number alone; an element without a record fails to compile.
static_assert(std::size(kRecords) == std::size_t(ThemedElementCount), "one record per element class");

// Runs at compile time: the record at position i must name the element whose number is i.
constexpr bool InElementOrder() {
    for (std::size_t i = 0; i < std::size(kRecords); ++i)
        if (std::size_t(kRecords[i].Element) != i) return false;
    return true;
}
static_assert(InElementOrder(), "records stand in the order of TThemedElement");

} // namespace

const TStyleElementRecord& StyleElementRecord(TThemedElement element) noexcept {
    // An element number at or past the table's end gets a Plain record whose Element is
    // ThemedElementCount; it is static, so the returned reference stays valid after the call.
    static constexpr TStyleElementRecord kOutOfRange = Plain(TThemedElement(ThemedElementCount));
    std::size_t i = std::size_t(element);
    return i < std::size(kRecords) ? kRecords[i] : kOutOfRange;
}

const TStyleElementRecord* StyleElementRecords(int& count) noexcept {
    // The table is a static constexpr array, so the pointer stays valid for the whole program;
    // count is its length as an int.
    count = int(std::size(kRecords));
    return kRecords;
}

} // namespace zrk
