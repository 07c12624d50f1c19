// SPDX-License-Identifier: MIT
// The family's owner-drawn list box.  Every item is painted here: background, selection
// (own colours, hidden without focus when HideSelection), optional grid line, and a dotted
// or bevelled focus; the content goes through the virtual DrawItem so that descendants
// (image list box, check list box) draw theirs.  The border follows the theme mode: the
// edit-field element when themed, a lowered or hidden frame otherwise (Flat shows it only
// while the mouse is over the list or it has the focus).  Descendants narrow the text part
// of an item through ItemContentRect.  A transparent list paints what lies under it behind
// its unselected items and below the last one, and again after every scroll.
#pragma once

#include "paint/ZRKCaptions.h"
#include "paint/ZRKGraph.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/widgets/ListBox.h"
#include "services/ZRKThemeMode.h"

#include <memory>

namespace zrk {

enum class TZRKListBoxLargeTextOptions : Byte {
    lbltNone,
    lbltEndEllipsis,
    lbltPathEllipsis,
    lbltHorzScrollBar,
    lbltShowHint
};

class TZRKCustomListBox : public TListBox {
    ZRK_CLASS(TZRKCustomListBox)
public:
    explicit TZRKCustomListBox(TComponent* owner);
    ~TZRKCustomListBox() override;

    // Items and the empty area show what lies under the list.
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool v);
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    TZRK3DCaption* Font3D() const noexcept { return FFont3D.get(); }
    void SetFont3D(TZRK3DCaption* v);
    // The stored form's view of the items (copied in when read).
    TStrings* StoredItems() noexcept { return &Items(); }
    void SetStoredItems(TStrings* v) {
        if (v && v != &Items()) SetItems(*v);
    }
    bool VerticalScrollBar() const noexcept { return FVertical; }
    void SetVerticalScrollBar(bool v);
    bool Flat() const noexcept { return FFlat; }
    void SetFlat(bool v);
    bool HideFocus() const noexcept { return FHideFocus; }
    void SetHideFocus(bool v);
    bool HorzGridLine() const noexcept { return FHorzGridLine; }
    void SetHorzGridLine(bool v);
    TColor DisabledColor() const noexcept { return FDisabledColor; }
    void SetDisabledColor(TColor v);
    TColor SelectedColor() const noexcept { return FSelectedColor; }
    void SetSelectedColor(TColor v);
    TColor SelectedFontColor() const noexcept { return FSelectedFontColor; }
    void SetSelectedFontColor(TColor v);
    TFontStyles SelectedFontStyle() const noexcept { return FSelectedFontStyle; }
    void SetSelectedFontStyle(TFontStyles v);
    TColor HorzGridColor() const noexcept { return FHorzGridColor; }
    void SetHorzGridColor(TColor v);
    TPenStyle HorzGridStyle() const noexcept { return FHorzGridStyle; }
    void SetHorzGridStyle(TPenStyle v);
    bool HideSelection() const noexcept { return FHideSelection; }
    void SetHideSelection(bool v);
    TZRKListBoxLargeTextOptions LargeTextOptions() const noexcept { return FLargeTextOptions; }
    void SetLargeTextOptions(TZRKListBoxLargeTextOptions v);
    Byte Margin() const noexcept { return FMargin; }
    void SetMargin(Byte v);
    bool BeveledFocus() const noexcept { return FBeveledFocus; }
    void SetBeveledFocus(bool v);
    TColor BevelFocusLightColor() const noexcept { return FBevelFocusLightColor; }
    void SetBevelFocusLightColor(TColor v);
    TColor BevelFocusShadowColor() const noexcept { return FBevelFocusDarkColor; }
    void SetBevelFocusShadowColor(TColor v);

    TZRKThemeMode ThemeMode() const noexcept { return FThemeMode; }
    void SetThemeMode(TZRKThemeMode v);
    bool ThemeGlobalMode() const noexcept { return FThemeGlobalMode; }
    void SetThemeGlobalMode(bool v);
    bool ParentThemeMode() const noexcept { return FParentThemeMode; }
    void SetParentThemeMode(bool v);
    bool CtlXP() const noexcept { return FThemeMode == TZRKThemeMode::ttmPlatform; }
    void SetCtlXP(bool v);
    TZRKThemeMode EffectiveThemeMode() const;
    bool IsThemed() const { return EffectiveThemeMode() != TZRKThemeMode::ttmNone; }
    bool MouseOver() const noexcept { return FMouseOver; }

    // Fired when the user changes the selection (after OnClick).
    TNotifyEvent OnSelect;

    void WndProc(TMessage& m) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // The content of an item inside its (already narrowed) rectangle.
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    // Where the selection fill, grid line and focus of an item go; descendants cut off
    // the part they draw themselves.
    virtual TRect ItemContentRect(const TRect& rect) const { return rect; }
    // The selection colour in force for an item drawing (clNone: none shown).
    TColor ShownSelectionColor() const;
    // The text colour of unselected items.
    TColor ItemTextColor() const;
    // The content rectangle of an item: the margins off, one pixel off the bottom.
    TRect MarginRect(const TRect& rect) const;
    // Text flags of the item text (right-to-left and ellipsis flags included).
    Cardinal ItemTextFlags() const;
    void RecreateUnlessLoading();
    virtual void DrawBorder();
    // Paints what lies under the list into r of a client DC.
    void DrawParent(HDC dc, const TRect& r);
    // r, reaching down to the client bottom for the last item.
    TRect ToBottomIfLast(int index, const TRect& r) const;
    void PaintWindow(HDC dc) override;
    void Scrolled() override;
    void SettingsChanged(TObject* sender);

private:
    void CNDrawItem(TMessage& m);
    void WMNCPaint(TMessage& m);
    void MouseOverChanged(bool over);
    void FocusChanged();

    bool FMultiLine = false;
    bool FTransparent = false;
    std::unique_ptr<TZRK3DCaption> FFont3D;
    bool FVertical = true;
    bool FMouseOver = false;
    bool FFlat = false;
    bool FHideFocus = false;
    bool FHorzGridLine = false;
    TColor FDisabledColor = clWindow;
    TColor FSelectedColor = clHighlight;
    TColor FSelectedFontColor = clHighlightText;
    TColor FHorzGridColor = clSilver;
    TPenStyle FHorzGridStyle = TPenStyle::psSolid;
    bool FHideSelection = false;
    TZRKListBoxLargeTextOptions FLargeTextOptions = TZRKListBoxLargeTextOptions::lbltNone;
    Byte FMargin = 1;
    TFontStyles FSelectedFontStyle;
    bool FBeveledFocus = false;
    TColor FBevelFocusLightColor = clWhite;
    TColor FBevelFocusDarkColor = clGray;
    bool FParentThemeMode = true;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmPlatform;
    bool FThemeGlobalMode = false;
};

} // namespace zrk
