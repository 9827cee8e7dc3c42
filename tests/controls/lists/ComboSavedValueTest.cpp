// The combo's value kept between runs: its value, the text it displays
// beside it, and the check of that text before the value is put back.
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/events/EventCode.h"
#include "tests/controls/lists/combo/ComboFixture.h"
#include "tests/controls/remembered/MapStore.h"

namespace {

// Saves a combo's value and displayed text to a map-backed store and restores them, first with the
// row unchanged and then with its text changed. The store is attached before the combo opens, and
// both observer and store are detached before the base teardown. Counting selection events tells a
// silent restore from a refused one.
class CSelectionEvents final : public IEventObserver {
 public:
  void OnEvent(uint32_t event) noexcept override { runs += event == CComboBox::kEventSelection; }
  int32_t runs = 0;
};

class ComboSavedValue : public combotest::ComboTest {
 protected:
  void SetUp() override {
    ComboTest::SetUp();
    pTheApplication()->SavedState().SetPersistence(&store_);
    Open(false, {u"Paris", u"Parme", u"Lyon"});
    combo_->nRememberMode = 1;
    combo_->pEventObserver = &events_;
  }
  void TearDown() override {
    combo_->pEventObserver = nullptr;
    pTheApplication()->SavedState().SetPersistence(nullptr);
    ComboTest::TearDown();
  }
  std::u16string Stored(const char16_t* name) {
    const auto at = store_.values.find(combo_->GetStateKey() + u"|" + name);
    return at == store_.values.end() ? u"<none>" : at->second;
  }
  CMapStore store_;
  CSelectionEvents events_;
};

TEST_F(ComboSavedValue, TheSavedValueComesBackOnlyWhileItShowsTheSameText) {
  combo_->SelectRow(2);
  combo_->SaveValue();
  EXPECT_EQ(Stored(u"Val"), u"3");
  EXPECT_EQ(Stored(u"ValAff"), u"Lyon");
  combo_->SelectRow(0);
  ASSERT_TRUE(combo_->bRestoreValue());
  EXPECT_EQ(combo_->nSelectedRow, 2);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Lyon");
  EXPECT_EQ(events_.runs, 0) << "a value put back as it was shown runs no event";

  combo_->SelectRow(0);
  // The store still holds 3 and "Lyon", but row 2 now reads "Lille", so the restore is refused.
  combo_->ModifyRow(2, u"Lille");
  combo_->bRestoreValue();
  EXPECT_EQ(combo_->nSelectedRow, 0) << "the third row reads Lille: the value of before stays";
  EXPECT_EQ(combo_->DisplayedRowText(), u"Paris");
  EXPECT_EQ(events_.runs, 1) << "the kept row's selection event";
}

}  // namespace
