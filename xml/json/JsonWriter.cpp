#include "xml/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "common/datetime/DateTime.h"
#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"

namespace {

bool IsStringCode(uint8_t code) noexcept {
  return (code >= kTypeString && code <= kTypeAnsiString) || code == kTypeWideChar || code == kTypeOwnWideText;
}

// The value's date-time: a copy converted to type 26 (all zero when the
// conversion fails).
SDateTime DateTimeOf(const CTypedValue& value) noexcept {
  SDateTime moment{};
  CTypedValue copy(value);
  if (copy.nConvert(kTypeDateTime, 0, nullptr) < kResultFirstFailure && copy.nLowType() == kTypeDateTime)
    std::memcpy(&moment, copy.pData(), sizeof moment);
  return moment;
}

// The shortest text that reads back as the real, as std::to_chars writes
// it, by integer arithmetic for the common reals of a few decimals (of at
// least 1 in magnitude); null when the general algorithm must decide. Such a
// text is the first count of decimals whose rounded digits divide back to
// the real exactly (both operands exact, the division correctly rounded).
char* pShortReal(char* out, double real) noexcept {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  constexpr double kExactLimit = 0x1p50;  // one integer at most per rounding interval
  const double magnitude = std::fabs(real);
  if (!(magnitude >= 1) || magnitude >= 1e15) return nullptr;
  for (size_t decimals = 0; decimals < std::size(kPowers); ++decimals) {
    const double scaled = magnitude * kPowers[decimals];
    if (scaled >= kExactLimit) return nullptr;
    const auto units = static_cast<uint64_t>(std::llround(scaled));
    if (static_cast<double>(units) / kPowers[decimals] != magnitude) continue;
    char digits[24];
    const auto count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
    if (decimals == 0) {  // a whole number: the exponent form wins when shorter
      size_t zeros = 0;
      while (digits[count - 1 - zeros] == '0') ++zeros;
      const size_t significant = count - zeros;
      if (count > significant + (significant > 1 ? 1 : 0) + 4) return nullptr;
    }
    if (real < 0) *out++ = '-';
    const size_t whole = count - decimals;
    out = std::copy(digits, digits + whole, out);
    if (decimals) {
      *out++ = '.';
      out = std::copy(digits + whole, digits + count, out);
    }
    return out;
  }
  return nullptr;
}

}  // namespace

char* JsonTextOutput::pGrow(size_t n) noexcept {
  if (n > kRefStringMaxLength - m_nLength) return nullptr;
  const uint32_t needed = m_nLength + static_cast<uint32_t>(n);
  constexpr uint64_t kFirstCapacity = 256;
  const uint64_t wanted = std::max<uint64_t>({uint64_t{m_text.nCapacity()} * 2, needed, kFirstCapacity});
  const auto capacity = static_cast<int32_t>(std::min<uint64_t>(wanted, kRefStringMaxLength));
  if (m_nLength) m_text.SetByteLength(m_nLength);  // what a copy of a shared block keeps
  if (m_text.nGrowBytes(capacity) != kResultOk) return nullptr;
  m_nCapacity = m_text.nCapacity();
  return m_text.pText() + m_nLength;
}

bool JsonTextOutput::bAppend(std::string_view piece) noexcept {
  if (piece.empty()) return true;
  char* out = pRoom(piece.size());
  if (!out) return false;
  std::memcpy(out, piece.data(), piece.size());
  Commit(out + piece.size());
  return true;
}

void JsonTextOutput::WriteQuoted(std::string_view piece) noexcept {
  bAppend("\"");
  bAppend(piece);
  bAppend("\"");
}

namespace {

// Longest escaped form of one UTF-16 unit: \uXXXX.
constexpr size_t kMaxEscapedUnit = 6;

// The units escaped for JSON at out; answers the end of what was written.
char* EscapeInto(char* out, const char16_t* text, size_t count) noexcept {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = text[i];
    if (unit >= 32 && unit < 128 && unit != u'"' && unit != u'/' && unit != u'\\') {
      *out++ = static_cast<char>(unit);
      continue;
    }
    char letter = 0;
    switch (unit) {
      case 8: letter = 'b'; break;
      case 9: letter = 't'; break;
      case 10: letter = 'n'; break;
      case 12: letter = 'f'; break;
      case 13: letter = 'r'; break;
      case u'"': letter = '"'; break;
      case u'/': letter = '/'; break;
      case u'\\': letter = '\\'; break;
      default: break;
    }
    *out++ = '\\';
    if (letter) {
      *out++ = letter;
      continue;
    }
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHex[(unit >> shift) & 0xf];
  }
  return out;
}

}  // namespace

// The string is written whole or not at all.
void JsonTextOutput::WriteString(const char16_t* text, size_t length) noexcept {
  constexpr size_t kChunk = 4096;  // units escaped per reservation
  const uint32_t before = m_nLength;
  bool written = bAppend("\"");
  for (size_t done = 0; written && done < length; done += kChunk) {
    const size_t count = std::min(kChunk, length - done);
    char* out = pRoom(count * kMaxEscapedUnit);
    if (out) Commit(EscapeInto(out, text + done, count));
    written = out != nullptr;
  }
  if (!written || !bAppend("\"")) m_nLength = before;
}

