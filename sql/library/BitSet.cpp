/*
 * Implements the set operations on an array of 32-bit words that sits inside the object up to
 * three words and on the heap beyond that. The bit count alone decides which of the two is in use,
 * so Resize and Grow, which change it, also move the storage. The operations that add members call
 * Reserve first and fetch the word pointer afterwards, because growing can move the words. Sets of
 * different sizes compare as if the shorter one were padded with zero words.
 */
#include "sql/library/BitSet.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sql {
namespace {

uint32_t* pAllocateWords(uint32_t count) {
  // Taken with malloc because Grow may later pass the block to realloc.
  auto* words = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
  if (!words) throw std::bad_alloc();
  return words;
}

// The lowest member at or above bit `from` of these words; -1 for none.
int32_t nScanFrom(const uint32_t* words, uint32_t wordCount, uint32_t from) noexcept {
  uint32_t index = from / 32;
  if (index >= wordCount) return -1;
  // Masks off the members below the start: from 37 gives word 1 with its low 5 bits cleared.
  uint32_t word = words[index] & (~0u << (from % 32));
  while (word == 0) {
    if (++index >= wordCount) return -1;
    word = words[index];
  }
  return static_cast<int32_t>(index * 32 + std::countr_zero(word));
}

}  // namespace

CBitSet::~CBitSet() {
  if (!bIsInline()) std::free(m_storage.heap);
}

CBitSet& CBitSet::Assign(const CBitSet& other) {
  // Copying a set onto itself would give memcpy overlapping ranges.
  if (&other == this) return *this;
  Resize(other.m_bits);
  std::memcpy(pWords(), other.pWords(), nWords() * sizeof(uint32_t));
  return *this;
}

bool CBitSet::bEqual(const CBitSet& other) const noexcept {
  const uint32_t common = std::min(nWords(), other.nWords());
  const uint32_t* mine = pWords();
  const uint32_t* theirs = other.pWords();
  if (!std::equal(mine, mine + common, theirs)) return false;
  // Size does not matter for equality: {3} held in 32 bits equals {3} held in 64 if the extra word
  // is zero.
  const CBitSet& longer = nWords() > other.nWords() ? *this : other;
  const uint32_t* rest = longer.pWords();
  return std::all_of(rest + common, rest + longer.nWords(), [](uint32_t w) { return w == 0; });
}

void CBitSet::SetBit(uint32_t bit) {
  // Without this test bit + 1 would wrap to 0, Reserve would do nothing and the write would land
  // outside the words.
  if (bit == UINT32_MAX) throw std::bad_alloc();  // the set would need 2^32 bits
  Reserve(bit + 1);
  pWords()[bit / 32] |= 1u << (bit % 32);
}

void CBitSet::SetFirst(uint32_t count) {
  Reserve(count);
  uint32_t* words = pWords();
  std::fill(words, words + count / 32, ~0u);
  // For 70, words 0 and 1 are filled and word 2 gets its low 6 bits. A multiple of 32 must skip
  // this, since 96 would address word 3 of a three-word set. Members above the count stay.
  if (count % 32) words[count / 32] |= (1u << (count % 32)) - 1;
}

void CBitSet::ClearAll() noexcept { std::fill(pWords(), pWords() + nWords(), 0u); }

bool CBitSet::bTest(uint32_t bit) const noexcept {
  return bit < m_bits && ((pWords()[bit / 32] >> (bit % 32)) & 1u) != 0;
}

CBitSet& CBitSet::OrWith(const CBitSet& other) {
  Reserve(other.m_bits);
  uint32_t* words = pWords();
  const uint32_t* theirs = other.pWords();
  for (uint32_t i = 0; i < other.nWords(); ++i) words[i] |= theirs[i];
  return *this;
}

CBitSet& CBitSet::Or(const CBitSet& a, const CBitSet& b) {
  const CBitSet left(a), right(b);  // a or b may be this set
  Reserve(std::max(left.m_bits, right.m_bits));
  uint32_t* words = pWords();
  // Runs over all words of this set, so former members beyond both operands are cleared too.
  for (uint32_t i = 0; i < nWords(); ++i)
    words[i] = (i < left.nWords() ? left.pWords()[i] : 0) | (i < right.nWords() ? right.pWords()[i] : 0);
  return *this;
}

CBitSet& CBitSet::AndWith(const CBitSet& other) noexcept {
  uint32_t* words = pWords();
  const uint32_t* theirs = other.pWords();
  // Words the other set lacks count as zero. The size stays the same, so nothing is allocated.
  for (uint32_t i = 0; i < nWords(); ++i) words[i] = i < other.nWords() ? words[i] & theirs[i] : 0;
  return *this;
}

