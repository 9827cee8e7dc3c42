/*
 * Turns the raw parts of typed values (digit strings, counts of milliseconds, type codes) into XML
 * text and back, with one constant name table as the only shared data. Writing helpers build new
 * strings, while bAppendEscaped adds to the caller's output and stops at a byte it refuses. The
 * date and time readers pick characters by fixed column and don't look for separators, so they
 * depend on the exact layout that the writers produce. Durations have no fixed columns and are
 * scanned unit by unit, with failure reported. RepairUtf8 works in place on raw bytes and keeps
 * their number.
 */
#include "vm/variables/serialization/XmlText.h"

#include <array>
#include <charconv>

namespace {

// One above the highest named code a lookup may index; XmlTypeName checks against it before
// reading the table.
constexpr uint32_t kTypeNameCount = 150;

// Several codes share a name: 8 and 14 are both "int", 16 and 19 both "string". The way back from
// a name therefore yields the lowest code, and the other one does not survive a round trip. Codes
// left out keep an empty name.
constexpr std::array<std::string_view, kTypeNameCount> MakeTypeNames() {
  std::array<std::string_view, kTypeNameCount> names{};
  names[1] = "boolean", names[2] = "unsignedByte", names[3] = "unsignedShort", names[4] = "unsignedInt";
  names[5] = "unsignedLong", names[6] = "byte", names[7] = "short", names[8] = "int", names[9] = "long";
  names[10] = "mrv:currency", names[11] = "float", names[12] = "double", names[13] = "mrv:decimal";
  names[14] = "int", names[16] = "string", names[19] = "string", names[17] = "mrv:char", names[81] = "mrv:char";
  names[24] = "date", names[128] = "date", names[25] = "time", names[129] = "time", names[26] = "dateTime";
  names[27] = "duration", names[28] = "base64Binary", names[34] = "mrv:array", names[36] = "mrv:structure";
  names[37] = "mrv:class", names[111] = "mrv:object";
  return names;
}
constexpr auto kTypeNames = MakeTypeNames();

// Pads with zeros on the left up to nWidth and never cuts: 7 with width 2 gives "07", 12345 with
// width 4 stays "12345", and width 0 means no padding.
void AppendNumber(std::string& out, uint64_t n, int nWidth) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  for (int i = int(result.ptr - digits); i < nWidth; ++i) out += '0';
  out.append(digits, result.ptr);
}

// Milliseconds as ".f", ".ff" or ".fff" without trailing zeros; "" for 0.
void AppendFraction(std::string& out, uint32_t nMilliseconds) {
  if (nMilliseconds == 0) return;
  std::string digits;
  // The padding to three digits must come before the trimming: 50 becomes "050", then ".05", where
  // an unpadded "50" would read as half a second.
  AppendNumber(digits, nMilliseconds, 3);
  while (digits.back() == '0') digits.pop_back();
  out += '.';
  out += digits;
}

// Characters [nFirst, nFirst + nCount) that lie inside the text.
std::string_view Slice(std::string_view text, size_t nFirst, size_t nCount) {
  // substr throws when it starts beyond the end, so a short text has to be caught here; it gives
  // an empty part instead.
  return nFirst >= text.size() ? std::string_view() : text.substr(nFirst, nCount);
}

// Reads the leading digits only. Text without any, or a number too large for 32 bits, leaves n at
// 0.
uint32_t nDecimal(std::string_view text) {
  uint32_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

}  // namespace

std::string_view XmlTypeName(uint16_t nCode) noexcept {
  // Clears bit 0x100, so a code with and without that bit gets the same name.
  nCode &= 0xfeff;
  if (nCode >= 0x1000) nCode &= 0xff;  // reference codes name their kind (4130 -> 34 ...)
  return nCode < kTypeNameCount ? kTypeNames[nCode] : std::string_view();
}

