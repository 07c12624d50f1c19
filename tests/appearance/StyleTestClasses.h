// SPDX-License-Identifier: MIT
// Objects that styles are applied to in the tests and the benchmark: a component with one
// published property of every kind a style line can name (counting its change
// notifications), a button class derived from the class library's button (counting its
// repaints), a class derived from that one with no style of its own, and a stand-in icon
// picture that keeps the bytes it loads.
#pragma once

#include "paint/ZRKBevel.h"
#include "platform/classes/Component.h"
#include "platform/classes/Set.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphic.h"
#include "platform/widgets/Button.h"

#include <string>

namespace zrk::test {

enum class TProbeKind { pkOne, pkTwo, pkThree };
enum class TProbeOption { poBold, poWide, poTall };
using TProbeOptions = TSet<TProbeOption>;

class TIcon : public TGraphic {
    ZRK_CLASS(TIcon)
public:
    void Draw(TCanvas&, const TRect&) override {}
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return Data.empty(); }
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    std::string Data;
};

class TProbe : public TComponent {
    ZRK_CLASS(TProbe)
public:
    explicit TProbe(TComponent* owner);
    ~TProbe() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) { Set(FCaption, v); }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { Set(FColor, v); }
    int Count() const { return FCount; }
    void SetCount(int v) { Set(FCount, v); }
    int Level() const { return FLevel; } // 0..10
    void SetLevel(int v) { Set(FLevel, v); }
    TProbeKind Kind() const { return FKind; }
    void SetKind(TProbeKind v) { Set(FKind, v); }
    TProbeOptions Options() const { return FOptions; }
    void SetOptions(TProbeOptions v) { Set(FOptions, v); }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { Set(FRatio, v); }
    double When() const { return FWhen; }
    void SetWhen(double v) { Set(FWhen, v); }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { Set(FFlag, v); }
    Int64 Big() const { return FBig; }
    void SetBig(Int64 v) { Set(FBig, v); }
    char16_t Letter() const { return FLetter; }
    void SetLetter(char16_t v) { Set(FLetter, v); }
    const String& Note() const { return FNote; }
    void SetNote(const String& v) { Set(FNote, v); }
    TZRKBevel* Bevel() const { return FBevel; }
    void SetBevel(TZRKBevel* v) { FBevel->Assign(v); }
    TBitmap* Glyph() const { return FGlyph; }
    void SetGlyph(TBitmap* v) { FGlyph->Assign(v); }
    TIcon* Icon() const { return FIcon; }
    void SetIcon(TIcon* v) { FIcon->Assign(v); }
    TProbe* Buddy() const { return FBuddy; }
    void SetBuddy(TProbe* v) { FBuddy = v; }

    // The update bracket a style is applied in: changes inside it notify once, at the end.
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    int Changes = 0;

private:
    template <class V> void Set(V& field, const V& v) {
        if (field == v) return;
        field = v;
        Changed();
    }
    void Changed();
    String FCaption, FNote;
    TColor FColor = clBtnFace;
    int FCount = 0, FLevel = 0;
    TProbeKind FKind = TProbeKind::pkOne;
    TProbeOptions FOptions;
    double FRatio = 0, FWhen = 0;
    bool FFlag = false;
    Int64 FBig = 0;
    char16_t FLetter = u'a';
    TZRKBevel* FBevel;
    TBitmap* FGlyph;
    TIcon* FIcon;
    TProbe* FBuddy = nullptr;
    bool FUpdating = false, FPending = false;
};

// A button of the class library with its caption published as TCaption, repaint counting
// and an update bracket that holds repaints back.
class TProbeButton : public TButton {
    ZRK_CLASS(TProbeButton)
public:
    explicit TProbeButton(TComponent* owner) : TButton(owner) {}
    void Invalidate() override;
    void BeginUpdate() { FHold = true; }
    void EndUpdate();
    int Paints = 0;

private:
    bool FHold = false, FMissed = false;
};

class TProbeButtonChild : public TProbeButton {
    ZRK_CLASS(TProbeButtonChild)
public:
    using TProbeButton::TProbeButton;
};

// Registers (and on destruction removes) the update brackets of TProbe and TProbeButton.
struct ProbeBrackets {
    ProbeBrackets();
    ~ProbeBrackets();
};

} // namespace zrk::test
