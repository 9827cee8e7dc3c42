// A shortcut typed in a window with a tab control: the buttons of the pane
// shown come before the window's own, those of a hidden pane never answer.
#include <gtest/gtest.h>

#include "controls/lists/tabs/Tab.h"
#include "controls/windows/keys/KeyCode.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/TabDescriptionWriter.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// Three buttons share this one shortcut, so the button that answers shows which search came first.
constexpr uint32_t kAltS = kKeyAlt | 'S';

// Wraps one button record in a field list of its own and that list in a pane, so each pane holds a
// single button.
Bytes Pane(const std::u16string& caption, Bytes button) {
  fixture::FieldListSpec list;
  list.entries.push_back({std::move(button), {}, {}});
  fixture::TabPaneSpec pane;
  pane.caption = caption;
  pane.fieldList = fixture::FieldList(list);
  return fixture::TabPanePart(pane);
}

Bytes TabRecord() {
  fixture::TabPartSpec tab;
  // The order here gives the pane its index: One is 0 and Two is 1, the number later passed to
  // SelectPane.
  tab.panes = {Pane(u"One", ButtonRecord(u"BTN_One", 1, 10, kAltS)),
               Pane(u"Two", ButtonRecord(u"BTN_Two", 2, 10, kAltS))};
  fixture::FieldRecordSpec record;
  // The kind has to agree with the tab part stored in kindPart below, and SetUp expects the loaded
  // field to be a CTab.
  record.kind = CTab::kControlType;
  record.appearance = fixture::TabAppearanceRecord({});
  record.base.name = u"TAB_Pages";
  record.base.x = 5, record.base.y = 40, record.base.width = 200, record.base.height = 110;
  record.kindPart = fixture::TabPart(tab);
  return fixture::FieldRecord(record);
}

// BTN_Outside, first in the window's list, has the panes' shortcut too.
fixture::WindowSpec PagesWindow() {
  fixture::WindowSpec spec = FormWindow();
  // The tab reaches down to 40 + 110 = 150, so a height of 200 holds it whole.
  spec.base.height = spec.clientHeight = 200;
  spec.fieldList = ListOf({EditRecord(u"EDT_First", 0, 10), ButtonRecord(u"BTN_Outside", 3, 150, kAltS),
                           TabRecord()});
  return spec;
}

class PaneShortcuts : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    window_ = Loaded(PagesWindow());
    ASSERT_TRUE(Open(window_, false));
    tab = dynamic_cast<CTab*>(Field(u"TAB_Pages"));
    ASSERT_NE(tab, nullptr);
    for (const char16_t* name : {u"BTN_One", u"BTN_Two", u"BTN_Outside"}) {
      ASSERT_NE(Field(name), nullptr);
      // Each logger is held by pointer, so its address stays valid for the field observing through
      // it when the vector grows.
      buttons.push_back({std::make_unique<EventLog>(&log, name), Field(name)});
      Field(name)->pEventObserver = buttons.back().first.get();
    }
    Focus(u"EDT_First");
  }
  void TearDown() override {
    // The fields hold plain pointers to the loggers, so they are detached before the base
    // teardown.
    for (auto& [logger, button] : buttons) button->pEventObserver = nullptr;
    FormWindowTest::TearDown();
  }
  std::u16string Pressed() {
    // Emptied first, so the answer comes from this key press alone; of several entries the last
    // one counts.
    log.clear();
    PressWithAlt('S');
    return log.empty() ? u"(none)" : log.back();
  }
  CTab* tab = nullptr;
  std::vector<std::pair<std::unique_ptr<EventLog>, CField*>> buttons;
};

TEST_F(PaneShortcuts, TheShownPaneAnswersBeforeTheWindowAndAHiddenPaneNever) {
  EXPECT_EQ(Pressed(), u"click BTN_One");
  // Selecting the second pane hides BTN_One, and the same key must now reach BTN_Two. Pending
  // messages are run before the key is pressed.
  tab->SelectPane(1, CPaneContainer::kReasonProgram);
  ui::RunUntilIdle();
  EXPECT_EQ(Pressed(), u"click BTN_Two");
  EXPECT_EQ(window_->FindShortcutFieldInPanes(kAltS, 0), Field(u"BTN_Two"));
}

TEST_F(PaneShortcuts, AHiddenOrDisabledTabLeavesTheShortcutToTheWindow) {
  tab->ShowField(false);
  ui::RunUntilIdle();
  EXPECT_EQ(window_->FindShortcutFieldInPanes(kAltS, 0), nullptr);
  EXPECT_EQ(Pressed(), u"click BTN_Outside");
  tab->ShowField(true);
  // The tab is shown again first, so being greyed is the only reason left for its buttons not to
  // be found.
  tab->SetState(CField::kGreyed);
  ui::RunUntilIdle();
  EXPECT_EQ(window_->FindShortcutFieldInPanes(kAltS, 0), nullptr);
  EXPECT_EQ(window_->FindShortcutFieldInPanes('Q', 0), nullptr);
}

}  // namespace
