// The tab control read from a window's field list with two pages holding
// an edit field each: the fields of the pages are found by name, only the
// current page is shown, selecting a page by its number or by the keys
// switches which fields are shown, the tab order stays inside the page,
// and damaged parts are refused without a crash.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/edit/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TabDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

fixture::Bytes EditRecord(const std::u16string& name, int32_t y) {
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = y, record.base.width = 100, record.base.height = 20;
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

fixture::Bytes PanePart(const std::u16string& caption, std::vector<fixture::Bytes> records) {
  fixture::FieldListSpec list;
  for (auto& record : records) list.entries.push_back({record, {}, {}});
  fixture::TabPaneSpec pane;
  pane.caption = caption;
  pane.fieldList = fixture::FieldList(list);
  return fixture::TabPanePart(pane);
}

fixture::TabPartSpec TwoPages() {
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"One", {EditRecord(u"EDT_A", 10), EditRecord(u"EDT_B", 40)}),
                PanePart(u"Two", {EditRecord(u"EDT_C", 10)})};
  return spec;
}

fixture::Bytes TabRecord(const fixture::Bytes& part) {
  fixture::FieldRecordSpec record;
  record.kind = CTab::kControlType;
  record.base.name = u"TAB_X";
  record.base.x = 5, record.base.y = 5, record.base.width = 200, record.base.height = 150;
  record.kindPart = part;
  return fixture::FieldRecord(record);
}

class TabTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
  }
  void TearDown() override {
    window_->ClearFields();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTab* Load(const fixture::Bytes& record) {
    fixture::FieldListSpec list;
    list.entries.push_back({record, {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    in.bSetPosition(0);
    window_->ReadFieldList(in);
    return dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  }
  CTab* Open() {
    CTab* tab = Load(TabRecord(fixture::TabPart(TwoPages())));
    EXPECT_NE(tab, nullptr);
    if (!tab) return nullptr;
    EXPECT_TRUE(tab->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    return tab;
  }
  bool Visible(const char16_t* name) {
    CField* field = window_->pFindField(name);
    return field && field->hWnd() && ui::IsWindowVisible(field->hWnd());
  }
  CTestWindow* window_ = nullptr;
};

TEST_F(TabTest, ThePagesAndTheirFieldsAreReadAndFoundByName) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(tab->nPaneCount, 2);
  EXPECT_EQ(tab->pPaneAt(0)->Caption, u"One");
  EXPECT_EQ(tab->pPaneAt(1)->nCount(), 1u);
  EXPECT_EQ(tab->pPaneAt(0)->PaneName(), u"TAB_X[1]");
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(1))->Alias, u"ALIAS_S_2");
  for (const char16_t* name : {u"EDT_A", u"EDT_B", u"EDT_C"}) EXPECT_NE(window_->pFindField(name), nullptr) << name;
  EXPECT_EQ(tab->nCurrentPane, 0) << "the first selectable page is current";
}

TEST_F(TabTest, SelectingAPageShowsOnlyItsFields) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(Visible(u"EDT_A"));
  EXPECT_FALSE(Visible(u"EDT_C"));
  CTypedValue two;
  two.SetInt32(2);
  tab->SetProperty1(&two);
  ui::RunUntilIdle();
  EXPECT_FALSE(Visible(u"EDT_A"));
  EXPECT_TRUE(Visible(u"EDT_C"));
  CTypedValue value;
  tab->GetProperty1(&value);
  int32_t number = 0;
  value.nGetInt32(&number);
  EXPECT_EQ(number, 2);
  CTypedValue three;
  three.SetInt32(3);
  tab->SetProperty1(&three);
  EXPECT_EQ(tab->nCurrentPane, 1) << "a page number past the last changes nothing";
}

TEST_F(TabTest, TheKeysChangeThePageAndTabMovesIntoItAndStaysThere) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  ui::SetFocus(tab->hWnd());
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1);
  ui::Key(ui::VK_HOME);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 0);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  CField* a = window_->pFindField(u"EDT_A");
  CField* b = window_->pFindField(u"EDT_B");
  EXPECT_EQ(ui::GetFocus(), a->hWnd()) << "Tab on the tab goes into the page";
  a->pContainer->SetFocusToField(a);
  EXPECT_EQ(ui::GetFocus(), b->hWnd());
  b->pContainer->SetFocusToField(b);
  EXPECT_EQ(ui::GetFocus(), tab->hWnd()) << "past the page the focus goes on after the tab, never to another page";
  b->pContainer->SetFocusBack(a);
  EXPECT_EQ(ui::GetFocus(), tab->hWnd()) << "before the page's first field lies the tab";
  EXPECT_TRUE(tab->bTakesPaneKey(false));
  EXPECT_EQ(tab->nCurrentPane, 1) << "Ctrl+Tab in the page changes the page";
  EXPECT_EQ(ui::GetFocus(), window_->pFindField(u"EDT_C")->hWnd()) << "the focus follows into the new page";
}

TEST_F(TabTest, DamagedPartsAreRefused) {
  const fixture::Bytes whole = fixture::TabPart(TwoPages());
  fixture::TabPartSpec tooMany = TwoPages();
  fixture::Bytes counted = fixture::TabPart(tooMany);
  counted[20] = 200;  // the pane count: more pages than bytes
  fixture::TabPartSpec old = TwoPages();
  old.version = 600;
  fixture::TabPartSpec newer = TwoPages();
  newer.version = 702;
  const struct {
    const char* why;
    fixture::Bytes part;
    uint32_t error;
  } rows[] = {
      {"one byte short", fixture::Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", fixture::Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
      {"a pane count the bytes cannot hold", counted, kErrRecordOverrun},
      {"version 600", fixture::TabPart(old), kErrDescriptionTooOld},
      {"version 702", fixture::TabPart(newer), kErrDescriptionTooNew},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    Load(TabRecord(row.part));
    EXPECT_EQ(TakePendingCode(), row.error);
    window_->ClearFields();
  }
}

}  // namespace
