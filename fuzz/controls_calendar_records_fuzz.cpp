// Feeds arbitrary bytes, as the own part of a calendar's record (after a
// valid common part), to a calendar made by the control factory, and as
// date texts and holiday rules to the date routines: nothing may crash or
// leak, and a record that loads writes bytes that load again into the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/calendar/Calendar.h"

namespace {

// A description starts with the kind code the field list reads.
constexpr uint32_t kAfterKindCode = 4;

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

CCalendar* pMake() {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(CCalendar::kControlType, &part) != 0 || !part) std::abort();
  auto* calendar = dynamic_cast<CCalendar*>(pFieldOfWindowPart(part));
  if (!calendar) std::abort();
  return calendar;
}

std::vector<uint8_t> Written(CCalendar* calendar) {
  CBinaryStream out;
  if (!calendar->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

void CheckRecord(const uint8_t* data, size_t size) {
  CCalendar* calendar = pMake();
  CBinaryStream stream;
  if (!calendar->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(kAfterKindCode);
  calendar->ReadDescription(stream);
  if (bNoError()) {
    const std::vector<uint8_t> first = Written(calendar);
    CCalendar* again = pMake();
    CBinaryStream copy;
    copy.WriteBytes(first.data(), uint32_t(first.size()));
    copy.bSetPosition(kAfterKindCode);
    again->ReadDescription(copy);
    if (!bNoError() || Written(again) != first) std::abort();
    again->nReleaseReference();
  }
  calendar->nReleaseReference();
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7712)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  if (data[0] % 2 == 0) CheckRecord(data + 1, size - 1);
  else CheckDates(data + 1, size - 1);
  return 0;
}