int32_t nXmlTypeCode(std::string_view name) noexcept {
  // Unnamed codes hold empty strings in the table, so an empty name would otherwise match code 0.
  if (name.empty()) return -1;
  for (uint32_t i = 0; i < kTypeNameCount; ++i)
    if (kTypeNames[i] == name) return int32_t(i);
  return -1;
}

// Codes 21, 22 and 23 count as simple although the name table has no entry for them; the writer
// then leaves out the type attribute.
bool bIsXmlSimpleCode(uint16_t nCode) noexcept {
  switch (nCode & 0xfeff) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
    case 14: case 16: case 17: case 19: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
    case 81: case 128: case 129:
      return true;
    default:
      return false;
  }
}

bool bAppendEscaped(std::string& out, std::string_view text, uint8_t* pnBadByte) noexcept {
  for (const char c : text) {
    const auto byte = uint8_t(c);
    switch (byte) {
      // An XML parser turns a raw carriage return into a line feed, so it is written as a
      // character reference to come back unchanged.
      case '\r': out += "&#13;"; break;
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // Tab and line feed are the only control characters below 0x20 that pass as they are. On
        // failure out keeps what was appended before the bad byte, so the caller has to give up
        // the text.
        if (byte < 0x20 && byte != '\t' && byte != '\n') {
          *pnBadByte = byte;
          return false;
        }
        out += c;
    }
  }
  return true;
}

std::string XmlDateText(std::u16string_view digits) {
  bool bDigits = digits.size() == 8;
  for (char16_t c : digits) bDigits = bDigits && c >= u'0' && c <= u'9';
  // "20240305" becomes "2024-03-05". An empty or malformed date becomes "0000-00-00", which
  // DateDigitsOfXml turns back into the empty date.
  const std::u16string_view d = bDigits ? digits : std::u16string_view(u"00000000");
  std::string out;
  for (size_t i = 0; i < 8; ++i) {
    if (i == 4 || i == 6) out += '-';
    out += char(d[i]);
  }
  return out;
}

std::string XmlTimeText(std::u16string_view digits) {
  std::string out;
  for (size_t i = 0; i < 6; ++i) {
    if (i == 2 || i == 4) out += ':';
    // Missing digits count as '0', so "1430" gives "14:30:00", and "143005250" gives
    // "14:30:05.25".
    out += i < digits.size() ? char(digits[i]) : '0';
  }
  std::string fraction;
  for (size_t i = 6; i < digits.size() && i < 9; ++i) fraction += char(digits[i]);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += '.' + fraction;
  return out;
}

std::string XmlDateTimeText(uint32_t nYear, uint32_t nMonth, uint32_t nDay, uint32_t nMilliseconds) {
  std::string out;
  AppendNumber(out, nYear, 4), out += '-', AppendNumber(out, nMonth, 2), out += '-', AppendNumber(out, nDay, 2);
  // nMilliseconds counts from midnight: 3723050 is 3723 seconds and 50 milliseconds, written
  // "01:02:03.05".
  const uint32_t nSeconds = nMilliseconds / 1000;
  out += 'T', AppendNumber(out, nSeconds / 3600, 2), out += ':', AppendNumber(out, nSeconds / 60 % 60, 2);
  out += ':', AppendNumber(out, nSeconds % 60, 2);
  AppendFraction(out, nMilliseconds % 1000);
  return out;
}

