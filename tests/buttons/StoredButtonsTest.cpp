// SPDX-License-Identifier: MIT
// Every button and choice control keeps all it publishes through a stored form, text and
// binary: each family property is first moved off the value a fresh control has, and the
// few that a later setting necessarily pulls back are named with the reason.
#include "ButtonTestEnv.h"
#include "PublishedRoundTrip.h"
#include "buttons/ZRKButton.h"
#include "buttons/ZRKButtonGroup.h"
#include "buttons/ZRKCheckBox.h"
#include "buttons/ZRKGroupBox.h"
#include "buttons/ZRKSpeedButton.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Menus.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

struct StoredButtons : ButtonEnv {
    // Moves the control's family properties, checks which stayed, then reads the form back.
    template <class C>
    void RoundTrip(const TPropOverrides& overrides, std::vector<std::string> mayStay,
                   const std::function<void(C*)>& prepare = {}) {
        RegisterClasses({&TForm::StaticClass(), &C::StaticClass(), &TImageList::StaticClass(),
                         &TPopupMenu::StaticClass(), &TButton::StaticClass()});
        auto form = std::make_unique<TForm>(nullptr);
        (new TImageList(form.get()))->SetName(u"Images");
        (new TPopupMenu(form.get()))->SetName(u"Menu");
        auto* target = new TButton(form.get());
        target->SetName(u"Target");
        target->SetParent(form.get());

        auto freshForm = std::make_unique<TForm>(nullptr);
        auto* fresh = new C(freshForm.get());
        fresh->SetParent(freshForm.get());
        if (prepare) prepare(fresh);
        const TPropSnapshot before = Snapshot(fresh);

        auto* c = new C(form.get());
        c->SetName(u"Subject");
        c->SetParent(form.get());
        if (prepare) prepare(c);
        const std::vector<std::string> moved = MoveAway(c, fresh, form.get(), overrides);
        const TPropSnapshot now = Snapshot(c);
        std::vector<std::string> stayed = Unmoved(moved, now, before);
        std::sort(stayed.begin(), stayed.end());
        std::sort(mayStay.begin(), mayStay.end());
        EXPECT_EQ(stayed, mayStay) << ToUtf8(c->ClassName());
        EXPECT_GT(moved.size(), 10u);

        for (bool binary : {false, true}) {
            const std::string bytes = binary ? WriteFormBinary(form.get()) : WriteFormText(form.get());
            auto again = std::make_unique<TForm>(nullptr);
            ReadForm(bytes, again.get());
            auto* back = dynamic_cast<C*>(again->FindComponent(u"Subject"));
            ASSERT_NE(back, nullptr) << (binary ? "binary" : "text");
            const TPropSnapshot read = Snapshot(back);
            for (const auto& [key, value] : now) {
                auto it = read.find(key);
                EXPECT_TRUE(it != read.end() && it->second == value)
                    << ToUtf8(c->ClassName()) << (binary ? " binary " : " text ") << key << ": stored "
                    << value << ", read " << (it == read.end() ? "(none)" : it->second);
            }
        }
    }
};

} // namespace

TEST_F(StoredButtons, PushButton) {
    RoundTrip<TZRKButton>({}, {});
}

TEST_F(StoredButtons, SpeedButton) {
    RoundTrip<TZRKSpeedButton>({}, {});
}

TEST_F(StoredButtons, CheckBox) {
    RoundTrip<TZRKCheckBox>({}, {});
}

TEST_F(StoredButtons, RadioButton) {
    RoundTrip<TZRKRadioButton>({}, {});
}

TEST_F(StoredButtons, GroupBox) {
    RoundTrip<TZRKGroupBox>({}, {});
}

TEST_F(StoredButtons, RadioGroup) {
    RoundTrip<TZRKRadioGroup>({}, {});
}

// IgnoreValue on holds Value at 0 (its round trip with a mask is in the group tests).
TEST_F(StoredButtons, CheckGroup) {
    RoundTrip<TZRKCheckGroup>({}, {"Value"});
}
