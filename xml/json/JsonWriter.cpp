#include "xml/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The value's data read as a T.
template <typename T>
T Load(const CTypedValue& value) noexcept {
  T sample;
  std::memcpy(&sample, value.pData(), sizeof sample);
  return sample;
}

// The magnitude as decimal digits at out, after a minus sign when negative;
// answers their end. Magnitudes of 32 bits take the cheaper 32-bit division.
char* PutDigits(char* out, uint64_t magnitude, bool negative) noexcept {
  if (negative) *out++ = '-';
  if (magnitude <= UINT32_MAX) return std::to_chars(out, out + 20, static_cast<uint32_t>(magnitude)).ptr;
  return std::to_chars(out, out + 20, magnitude).ptr;
}

// The value in decimal at out, zero-padded to at least width digits;
// answers the end.
char* PutPadded(char* out, uint32_t value, size_t width) noexcept {
  size_t count = 1;
  for (uint32_t rest = value; rest >= 10; rest /= 10) ++count;
  count = std::max(count, width);
  for (size_t i = count; i > 0; value /= 10) out[--i] = static_cast<char>('0' + value % 10);
  return out + count;
}

// A whole real's digits at out as std::to_chars writes them; null when its
// exponent form is shorter (the general algorithm then writes that).
char* pWholeReal(char* out, uint32_t whole) noexcept {
  char* const end = std::to_chars(out, out + 10, whole).ptr;
  const auto count = static_cast<size_t>(end - out);
  size_t zeros = 0;
  while (out[count - 1 - zeros] == '0') ++zeros;
  const size_t significant = count - zeros;
  return count > significant + (significant > 1 ? 1 : 0) + 4 ? nullptr : end;
}

// The shortest text that reads back as the real, as std::to_chars writes
// it, by integer arithmetic for the common reals of a few decimals (of at
// least 1 in magnitude); null when the general algorithm must decide. Such a
// text is the first count of decimals whose rounded digits divide back to
// the real exactly (both operands exact, the division correctly rounded).
char* pShortReal(char* out, double real) noexcept {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  static constexpr uint32_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  // Digits of 32 bits at most: one integer at most per rounding interval.
  constexpr double kLimit = 0x1p32;
  // Added to a value below 2^52 it leaves the nearest integer in the low
  // bits of the sum, exactly.
  constexpr double kRounder = 0x1p52;
  const double magnitude = std::fabs(real);
  if (!(magnitude >= 1) || magnitude >= kLimit) return nullptr;
  if (real < 0) *out++ = '-';
  for (size_t decimals = 0; decimals < std::size(kPowers); ++decimals) {
    const double scaled = magnitude * kPowers[decimals];
    if (scaled >= kLimit) return nullptr;
    const double shifted = scaled + kRounder;
    const double rounded = shifted - kRounder;
    // Digits that read back lie within a few units in the last place of
    // the scaled real: the costly division decides only for those.
    if (std::fabs(scaled - rounded) > scaled * 0x1p-50 || rounded / kPowers[decimals] != magnitude) continue;
    uint64_t bits = 0;
    std::memcpy(&bits, &shifted, sizeof bits);
    const auto units = static_cast<uint32_t>(bits);
    if (decimals == 0) return pWholeReal(out, units);
    out = std::to_chars(out, out + 10, units / kScales[decimals]).ptr;
    *out++ = '.';
    return PutPadded(out, units % kScales[decimals], decimals);
  }
  return nullptr;
}

}  // namespace

char* JsonTextOutput::pGrow(size_t n) noexcept {
  if (n <= kRefStringMaxLength - m_nLength) {
    const uint32_t needed = m_nLength + static_cast<uint32_t>(n);
    constexpr uint64_t kFirstCapacity = 256;
    const uint64_t wanted = std::max<uint64_t>({uint64_t{m_text.nCapacity()} * 2, needed, kFirstCapacity});
    const auto capacity = static_cast<int32_t>(std::min<uint64_t>(wanted, kRefStringMaxLength));
    if (m_nLength) m_text.SetByteLength(m_nLength);  // what a copy of a shared block keeps
    if (m_text.nGrowBytes(capacity) == kResultOk) {
      m_nCapacity = m_text.nCapacity();
      return m_text.pText() + m_nLength;
    }
  }
  // Whatever asked for the room is lost: the text is short from now on.
  m_bShort = true;
  return nullptr;
}

