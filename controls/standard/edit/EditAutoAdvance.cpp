// Auto-advance: a field filled to its length by the user gives the focus
// to the next field of its window.
#include <cstdio>

#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/Clock.h"

namespace {

// Today's date ("YYYYMMDD") or the time of now ("HHMMSSCC").
std::u16string NowText(bool date) {
  const platform::SystemTime now = platform::CurrentLocalTime();
  char text[16] = {};
  if (date) std::snprintf(text, sizeof text, "%04u%02u%02u", now.year, now.month, now.day);
  else std::snprintf(text, sizeof text, "%02u%02u%02u00", now.hour, now.minute, now.second);
  return std::u16string(text, text + 8);
}

}  // namespace

// A date or time is full at the length the mask gives the present moment.
int32_t CEdit::nAdvanceLength() noexcept {
  if ((nInputKind != kDate && nInputKind != kTime) || !mask_) return nGetMaxLength();
  CTypedValue now;
  now.SetString(NowText(nInputKind == kDate).c_str());
  return int32_t(FormatValue(&now, true).size());
}

void CEdit::AutoAdvance() noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!bAutoAdvance || !native || !bHasFocus()) return;
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  const int32_t length = native->nTextLength(), full = nAdvanceLength();
  if (start != end || end != length || full <= 0 || length < full) return;
  // A table's cell goes on to the next cell; any other field, a repeated
  // one too, to the next field of its list.
  if (CField* holder = pGetHoldingContainer(); holder && holder->bAdvanceFrom(this)) return;
  if (!pContainer) return;
  if (CField* next = pContainer->pFocusAfter(this); next && next != this) next->bSetFocus(kReasonUser, nullptr);
}
