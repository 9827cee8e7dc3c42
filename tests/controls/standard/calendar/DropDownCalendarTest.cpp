// The date edit field's drop-down calendar, opened by its command: the
// calendar of the field's description shows the field's date in a popup
// under the field; the keys move the date and Enter gives it to the
// field, Escape leaves the field as it was.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/edit/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

// The keys the popup's calendar gets once the modal run has started.
std::vector<uint32_t> gKeys;

// Runs as a timer callback while the popup is open. The timer is stopped first, so the keys go out
// once. They are sent rather than posted, so each is handled before the next one.
void PressKeys(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
  ui::KillTimer(0, id);
  const ui::Hwnd popup = ui::FindTopLevelWindow(u"KelvaraCalendarPopup", u"");
  const ui::Hwnd shown = popup ? ui::RelatedWindow(popup, ui::GW_CHILD) : 0;
  if (!shown) return;
  for (uint32_t key : gKeys) ui::SendMessage(shown, ui::WM_KEYDOWN, key, 0);
}

// A calendar's record as the edit field keeps it: its kind code first.
Bytes CalendarRecord(const char16_t* minimum) {
  // Building the record from a real calendar keeps it in step with what the calendar itself
  // writes. The bytes are copied out of the stream, so they outlive both it and the calendar.
  IFieldWindowPart* made = nullptr;
  EXPECT_EQ(nCreateObjectOfType(CCalendar::kControlType, &made), 0);
  auto* calendar = dynamic_cast<CCalendar*>(pFieldOfInterface(made));
  calendar->minimumDate = minimum;
  CBinaryStream out;
  EXPECT_TRUE(calendar->bWriteDescription(out));
  calendar->nReleaseReference();
  return Bytes(out.pData(), out.pData() + out.nSize());
}

class DropDownCalendar : public StandardTest {
 protected:
  // Yields a date field holding 20081215, the start of every key sequence below. The checks inside
  // use EXPECT because ASSERT needs a function returning void; callers therefore test the result
  // for null themselves.
  CEdit* Open(const Bytes& calendar) {
    EXPECT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 300}));
    fixture::EditPartSpec spec;
    spec.kind = CEdit::kDate;
    spec.mask = u"JJ/MM/AAAA";
    // The field has no limits of its own, so a limit seen in a test comes from the calendar's
    // record.
    spec.minimum = spec.maximum = u"";
    // Empty bytes mean the field is described as having no calendar.
    spec.calendar = calendar.empty() ? 0 : 1;
    spec.calendarRecord = calendar;
    auto* edit = dynamic_cast<CEdit*>(Load({Record(CEdit::kControlType, fixture::EditPart(spec), u"")}));
    EXPECT_NE(edit, nullptr);
    if (!edit) return nullptr;
    EXPECT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    CTypedValue value;
    value.SetString(u"20081215");
    edit->SetProperty1(&value);
    return edit;
  }
  // Narrowing each character is enough here, since the value is made of digits.
  static std::string ValueOf(CEdit* edit) {
    CTypedValue value;
    edit->GetProperty1(&value);
    const std::u16string text = TextOf(&value);
    return std::string(text.begin(), text.end());
  }
  static void RunCommand(CEdit* edit, std::vector<uint32_t> keys) {
    gKeys = std::move(keys);
    // The timer has to be set before the command is sent, because the command returns only when
    // the popup's modal run has ended. Each key list ends with Enter or Escape to end that run.
    ui::SetTimer(0, 0, 10, PressKeys);
    ui::SendMessage(edit->hWnd(), ui::WM_COMMAND, CEdit::kCommandCalendar, 0);
  }
};

// Right adds a day and Down a week: 15 becomes 16, then 23.
TEST_F(DropDownCalendar, EnterGivesTheMovedDateToTheField) {
  CEdit* edit = Open(CalendarRecord(u""));
  ASSERT_NE(edit, nullptr);
  RunCommand(edit, {ui::VK_RIGHT, ui::VK_DOWN, ui::VK_RETURN});
  EXPECT_EQ(ValueOf(edit), "20081223");
  EXPECT_EQ(ui::FindTopLevelWindow(u"KelvaraCalendarPopup", u""), 0u) << "the popup is gone";
  EXPECT_TRUE(ui::IsWindowEnabled(window_->hWnd())) << "the field's window is enabled again";
}

TEST_F(DropDownCalendar, EscapeLeavesTheValueAndTheDescriptionsLimitsHold) {
  CEdit* edit = Open(CalendarRecord(u"20081214"));
  ASSERT_NE(edit, nullptr);
  RunCommand(edit, {ui::VK_RIGHT, ui::VK_ESCAPE});
  EXPECT_EQ(ValueOf(edit), "20081215") << "closed without choosing";
  // The popup starts from the field's unchanged 15 December. The first Left reaches the minimum,
  // the 14th, and the other two cannot go below it.
  RunCommand(edit, {ui::VK_LEFT, ui::VK_LEFT, ui::VK_LEFT, ui::VK_RETURN});
  EXPECT_EQ(ValueOf(edit), "20081214") << "the calendar's minimum from the field's description";
}

// Up goes back a week, from the 15th to the 8th, with no minimum to stop it.
TEST_F(DropDownCalendar, AFieldWithoutACalendarRecordShowsAPlainOne) {
  CEdit* edit = Open({});
  ASSERT_NE(edit, nullptr);
  RunCommand(edit, {ui::VK_UP, ui::VK_RETURN});
  EXPECT_EQ(ValueOf(edit), "20081208");
}

}  // namespace
}  // namespace standardtest
