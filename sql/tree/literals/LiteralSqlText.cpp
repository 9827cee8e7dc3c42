/*
 * Turns a value into SQL literal text appended to the caller's string. WriteLiteralSql sorts
 * values by low type: binary goes to WriteHexLiteral, text is escaped and quoted, and the rest is
 * written in its converted text form. Conversions work on copies, so the value passed in stays as
 * it was.
 */
#include "sql/tree/literals/LiteralSqlText.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/tree/commands/SqlCommand.h"

namespace sql {

namespace {

bool bIsTextType(uint8_t type) noexcept {
  return (type >= kTypeString && type <= 26) || type == kTypeWideChar || type == kTypeOwnWideText ||
         type == kTypeAnsiDateText || type == kTypeAnsiTimeText || type == 134;
}

// The value in wide text form; empty when it has none.
std::u16string WideTextOf(const CTypedValue& value) {
  // nConvert changes its object, hence the copy.
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nLowType() != kTypeString && copy.nLowType() != kTypeOwnWideText &&
      copy.nConvert(kTypeString, 0, nullptr) != 0)
    return {};
  return copy.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
}

}  // namespace

void WriteHexLiteral(const CTypedValue& value, std::u16string& out) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  out += u"UNHEX('";
  CTypedValue copy(value);
  uint32_t size = 0;
  const void* bytes = nullptr;
  if (copy.nType() == kTypeBuffer && copy.nGetContentSize(&size) == 0 && copy.nGetContentPtr(&bytes) == 0 && bytes) {
    for (uint32_t i = 0; i < size; ++i) {
      const auto byte = static_cast<const uint8_t*>(bytes)[i];
      // High half first: byte 0xA5 is written as A5.
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  out += u"')";
}

void WriteLiteralSql(const CSqlCommand* command, const CTypedValue& value, std::u16string& out, bool withMaxValue) {
  const uint8_t type = value.nLowType();
  if (type == kTypeBuffer) return WriteHexLiteral(value, out);
  if (!bIsTextType(type)) {
    out += u' ';
    out += WideTextOf(value);
    return;
  }
  const bool bWide = type == kTypeString || type == kTypeOwnWideText;
  // Without a command the flag counts as absent, so wide text gets the L prefix.
  const bool bCreationFlag = command && (command->Flags() & kCommandCreationFlag);
  out += bWide && !bCreationFlag ? u" L'" : u" '";
  // The quotes are added outside the escaping, so they stay plain delimiters.
  out += EscapeSqlTextW(WideTextOf(value), RegeneratedLiteral());
  out += u'\'';
  if (withMaxValue) out += u"+hMaxVal";
}

int32_t nDecimalDigits32(uint32_t value) noexcept { return nDecimalDigits64(value); }

int32_t nDecimalDigits64(uint64_t value) noexcept {
  // Starting at 1 gives 0 one digit; 1000 is divided three times and gives 4.
  int32_t digits = 1;
  while (value >= 10) value /= 10, ++digits;
  return digits;
}

}  // namespace sql
