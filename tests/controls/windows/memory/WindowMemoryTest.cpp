// The objects a window holds, walked in order, and the memory census the
// machine collects: through the library's link each open window records
// itself, then every object it holds with its type, linked from it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/objectmodel/component/ControlsLink.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/memory/MemoryCensus.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/startup/dump/MemoryReport.h"

namespace {

using namespace windowfixtures;
using reportrecords::SSeen;

class WindowMemoryTest : public FormWindowTest {
 protected:
  // The form with an option, a sub-menu holding an option in its main
  // menu, and an option in its popup menu.
  void SetUp() override {
    FormWindowTest::SetUp();
    Opened();
    main_ = dynamic_cast<CMenu*>(window_->MenuBar);
    popup_ = dynamic_cast<CMenu*>(window_->PopupMenus.at(0));
    ASSERT_NE(main_, nullptr);
    ASSERT_NE(popup_, nullptr);
    option_ = main_->pInsertChild(u"Open", 60, false, -1);
    sub_ = main_->pInsertChild(u"Recent", 61, true, -1);
    subOption_ = sub_->pAsMenu()->pInsertChild(u"First", 62, false, -1);
    popupOption_ = popup_->pInsertChild(u"Copy", 63, false, -1);
  }
  std::vector<CField*> Fields() {
    std::vector<CField*> fields;
    for (const char16_t* name : {u"EDT_First", u"EDT_Second", u"EDT_Third", u"BTN_OK", u"BTN_Cancel"})
      fields.push_back(Field(name));
    return fields;
  }
  std::vector<CField*> Walk(int32_t mode) {
    std::vector<CField*> met;
    window_->ForEachObject([&met](CField* object) { met.push_back(object); }, mode);
    return met;
  }
  static uint64_t Address(CField* field) {
    void* companion = field->pGetCompanion();
    field->nReleaseReference();
    return reinterpret_cast<uintptr_t>(companion);
  }

  CMenu *main_ = nullptr, *popup_ = nullptr;
  CMenuItem *option_ = nullptr, *sub_ = nullptr, *subOption_ = nullptr, *popupOption_ = nullptr;
};

TEST_F(WindowMemoryTest, TheWalkMeetsTheObjectsOfEachModeInOrder) {
  std::vector<CField*> all = {window_};
  std::vector<CField*> inner;
  for (CField* field : Fields()) inner.push_back(field);
  inner.insert(inner.end(), {option_, sub_, subOption_, popup_, popupOption_});
  all.insert(all.end(), inner.begin(), inner.end() - 5);
  all.insert(all.end(), {main_, option_, sub_, subOption_, popup_, popupOption_});
  EXPECT_EQ(Walk(CWindow::kAllObjects), all);
  EXPECT_EQ(Walk(CWindow::kInnerObjects), inner) << "no window, no main menu object";
  EXPECT_EQ(Walk(CWindow::kWindowAndMenu), (std::vector<CField*>{window_, main_}));
}

TEST_F(WindowMemoryTest, TheCensusRecordsTheWindowThenEachObjectLinkedFromIt) {
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  std::unique_ptr<CComponentLink> link(CControlsLink::pCreate());
  ASSERT_TRUE(link->bSaveState(reinterpret_cast<uintptr_t>(static_cast<IMemoryReport*>(&report)), 0));
  EXPECT_FALSE(report.Error().bIsError());

  const uint64_t windowSize = nObjectMemorySize(*window_, 1) + CWindow::kWindowObjectSize + window_->pszDescTitle.size() +
                              window_->pszTitle.size() + window_->pszDescStringD.size() +
                              window_->pszDescStringE.size();
  std::vector<SSeen> expected = {{kRecordBlock, Address(window_), windowSize, 0}};
  // The window met again in the walk is counted, not written again, and
  // not linked to itself.
  for (CField* object : Walk(CWindow::kAllObjects)) {
    if (object == window_) continue;
    expected.push_back({kRecordBlock, Address(object), nObjectMemorySize(*object, 0), object->nGetControlType()});
    expected.push_back({kRecordLink, Address(window_), Address(object), 0});
  }
  EXPECT_EQ(reportrecords::Records(report), expected);
  uint64_t total = windowSize;
  for (CField* object : Walk(CWindow::kAllObjects)) total += nObjectMemorySize(*object, 0);
  EXPECT_EQ(report.nTotal(), total);
}

TEST_F(WindowMemoryTest, TheCommonSizeCountsTheObjectPartTheAppearanceAndTheTexts) {
  CField* field = Field(u"EDT_First");
  ASSERT_NE(field->pAppearance, nullptr);
  const uint64_t plain = nObjectMemorySize(*field, 1 | 2);
  EXPECT_EQ(nObjectMemorySize(*field, 2), plain + 208);
  EXPECT_EQ(nObjectMemorySize(*field, 1), plain + 376);
  field->pszToolTipDesc = u"tip";
  field->pszBaseText9 = u"nine";
  EXPECT_EQ(nObjectMemorySize(*field, 1 | 2), plain + 7);
}

TEST_F(WindowMemoryTest, WithoutACensusTheLinkAnswersFalse) {
  std::unique_ptr<CComponentLink> link(CControlsLink::pCreate());
  EXPECT_FALSE(link->bSaveState(0, 0));
}

}  // namespace
