#pragma once
// CStyleWords: the four 32-bit style words of a window, a field or the
// application, one set of up to 128 members (member n is bit n mod 32 of
// word n div 32), and its compact form in descriptions: a count byte, then
// the member numbers in ascending order.
#include <cstdint>

class CBinaryStream;

struct CStyleWords {
  static constexpr uint32_t kMembers = 128;
  uint32_t words[4] = {};

  static bool bIntersects(const CStyleWords& a, const CStyleWords& b) noexcept;
  bool bHas(uint32_t member) const noexcept { return member < kMembers && (words[member / 32] >> (member % 32)) & 1; }
  void Add(uint32_t member) noexcept {
    if (member < kMembers) words[member / 32] |= 1u << (member % 32);
  }
  uint32_t nCount() const noexcept;

  bool bWrite(CBinaryStream& stream) const noexcept;
  // Starts from the library's default set; a member of 128 or more, or a
  // repeated one, adds nothing. A read beyond the data adds nothing more.
  static void Read(CStyleWords& set, CBinaryStream& stream) noexcept;
};

// The library's default set, empty from the library's start.
CStyleWords& DefaultStyleWords() noexcept;
