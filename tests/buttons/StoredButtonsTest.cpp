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

#include <functional>

using namespace zrk;
using namespace zrk::test;

namespace {

struct StoredButtons : ButtonEnv {
    template <class C>
    void RoundTrip(const TPropOverrides& overrides, std::vector<std::string> mayStay,
                   const std::function<void(C*)>& prepare = {}) {
        StoredRoundTrip<C>(overrides, std::move(mayStay), prepare);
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
