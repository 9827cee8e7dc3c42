/*
 * Keeps one list of day codes for the whole process, behind a mutex. Adding splits a text into
 * lines and appends the codes not yet present; the readers take the same lock, and the list is
 * handed out as a copy, so a caller can use it after the lock is released.
 */
#include "controls/windows/functions/SpecialDays.h"

#include <algorithm>
#include <mutex>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

struct SpecialDayList {
  std::mutex lock;
  std::vector<std::u16string> days;
  bool defined = false;
};

SpecialDayList& List() {
  static SpecialDayList list;
  return list;
}

bool bRightLength(std::u16string_view day) noexcept { return day.size() == 2 || (day.size() >= 4 && day.size() <= 8); }

}  // namespace

void AddSpecialDays(std::u16string_view lines, CXError* error) {
  SpecialDayList& list = List();
  const std::lock_guard hold(list.lock);
  list.defined = true;
  for (size_t start = 0;;) {
    const size_t end = lines.find(u"\r\n", start);
    // For "0105\r\n1225" the first pass finds end 4 and the next starts at 6; there end is npos,
    // which makes substr take the rest.
    const std::u16string_view day = lines.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (!bRightLength(day)) {
      RaiseControlsError(error, kErrBadSpecialDay, std::u16string(day).c_str());
      return;
    }
    if (std::find(list.days.begin(), list.days.end(), day) == list.days.end()) list.days.emplace_back(day);
    if (end == std::u16string_view::npos) return;
    start = end + 2;
  }
}

bool bSpecialDaysDefined() noexcept {
  SpecialDayList& list = List();
  const std::lock_guard hold(list.lock);
  return list.defined;
}

std::vector<std::u16string> SpecialDays() {
  SpecialDayList& list = List();
  const std::lock_guard hold(list.lock);
  return list.days;
}
