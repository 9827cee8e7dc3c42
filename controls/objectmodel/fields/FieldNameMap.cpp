#include "controls/objectmodel/fields/FieldNameMap.h"

#include <array>
#include <cstddef>
#include <new>

#include "common/text/TextCompare.h"

namespace {

// An entry: the map's own copy of the name, and the value.
struct NamedEntry {
  char16_t* name;
  void* value;
};

char16_t* CopyName(const char16_t* name) {
  size_t length = 0;
  while (name[length]) ++length;
  auto* copy = new (std::nothrow) char16_t[length + 1];
  if (!copy) return nullptr;
  for (size_t i = 0; i <= length; ++i) copy[i] = name[i];
  return copy;
}

constexpr std::array<uint8_t, 256> BuildFolding() {
  std::array<uint8_t, 256> fold{};
  for (int i = 0; i < 256; ++i) fold[i] = uint8_t(i);
  auto map = [&](int first, int last, char letter) {
    for (int i = first; i <= last; ++i) fold[i] = uint8_t(letter);
  };
  map(192, 197, 'A'), map(224, 229, 'a'), map(199, 199, 'C'), map(231, 231, 'c');
  map(200, 203, 'E'), map(232, 235, 'e'), map(204, 207, 'I'), map(236, 239, 'i');
  map(209, 209, 'N'), map(241, 241, 'n'), map(210, 214, 'O'), map(216, 216, 'O');
  map(242, 246, 'o'), map(248, 248, 'o'), map(217, 220, 'U'), map(249, 252, 'u');
  map(221, 221, 'Y'), map(253, 253, 'y'), map(255, 255, 'y'), map(159, 159, 'Y');
  map(138, 138, 'S'), map(154, 154, 's'), map(142, 142, 'Z'), map(158, 158, 'z');
  // Then upper case.
  for (int i = 0; i < 256; ++i) {
    uint8_t c = fold[i];
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
    else if (c >= 224 && c <= 254 && c != 247) c = uint8_t(c - 32);
    else if (c == 154 || c == 156 || c == 158) c = uint8_t(c - 16);
    else if (c == 255) c = 159;
    fold[i] = c;
  }
  return fold;
}

constexpr std::array<uint8_t, 256> kFolding = BuildFolding();

const char16_t* NameOf(uintptr_t key) { return reinterpret_cast<const char16_t*>(key); }

}  // namespace

uint8_t nFoldedByte(char16_t unit) noexcept { return kFolding[unit & 0xFF]; }

CFieldNameMap::CFieldNameMap() : CHashMap(kInitialBuckets, kGrowthFactor) { bAllocBuckets(); }

CFieldNameMap::~CFieldNameMap() { Clear(); }

int NameEqualsIgnoringCase(const char16_t* name1, const char16_t* name2) noexcept {
  return nCompareWideFlags(name1, -1, name2, -1, kCmpIgnoreCase | kCmpIgnoreAccents);
}

uint32_t NameHashUpperSum(const char16_t* name) noexcept {
  uint32_t sum = 0;
  for (; *name; ++name) sum += nFoldedByte(*name);
  return sum;
}

uint32_t CFieldNameMap::nHash(uintptr_t key) { return NameHashUpperSum(NameOf(key)); }

bool CFieldNameMap::bEqual(uintptr_t key1, uintptr_t key2) {
  return NameEqualsIgnoringCase(NameOf(key1), NameOf(key2)) == 0;
}

bool CFieldNameMap::bAddName(const char16_t* name, void* value) noexcept {
  auto* entry = new (std::nothrow) NamedEntry{CopyName(name), value};
  if (!entry || !entry->name || !bAdd(reinterpret_cast<uintptr_t>(entry->name), reinterpret_cast<uintptr_t>(entry))) {
    if (entry) delete[] entry->name;
    delete entry;
    return false;
  }
  return true;
}

void* CFieldNameMap::pFind(const char16_t* name) noexcept {
  uintptr_t entry = 0;
  if (!name || !bFind(reinterpret_cast<uintptr_t>(name), &entry)) return nullptr;
  return reinterpret_cast<NamedEntry*>(entry)->value;
}

bool CFieldNameMap::bRemoveName(const char16_t* name) noexcept {
  uintptr_t found = 0;
  if (!name || !bFind(reinterpret_cast<uintptr_t>(name), &found)) return false;
  bRemove(reinterpret_cast<uintptr_t>(name));
  auto* entry = reinterpret_cast<NamedEntry*>(found);
  delete[] entry->name;
  delete entry;
  return true;
}

void CFieldNameMap::Clear() noexcept {
  uint32_t cursor = 0;
  uintptr_t value = 0, key = 0;
  while (bNext(&cursor, &value, &key)) {
    auto* entry = reinterpret_cast<NamedEntry*>(value);
    delete[] entry->name;
    delete entry;
  }
}
