/*
 * Parses a filter condition by recursive descent and turns it into a callable test on a record,
 * plus value ranges that let a walk read less of a key. Nested methods read alternatives, joined
 * terms, negations and comparisons from one shared position, and each hands its test and ranges up
 * to its caller. The ranges can admit records that the test refuses, so the test must still run on
 * them. A malformed spot throws with the position reached. The finished tests own their values and
 * a reference to the description, so they can outlive the reader.
 */
#include "database/datasource/FilterCondition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

// A condition deeper than this is refused rather than read on the stack.
constexpr int kDeepestNesting = 64;

enum class EOrder { kEqual, kDifferent, kBelow, kAtMost, kAbove, kAtLeast };

using Test = std::function<bool(const CRecordBuffer&)>;
using Ranges = std::optional<std::vector<SValueRange>>;

// A test and, when it keeps only records whose first item lies in some
// ranges, those ranges.
struct STerm {
  Test test;
  Ranges ranges;
};

// The compared argument is a three-way result: negative when the stored value is below the
// condition's, zero when equal, positive when above. Numbers pass -1, 0 or 1 and texts whatever
// compare returns, so only the sign may be used.
bool bKeeps(EOrder order, int compared) noexcept {
  switch (order) {
    case EOrder::kEqual: return compared == 0;
    case EOrder::kDifferent: return compared != 0;
    case EOrder::kBelow: return compared < 0;
    case EOrder::kAtMost: return compared <= 0;
    case EOrder::kAbove: return compared > 0;
    case EOrder::kAtLeast: return compared >= 0;
  }
  return false;
}

// The number an item of a numeric type holds; false for the other types.
bool bNumberOf(uint32_t valueType, const uint8_t* stored, double* number) noexcept {
  auto take = [&](auto sample) {
    decltype(sample) value{};
    std::memcpy(&value, stored, sizeof value);
    *number = double(value);
    return true;
  };
  switch (valueType) {
    case kTypeUInt8: return take(uint8_t());
    case kTypeUInt16: return take(uint16_t());
    case kTypeUInt32: return take(uint32_t());
    case kTypeUInt64: return take(uint64_t());
    case kTypeInt8: return take(int8_t());
    case kTypeInt16: return take(int16_t());
    case kTypeInt32:
    case kTypeInt32Alias: return take(int32_t());
    case kTypeInt64:
    case kTypeInt32Wide: return take(int64_t());
    case kTypeReal32: return take(float());
    case kTypeReal64: return take(double());
    default: return false;
  }
}

bool bIsTextType(uint32_t valueType) noexcept { return valueType == kTypeString || bIsAnsiText(valueType); }

// The characters of a text item of the record (8-bit texts widened).
std::u16string TextOf(const CFileDescription& description, const CItemDescription& item, const CRecordBuffer& record) {
  CRecordView view;
  view.Bind(description, const_cast<CRecordBuffer&>(record));
  CTypedValue value;
  if (!view.ReadItemValue(item, &value, 0)) return {};
  if (item.nValueType() == kTypeString) {
    const char16_t* characters = nullptr;
    return !IsFailure(value.nGetTextW(&characters)) && characters ? std::u16string(characters) : std::u16string();
  }
  const char* characters = nullptr;
  if (IsFailure(value.nGetTextA(&characters)) || !characters) return {};
  std::u16string wide;
  // Going through uint8_t keeps bytes above 127 positive where char is signed: E9 becomes 00E9,
  // not FFE9.
  for (const char* at = characters; *at; ++at) wide.push_back(char16_t(uint8_t(*at)));
  return wide;
}