bool JsonTextOutput::bAppend(std::string_view piece) noexcept {
  if (piece.empty()) return true;
  char* out = pRoom(piece.size());
  if (!out) return false;
  std::memcpy(out, piece.data(), piece.size());
  Commit(out + piece.size());
  return true;
}

namespace {

// Longest escaped form of one UTF-16 unit: \uXXXX.
constexpr size_t kMaxEscapedUnit = 6;
// Units escaped per reservation.
constexpr size_t kEscapeChunk = 4096;

// Printable ASCII but the three characters escaped with a reverse solidus.
bool bPlainUnit(char16_t unit) noexcept {
  return unit >= 32 && unit < 128 && unit != u'"' && unit != u'/' && unit != u'\\';
}

// One unit that is not plain, escaped at out; answers the end of what was written.
char* EscapeUnit(char* out, char16_t unit) noexcept {
  static constexpr char kHex[] = "0123456789abcdef";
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
    return out;
  }
  *out++ = 'u';
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHex[(unit >> shift) & 0xf];
  return out;
}

// Eight units copied at out as bytes when all are plain; false (nothing
// written) otherwise.
#if defined(__SSE2__)
bool bPlainBlock(char* out, const char16_t* text) noexcept {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  // Compared as signed: units from 0x8000 on count as below 32.
  const __m128i outside =
      _mm_or_si128(_mm_cmplt_epi16(units, _mm_set1_epi16(32)), _mm_cmpgt_epi16(units, _mm_set1_epi16(127)));
  const __m128i marks = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')),
                                     _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('/')),
                                                  _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'))));
  if (_mm_movemask_epi8(_mm_or_si128(outside, marks))) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
  return true;
}
#else
// Without SSE2 every unit is copied one by one.
bool bPlainBlock(char*, const char16_t*) noexcept { return false; }
#endif

// The units escaped for JSON at out, runs of plain units copied as they
// stand (eight at once where they can); answers the end of what was written.
char* EscapeInto(char* out, const char16_t* text, size_t count) noexcept {
  const char16_t* const end = text + count;
  while (text != end) {
    for (; end - text >= 8 && bPlainBlock(out, text); text += 8) out += 8;
    if (text == end) break;
    while (bPlainUnit(*text)) {
      *out++ = static_cast<char>(*text);
      if (++text == end) return out;
    }
    out = EscapeUnit(out, *text++);
  }
  return out;
}

}  // namespace

bool JsonTextOutput::bWriteQuoted(bool separated, const char16_t* text, size_t length, bool named) noexcept {
  const uint32_t start = m_nLength;
  char* out = pRoom(std::min(length, kEscapeChunk) * kMaxEscapedUnit + 5);
  if (!out) return false;
  if (separated) *out++ = ',', *out++ = ' ';
  *out++ = '"';
  // A long text is escaped chunk by chunk, each with its own reservation.
  for (size_t done = 0;;) {
    const size_t count = std::min(kEscapeChunk, length - done);
    out = EscapeInto(out, text + done, count);
    done += count;
    if (done == length) break;
    Commit(out);
    out = pRoom(std::min(kEscapeChunk, length - done) * kMaxEscapedUnit + 2);
    if (!out) {
      m_nLength = start;
      return false;
    }
  }
  *out++ = '"';
  if (named) *out++ = ':';
  Commit(out);
  return true;
}

void JsonTextOutput::WriteString(const char16_t* text, size_t length) noexcept {
  bWriteQuoted(false, text, length, false);
}

void JsonTextOutput::WriteSeparator() noexcept {
  if (!m_bFirst) bAppend(", ");
  m_bFirst = false;
}

void JsonTextOutput::WriteName(const char16_t* name, size_t length) noexcept {
  const bool separated = !m_bFirst;
  m_bFirst = false;
  bWriteQuoted(separated, name, length, true);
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
  char* out = pRoom(kMaxNumberText);
  if (!out) return false;
  Commit(PutDigits(out, magnitude, negative));
  return true;
}

