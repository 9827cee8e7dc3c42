#include "vm/code/project/RunSettings.h"

#include "common/charsets/CharacterSets.h"
#include "common/datetime/DateText.h"
#include "platform/Clock.h"

namespace {

SDateTime LocalDateTime() noexcept {
  const platform::SystemTime now = platform::CurrentLocalTime();
  const SSystemTime time{now.year, now.month,  now.dayOfWeek, now.day,
                         now.hour, now.minute, now.second,    now.milliseconds};
  SDateTime value{};
  DateTimeFromSystemTime(&value, time);
  return value;
}

}  // namespace

int32_t CRunSettings::nBroadcast(uint32_t event, uint32_t value) const noexcept {
  for (IRunObserver* observer : observers)
    if (int32_t answer = observer->nNotice(event, value); answer != 1) return answer;
  return 1;
}

bool CRunSettings::bSetRunLevel(uint32_t level, bool& changed) noexcept {
  changed = level != runLevel || levelChanged;
  levelChanged = false;
  runLevel = level;
  return true;
}

bool CRunSettings::bSetCharsetAndLanguage(uint32_t newCharset, uint32_t newLanguage, uint32_t& oldCharset,
                                          uint32_t& oldLanguage) noexcept {
  oldCharset = charset;
  oldLanguage = language;
  charset = newCharset;
  language = (newLanguage & 0x3FF) == 0 ? nCharsetToLanguage(newCharset) : newLanguage;
  return true;
}

SDateTime CRunSettings::CurrentDateTime() const noexcept {
  SDateTime value = LocalDateTime();
  if (clockMode == kClockFixedDate || clockMode == kClockFixedBoth) TextToDate(&value.date, fixedDate.c_str());
  if (clockMode == kClockFixedTime || clockMode == kClockFixedBoth) {
    SDateTime time{};
    TextToTime(&time, fixedTime.c_str());
    value.nTimeMs = time.nTimeMs;
  }
  return value;
}

CRunSettings& MachineRunSettings() noexcept {
  static CRunSettings settings;
  return settings;
}
