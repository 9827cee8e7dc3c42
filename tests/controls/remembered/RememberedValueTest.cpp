/*
 * Checks how a field's value is remembered: under which key and names it is written, when it is
 * accepted on restore, and how modes and switched-off features decide whether that happens. The
 * fixture hands its map store to the application's saved state, so what the field saves lands in
 * the map, and the tests plant or erase entries there before they restore. The key joins the
 * window's and the field's names, so both are named before anything is saved.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "platform/display/Backend.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/remembered/MapStore.h"

namespace {

using namespace testkinds;

class Remembered : public KindsTest {
 protected:
  // The headless display comes first because windows are opened below, and the store is attached
  // before the field is made, so that the field's saves and loads go to the map from the start.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SavedState().SetPersistence(&store_);
    window_ = Make<CTestWindow>(kWindowKind);
    window_->SetName(u"Order");
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    field_ = Make();
    field_->SetName(u"Quantity");
    // Identity 0x10 is 16 in decimal: it is saved as the hexadecimal text "10" but counts as 16 in
    // the decimal checksum.
    field_->SetIdentity(0x10, 0);
    field_->nDescWidth = 40, field_->nDescHeight = 20;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // With mode 0 bRestoreValue refuses, so the field starts out as remembered.
    field_->nRememberMode = 1;
  }
  // The store is a member, so it is still alive while the base fixture shuts down.
  void TearDown() override {
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // A name never written reads as empty here, and the lookup leaves an empty entry behind that a
  // later nRead would find.
  std::u16string Stored(const char16_t* name) { return store_.values[std::u16string(u"Order\\Quantity|") + name]; }
  void SetValue(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    field_->SetProperty1(&value);
  }

  CMapStore store_;
  CTestWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
};

TEST_F(Remembered, TheKeyAndTheValuesWrittenForAField) {
  EXPECT_EQ(field_->GetStateKey(), u"Order\\Quantity");
  EXPECT_EQ(field_->GetChecksumText(), u"1840");  // 4 × 456 + 16
  SetValue(u"12");
  // One save writes three entries: the value, and the identity and checksum that a restore
  // compares before it accepts the value.
  field_->SaveValue();
  EXPECT_EQ(Stored(u"QUID"), u"10");
  EXPECT_EQ(Stored(u"Checksum"), u"1840");
  EXPECT_EQ(Stored(u"Val"), u"12");
}

TEST_F(Remembered, AValueIsRestoredOnlyWhenIdentityAndChecksumMatch) {
  SetValue(u"12");
  field_->SaveValue();
  SetValue(u"0");
  struct Row {
    const char* what;
    const char16_t* identity;
    const char16_t* checksum;
    bool restored;
  } rows[] = {{"both match", u"10", u"1840", true},
              {"another identity", u"11", u"1840", false},
              {"lower case identity", u"1A", u"1840", false},
              {"another checksum", u"10", u"1841", false}};
  for (const Row& row : rows) {
    // Both entries are planted straight in the map while Val keeps the 12 saved above, so these
    // two alone decide the outcome.
    store_.values[u"Order\\Quantity|QUID"] = row.identity;
    store_.values[u"Order\\Quantity|Checksum"] = row.checksum;
    SetValue(u"0");
    EXPECT_EQ(field_->bRestoreValue(), row.restored) << row.what;
    EXPECT_EQ(field_->Value.nLowType() != 0, true);
  }
  store_.values.erase(u"Order\\Quantity|QUID");
  EXPECT_FALSE(field_->bRestoreValue()) << "a missing identity";
  // Without identity the checksum is the type's alone.
  field_->byFlags2 |= CField::kFlag2NoIdentity;
  // The identity's 16 drops out of the sum: 1840 - 16 = 1824 = 4 × 456. QUID is still erased from
  // the store, so the restore below also shows that this field needs no stored identity.
  EXPECT_EQ(field_->GetChecksumText(), u"1824");
  store_.values[u"Order\\Quantity|Checksum"] = u"1824";
  EXPECT_TRUE(field_->bRestoreValue());
  // The stored entries still match, so the mode alone causes this refusal.
  field_->nRememberMode = 0;
  EXPECT_FALSE(field_->bRestoreValue()) << "not remembered";
}

TEST_F(Remembered, ModesAndTheForcedSwitch) {
  store_.values[u"Order\\Quantity|MemoriserValeur"] = u"7";
  // A stored 7 loads as mode 1 and a stored 2 as mode 2, so the text is not taken over as it
  // stands.
  field_->LoadRememberMode();
  EXPECT_EQ(field_->nRememberMode, 1u);
  store_.values[u"Order\\Quantity|MemoriserValeur"] = u"2";
  field_->LoadRememberMode();
  EXPECT_EQ(field_->nRememberMode, 2u);
  field_->nRememberMode = 1;
  EXPECT_FALSE(field_->bIsValueForced());
  field_->ToggleValueForced();
  EXPECT_EQ(Stored(u"ValForce"), u"1");
  EXPECT_TRUE(field_->bIsValueForced());
  // Switching the force off also ends remembering: the mode and the stored MemoriserValeur both
  // drop to 0, which the next toggle then turns back to 1.
  field_->ToggleValueForced();
  EXPECT_EQ(Stored(u"ValForce"), u"0");
  EXPECT_EQ(field_->nRememberMode, 0u);
  EXPECT_EQ(Stored(u"MemoriserValeur"), u"0");
  field_->ToggleRememberMode();
  EXPECT_EQ(field_->nRememberMode, 1u);
  EXPECT_EQ(Stored(u"MemoriserValeur"), u"1");
  // The caller's key is used as given, without the field's own key, and the number is written as
  // signed decimal text.
  field_->SaveStateInt(u"K", u"N", -5);
  EXPECT_EQ(store_.values[u"K|N"], u"-5");
}

TEST_F(Remembered, AutomaticFeaturesSwitchedOffAlongTheContainers) {
  EXPECT_TRUE(field_->bRememberOptionOffered());
  // The answer tells whether the feature number has a bit to switch: true for 31941, false for
  // 29899 below.
  EXPECT_TRUE(SetAutoFeatureDisabled(field_->FeaturesOff, 31941, true));
  EXPECT_FALSE(bIsAutoFeatureEnabled(field_, 31996)) << "31941 and 31996 share bit 21";
  EXPECT_TRUE(bIsAutoFeatureEnabled(field_, 29899)) << "no bit: always available";
  EXPECT_FALSE(SetAutoFeatureDisabled(field_->FeaturesOff, 29899, true));
  pTheApplication()->DisabledFeatures().SwitchOff(8, true);
  EXPECT_FALSE(field_->bRememberOptionOffered()) << "the application's set wins";
  pTheApplication()->DisabledFeatures().SwitchOff(8, false);
  // The application's set has been restored just before, so it can't be the cause of the next
  // refusal.
  SetAutoFeatureDisabled(window_->FeaturesOff, 31926, true);
  EXPECT_FALSE(field_->bRememberOptionOffered());
  // Bit numbers go past 63, so a set of features takes more than one word; 32000 falls on bit 22
  // of the first.
  EXPECT_EQ(nAutoFeatureBit(32114), 78);
  EXPECT_EQ(nAutoFeatureBit(40), kNoFeatureBit);
  EXPECT_EQ(pGetAutoFeatureMask(32000).words[0], 1u << 22);
}

}  // namespace
