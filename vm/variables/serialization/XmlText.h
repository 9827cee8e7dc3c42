#pragma once
// Texts of the XML form of values: escaping, type attribute names, the XML
// Schema texts of dates, times and durations in both directions, and the
// repair of input that is not UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

// Type attribute name of a type code (low byte of codes below 150); empty
// when the code has none.
std::string_view XmlTypeName(uint16_t nCode) noexcept;
// The first code whose name is the text; -1 when none is.
int32_t nXmlTypeCode(std::string_view name) noexcept;

// Codes written and read as one text: numbers, strings, dates, times,
// durations and buffers.
bool bIsXmlSimpleCode(uint16_t nCode) noexcept;

// Appends UTF-8 text escaped for element text and attribute values. False
// at the first byte XML cannot hold, its value in *pnBadByte.
bool bAppendEscaped(std::string& out, std::string_view text, uint8_t* pnBadByte) noexcept;

// "YYYY-MM-DD" from eight digits (anything else counts as "00000000").
std::string XmlDateText(std::u16string_view digits);
// "HH:MM:SS[.fff]" from nine digits, trailing zeros of the fraction dropped.
std::string XmlTimeText(std::u16string_view digits);
// "YYYY-MM-DDTHH:MM:SS[.fff]".
std::string XmlDateTimeText(uint32_t nYear, uint32_t nMonth, uint32_t nDay, uint32_t nMilliseconds);
// ISO 8601 duration of milliseconds: "P", days, "T", hours, minutes, seconds.
std::string XmlDurationText(int64_t nMilliseconds);

// Eight digits of a date text; "" for eight zeros (the empty date).
std::u16string DateDigitsOfXml(std::string_view text);
// Nine digits of a time text.
std::u16string TimeDigitsOfXml(std::string_view text);
struct SXmlDateTime {
  uint32_t nYear = 0, nMonth = 0, nDay = 0, nMilliseconds = 0;
};
SXmlDateTime DateTimeOfXml(std::string_view text) noexcept;
// Milliseconds of a duration text; false on text that is not one.
bool bDurationOfXml(std::string_view text, int64_t* pnMilliseconds) noexcept;

// Every byte from 0x80 on that does not start a complete UTF-8 sequence
// becomes '_'.
void RepairUtf8(std::string& bytes) noexcept;
