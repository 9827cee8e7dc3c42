// The drop-down calendar of a date edit field: a calendar made from the
// description the field keeps (or a plain one), shown in a popup under
// the field and run modally; a date the user picks becomes the value.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/windows/modal/MessagePumps.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kPopupClassName[] = u"KelvaraCalendarPopup";
constexpr uint32_t kCalendarKind = 47;
constexpr int32_t kDefaultSide = 160;

// The popup only hosts the calendar, so it handles no message itself. The default handling of a
// close message destroys the window, and that is what lets RunUntilClosed return.
int32_t PopupProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

// The calendar of the field's description (after its kind code), else one
// with the defaults.
CCalendar* pMakeCalendar(const std::vector<uint8_t>& kept) noexcept {
  // The reference that creation hands out passes to the caller, who ends it with
  // nReleaseReference. It is released here only when the created field is no CCalendar.
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(kCalendarKind, &made) != 0 || !made) return nullptr;
  auto* calendar = dynamic_cast<CCalendar*>(pFieldOfInterface(made));
  if (!calendar) {
    made->Release();
    return nullptr;
  }
  // The record starts with the kind code as four bytes, low byte first, so 47 is 2F 00 00 00. A
  // record that is empty, shorter or of another kind is ignored, and the calendar keeps its
  // defaults. Reading starts at position 4 because ReadDescription expects the code to be consumed
  // already.
  if (kept.size() >= 4 && kept[0] == kCalendarKind && kept[1] == 0 && kept[2] == 0 && kept[3] == 0) {
    CBinaryStream stream;
    stream.WriteBytes(kept.data(), uint32_t(kept.size()));
    stream.bSetPosition(4);
    calendar->ReadDescription(stream);
    // An error from a bad record is taken and dropped here, so it does not stay pending for the
    // caller. The calendar is still returned with whatever was read.
    if (CXError* error = pTakePendingError()) error->Release();
  }
  return calendar;
}

// Runs the popup's messages until it is gone; a quit message is left for
// the loop that waits for it.
void RunUntilClosed(ui::Hwnd popup) noexcept {
  ui::Message message{};
  // The popup is destroyed while some message is dispatched, so its existence is tested before
  // each wait. Otherwise the loop would block in GetMessage after the popup had gone.
  while (ui::IsWindow(popup)) {
    if (ui::GetMessage(&message, 0, 0, 0) == 0) {
      ui::PostQuitMessage(int32_t(message.wParam));
      return;
    }
    TranslateAndDispatch(message);
  }
}

}  // namespace

// The calendar the button drops down is described with the field: switching
// the button on gives the field a plain one, switching it off drops it.
ILanguageObject* CEdit::SetProperty168(CTypedValue* value) noexcept {
  const bool on = BoolOf(value);
  // Setting the state it already has must leave the record alone, or a calendar read from a
  // description would be replaced by a plain one.
  if (on == (bCalendarButton != 0)) return this;
  CalendarRecord = on ? PlainCalendarRecord() : std::vector<uint8_t>();
  bCalendarButton = on ? 1 : 0;
  return this;
}

std::vector<uint8_t> CEdit::PlainCalendarRecord() noexcept {
  CCalendar* calendar = pMakeCalendar({});
  if (!calendar) return {};
  CBinaryStream stream;
  // The description begins with the calendar's type code.
  const bool written = calendar->bWriteDescription(stream);
  calendar->nReleaseReference();
  if (!written) return {};
  // The function is noexcept, so a failed allocation has to end here as an empty record, from
  // which pMakeCalendar later builds a default calendar.
  try {
    return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
  } catch (...) {
    return {};
  }
}

bool CEdit::bReadCalendarRecord(CBinaryStream& stream) noexcept {
  // The start is noted before the code is read, so that the kept bytes include the code
  // pMakeCalendar checks for.
  const uint32_t at = stream.nPosition();
  const uint32_t code = stream.ReadInt32();
  if (code != kCalendarKind) {
    SetPendingError(kErrInvalidDescription, code, kDescriptionModuleNumber);
    return false;
  }
  // This calendar is temporary. Reading the description through it moves the stream to the
  // description's end, which shows how many bytes belong to the record: from 100 to 160, say, 60
  // bytes are kept. A pending error stays for the caller, and the record is replaced only after a
  // complete read.
  CCalendar* calendar = pMakeCalendar({});
  if (!calendar) return false;
  calendar->ReadDescription(stream);
  calendar->nReleaseReference();
  if (bHasPendingError() || stream.bReadPastEnd()) return false;
  try {
    CalendarRecord.assign(stream.pData() + at, stream.pData() + stream.nPosition());
  } catch (...) {
    return false;
  }
  return true;
}

