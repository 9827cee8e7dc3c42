#pragma once
// The numbered variables of a database context (1 to 97) that the
// language reads and writes in place: the context hands out the address of
// a variable's cell, the caller knows its type from its number. This block
// keeps the variables that are no other field of the context.
#include <array>
#include <cstdint>

#include "common/strings/CRefString.h"

enum class EVariableType : uint8_t { kNone, kWord, kChar, kLong, kText, kInlineText };

class CContextVariables {
 public:
  static constexpr uint32_t kLastNumber = 97;
  // The type of the variable's cell; kNone for the numbers that name nothing.
  static EVariableType Type(uint32_t number) noexcept;

  CContextVariables() { Reset(); }
  // Every variable of the block back to its default.
  void Reset() noexcept;
  // The cell of a variable of the block, null for any other number.
  void* pCell(uint32_t number) noexcept;
  int32_t& Word(uint32_t number) noexcept { return m_words[number]; }
  int64_t& Long(uint32_t number) noexcept { return m_longs[number]; }
  char16_t& Char(uint32_t number) noexcept { return m_chars[number]; }
  CRefString& Text(uint32_t number) noexcept { return m_texts[number]; }
  // Set when variable 54 is written.
  bool bText54Written() const noexcept { return m_text54Written; }
  void MarkText54Written() noexcept { m_text54Written = true; }
  // The variable emptied: an empty text, or 0 (the flag of 54 cleared).
  void Empty(uint32_t number) noexcept;

 private:
  std::array<int32_t, kLastNumber + 1> m_words{};
  std::array<int64_t, kLastNumber + 1> m_longs{};
  std::array<char16_t, kLastNumber + 1> m_chars{};
  std::array<CRefString, kLastNumber + 1> m_texts;
  char16_t m_inlineText68[9] = {};
  bool m_text54Written = false;
};

// The four texts the machine's link object keeps for the context, in their
// order variables 81, 82, 79 and 80.
class ICallerLinkTexts {
 public:
  virtual CRefString& LinkText(uint32_t index) noexcept = 0;

 protected:
  ~ICallerLinkTexts() = default;
};

// The time-out in milliseconds of the client/server transport, shared by
// every context (variable 52).
int32_t& ServerTimeout() noexcept;
