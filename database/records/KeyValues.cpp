#include "database/records/KeyValues.h"

#include <iterator>

#include "common/datetime/DateTime.h"

namespace {

constexpr uint32_t kMillisecondsPerDay = 86400000;

struct SStep {
  uint32_t years, months, days, milliseconds;
};

// By precision code 1 to 17.
constexpr SStep kSteps[] = {
    {1000, 0, 0, 0}, {100, 0, 0, 0},  {10, 0, 0, 0},  {1, 0, 0, 0},          {0, 10, 0, 0},       {0, 1, 0, 0},
    {0, 0, 10, 0},   {0, 0, 1, 0},    {0, 0, 0, 36000000}, {0, 0, 0, 3600000}, {0, 0, 0, 600000}, {0, 0, 0, 60000},
    {0, 0, 0, 10000}, {0, 0, 0, 1000}, {0, 0, 0, 100}, {0, 0, 0, 10},          {0, 0, 0, 1},
};

}  // namespace

bool bIncrementKey(uint8_t* bytes, uint32_t n) noexcept {
  uint32_t i = n;
  while (i > 0 && bytes[i - 1] == 0xFF) --i;
  if (i == 0) return false;
  ++bytes[i - 1];
  for (uint32_t k = i; k < n; ++k) bytes[k] = 0;
  return true;
}

bool bDecrementKey(uint8_t* bytes, uint32_t n) noexcept {
  uint32_t i = n;
  while (i > 0 && bytes[i - 1] == 0) --i;
  if (i == 0) return false;
  --bytes[i - 1];
  for (uint32_t k = i; k < n; ++k) bytes[k] = 0xFF;
  return true;
}

std::u16string SuccessorOfText(const std::u16string& text) { return text + u'\uFFFF'; }

bool bDateTimeSuccessor(SDateTime* value, uint32_t precision) noexcept {
  if (precision < 1 || precision > std::size(kSteps)) return false;
  const SStep& step = kSteps[precision - 1];
  int32_t day = value->date.nDay, month = value->date.nMonth, year = value->date.nYear;
  uint64_t time = uint64_t(value->nTimeMs) + step.milliseconds;
  const int32_t carried = int32_t(time / kMillisecondsPerDay);
  time %= kMillisecondsPerDay;
  const bool moved = (!step.years || bDateAddYears(&day, &month, &year, int32_t(step.years))) &&
                     (!step.months || bDateAddMonths(&day, &month, &year, int32_t(step.months))) &&
                     (!(step.days + uint32_t(carried)) || bDateAddDays(&day, &month, &year, int32_t(step.days) + carried));
  if (!moved) return false;
  value->date.nDay = uint8_t(day);
  value->date.nMonth = uint8_t(month);
  value->date.nYear = uint16_t(year);
  value->nTimeMs = uint32_t(time);
  return true;
}