// The bytes an item of an integer type stores for the number; none for a
// number it cannot hold exactly or for another type.
std::vector<uint8_t> StoredInteger(uint32_t valueType, double number) {
  auto store = [&](auto sample, double lowest, double highest) {
    // A fraction or a number out of range gives no bytes and so no range: 6.5 or 300 against an
    // 8-bit unsigned item leaves the work to the test alone. The check must come before the cast,
    // which is undefined for a value the type cannot hold.
    if (number != std::floor(number) || number < lowest || number > highest) return std::vector<uint8_t>();
    const decltype(sample) value = decltype(sample)(number);
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
  };
  constexpr double kExact = 9007199254740992.0;  // the doubles are whole numbers up to here
  switch (valueType) {
    case kTypeUInt8: return store(uint8_t(), 0, 255);
    case kTypeUInt16: return store(uint16_t(), 0, 65535);
    case kTypeUInt32: return store(uint32_t(), 0, 4294967295.0);
    case kTypeUInt64: return store(uint64_t(), 0, kExact);
    case kTypeInt8: return store(int8_t(), -128, 127);
    case kTypeInt16: return store(int16_t(), -32768, 32767);
    case kTypeInt32:
    case kTypeInt32Alias: return store(int32_t(), -2147483648.0, 2147483647.0);
    case kTypeInt64:
    case kTypeInt32Wide: return store(int64_t(), -kExact, kExact);
    default: return {};
  }
}

// The bytes a text item stores for the characters: none for an empty text
// or for characters an 8-bit text cannot hold.
std::vector<uint8_t> StoredText(uint32_t valueType, const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (const char16_t c : text) {
    if (valueType == kTypeString) {
      // Low byte first and no terminator: 'Mor' in a wide text item gives 4D 00 6F 00 72 00.
      bytes.push_back(uint8_t(c));
      bytes.push_back(uint8_t(c >> 8));
    } else if (c < 0x100) {
      bytes.push_back(uint8_t(c));
    } else {
      return {};
    }
  }
  return bytes;
}

// Precedence comes from the call chain: Either calls Both and Both calls Negation, so x OR y AND z
// groups as x OR (y AND z). The text is held as a view and must outlive the reader, which serves
// for one Read.
class CConditionReader {
 public:
  CConditionReader(std::u16string_view text, const CFileDescription& description)
      : m_text(text), m_description(description) {}

  SFilterCondition Read() {
    SFilterCondition condition;
    Blanks();
    if (m_at == m_text.size()) return condition;
    STerm whole = Either(0);
    condition.test = std::move(whole.test);
    if (whole.ranges) condition.ranges = std::move(*whole.ranges);
    Blanks();
    if (m_at != m_text.size()) Refuse();
    condition.firstItem = m_firstItem;
    return condition;
  }

 private:
  [[noreturn]] void Refuse() const {
    const std::u16string text(m_text);
    throw _CXErrorModule7(kErrConditionSyntax, int32_t(m_at + 1), text.c_str());
  }