void JsonTextOutput::WriteSeparator() noexcept {
  if (!m_bFirst) bAppend(", ");
  m_bFirst = false;
}

void JsonTextOutput::WriteName(const char16_t* name, size_t length) noexcept {
  WriteSeparator();
  WriteString(name, length);
  bAppend(":");
}

int32_t JsonTextOutput::nBegin(char opening) noexcept {
  const int32_t saved = m_bFirst;
  bAppend(opening == '{' ? "{ " : "[ ");
  m_bFirst = true;
  return saved;
}

void JsonTextOutput::End(char closing, int32_t saved) noexcept {
  bAppend(closing == '}' ? " }" : " ]");
  m_bFirst = saved != 0;
}

bool JsonTextOutput::bWriteDigits(uint64_t magnitude, bool negative) noexcept {
  char digits[24];
  char* start = digits;
  if (negative) *start++ = '-';
  const char* end = std::to_chars(start, digits + sizeof digits, magnitude).ptr;
  return bAppend(std::string_view(digits, static_cast<size_t>(end - digits)));
}

bool JsonTextOutput::bCopyTo(CRefString* out) const noexcept {
  if (m_nLength == 0) {
    out->Release();
    return true;
  }
  m_text.SetByteLength(m_nLength);
  m_nCapacity = m_nLength;  // no room: the next write copies the shared block
  *out = m_text;
  return true;
}

bool JsonTextOutput::bRefuse(const CTypedValue& value) noexcept {
  RecordXmlError(m_pError, kErrJsonUnwritableType);
  return false;
}

bool JsonTextOutput::bWriteNumber(const CTypedValue& value) noexcept {
  const uint8_t* data = value.pData();
  const auto load = [data](auto sample) {
    std::memcpy(&sample, data, sizeof sample);
    return sample;
  };
  char digits[64];
  char* end = digits;
  switch (value.nLowType()) {
    case kTypeUInt8: end = std::to_chars(digits, digits + 64, load(uint8_t{})).ptr; break;
    case kTypeUInt16: end = std::to_chars(digits, digits + 64, load(uint16_t{})).ptr; break;
    case kTypeUInt32: end = std::to_chars(digits, digits + 64, load(uint32_t{})).ptr; break;
    case kTypeUInt64: end = std::to_chars(digits, digits + 64, load(uint64_t{})).ptr; break;
    case kTypeInt8: end = std::to_chars(digits, digits + 64, load(int8_t{})).ptr; break;
    case kTypeInt16: end = std::to_chars(digits, digits + 64, load(int16_t{})).ptr; break;
    case kTypeInt32:
    case kTypeInt32Wide: end = std::to_chars(digits, digits + 64, load(int32_t{})).ptr; break;
    case kTypeInt64: end = std::to_chars(digits, digits + 64, load(int64_t{})).ptr; break;
    case kTypeReal32:
    case kTypeReal64: {
      const double real = value.nLowType() == kTypeReal32 ? load(float{}) : load(double{});
      // JSON has no form for infinities and NaN: they are written as null.
      if (!std::isfinite(real)) return bAppend("null");
      // A negative zero keeps its sign only in the form of a real.
      if (real == 0 && std::signbit(real)) return bAppend("-0.0");
      end = pShortReal(digits, real);
      if (!end) end = std::to_chars(digits, digits + 64, real).ptr;
      break;
    }
    case kTypeCurrency: {
      SDecimal decimal;
      std::memcpy(&decimal, data, sizeof decimal);
      char16_t wide[kDecimalTextSize];
      FormatDecimalText(wide, decimal);
      for (const char16_t* p = wide; *p; ++p) *end++ = static_cast<char>(*p);
      break;
    }
    default: {  // the machine's numerics: their own text
      CTypedValue text(value);
      const char* converted = nullptr;
      if (text.nConvert(kTypeAnsiString, 0, nullptr) >= kResultFirstFailure || text.nGetTextA(&converted) != kResultOk ||
          !converted)
        return bRefuse(value);
      return bAppend(converted);
    }
  }
  return bAppend(std::string_view(digits, static_cast<size_t>(end - digits)));
}

bool JsonTextOutput::bWriteDateTime(const CTypedValue& value, uint8_t code) noexcept {
  const SDateTime moment = DateTimeOf(value);
  const unsigned hours = moment.nTimeMs / 3600000, minutes = moment.nTimeMs % 3600000 / 60000,
                 seconds = moment.nTimeMs % 60000 / 1000, millis = moment.nTimeMs % 1000;
  char text[40];
  if (code == kTypeDateText || code == kTypeAnsiDateText)
    std::snprintf(text, sizeof text, "%04ld-%02u-%02u", static_cast<long>(moment.date.nYear),
                  static_cast<unsigned>(moment.date.nMonth), static_cast<unsigned>(moment.date.nDay));
  else if (code == kTypeTimeText || code == kTypeAnsiTimeText)
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", hours, minutes, seconds, millis);
  else
    std::snprintf(text, sizeof text, "%04ld-%02u-%02uT%02u:%02u:%02u.%03u", static_cast<long>(moment.date.nYear),
                  static_cast<unsigned>(moment.date.nMonth), static_cast<unsigned>(moment.date.nDay), hours, minutes,
                  seconds, millis);
  WriteQuoted(text);
  return true;
}

