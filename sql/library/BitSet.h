#pragma once
// The growable set of small non-negative integers that records which tables,
// columns or predicates of a query are meant. Up to 96 members live inside
// the 16-byte object; a larger set keeps its words on the heap. Member n is
// bit n % 32 of word n / 32.
#include <cstdint>

namespace sql {

class CBitSet;

// Walks the members of a set in increasing order; -1 at the end.
struct CBitSetIter {
  int32_t nPosition = -1;
  const CBitSet* pSet = nullptr;

  int32_t nNext() noexcept;
};

class CBitSet {
 public:
  static constexpr uint32_t kInlineWords = 3;

  CBitSet() noexcept { m_storage.words[0] = m_storage.words[1] = m_storage.words[2] = 0; }
  CBitSet(const CBitSet& other) : CBitSet() { Assign(other); }
  CBitSet& operator=(const CBitSet& other) { return Assign(other); }
  ~CBitSet();

  CBitSet& Assign(const CBitSet& other);
  bool bEqual(const CBitSet& other) const noexcept;
  // Member 0xFFFFFFFF is refused with std::bad_alloc: no bit count holds it.
  void SetBit(uint32_t bit);
  void SetFirst(uint32_t count);
  void ClearAll() noexcept;
  bool bTest(uint32_t bit) const noexcept;
  CBitSet& OrWith(const CBitSet& other);
  CBitSet& Or(const CBitSet& a, const CBitSet& b);
  CBitSet& AndWith(const CBitSet& other) noexcept;
  CBitSet& And(const CBitSet& a, const CBitSet& b);
  bool bIsEmpty() const noexcept;
  bool bIsSubsetOf(const CBitSet& other) const noexcept;
  bool bIntersects(const CBitSet& other) const noexcept;
  // 0 empty, 1 one member, 2 more.
  int32_t nCountClass() const noexcept;
  int32_t nFirst() const noexcept;
  int32_t nCount() const noexcept;
  uint32_t nHash() const noexcept;

  // Sets the bit count without keeping the members (new words uninitialised).
  void Resize(uint32_t bits);
  // Grows to at least that many bits, keeping the members; never shrinks.
  void Reserve(uint32_t bits);
  // Sets the bit count keeping the members that fit; added words are zero.
  void Grow(uint32_t bits);

  CBitSetIter& pBegin(CBitSetIter& iterator) const noexcept;

  uint32_t nBits() const noexcept { return m_bits; }
  uint32_t nWords() const noexcept { return WordsFor(m_bits); }
  bool bIsInline() const noexcept { return nWords() <= kInlineWords; }
  const uint32_t* pWords() const noexcept { return bIsInline() ? m_storage.words : m_storage.heap; }

 private:
  static uint32_t WordsFor(uint32_t bits) noexcept { return bits / 32 + (bits % 32 != 0); }
  uint32_t* pWords() noexcept { return bIsInline() ? m_storage.words : m_storage.heap; }

  union Storage {
    uint32_t words[kInlineWords];
    uint32_t* heap;
  } m_storage;
  uint32_t m_bits = 0;
};

}  // namespace sql
