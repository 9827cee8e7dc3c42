/*
 * Finds the mask for fields that follow the system's date and time formats. A client that doesn't
 * follow the region is asked for its own mask; otherwise, or when it gives none, the regional
 * format is rewritten into mask letters.
 */
#include "controls/masks/dates/SystemDateMasks.h"

#include "controls/masks/base/InputMask.h"
#include "controls/objectmodel/text/LocaleItems.h"

namespace {

// The device's regional formats when it gives none.
constexpr char16_t kRegionalTime[] = u"HH:mm:ss", kRegionalShortDate[] = u"dd/MM/yyyy";

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  // The search goes on behind the inserted text, so a replacement is never replaced again.
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

SystemMaskKind SystemMaskKindOf(const std::u16string& mask) noexcept {
  if (mask == kUseSystemMask || mask == u"UseDatePickerDateMask" || mask == u"UseDatePickerDateTimeMask")
    return SystemMaskKind::kModeMask;
  if (mask == u"UseDatePickerTimeMask") return SystemMaskKind::kTime;
  return SystemMaskKind::kNone;
}

std::u16string TimeMaskFromRegional(const std::u16string& format) {
  std::u16string mask = format;
  // Minutes become "MM", which the time rows read as minutes: "h:mm tt" gives "H:MM AM".
  ReplaceAll(mask, u"m", u"M");
  ReplaceAll(mask, u"s", u"S");
  ReplaceAll(mask, u"tt", u"AM");
  ReplaceAll(mask, u"h", u"H");
  return mask;
}

std::u16string DateMaskFromRegional(const std::u16string& format) {
  std::u16string mask = format;
  // "dd/MM/yyyy" becomes "JJ/MM/AAAA".
  ReplaceAll(mask, u"d", u"J");
  ReplaceAll(mask, u"yyyy", u"AAAA");
  ReplaceAll(mask, u"yy", u"AA");
  return mask;
}

std::u16string SystemTimeMask(IMaskClient* client) {
  if (client && !client->bTimesFollowRegion()) {
    std::u16string morning, afternoon, mask;
    client->GetTimeFormat(&morning, &afternoon, &mask);
    if (!mask.empty()) return mask;
  }
  return TimeMaskFromRegional(LocaleItemText(kLocaleTimeFormat, kRegionalTime));
}

std::u16string SystemDateMask(IMaskClient* client, bool dateTime) {
  std::u16string mask = DateMaskFromRegional(LocaleItemText(kLocaleShortDate, kRegionalShortDate));
  if (client && !client->bDatesFollowRegion()) {
    std::u16string given, days, months;
    client->GetDateFormat(&given, &days, &months);
    if (!given.empty()) mask = given;
  }
  if (!dateTime) return mask;
  std::u16string time = SystemTimeMask(client);
  // Next to a date "MM" would be the month, so minutes go back to "mm". That also turns "AM" into
  // "Am", which the next line restores.
  ReplaceAll(time, u"M", u"m");
  ReplaceAll(time, u"Am", u"AM");
  return mask + u" " + time;
}
