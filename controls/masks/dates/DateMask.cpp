/*
 * Converts the value of a date or time field between its stored, displayed and edited forms. Each
 * conversion parses the source text into DateParts by one mask and formats these parts by another,
 * under the rows, client, code page and lowest year that Context gathers. Masks that stand for
 * system settings are resolved when they are set, and again on Attach for kUseSystemMask.
 */
#include "controls/masks/dates/DateMask.h"

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/CompactDates.h"
#include "controls/masks/dates/SystemDateMasks.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace {

constexpr uint16_t kAbsent = DateParts::kAbsent;
constexpr size_t kLongestTimeValue = 9;

// Looks for numeric day tokens only; a mask with just the name of the day does not count.
bool bHasDayToken(const std::u16string& mask, DateRows rows) {
  for (const DateToken& token : ReadDateTokens(mask, rows, false))
    if (token.code == kTokDay || token.code == kTokDay2) return true;
  return false;
}

// The year of a bound read as a compact date.
int32_t nYearOfBound(const CTypedValue& bound, int32_t fallback) {
  // The copy keeps the caller's bound untouched, since TextOf is handed a pointer to a modifiable
  // value.
  CTypedValue copy(bound);
  if (copy.bIsEmpty()) return fallback;
  const std::u16string compact = ReadCompactDate(TextOf(&copy), u"AAAAMMJJ");
  int32_t year = 0;
  for (size_t i = 0; i < 4 && i < compact.size(); ++i) {
    if (compact[i] < u'0' || compact[i] > u'9') return fallback;
    year = year * 10 + (compact[i] - u'0');
  }
  // ReadCompactDate answers with eight characters or none, so a bound too short or with day "00"
  // yields the fallback.
  return compact.size() == 8 ? year : fallback;
}

}  // namespace

// The storage mask is chosen from the parameter, because mode_ is declared later and is not yet
// set at that point. Resolve reads both members and therefore runs in the body.
CDateMask::CDateMask(const std::u16string& displayMask, int32_t mode, const std::u16string& storageMask) noexcept
    : displayGiven_(displayMask),
      storageMask_(!storageMask.empty() ? storageMask : mode == kDateMode ? u"AAAAMMJJ" : u"HHMMSS"),
      mode_(mode) {
  displayMask_ = Resolve(displayMask);
}

DateContext CDateMask::Context() const noexcept {
  return DateContext{RowsFor(mode_, storageMask_), pClient, nCodePage, lowestYear_};
}

std::u16string CDateMask::Resolve(const std::u16string& mask) noexcept {
  const SystemMaskKind kind = SystemMaskKindOf(mask);
  if (kind == SystemMaskKind::kNone) return mask;
  const bool time = kind == SystemMaskKind::kTime || (kind == SystemMaskKind::kModeMask && mode_ == kTimeMode);
  if (time) return SystemTimeMask(pClient);
  return SystemDateMask(pClient, bIsDateTimeStorageMask(storageMask_));
}

// The masks are kept as given beside the resolved ones, so that Attach can still see which of them
// asked for the system mask.
void CDateMask::SetMasks(const std::u16string& edit, const std::u16string& display) noexcept {
  editGiven_ = edit;
  displayGiven_ = display;
  editMask_ = Resolve(edit);
  displayMask_ = Resolve(display);
}

void CDateMask::Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept {
  // The base attaches first, since Resolve works with the inherited pClient.
  CInputMask::Attach(client, options, codePage);
  if (displayGiven_ == kUseSystemMask) displayMask_ = Resolve(displayGiven_);
  if (editGiven_ == kUseSystemMask) editMask_ = Resolve(editGiven_);
}

void CDateMask::SetBounds(const CTypedValue& lowest, const CTypedValue& highest) noexcept {
  // The current year is the fallback, so an empty or unreadable bound changes nothing.
  lowestYear_ = nYearOfBound(lowest, lowestYear_);
  highestYear_ = nYearOfBound(highest, highestYear_);
}

void CDateMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  const DateContext context = Context();
  DateParts parts;
  ParseDate(value, storageMask_.empty() ? displayMask_ : storageMask_, 0, context, &parts);
  // A stored "00000000" can come back with year 0 while day and month are absent; clearing the
  // year shows underscores instead of "0000".
  if (parts.day == kAbsent && parts.month == kAbsent && parts.year == 0) parts.year = kAbsent;
  // Parsing does not set the day of week, and day-name tokens in the display mask need it.
  if (mode_ == kDateMode) ComputeDayOfWeek(&parts);
  *out = FormatDate(parts, displayMask_, false, context);
}

void CDateMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  const DateContext context = Context();
  const std::u16string& source = !storageMask_.empty() ? storageMask_ : EditMask();
  DateParts parts;
  ParseDate(value, source, 0, context, &parts);
  *out = FormatDate(parts, EditMask(), true, context);
}

std::u16string CDateMask::EmptyEditText() noexcept { return FormatDate(DateParts{}, EditMask(), true, Context()); }

std::u16string CDateMask::ValueFromEditText(const std::u16string& text, uint32_t options,
                                            const std::u16string& storageMask) noexcept {
  const DateContext context = Context();
  DateParts parts;
  ParseDate(text, EditMask(), options, context, &parts);
  const std::u16string& storage = storageMask.empty() ? storageMask_ : storageMask;
  if (mode_ == kDateMode || bIsDateTimeStorageMask(storageMask_)) {
    // A mask of month and year alone can still give a full date: "03/2024" is stored as
    // "20240301". If the mask does have a day, a missing one makes the value empty.
    if (!bHasDayToken(EditMask(), context.rows) && parts.day == kAbsent) parts.day = 1;
    if (parts.year == kAbsent || parts.month == kAbsent || parts.day == kAbsent) return {};
    return FormatDate(parts, storage, false, context);
  }
  // A time needs its hour and minute; missing seconds and milliseconds count as zero.
  if (parts.hour == kAbsent || parts.minute == kAbsent) return {};
  if (parts.second == kAbsent) parts.second = 0;
  if (parts.millisecond == kAbsent) parts.millisecond = 0;
  return FormatDate(parts, storage, false, context).substr(0, kLongestTimeValue);
}