std::string XmlDurationText(int64_t nMilliseconds) {
  // A negative duration carries the sign before "P", as XML Schema writes it.
  std::string out = nMilliseconds < 0 ? "-P" : "P";
  // The subtraction is done unsigned because the smallest int64_t has no positive counterpart;
  // negating it as a signed number would overflow.
  const uint64_t n = nMilliseconds < 0 ? uint64_t(0) - uint64_t(nMilliseconds) : uint64_t(nMilliseconds);
  const uint64_t nSeconds = n / 1000;
  const auto AppendUnit = [&out](uint64_t nValue, char cUnit) {
    if (nValue) AppendNumber(out, nValue, 0), out += cUnit;
  };
  // 90061500 ms is 90061 seconds and a half, written "P1DT1H1M1.5S"; units with value 0 are left
  // out.
  AppendUnit(nSeconds / 86400, 'D');
  out += 'T';
  AppendUnit(nSeconds / 3600 % 24, 'H');
  AppendUnit(nSeconds / 60 % 60, 'M');
  const uint64_t nRestSeconds = nSeconds % 60;
  const uint32_t nFraction = uint32_t(n % 1000);
  if (nRestSeconds) AppendNumber(out, nRestSeconds, 0);
  if (nFraction) {
    // A fraction needs a digit before its point, so 500 ms is written "PT0.5S".
    if (!nRestSeconds) out += '0';
    AppendFraction(out, nFraction);
  }
  if (nRestSeconds || nFraction) out += 'S';
  return out;
}

std::u16string DateDigitsOfXml(std::string_view text) {
  // A shorter text gives a shorter date text: the year, or year and month.
  std::u16string digits;
  const auto Take = [&digits](std::string_view part) {
    for (char c : part) digits += char16_t(uint8_t(c));
  };
  Take(Slice(text, 0, 4));
  if (text.size() > 5) Take(Slice(text, 5, 2));
  if (text.size() > 7) Take(Slice(text, 8, 2));
  return digits == u"00000000" ? std::u16string() : digits;
}

std::u16string TimeDigitsOfXml(std::string_view text) {
  std::u16string digits;
  // The fraction starts at column 9, after "HH:MM:SS.", so the text's length tells how many of its
  // digits exist; digits beyond the third are ignored.
  const size_t nFraction = text.size() <= 9 ? 0 : text.size() == 10 ? 1 : text.size() == 11 ? 2 : 3;
  for (std::string_view part : {Slice(text, 0, 2), Slice(text, 3, 2), Slice(text, 6, 2), Slice(text, 9, nFraction)})
    for (char c : part) digits += char16_t(uint8_t(c));
  // Padding on the right keeps the fraction's value: "14:30:05.2" gives "143005200".
  digits.resize(9, u'0');
  return digits;
}

SXmlDateTime DateTimeOfXml(std::string_view text) noexcept {
  SXmlDateTime value;
  value.nYear = nDecimal(Slice(text, 0, 4));
  value.nMonth = nDecimal(Slice(text, 5, 2));
  value.nDay = nDecimal(Slice(text, 8, 2));
  const uint32_t nSeconds =
      nDecimal(Slice(text, 11, 2)) * 3600 + nDecimal(Slice(text, 14, 2)) * 60 + nDecimal(Slice(text, 17, 2));
  uint32_t nFraction = 0;
  // Lengths 21, 22 and 23 mean one, two or three fraction digits after the 19 characters of date
  // and time and the point. "2024-03-05T14:30:05.25" has 22 characters, so 25 * 10 gives 250 ms.
  // With other lengths the fraction stays 0.
  if (text.size() == 21) nFraction = nDecimal(Slice(text, 20, 1)) * 100;
  if (text.size() == 22) nFraction = nDecimal(Slice(text, 20, 2)) * 10;
  if (text.size() == 23) nFraction = nDecimal(Slice(text, 20, 3));
  value.nMilliseconds = nSeconds * 1000 + nFraction;
  return value;
}