  void Blanks() noexcept {
    while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\t' || m_text[m_at] == u'\r' ||
                                    m_text[m_at] == u'\n'))
      ++m_at;
  }
  static bool bNameCharacter(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c >= 0x80;
  }
  std::u16string_view Word() {
    Blanks();
    const size_t start = m_at;
    while (m_at < m_text.size() && bNameCharacter(m_text[m_at])) ++m_at;
    return m_text.substr(start, m_at - start);
  }
  // Takes the word when it is one of the two spellings, case ignored.
  bool bKeyword(std::u16string_view first, std::u16string_view second) {
    // The whole word is read before comparing, so an item called ORDER is not taken for OR. On a
    // mismatch the position goes back, blanks included, and the word stays for the next method.
    const size_t start = m_at;
    const std::u16string word(Word());
    if (!word.empty() && (CompareFoldedName(word.c_str(), std::u16string(first).c_str()) == 0 ||
                          CompareFoldedName(word.c_str(), std::u16string(second).c_str()) == 0))
      return true;
    m_at = start;
    return false;
  }

  // The joined tests are kept side by side, so that a long chain of them
  // is tested in a loop rather than by nested calls.
  // Alternatives keep ranges when each of them does: all of theirs.
  STerm Either(int depth) {
    STerm first = Both(depth);
    std::vector<Test> tests{std::move(first.test)};
    Ranges ranges = std::move(first.ranges);
    while (bKeyword(u"OR", u"OU")) {
      STerm next = Both(depth);
      tests.push_back(std::move(next.test));
      // An alternative without ranges can keep records anywhere, so the ranges are then dropped
      // for good. With Age as first item, Age = 6 OR Age = 9 gives two ranges, while Age = 6 OR
      // Name = 'Mor' gives none. Overlapping ranges are not merged here.
      if (ranges && next.ranges) ranges->insert(ranges->end(), next.ranges->begin(), next.ranges->end());
      else ranges.reset();
    }
    if (tests.size() == 1) return {std::move(tests.front()), std::move(ranges)};
    return {[tests = std::move(tests)](const CRecordBuffer& r) {
              return std::any_of(tests.begin(), tests.end(), [&](const Test& test) { return test(r); });
            },
            std::move(ranges)};
  }
  // Joined tests keep the ranges of the first of them that has some.
  STerm Both(int depth) {
    STerm first = Negation(depth);
    std::vector<Test> tests{std::move(first.test)};
    Ranges ranges = std::move(first.ranges);
    while (bKeyword(u"AND", u"ET")) {
      STerm next = Negation(depth);
      tests.push_back(std::move(next.test));
      // The ranges of one term already enclose what the joined terms keep, so they are not
      // intersected: Age >= 6 AND Age <= 9 yields 6 to an open end, and the test drops what lies
      // above 9.
      if (!ranges) ranges = std::move(next.ranges);
    }
    if (tests.size() == 1) return {std::move(tests.front()), std::move(ranges)};
    return {[tests = std::move(tests)](const CRecordBuffer& r) {
              return std::all_of(tests.begin(), tests.end(), [&](const Test& test) { return test(r); });
            },
            std::move(ranges)};
  }
  STerm Negation(int depth) {
    // Each NOT and each parenthesis adds one level, which bounds the recursion while reading and
    // the nesting of the tests built from it.
    if (depth > kDeepestNesting) Refuse();
    if (bKeyword(u"NOT", u"PAS")) {
      Test inner = Negation(depth + 1).test;
      // The inner ranges say where the term can hold, which tells nothing of where it fails, so a
      // negation has none.
      return {[inner = std::move(inner)](const CRecordBuffer& r) { return !inner(r); }, std::nullopt};
    }
    Blanks();
    if (m_at < m_text.size() && m_text[m_at] == u'(') {
      ++m_at;
      STerm inner = Either(depth + 1);
      Blanks();
      if (m_at == m_text.size() || m_text[m_at] != u')') Refuse();
      ++m_at;
      return inner;
    }
    return Comparison();
  }

  EOrder Order() {
    Blanks();
    const std::u16string_view rest = m_text.substr(m_at);
    // Two-character operators come first; otherwise <= would match as < and leave the = to be read
    // as the value.
    static constexpr std::pair<std::u16string_view, EOrder> kOrders[] = {
        {u"<>", EOrder::kDifferent}, {u"<=", EOrder::kAtMost}, {u">=", EOrder::kAtLeast},
        {u"<", EOrder::kBelow},      {u">", EOrder::kAbove},   {u"=", EOrder::kEqual},
    };
    for (const auto& [spelling, order] : kOrders) {
      if (rest.substr(0, spelling.size()) == spelling) {
        m_at += spelling.size();
        return order;
      }
    }
    Refuse();
  }

  // Starts on the opening quote, which also decides the closing one, so the other kind of quote
  // needs no doubling inside. A doubled quote gives one: 'l''eau' reads as l'eau. A text that ends
  // before its closing quote is refused.
  std::u16string Quoted() {
    const char16_t quote = m_text[m_at++];
    std::u16string value;
    for (;;) {
      if (m_at == m_text.size()) Refuse();
      const char16_t c = m_text[m_at++];
      if (c != quote) {
        value.push_back(c);
        continue;
      }
      if (m_at < m_text.size() && m_text[m_at] == quote) {
        value.push_back(quote);
        ++m_at;
        continue;
      }
      return value;
    }
  }

  double Number() {
    const size_t start = m_at;
    // Only a sign, digits and points are taken, so 1e5 stops at the e, which is later refused as
    // leftover text. strtod must use up all that was taken: 1.2.3 or a lone sign fails, with the
    // position set back to the start of the number.
    std::string digits;
    if (m_at < m_text.size() && (m_text[m_at] == u'-' || m_text[m_at] == u'+')) digits.push_back(char(m_text[m_at++]));
    while (m_at < m_text.size() && ((m_text[m_at] >= u'0' && m_text[m_at] <= u'9') || m_text[m_at] == u'.'))
      digits.push_back(char(m_text[m_at++]));
    char* end = nullptr;
    const double number = std::strtod(digits.c_str(), &end);
    if (digits.empty() || !end || *end || !std::isfinite(number)) {
      m_at = start;
      Refuse();
    }
    return number;
  }

  // The range of the stored values of the first item that a comparison
  // keeps: equal texts, numbers of an integer type within its bounds.
  Ranges RangeOf(const CItemDescription& item, EOrder order, std::vector<uint8_t> value) const {
    // An empty value would read as an open end, so a number or text without stored bytes gives no
    // range at all. An item other than the first in the text gives none either, and <> keeps
    // values on both sides.
    if (item.Name() != m_firstItem || value.empty() || order == EOrder::kDifferent) return std::nullopt;
    SValueRange range;
    // Ends are inclusive even for < and >: Age > 6 gives a lower end of 6, and the test drops the
    // records equal to 6.
    if (order == EOrder::kEqual || order == EOrder::kAbove || order == EOrder::kAtLeast) range.lower = value;
    if (order == EOrder::kEqual || order == EOrder::kBelow || order == EOrder::kAtMost) range.upper = value;
    return std::vector<SValueRange>{std::move(range)};
  }

  STerm Comparison() {
    const size_t start = m_at;
    const std::u16string name(Word());
    const CItemDescription* item = name.empty() ? nullptr : m_description.pFindItem(name);
    if (!item) {
      // The position returns to the start of the unknown word, past its blanks, so that the error
      // points at its first character.
      m_at = start;
      Blanks();
      Refuse();
    }
    // Must be set before RangeOf is called, which gives a range only to a comparison on this item.
    // The first comparison in text order sets it, even inside a NOT.
    if (m_firstItem.empty()) m_firstItem = item->Name();
    const EOrder order = Order();
    Blanks();
    if (m_at == m_text.size()) Refuse();
    const uint32_t type = item->nValueType();
    // The test keeps the description, and with it the item, alive.
    const std::shared_ptr<const CFileDescription> description = Kept();
    if (m_text[m_at] == u'\'' || m_text[m_at] == u'"') {
      if (!bIsTextType(type)) Refuse();
      std::u16string value = Quoted();
      Ranges ranges = order == EOrder::kEqual ? RangeOf(*item, order, StoredText(type, value)) : std::nullopt;
      return {[description, item, order, value = std::move(value)](const CRecordBuffer& record) {
                return bKeeps(order, TextOf(*description, *item, record).compare(value));
              },
              std::move(ranges)};
    }
    double probe = 0;
    static const uint8_t kZeros[8] = {};
    // The probe asks only whether the type is numeric; eight zero bytes cover the widest type
    // bNumberOf reads. A text item given an unquoted value is refused here.
    if (!bNumberOf(type, kZeros, &probe)) Refuse();
    const double value = Number();
    return {[description, item, order, value](const CRecordBuffer& record) {
              double stored = 0;
              bNumberOf(item->nValueType(), record.pGetItemValue(*item, 0), &stored);
              return bKeeps(order, stored < value ? -1 : stored > value ? 1 : 0);
            },
            RangeOf(*item, order, StoredInteger(type, value))};
  }

  // Takes one reference on the description at the first comparison and shares it among the tests.
  // It is released once the reader and the last copy of those tests are gone.
  std::shared_ptr<const CFileDescription> Kept() {
    if (!m_kept) {
      auto& description = const_cast<CFileDescription&>(m_description);
      description.AddRef();
      m_kept.reset(&description, [](const CFileDescription* held) { const_cast<CFileDescription*>(held)->Release(); });
    }
    return m_kept;
  }

  std::u16string_view m_text;
  const CFileDescription& m_description;
  std::shared_ptr<const CFileDescription> m_kept;
  size_t m_at = 0;
  std::u16string m_firstItem;
};

}  // namespace

bool bIsBlankCondition(std::u16string_view text) noexcept {
  return text.find_first_not_of(u" \t") == std::u16string_view::npos;
}

SFilterCondition ReadFilterCondition(std::u16string_view text, const CFileDescription& description) {
  return CConditionReader(text, description).Read();
}
