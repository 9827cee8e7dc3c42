// A press on a field of a window moves the focus as a key or the program
// does: the field left runs its exit event and may refuse, the field
// pressed runs its entry event, each once, and the window records its
// new current field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Testing.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

Bytes ListRecord(uint32_t kind, const std::u16string& name, int32_t y, const Bytes& kindPart, int32_t tabIndex) {
  fixture::FieldRecordSpec record;
  record.kind = kind;
  // A combo takes the looks of its list.
  if (kind != CComboBox::kControlType) record.appearance = fixture::DefaultAppearanceRecord(kind);
  record.base.name = name;
  record.base.x = 140, record.base.y = y, record.base.width = 90, record.base.height = kind == CComboBox::kControlType ? 22 : 50;
  record.tabIndex = tabIndex;
  record.order = tabIndex + 1;
  record.kindPart = kindPart;
  return fixture::FieldRecord(record);
}

Bytes Rows() {
  fixture::ListBoxPartSpec part;
  part.initialRows = u"Paris\r\nLyon\r\nNantes";
  return fixture::ListBoxPart(part);
}

// The form's three edits, a combo and a list box.
fixture::WindowSpec PressWindow() {
  fixture::WindowSpec spec = FormWindow();
  fixture::ComboPartSpec combo;
  combo.listRecord = ListRecord(CListBox::kControlType, u"CMB_City_LIST", 0, Rows(), 0);
  // Edits tall enough for their text zone under the caption.
  spec.fieldList = ListOf({EditRecord(u"EDT_First", 0, 10, 0, 0, 30), EditRecord(u"EDT_Second", 1, 45, 0, 0, 30),
                           EditRecord(u"EDT_Third", 2, 80, 0, 0, 30),
                           ListRecord(CComboBox::kControlType, u"CMB_City", 10, fixture::ComboPart(combo), 3),
                           ListRecord(CListBox::kControlType, u"LSB_City", 40, Rows(), 4)});
  return spec;
}

// Logs the field's entry and exit events; its exit event may keep the
// focus, as a field's code checking its value does.
struct FocusEvents final : IEventObserver {
  FocusEvents(std::vector<std::u16string>* log, CField* field) : log(log), field(field) {}
  void OnEvent(uint32_t event) noexcept override {
    const std::u16string name = field->pszGetName();
    if (event == CField::kEventEntry) log->push_back(u"enter " + name);
    if (event == CField::kEventExit) log->push_back(u"leave " + name);
    if (event == CField::kEventExit && keeps) RequestFocus(field, 1);
  }
  std::vector<std::u16string>* log;
  CField* field;
  bool keeps = false;
};

class PressFocusChange : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    InstallComboBoxKind();
    InstallListBoxKind();
    ASSERT_NE(OpenedWindow(PressWindow()), nullptr);
    for (const char16_t* name : {u"EDT_First", u"EDT_Second", u"EDT_Third", u"CMB_City", u"LSB_City"}) {
      CField* field = Field(name);
      ASSERT_NE(field, nullptr);
      observers_.push_back(std::make_unique<FocusEvents>(&log, field));
      field->pEventObserver = observers_.back().get();
    }
  }
  void TearDown() override {
    for (auto& observer : observers_) observer->field->pEventObserver = nullptr;
    FocusRequest dropped;
    TakePendingFocusRequest(&dropped);
    FormWindowTest::TearDown();
  }
  FocusEvents& Events(const char16_t* name) {
    for (auto& observer : observers_)
      if (observer->field == Field(name)) return *observer;
    return *observers_.front();
  }
  // A press and release amid the field, through the display.
  void Tap(const char16_t* name) {
    ui::Rect client{};
    ui::ClientRect(Field(name)->hWnd(), &client);
    ui::Point point{client.right / 2, client.bottom / 2};
    ui::ClientToScreen(Field(name)->hWnd(), &point);
    ui::Tap(point);
    ui::RunUntilIdle();
  }
  // The field that holds the keyboard focus, a combo for its parts.
  std::u16string Holder() {
    CField* field = pFieldFromHwnd(ui::GetFocus());
    return field ? field->pszGetName() : u"(none)";
  }
  std::u16string Recorded() { return window_->pFocusField ? window_->pFocusField->pszGetName() : u"(none)"; }
  std::vector<std::unique_ptr<FocusEvents>> observers_;
};

TEST_F(PressFocusChange, APressRunsTheFieldsExitAndEntryEventsOnce) {
  const struct Row {
    const char* what;
    const char16_t* pressed;
    const char16_t* focus;  // the field holding the focus after the press
    std::vector<std::u16string> events;
  } rows[] = {
      {"edit to edit", u"EDT_Second", u"EDT_Second", {u"leave EDT_First", u"enter EDT_Second"}},
      {"edit to combo", u"CMB_City", u"CMB_City", {u"leave EDT_First", u"enter CMB_City"}},
      {"edit to list box", u"LSB_City", u"LSB_City", {u"leave EDT_First", u"enter LSB_City"}},
      {"the field in focus", u"EDT_First", u"EDT_First", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Focus(u"EDT_First");
    Tap(row.pressed);
    EXPECT_EQ(log, row.events);
    EXPECT_EQ(Holder(), row.focus);
    EXPECT_EQ(Recorded(), row.focus) << "the window's current field";
  }
  // From the combo and the list box back to an edit (another one each
  // time: two quick presses on one field make a double press).
  for (const std::u16string from : {u"CMB_City", u"LSB_City"}) {
    const std::u16string to = from == u"CMB_City" ? u"EDT_Third" : u"EDT_Second";
    Focus(from.c_str());
    Tap(to.c_str());
    EXPECT_EQ(log, (std::vector<std::u16string>{u"leave " + from, u"enter " + to}));
    EXPECT_EQ(Holder(), to);
  }
}

// A refused exit, a field that takes no input and a window being closed
// keep the focus where it was and run no entry event.
TEST_F(PressFocusChange, APressThatMayNotMoveTheFocusLeavesItWhereItWas) {
  const struct Row {
    const char* what;
    const char16_t* pressed;
    std::vector<std::u16string> events;
  } rows[] = {
      {"the exit event keeps the focus", u"EDT_Second", {u"leave EDT_First"}},
      {"a greyed edit", u"EDT_Second", {}},
      {"a greyed list box", u"LSB_City", {}},
      {"a window being closed", u"EDT_Second", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string what = row.what;
    Focus(u"EDT_First");
    Events(u"EDT_First").keeps = what == "the exit event keeps the focus";
    if (what.find("greyed") != std::string::npos) Field(row.pressed)->SetState(CField::kGreyed);
    if (what == "a window being closed") window_->byFlags |= CField::kFlagClosing;
    Tap(row.pressed);
    EXPECT_EQ(log, row.events);
    if (what != "a window being closed") {
      EXPECT_EQ(Holder(), u"EDT_First");
      EXPECT_EQ(Recorded(), u"EDT_First");
    }
    Events(u"EDT_First").keeps = false;
    Field(row.pressed)->SetState(CField::kActive);
    window_->byFlags &= uint8_t(~CField::kFlagClosing);
  }
}

// Tab and the program's moves went through the focus change already: the
// press handling adds nothing to them.
TEST_F(PressFocusChange, KeysAndTheProgramRunTheEventsOnce) {
  Focus(u"EDT_First");
  Press(ui::VK_TAB);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"leave EDT_First", u"enter EDT_Second"}));
  log.clear();
  ASSERT_TRUE(Field(u"LSB_City")->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"leave EDT_Second", u"enter LSB_City"}));
}

}  // namespace
