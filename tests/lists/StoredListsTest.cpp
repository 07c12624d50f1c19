// SPDX-License-Identifier: MIT
// The combo boxes, the colour combo box and the check list box keep all they publish through
// a stored form, text and binary: each family property is first moved off the value a fresh
// control has, and the few that a later setting necessarily pulls back are named with the
// reason.
#include "ListsTestEnv.h"
#include "buttons/PublishedRoundTrip.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "lists/ZRKCustomCheckListBox.h"

using namespace zrk;
using namespace zrk::test;

namespace {
struct StoredLists : ListsEnv {};
} // namespace

// An owner-drawn combo (MRUList on makes one; the colour combo is one) shows no text but an
// item's, so a free Text does not stay.
TEST_F(StoredLists, ComboBox) {
    StoredRoundTrip<TZRKComboBox>({}, {"Text"});
}

TEST_F(StoredLists, ColorComboBox) {
    StoredRoundTrip<TZRKColorComboBox>({}, {"Text"});
}

// A large-text option other than none turns MultiLine off.  In radio mode Value 1 checks
// the second of the three items the stored form lists.
TEST_F(StoredLists, CheckListBox) {
    StoredRoundTrip<TZRKCheckListBox>({{"BtnMode", Int64(TZRKButtonListMode::blRadioButton)}, {"Value", 1}},
                                      {"MultiLine"});
}
