// Feeds arbitrary bytes, as the own part of a calendar's record (after a
// valid common part), to a calendar made by the control factory, as the
// record of a calendar's looks, and as date texts and holiday rules to the
// date routines: nothing may crash or leak, and a record that loads writes
// bytes that load again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/calendar/Calendar.h"
#include "fuzz/FieldRecordRoundTrip.h"

namespace {

// Pieces of the input as texts: a date, a rule, and moves by signed steps.
void CheckDates(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size && text.size() < 24; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  const std::u16string date = text.substr(0, 8), rule = text.size() > 8 ? text.substr(8) : std::u16string();
  const int32_t step = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                           uint32_t(data[3]) << 24)
                                 : 1;
  bMatchesHolidayRule(rule, date);
  bIsNthWeekdayOfMonth(rule, date);
  DateText moved = date;
  DateTextAddDays(moved, step);
  DateTextAddMonths(moved, step);
  DateTextAddYears(moved, step);
  if (bIsValidDateText(date) && !bIsValidDateText(moved)) std::abort();
  nDaysInMonthOfDateText(date);
  DateText easter;
  EasterSundayText(step, easter);
}

std::vector<uint8_t> WrittenLooks(const CCalendarStyle& style) {
  CBinaryStream out;
  if (!style.WriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

// Looks read from the bytes write a record that reads back into the same
// record.
void CheckLooks(const uint8_t* data, size_t size) {
  CBinaryStream in;
  in.WriteBytes(data, uint32_t(size));
  in.bSetPosition(0);
  CCalendarStyle style;
  style.ReadDescription(in);
  if (CXError* pending = pTakePendingError()) pending->Release();
  const std::vector<uint8_t> first = WrittenLooks(style);
  CBinaryStream again;
  again.WriteBytes(first.data(), uint32_t(first.size()));
  again.bSetPosition(0);
  CCalendarStyle reread;
  reread.ReadDescription(again);
  if (bHasPendingError() || WrittenLooks(reread) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7712)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  if (data[0] % 3 == 0) fieldrecord::CommonPartRoundTrip(CCalendar::kControlType, data + 1, size - 1);
  else if (data[0] % 3 == 1) CheckLooks(data + 1, size - 1);
  else CheckDates(data + 1, size - 1);
  return 0;
}