ILanguageObject* CEdit::GetProperty168(CTypedValue* out) noexcept {
  out->SetBoolean(bCalendarButton ? 1 : 0);
  return this;
}

void CEdit::DropDownCalendar() noexcept {
  if (nInputKind != kDate || !hWnd() || nState != kActive || bIsDisabled()) return;
  // The class is registered once, at the first drop-down, and the result is remembered for later
  // calls.
  static const bool registered = bRegisterWindowClass(kPopupClassName, PopupProc, ControlsModuleHandle());
  CCalendar* calendar = registered ? pMakeCalendar(CalendarRecord) : nullptr;
  if (!calendar) return;
  calendar->dropDownMode = 1;
  const std::u16string name = u"_KelvaraCal_" + std::u16string(pszGetName() ? pszGetName() : u"");
  calendar->SetName(name.c_str());
  CTypedValue value;
  GetValue(&value);
  calendar->SetProperty1(&value);
  if (!TextOf(&Minimum).empty()) calendar->SetProperty56(&Minimum);
  if (!TextOf(&Maximum).empty()) calendar->SetProperty57(&Maximum);
  // The starting date is read back from the calendar after the value and limits are set, so the
  // later comparison is between two dates in the calendar's own form.
  const DateText before = calendar->mainDate;
  const ui::Rect field = FieldRectToScreen({0, 0, nWidth, nHeight});
  // A width or height of 0 or 1 counts as not set and becomes 160. The popup is made 2 larger,
  // 162, to leave room for its one-pixel border on both sides.
  const int32_t width = calendar->nWidth > 1 ? calendar->nWidth : kDefaultSide;
  const int32_t height = calendar->nHeight > 1 ? calendar->nHeight : kDefaultSide;
  const ui::Hwnd owner = pWindow && pWindow->hWnd() ? pWindow->hWnd() : hWnd();
  const ui::Hwnd popup = ui::CreateWindow(0, kPopupClassName, u"", ui::WS_POPUP | ui::WS_BORDER, field.left,
                                          field.bottom, width + 2, height + 2, owner, 0, ControlsModuleHandle(), nullptr);
  const ui::Rect place{0, 0, width, height};
  if (popup && calendar->bCreateFieldWindow(popup, true, nullptr, &place)) {
    calendar->popupHost = popup;
    ui::ShowWindow(popup, ui::SW_SHOWNORMAL);
    ui::SetFocus(calendar->hWnd());
    ui::SetCapture(calendar->hWnd());
    ui::EnableWindow(owner, false);
    // The nested loop dispatches arbitrary messages, which may release the field. This reference
    // keeps it alive until its last member has been used below.
    nAddReference();
    RunUntilClosed(popup);
    ui::EnableWindow(owner, true);
    // The calendar object outlives its window through our reference, so its date can still be
    // read. Picking the day it opened on counts as no change: the old value is shown again and
    // OnModified does not run.
    if (bIsValidDateText(calendar->mainDate) && calendar->mainDate != before) {
      CTypedValue picked;
      calendar->GetProperty1(&picked);
      SetValue(&picked);
      OnModified(true);
      if (INativeEdit* native = pGetControlInterface()) native->SetSelection(0, -1, false);
    } else {
      ShowValue(hWnd() && ui::GetFocus() == hWnd());
    }
    // The field's window may have gone while the loop ran, so the handle is tested again.
    if (hWnd()) ui::SetFocus(hWnd());
    nReleaseReference();
  }
  // The popup still exists here if a quit message ended the loop or the calendar's window could
  // not be created.
  if (popup && ui::IsWindow(popup)) ui::DestroyWindow(popup);
  calendar->nReleaseReference();
}
