// SPDX-License-Identifier: MIT
// The group box: a container panel with a frame and a caption on any of its four sides,
// turned for the left and right sides, with the frame broken under the caption.  Without
// a theme the frame is an etched rectangle (or the panel's bevel in its other modes); themed
// it is the platform's group-box element.  The caption geometry is a pure function so the
// pixels can be worked out by hand.
#pragma once

#include "bases/ZRKPanel.h"
#include "paint/ZRKGraph.h"

#include <memory>

namespace zrk {

class TFont;
class TZRK3DCaption;
class TZRKFxCaption;
struct TTypeInfo;

enum class TZRKGroupCaptionAlign : Byte {
    gcaTopLeft,
    gcaTopCenter,
    gcaTopRight,
    gcaLeftBottom,
    gcaLeftCenter,
    gcaLeftTop,
    gcaBottomLeft,
    gcaBottomCenter,
    gcaBottomRight,
    gcaRightTop,
    gcaRightCenter,
    gcaRightBottom
};
enum class TZRKGroupSide : Byte { gsTop, gsLeft, gsBottom, gsRight };

TZRKGroupSide GroupCaptionSide(TZRKGroupCaptionAlign a) noexcept;
// Degrees the caption is turned: 90 on the left side, 270 on the right, else 0.
int GroupCaptionAngle(TZRKGroupCaptionAlign a) noexcept;
// Where the caption sits inside its band.
TZRKAlignment GroupCaptionTextAlignment(TZRKGroupCaptionAlign a) noexcept;

// The caption band and the frame rectangle of a w x h group box whose caption is captionH
// high, offset from the corner by offset.
struct TZRKGroupCaptionGeometry {
    TRect Band, Frame;
};
TZRKGroupCaptionGeometry GroupCaptionGeometry(TZRKGroupCaptionAlign a, int captionH, int w, int h,
                                              int offset) noexcept;
// The text rectangle widened by 2 pixels where the text starts: the frame's gap.
TRect GroupCaptionGap(TZRKGroupCaptionAlign a, const TRect& text) noexcept;
// The rectangle children align in before the bevel takes its share.
TRect GroupChildArea(TZRKGroupCaptionAlign a, const TRect& r, int captionH) noexcept;

// The published type of the caption alignment.
const TTypeInfo& GroupCaptionAlignType();

class TZRKCustomGroupBox : public TZRKCustomParentPanel {
    ZRK_CLASS(TZRKCustomGroupBox)
public:
    explicit TZRKCustomGroupBox(TComponent* owner);
    ~TZRKCustomGroupBox() override;

    TZRKGroupCaptionAlign Alignment() const noexcept { return FAlignCaption; }
    void SetAlignment(TZRKGroupCaptionAlign v);
    int CaptionOffset() const noexcept { return FCaptionOffSet; }
    void SetCaptionOffset(int v);
    bool ShowAccelChar() const noexcept { return FAccelChar; }
    void SetShowAccelChar(bool v);
    TFont* CaptionFont() const noexcept { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* v);
    bool CaptionParentFont() const noexcept { return FCaptionParentFont; }
    bool IsCaptionFontStored() const noexcept { return !FCaptionParentFont; }
    void SetCaptionParentFont(bool v);
    TZRK3DCaption* CaptionFont3D() const noexcept { return FFont3D.get(); }
    void SetCaptionFont3D(TZRK3DCaption* v);
    bool CtlXPCaptionColor() const noexcept { return FCtlXPCaption; }
    void SetCtlXPCaptionColor(bool v);
    // Height of the caption band (derived from the caption font and its effect).
    int CaptionHeight() const noexcept { return FCaptionHeight; }
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }
    bool GetParentBackground() const noexcept { return ParentBackground(); }
    void PutParentBackground(bool v) { SetParentBackground(v); }
    // The caption trimmed of blanks and control characters at both ends.
    String TrimmedCaption() const;

    void WndProc(TMessage& m) override;

protected:
    void UpdateCaptionMetrics();
    void CaptionFontChanged(TObject* sender);
    void AlignControls(TControl* control, TRect& rect) override;
    void Paint() override;
    void PaintFrame(const TRect& frame);
    void CreateParams(TCreateParams& params) override;
    virtual bool CaptionAccelerator();

    bool FAccelChar = true;
    TZRKGroupCaptionAlign FAlignCaption = TZRKGroupCaptionAlign::gcaTopLeft;
    int FCaptionOffSet = 8;
    std::unique_ptr<TFont> FCaptionFont;
    bool FCaptionParentFont = true;
    std::unique_ptr<TZRK3DCaption> FFont3D;
    bool FCtlXPCaption = true;
    int FCaptionHeight = 0;
    std::unique_ptr<TZRKFxCaption> FFontFX;
};

// What every group box publishes; P is the class's property builder.
template <class S, class B> void PublishGroupBox(B& P) {
    P.template Prop<&S::Caption, &S::SetCaption>(u"Caption");
    P.template Prop<&S::Alignment, &S::SetAlignment>(u"Alignment", GroupCaptionAlignType())
        .Default(TZRKGroupCaptionAlign::gcaTopLeft);
    P.template Prop<&S::CaptionOffset, &S::SetCaptionOffset>(u"CaptionOffset").Default(8);
    P.template Prop<&S::CaptionFont, &S::SetCaptionFont>(u"CaptionFont")
        .template Stored<&S::IsCaptionFontStored>();
    P.template Prop<&S::CaptionParentFont, &S::SetCaptionParentFont>(u"CaptionParentFont").Default(true);
    P.template Prop<&S::CaptionFont3D, &S::SetCaptionFont3D>(u"CaptionFont3D");
    P.template Prop<&S::CtlXPCaptionColor, &S::SetCtlXPCaptionColor>(u"CtlXPCaptionColor").Default(true);
    P.template Prop<&S::ShowAccelChar, &S::SetShowAccelChar>(u"ShowAccelChar").Default(true);
    P.template Prop<&S::Bevel, &S::SetBevel>(u"Bevel");
    P.template Prop<&S::GetThemeMode, &S::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.template Prop<&S::ParentThemeMode, &S::SetParentThemeMode>(u"ParentThemeMode").Default(true);
    P.template Prop<&S::GetParentBackground, &S::PutParentBackground>(u"ParentBackground").Default(true);
    P.template Prop<&S::ParentColor, &S::SetParentColor>(u"ParentColor").Default(true);
}

class TZRKGroupBox : public TZRKCustomGroupBox {
    ZRK_CLASS(TZRKGroupBox)
public:
    using TZRKCustomGroupBox::TZRKCustomGroupBox;
};

} // namespace zrk