bool JsonTextOutput::bWriteValue(const CTypedValue& value) noexcept {
  const uint16_t word = value.nType();
  if (word & kTypeNullBit) return bAppend("null");
  if (word & 0xff00) return bRefuse(value);
  const uint8_t code = value.nLowType();
  if (code == kTypeEmpty) return bAppend("null");
  if (code == kTypeBoolean) {
    int32_t truth = 0;
    value.nGetInt32(&truth);
    return bAppend(truth ? "true" : "false");
  }
  if (code >= kTypeUInt8 && code <= kTypeInt32Wide && code != kTypeInt32Alias) return bWriteNumber(value);
  if (IsStringCode(code)) {
    CTypedValue wide(value);
    const char16_t* text = nullptr;
    if (wide.nConvert(kTypeString, 0, nullptr) >= kResultFirstFailure || wide.nGetTextW(&text) != kResultOk)
      return bRefuse(value);
    const std::u16string_view view(text ? text : u"");
    WriteString(view.data(), view.size());
    return true;
  }
  switch (code) {
    case kTypeDateText:
    case kTypeAnsiDateText:
    case kTypeTimeText:
    case kTypeAnsiTimeText:
    case kTypeDateTime:
      return bWriteDateTime(value, code);
    case kTypeDuration: {
      int64_t milliseconds = 0;
      std::memcpy(&milliseconds, value.pData(), sizeof milliseconds);
      return bWriteDigits(milliseconds < 0 ? 0 - static_cast<uint64_t>(milliseconds) : milliseconds, milliseconds < 0);
    }
    default:
      return bRefuse(value);
  }
}

// ---- the writer object ----

CJsonWriter* CJsonWriter::pCreate(CXError* error) noexcept { return new (std::nothrow) CJsonWriter(error); }

int32_t CJsonWriter::bWriteValue(const CTypedValue* value) noexcept {
  if (!value) return m_output.bWriteValue(CTypedValue());
  return m_output.bWriteValue(*value);
}

void CJsonWriter::WriteName(const char16_t* name) noexcept {
  const std::u16string_view view(name ? name : u"");
  m_output.WriteName(view.data(), view.size());
}

void CJsonWriter::WriteNameString(const CRefString* name) noexcept {
  if (!name || name->bIsNull()) return m_output.WriteName(u"", 0);
  m_output.WriteName(name->pszGet(), name->nWideLength());
}

CRefString* CJsonWriter::pGetText(CRefString* out) noexcept {
  if (out) m_output.bCopyTo(out);
  return out;
}

int32_t CJsonWriter::bWriteString(const char16_t* text) noexcept {
  const std::u16string_view view(text ? text : u"");
  m_output.WriteString(view.data(), view.size());
  return 1;
}

int32_t CJsonWriter::bWriteInt64(int64_t value) noexcept {
  return m_output.bWriteDigits(value < 0 ? 0 - static_cast<uint64_t>(value) : value, value < 0);
}

// ---- a tree as text ----

namespace {

// The writer's own visitor: each callback writes its piece of the tree.
class CTreeWriter final : public IJsonVisitor {
 public:
  explicit CTreeWriter(JsonTextOutput* output) noexcept : m_output(output) {}
  int32_t nVersion() noexcept override { return 1; }
  int32_t nScalar(CTypedValue* value) noexcept override {
    return m_output->bWriteValue(*value) ? kJsonDone : kJsonFailed;
  }
  int32_t nObject(IJsonObject* object) noexcept override {
    return nContainer('{', '}', [object](IJsonVisitor* self) { return object->nVisitMembers(self); });
  }
  int32_t nMember(JsonNameKey* name, IJsonValue*) noexcept override {
    const std::u16string_view view(name->name);
    m_output->WriteName(view.data(), view.size());
    return kJsonDescend;
  }
  int32_t nArray(IJsonArray* array) noexcept override {
    return nContainer('[', ']', [array](IJsonVisitor* self) { return array->nVisitElements(self); });
  }
  int32_t nElement(IJsonValue*) noexcept override {
    m_output->WriteSeparator();
    return kJsonDescend;
  }

 private:
  template <typename Walk>
  int32_t nContainer(char opening, char closing, Walk walk) noexcept {
    const int32_t saved = m_output->nBegin(opening);
    const int32_t result = walk(this);
    if (result == kJsonFailed || result == kJsonStop) return result;
    m_output->End(closing, saved);
    return kJsonDone;
  }
  JsonTextOutput* m_output;
};

}  // namespace

int32_t bJsonValueToText(IJsonValue* value, CRefString* out, CXError* error) noexcept {
  JsonTextOutput output(error);
  CTreeWriter writer(&output);
  if (value->nVisit(&writer) == kJsonFailed) return 0;
  return out && output.bCopyTo(out);
}
