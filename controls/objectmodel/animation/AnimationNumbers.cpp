/*
 * Gives out numbers from one table whose free entries are chained through their links, the last
 * one given back being taken first. The vector grows when that chain is empty, and giving back the
 * last number in use frees it. No lock is taken, so calls must not overlap.
 */
#include "controls/objectmodel/animation/AnimationNumbers.h"

#include <cstddef>
#include <new>
#include <vector>

namespace {

constexpr int32_t kNoEntry = -1, kUsed = -2;
constexpr size_t kGrowthStep = 16;

// One entry: the next free entry while free (kNoEntry ends the list),
// kUsed while its number is given out.
struct NumberEntry {
  int32_t link = kNoEntry;
};

struct NumberTable {
  std::vector<NumberEntry> entries;
  int32_t freeHead = kNoEntry;
  int32_t inUse = 0;
};

NumberTable& Table() noexcept {
  static NumberTable table;
  return table;
}

uint32_t nTake(NumberTable& table, size_t index) noexcept {
  table.entries[index] = {kUsed};
  ++table.inUse;
  // Entry 0 is number 1, which leaves 0 free to mean failure.
  return uint32_t(index + 1);
}

}  // namespace

uint32_t nAllocateAnimationNumber() noexcept {
  NumberTable& table = Table();
  if (table.freeHead != kNoEntry) {
    const size_t index = size_t(table.freeHead);
    table.freeHead = table.entries[index].link;
    return nTake(table, index);
  }
  try {
    if (table.entries.size() == table.entries.capacity()) table.entries.reserve(table.entries.size() + kGrowthStep);
    table.entries.emplace_back();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return nTake(table, table.entries.size() - 1);
}

void ReleaseAnimationNumber(uint32_t number) noexcept {
  NumberTable& table = Table();
  // The kUsed test ignores a number given back twice, which would otherwise enter the free list
  // twice and upset inUse.
  if (number == 0 || number > table.entries.size() || table.entries[number - 1].link != kUsed) return;
  const size_t index = number - 1;
  table.entries[index] = {table.freeHead};
  table.freeHead = int32_t(index);
  if (--table.inUse == 0) ResetAnimationNumbers();
}

void ResetAnimationNumbers() noexcept {
  NumberTable& table = Table();
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<NumberEntry>().swap(table.entries);
  table.freeHead = kNoEntry;
  table.inUse = 0;
}
