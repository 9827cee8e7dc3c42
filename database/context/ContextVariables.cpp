/*
 * Keeps the numbered context variables in one array per value type, each indexed by the variable's
 * own number, with Type deciding which array a number belongs to. Reset restores the defaults,
 * Empty clears one variable, and pCell hands out a cell's address for direct reading and writing.
 * Some numbers have a type but live outside this class; pCell answers null for them and the caller
 * must look elsewhere.
 */
#include "database/context/ContextVariables.h"

namespace {

struct SDefault {
  uint8_t number;
  int32_t value;
};
struct STextDefault {
  uint8_t number;
  const char16_t* text;
};

// A valid number missing from these three lists counts as text, so a new variable of another type
// must be entered here.
constexpr uint8_t kWordNumbers[] = {1,  4,  6,  7,  8,  9,  10, 11, 12, 16, 17, 18, 19, 22, 23, 25, 29,
                                    30, 42, 45, 47, 48, 49, 51, 52, 64, 65, 66, 67, 78, 83, 89, 90, 94};
constexpr uint8_t kLongNumbers[] = {15, 21, 24, 27, 50, 96};
constexpr uint8_t kCharNumbers[] = {2, 3, 20, 44};
// Reset uses these numbers as indexes into the word array, so each must also be in kWordNumbers.
constexpr SDefault kWordDefaults[] = {{22, 50}, {23, 5}, {42, -1}, {47, -1}, {48, 50},
                                      {49, 100}, {51, 1}, {65, 1}, {90, 1}};
constexpr SDefault kCharDefaults[] = {{2, u'A'}, {20, u'A'}, {44, 5001}};
constexpr STextDefault kTextDefaults[] = {{84, u"*"}, {85, u"*"}, {86, u"*"}, {87, u"0"}, {88, u"0"}};
// Kept elsewhere: the context's own fields (the last error and its kinds,
// the last read's state, the reindex limit, the context number), the engine
// library's time-out, the engine manager's fields, the machine's link.
constexpr uint8_t kKeptElsewhere[] = {4, 6, 8, 9, 16, 27, 30, 50, 52, 78, 79, 80, 81, 82, 83, 94};

template <size_t N>
constexpr bool bIn(const uint8_t (&numbers)[N], uint32_t number) noexcept {
  for (uint8_t each : numbers)
    if (each == number) return true;
  return false;
}

}  // namespace

EVariableType CContextVariables::Type(uint32_t number) noexcept {
  // 52 lives in the engine library, 78 and 83 in the engine manager, 79
  // to 82 in the machine's link object; their types are given here too.
  if (number == 0 || number > kLastNumber || (number >= 31 && number <= 41) || number == 77)
    return EVariableType::kNone;
  // Number 68 is in no list and would otherwise fall through to kText, as 26 does.
  if (number == 68) return EVariableType::kInlineText;
  if (bIn(kWordNumbers, number)) return EVariableType::kWord;
  if (bIn(kLongNumbers, number)) return EVariableType::kLong;
  if (bIn(kCharNumbers, number)) return EVariableType::kChar;
  return EVariableType::kText;
}

// Everything is cleared first and the defaults are written over that, so the order matters:
// variable 22 goes to 0 and then to 50.
void CContextVariables::Reset() noexcept {
  m_words.fill(0);
  m_longs.fill(0);
  m_chars.fill(0);
  for (CRefString& text : m_texts) text.Release();
  m_inlineText68[0] = 0;
  m_text54Written = false;
  for (const SDefault& each : kWordDefaults) m_words[each.number] = each.value;
  for (const SDefault& each : kCharDefaults) m_chars[each.number] = char16_t(each.value);
  for (const STextDefault& each : kTextDefaults) m_texts[each.number].nAssignWideZ(each.text);
}

// Clears to zero or an empty text, not to the default: variable 22 becomes 0 here, but 50 after
// Reset.
void CContextVariables::Empty(uint32_t number) noexcept {
  if (number == 54) m_text54Written = false;
  switch (Type(number)) {
    case EVariableType::kWord: m_words[number] = 0; break;
    case EVariableType::kLong: m_longs[number] = 0; break;
    case EVariableType::kChar: m_chars[number] = 0; break;
    case EVariableType::kText: m_texts[number].Release(); break;
    case EVariableType::kInlineText: m_inlineText68[0] = 0; break;
    case EVariableType::kNone: break;
  }
}

void* CContextVariables::pCell(uint32_t number) noexcept {
  // Must come before the type switch: these numbers have a type too, and the switch would give the
  // address of an array slot that does not hold the live value.
  if (bIn(kKeptElsewhere, number)) return nullptr;
  switch (Type(number)) {
    case EVariableType::kWord: return &m_words[number];
    case EVariableType::kLong: return &m_longs[number];
    case EVariableType::kChar: return &m_chars[number];
    case EVariableType::kText: return &m_texts[number];
    // The address of the character array itself, unlike the other texts, whose cell is a
    // CRefString.
    case EVariableType::kInlineText: return m_inlineText68;
    case EVariableType::kNone: break;
  }
  return nullptr;
}

// One value for the whole process, shared by all contexts and untouched by Reset. It starts at
// 10000, and callers change it through the returned reference.
int32_t& ServerTimeout() noexcept {
  static int32_t timeout = 10000;
  return timeout;
}