bool JsonTextOutput::bWriteInteger(int64_t value) noexcept {
  return bWriteDigits(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0);
}

bool JsonTextOutput::bCopyTo(CRefString* out) const noexcept {
  if (m_bShort) return false;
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
  switch (value.nLowType()) {
    case kTypeUInt8: return bWriteDigits(Load<uint8_t>(value), false);
    case kTypeUInt16: return bWriteDigits(Load<uint16_t>(value), false);
    case kTypeUInt32: return bWriteDigits(Load<uint32_t>(value), false);
    case kTypeUInt64: return bWriteDigits(Load<uint64_t>(value), false);
    case kTypeInt8: return bWriteInteger(Load<int8_t>(value));
    case kTypeInt16: return bWriteInteger(Load<int16_t>(value));
    case kTypeInt32:
    case kTypeInt32Wide: return bWriteInteger(Load<int32_t>(value));
    case kTypeInt64: return bWriteInteger(Load<int64_t>(value));
    case kTypeReal32:
    case kTypeReal64: return bWriteReal(value);
    case kTypeCurrency: {
      const auto decimal = Load<SDecimal>(value);
      char16_t wide[kDecimalTextSize];
      FormatDecimalText(wide, decimal);
      char* out = pRoom(kDecimalTextSize);
      if (!out) return false;
      for (const char16_t* p = wide; *p; ++p) *out++ = static_cast<char>(*p);
      Commit(out);
      return true;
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
}

bool JsonTextOutput::bWriteReal(const CTypedValue& value) noexcept {
  // Read from the value here: a double handed over in two halves would stall its load.
  const double real = value.nLowType() == kTypeReal32 ? Load<float>(value) : Load<double>(value);
  // JSON has no form for infinities and NaN: they are written as null.
  if (!std::isfinite(real)) return bAppend("null");
  // A negative zero keeps its sign only in the form of a real.
  if (real == 0 && std::signbit(real)) return bAppend("-0.0");
  char* out = pRoom(kMaxNumberText);
  if (!out) return false;
  char* end = pShortReal(out, real);
  Commit(end ? end : std::to_chars(out, out + kMaxNumberText, real).ptr);
  return true;
}

bool JsonTextOutput::bWriteDateTime(const CTypedValue& value, uint8_t code) noexcept {
  const SDateTime moment = DateTimeOf(value);
  const bool date = code != kTypeTimeText && code != kTypeAnsiTimeText;
  const bool time = code != kTypeDateText && code != kTypeAnsiDateText;
  char* out = pRoom(64);
  if (!out) return false;
  *out++ = '"';
  if (date) {
    out = PutPadded(out, moment.date.nYear, 4);
    *out++ = '-';
    out = PutPadded(out, moment.date.nMonth, 2);
    *out++ = '-';
    out = PutPadded(out, moment.date.nDay, 2);
  }
  if (date && time) *out++ = 'T';
  if (time) {
    out = PutPadded(out, moment.nTimeMs / 3600000, 2);
    *out++ = ':';
    out = PutPadded(out, moment.nTimeMs % 3600000 / 60000, 2);
    *out++ = ':';
    out = PutPadded(out, moment.nTimeMs % 60000 / 1000, 2);
    *out++ = '.';
    out = PutPadded(out, moment.nTimeMs % 1000, 3);
  }
  *out++ = '"';
  Commit(out);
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
  if (code == kTypeString) {  // its counted text, read in place
    const CRefString& text = *std::launder(reinterpret_cast<const CRefString*>(value.pData()));
    const std::u16string_view view(text.pszGet());
    WriteString(view.data(), view.size());
    return true;
  }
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
    case kTypeDuration:
      return bWriteInteger(Load<int64_t>(value));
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
  return out && m_output.bCopyTo(out) ? out : nullptr;
}

int32_t CJsonWriter::bWriteString(const char16_t* text) noexcept {
  const std::u16string_view view(text ? text : u"");
  m_output.WriteString(view.data(), view.size());
  return 1;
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