bool bDurationOfXml(std::string_view text, int64_t* pnMilliseconds) noexcept {
  const bool bNegative = !text.empty() && text[0] == '-';
  if (bNegative) text.remove_prefix(1);
  if (text.empty() || text[0] != 'P') return false;
  // Units in the order they may appear; each at most once, on its side of "T".
  constexpr std::string_view kDateUnits = "YMD", kTimeUnits = "HMS";
  uint64_t anDate[3] = {}, anTime[3] = {};
  bool abDateSeen[3] = {}, abTimeSeen[3] = {};
  bool bTime = false;
  uint32_t nFraction = 0;
  size_t i = 1;
  while (i < text.size()) {
    if (text[i] == 'T') {
      if (bTime) return false;
      bTime = true, ++i;
      continue;
    }
    uint64_t nValue = 0;
    // The seconds of the time part may start at their fraction (".5S").
    if (!(bTime && text[i] == '.')) {
      const auto result = std::from_chars(text.data() + i, text.data() + text.size(), nValue);
      // from_chars takes no sign into an unsigned number, so "P-5D" fails here. The cap of 10^12
      // keeps the sum of seconds below, with days times 86400, far inside 64 bits.
      if (result.ec != std::errc() || nValue > 1'000'000'000'000ull) return false;
      i = size_t(result.ptr - text.data());
    }
    uint32_t nMilliseconds = 0;
    const bool bHasFraction = i < text.size() && text[i] == '.';
    if (bHasFraction) {
      const size_t nStart = ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      const std::string_view digits = text.substr(nStart, i - nStart);
      if (digits.empty()) return false;
      // Scales the fraction to milliseconds by its digit count: ".5" is 500, ".25" is 250, and
      // ".1239" is cut to 123.
      nMilliseconds = digits.size() == 1 ? nDecimal(digits) * 100
                      : digits.size() == 2 ? nDecimal(digits) * 10
                                           : nDecimal(digits.substr(0, 3));
    }
    if (i >= text.size()) return false;
    // The table in use changes at "T" because "M" stands for months before it and minutes after
    // it. Index 2 is days or seconds.
    const std::string_view units = bTime ? kTimeUnits : kDateUnits;
    const size_t nUnit = units.find(text[i]);
    bool* pSeen = bTime ? abTimeSeen : abDateSeen;
    if (nUnit == std::string_view::npos || pSeen[nUnit] || (bHasFraction && !(bTime && nUnit == 2))) return false;
    // Years and months have no fixed length: read, they fail the text.
    if (!bTime && nUnit < 2) return false;
    pSeen[nUnit] = true;
    (bTime ? anTime : anDate)[nUnit] = nValue;
    if (bHasFraction) nFraction = nMilliseconds;
    ++i;
  }
  const uint64_t nSeconds = anDate[2] * 86400 + anTime[0] * 3600 + anTime[1] * 60 + anTime[2];
  // Leaves room for the multiplication by 1000 and for a fraction of up to 999. The output is
  // written only after this check, so a failed call leaves it untouched.
  if (nSeconds > uint64_t(INT64_MAX) / 1000 - 1) return false;
  const int64_t n = int64_t(nSeconds * 1000 + nFraction);
  *pnMilliseconds = bNegative ? -n : n;
  return true;
}

void RepairUtf8(std::string& bytes) noexcept {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = uint8_t(bytes[i]);
    const size_t nFollow = lead < 0x80 ? 0 : lead <= 0xDF ? 1 : lead <= 0xEF ? 2 : lead <= 0xF7 ? 3 : 99;
    // A sequence cut off by the end of the text is incomplete; this test also keeps the loop below
    // from reading past the end. The 99 marks lead bytes above 0xF7, which start nothing.
    bool bComplete = lead < 0x80 || (nFollow != 99 && i + nFollow < bytes.size());
    for (size_t k = 1; bComplete && lead >= 0x80 && k <= nFollow; ++k) {
      const auto next = uint8_t(bytes[i + k]);
      bComplete = next >= 0x80 && next <= 0xBF;
    }
    if (!bComplete) {
      // Only the lead byte is replaced and the scan goes on at the next one, so C3 41 becomes "_A"
      // and the letter is kept.
      bytes[i] = '_';
      ++i;
      continue;
    }
    i += 1 + (lead < 0x80 ? 0 : nFollow);
  }
}