CBitSet& CBitSet::And(const CBitSet& a, const CBitSet& b) {
  // Copied first because either operand may be this set, which is overwritten below.
  const CBitSet left(a), right(b);
  Reserve(std::min(left.m_bits, right.m_bits));
  const uint32_t shared = std::min(left.nWords(), right.nWords());
  uint32_t* words = pWords();
  for (uint32_t i = 0; i < nWords(); ++i) words[i] = i < shared ? left.pWords()[i] & right.pWords()[i] : 0;
  return *this;
}

bool CBitSet::bIsEmpty() const noexcept {
  return std::all_of(pWords(), pWords() + nWords(), [](uint32_t w) { return w == 0; });
}

bool CBitSet::bIsSubsetOf(const CBitSet& other) const noexcept {
  const uint32_t* words = pWords();
  const uint32_t* theirs = other.pWords();
  for (uint32_t i = 0; i < nWords(); ++i) {
    const uint32_t allowed = i < other.nWords() ? theirs[i] : 0;
    if (words[i] & ~allowed) return false;
  }
  return true;
}

bool CBitSet::bIntersects(const CBitSet& other) const noexcept {
  const uint32_t common = std::min(nWords(), other.nWords());
  for (uint32_t i = 0; i < common; ++i)
    if (pWords()[i] & other.pWords()[i]) return true;
  return false;
}

int32_t CBitSet::nCountClass() const noexcept {
  int32_t count = 0;
  // Stops once two members are seen; one word can add up to 32, hence the final cap at 2.
  for (uint32_t i = 0; i < nWords() && count < 2; ++i) count += std::popcount(pWords()[i]);
  return std::min(count, 2);
}

int32_t CBitSet::nFirst() const noexcept { return nScanFrom(pWords(), nWords(), 0); }

int32_t CBitSet::nCount() const noexcept {
  int32_t count = 0;
  for (uint32_t i = 0; i < nWords(); ++i) count += std::popcount(pWords()[i]);
  return count;
}

uint32_t CBitSet::nHash() const noexcept {
  const uint32_t* words = pWords();
  // Trailing zero words are left out so that sets equal under bEqual hash alike whatever their
  // size. An empty set gives 5381.
  uint32_t last = nWords();
  while (last > 0 && words[last - 1] == 0) --last;
  uint32_t hash = 5381;
  for (uint32_t i = 0; i < last; ++i) hash = hash * 33 + words[i];
  return hash;
}

void CBitSet::Resize(uint32_t bits) {
  const uint32_t before = nWords();
  const uint32_t after = WordsFor(bits);
  if (before != after) {
    // Allocated before the old block is freed, so a failed allocation leaves the set as it was.
    uint32_t* heap = after > kInlineWords ? pAllocateWords(after) : nullptr;
    if (before > kInlineWords) std::free(m_storage.heap);
    if (heap) m_storage.heap = heap;
  }
  m_bits = bits;
}

void CBitSet::Reserve(uint32_t bits) {
  if (m_bits < bits) Grow(bits);
}

void CBitSet::Grow(uint32_t bits) {
  const uint32_t before = nWords();
  const uint32_t after = WordsFor(bits);
  if (before != after) {
    if (before > kInlineWords && after > kInlineWords) {
      auto* words = static_cast<uint32_t*>(std::realloc(m_storage.heap, after * sizeof(uint32_t)));
      // After a failed realloc the old block is still valid and m_bits is unchanged, so the set
      // stays intact.
      if (!words) throw std::bad_alloc();
      m_storage.heap = words;
    } else if (before > kInlineWords) {
      // The pointer shares its storage with the inline words, so it must be saved before they are
      // written.
      uint32_t* heap = m_storage.heap;
      std::memcpy(m_storage.words, heap, kInlineWords * sizeof(uint32_t));
      std::free(heap);
    } else if (after > kInlineWords) {
      uint32_t* heap = pAllocateWords(after);
      std::memcpy(heap, m_storage.words, kInlineWords * sizeof(uint32_t));
      m_storage.heap = heap;
    }
  }
  // Must come before the fill, because pWords() chooses inline or heap storage by m_bits. Going
  // from 96 to 97 bits copies three words to a new block and zeroes the fourth here.
  m_bits = bits;
  if (after > before) std::fill(pWords() + before, pWords() + after, 0u);
}

CBitSetIter& CBitSet::pBegin(CBitSetIter& iterator) const noexcept {
  // The iterator only points at the set, which must outlive it.
  iterator.pSet = this;
  iterator.nPosition = nFirst();
  return iterator;
}

int32_t CBitSetIter::nNext() noexcept {
  // Once at -1 the iterator stays there, so further calls are harmless.
  if (!pSet || nPosition < 0 || static_cast<uint32_t>(nPosition) + 1 >= pSet->nBits()) return nPosition = -1;
  return nPosition = nScanFrom(pSet->pWords(), pSet->nWords(), static_cast<uint32_t>(nPosition) + 1);
}

}  // namespace sql
