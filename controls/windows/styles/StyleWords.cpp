#include "controls/windows/styles/StyleWords.h"

#include <bit>

#include "common/binarystream/BinaryStream.h"

bool CStyleWords::bIntersects(const CStyleWords& a, const CStyleWords& b) noexcept {
  for (int i = 0; i < 4; ++i)
    if (a.words[i] & b.words[i]) return true;
  return false;
}

uint32_t CStyleWords::nCount() const noexcept {
  uint32_t count = 0;
  for (uint32_t word : words) count += uint32_t(std::popcount(word));
  return count;
}

bool CStyleWords::bWrite(CBinaryStream& stream) const noexcept {
  if (!stream.WriteByte(uint8_t(nCount()))) return false;
  for (uint32_t member = 0; member < kMembers; ++member)
    if (bHas(member) && !stream.WriteByte(uint8_t(member))) return false;
  return true;
}

void CStyleWords::Read(CStyleWords& set, CBinaryStream& stream) noexcept {
  set = DefaultStyleWords();
  uint8_t count = 0;
  if (!stream.ReadBytes(&count, 1)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t member = 0;
    if (!stream.ReadBytes(&member, 1)) return;
    set.Add(member);
  }
}

CStyleWords& DefaultStyleWords() noexcept {
  static CStyleWords defaults;
  return defaults;
}
