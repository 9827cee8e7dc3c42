/*
 * Adjusts a value read from an item of the old file so that it can be assigned to an item of
 * another type. AdaptValueToNewType is the way in: it strips padding where needed and calls
 * ApplyTypeRules, which picks a rule by the old item type and then by the new one. The rules work
 * in place on the one CTypedValue, replacing its type and content, or leave it for the later
 * assignment to convert. No state is kept between calls.
 */
#include "database/localfile/StructureValueRules.h"

#include <cstdint>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/datetime/DateText.h"
#include "common/text/CodePages.h"
#include "common/datetime/DateTime.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/TextConversion.h"

namespace {

// Item type codes the rules tell apart.
enum : uint32_t {
  kText = 2,
  kTextMemo = 29,
  kBinaryMemo = 30,
  kUnicodeText = 39,
  kUnicodeMemo = 40,
};

constexpr int64_t kMsPerHour = 3600000;

// Durations count as numeric here, so a caller that treats them apart must test the storage type
// first; otherwise FromTimeText would zero a time text going into a duration.
bool bIsNumericKind(uint32_t kind) noexcept {
  return (kind >= kKindInt8 && kind <= kKindUInt64) || kind == kKindCurrency || kind == kKindDuration ||
         kind == kKindBoolean || kind == kKindNumeric;
}

bool bIsTextType(uint32_t type) noexcept { return type == kText || type == kTextMemo; }
bool bIsUnicodeType(uint32_t type) noexcept { return type == kUnicodeText || type == kUnicodeMemo; }

// The value as 8-bit text; a null value or one of another type is empty.
std::string TextOf(CTypedValue& value) {
  const char* text = nullptr;
  if (value.bIsNull() || !bIsAnsiText(value.nLowType()) || IsFailure(value.nGetTextA(&text)) || !text) return {};
  return text;
}

// Digits counted from 1, as many as given; missing digits count as 0.
int32_t nDigits(const std::string& text, int32_t first, int32_t count) {
  // The position is 1-based here and 0-based in the call: for "20240315", first 5 and count 2 read
  // from index 4 and give 3.
  return nSubstringToIntAnsi(text.c_str(), first - 1, count, true);
}

// A null, or a value that is not a duration, counts as 0, so the callers need no check of their
// own.
int64_t nDurationOf(const CTypedValue& value) noexcept {
  int64_t ms = 0;
  if (!value.bIsNull() && value.nLowType() == kTypeDuration) value.nGetRaw(&ms);
  return ms;
}

void SetZero(CTypedValue& value) { value.SetInt32(0); }
void SetEmptyText(CTypedValue& value) { value.SetAnsiText(""); }

void SetDateTime(CTypedValue& value, const SDateTime& dateTime) {
  // nSetRaw receives a pointer and no size, so the type has to be set before it.
  value.SetType(kTypeDateTime);
  value.nSetRaw(&dateTime);
}

void SetDuration(CTypedValue& value, int64_t ms) {
  value.SetType(kTypeDuration);
  value.nSetRaw(&ms);
}

// Hours, minutes, seconds and milliseconds start at positions 1, 3, 5 and 7: "013005250" gives
// 3600000 + 1800000 + 5000 + 250 = 5405250 ms.
void TimeTextToDuration(CTypedValue& value) {
  const std::string text = TextOf(value);
  SetDuration(value, nDigits(text, 1, 2) * kMsPerHour + nDigits(text, 3, 2) * int64_t(60000) +
                         nDigits(text, 5, 2) * int64_t(1000) + nDigits(text, 7, 3));
}

void TimeTextToDateTime(CTypedValue& value) {
  const std::string text = TextOf(value);
  // The date part stays zero, as a time text carries no date.
  SDateTime dateTime{};
  const int32_t hour = nDigits(text, 1, 2);
  if (hour >= 0) bSetTimeHour(&dateTime, hour);
  bSetTimeMinute(&dateTime, nDigits(text, 3, 2));
  bSetTimeSecond(&dateTime, nDigits(text, 5, 2));
  bSetTimeMillisecond(&dateTime, nDigits(text, 7, 3));
  SetDateTime(value, dateTime);
}

// The year is stored as read; the setters limit the day to the month of a
// year in the calendar only.
void DateTextToDateTime(CTypedValue& value) {
  const std::string text = TextOf(value);
  SDateTime dateTime{};
  // Year and month go in before the day, because the day is limited by the month already set.
  bSetDateYear(&dateTime, nDigits(text, 1, 4));
  bSetDateMonth(&dateTime, nDigits(text, 5, 2));
  bSetDateDay(&dateTime, nDigits(text, 7, 2));
  SetDateTime(value, dateTime);
}

// Only the whole hours within the day survive: 25 h 30 min leaves 1 h 30 min after the remainder
// and gives 1. The sign is kept, so -2 h gives -2.
void DurationToTimeText(CTypedValue& value) {
  value.SetInt32(int32_t((nDurationOf(value) % kMsPerDay) / kMsPerHour));
  // Without the machine's conversions the assignment converts the number.
  nConvertValue(value, kTypeAnsiTimeText);
}

void DurationToDateTime(CTypedValue& value) {
  SDateTime dateTime{};
  const int64_t hour = (nDurationOf(value) % kMsPerDay) / kMsPerHour;
  // The remainder of a negative duration is negative or zero; a negative hour is not set and stays
  // 0.
  if (hour >= 0) bSetTimeHour(&dateTime, int32_t(hour));
  SetDateTime(value, dateTime);
}

// The text in the new item's value type, converted through the code page.
void WidenText(const CItemDescription& to, uint32_t codePage, CTypedValue& value) {
  const std::string text = TextOf(value);
  // A null or empty text keeps its type and is left to the assignment.
  if (value.bIsNull() || text.empty()) return;
  std::u16string wide(text.size() + 1, u'\0');
  const int32_t count = nMultiByteToWide(codePage, text.c_str(), int32_t(text.size()), wide.data(),
                                         int32_t(wide.size()));
  if (count <= 0) return;
  value.SetType(uint16_t(to.nValueType()));
  // The count is in UTF-16 units while the size is in bytes: 5 units are passed as 10.
  value.nSetContent(wide.data(), uint32_t(count) * sizeof(char16_t));
}

// The reverse of WidenText; a null, empty or unconvertible value stays as it was read.
void NarrowText(const CItemDescription& to, uint32_t codePage, CTypedValue& value) {
  const char16_t* wide = nullptr;
  if (value.bIsNull() || IsFailure(value.nGetTextW(&wide)) || !wide || !*wide) return;
  const size_t length = std::char_traits<char16_t>::length(wide);
  // Two bytes per UTF-16 unit, since a character may take two in a double-byte code page.
  std::string narrow(length * 2 + 1, '\0');
  const int32_t count =
      nWideToMultiByte(codePage, wide, int32_t(length), narrow.data(), int32_t(narrow.size()));
  if (count <= 0) return;
  value.SetType(uint16_t(to.nValueType()));
  value.nSetContent(narrow.data(), uint32_t(count));
}

// For targets other than these two the text goes on unchanged to the assignment.
void FromText(uint32_t to, CTypedValue& value) {
  if (to == kItemStorageDateTime) SetEmptyText(value);
  else if (to == kItemStorageDuration) SetZero(value);
}

// A text target matches no branch, so the digits pass through as they are.
void FromTimeText(uint32_t to, uint32_t toKind, CTypedValue& value) {
  if (to == kItemStorageDuration) TimeTextToDuration(value);
  else if (to == kItemStorageDateTime) TimeTextToDateTime(value);
  else if (to == kItemStorageDate || bIsNumericKind(toKind)) SetZero(value);
}

void FromDateText(uint32_t to, uint32_t toKind, CTypedValue& value) {
  if (to == kItemStorageDateTime) DateTextToDateTime(value);
  else if (to == kItemStorageTime || to == kItemStorageDuration || bIsNumericKind(toKind)) SetZero(value);
}

void FromDuration(uint32_t to, uint32_t toKind, CTypedValue& value) {
  if (to == kItemStorageTime) DurationToTimeText(value);
  else if (to == kItemStorageDateTime) DurationToDateTime(value);
  else if (to == kItemStorageDate || bIsNumericKind(toKind)) SetZero(value);
}

// A duration target matches neither branch and receives the number unchanged.
void FromNumber(uint32_t to, CTypedValue& value) {
  if (to == kItemStorageTime || to == kItemStorageDate) SetZero(value);
  else if (to == kItemStorageDateTime) SetEmptyText(value);
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void Unpad(CTypedValue& value) {
  // Other types must be turned away here: TextOf would answer empty for them and SetAnsiText would
  // wipe the value.
  if (value.bIsNull() || !bIsAnsiText(value.nLowType())) return;
  value.SetAnsiText(WithoutTrailingBlanks(TextOf(value)).c_str());
}

// A longer time text takes '0' digits in place of its trailing spaces.
void WidenTimeText(const CItemDescription& to, CTypedValue& value) {
  if (value.bIsNull() || !bIsAnsiText(value.nLowType())) return;
  std::string text = WithoutTrailingBlanks(TextOf(value));
  // "1230" followed by blanks becomes "123000" for a size of 6; a text already long enough only
  // loses its trailing blanks.
  if (text.size() < to.nDeclaredSize()) text.resize(to.nDeclaredSize(), '0');
  value.SetAnsiText(text.c_str());
}

void ApplyTypeRules(const CItemDescription& to, const CItemDescription& from, CTypedValue& value,
                    const SStoredTexts& texts) {
  const uint32_t oldType = from.nItemType(), newType = to.nItemType();
  if (oldType == newType) {
    if (oldType == kItemStorageTime && to.nDeclaredSize() > from.nDeclaredSize()) WidenTimeText(to, value);
    return;
  }
  const uint32_t toKind = to.nKind();
  // Both text conversions must precede the general text rule below, which would pass the text on
  // without using a code page. Widening takes the old file's code page, narrowing the new file's.
  if (bIsTextType(oldType) && bIsUnicodeType(newType)) return WidenText(to, texts.oldCodePage, value);
  if (bIsUnicodeType(oldType) && bIsTextType(newType)) return NarrowText(to, texts.newCodePage, value);
  if (bIsTextType(oldType) || bIsUnicodeType(oldType) || oldType == kBinaryMemo) return FromText(newType, value);
  if (oldType == kItemStorageTime) return FromTimeText(newType, toKind, value);
  if (oldType == kItemStorageDate) return FromDateText(newType, toKind, value);
  if (oldType == kItemStorageDateTime) {
    if (newType == kItemStorageDuration || bIsNumericKind(toKind)) SetZero(value);
    return;
  }
  if (oldType == kItemStorageDuration) return FromDuration(newType, toKind, value);
  // Durations are numeric by kind as well, but have already returned above.
  if (bIsNumericKind(from.nKind())) FromNumber(newType, value);
}

}  // namespace

void AdaptValueToNewType(const CItemDescription& to, const CItemDescription& from, CTypedValue& value,
                         const SStoredTexts& texts) {
  const bool intoUnicode = texts.oldPadded && from.nKind() == kKindText && to.nKind() == kKindUnicode;
  // The new file pads its texts itself when it writes them.
  const bool intoText = texts.oldPadded && !texts.newPadded && to.nKind() == kKindText;
  // The blanks go before the rules run, because Unpad skips a value that is no longer 8-bit text.
  if (intoUnicode) Unpad(value);
  ApplyTypeRules(to, from, value, texts);
  // Runs for items of equal type too: "AB" padded to five characters leaves the old file as "AB".
  if (intoText) Unpad(value);
}
