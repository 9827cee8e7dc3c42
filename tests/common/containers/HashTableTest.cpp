#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/containers/HashTable.h"
#include "common/containers/StringHashTable.h"
#include "common/text/TextCompare.h"

namespace {

int32_t CompareKeys(uintptr_t a, uintptr_t b) { return a == b ? 0 : 1; }
uint32_t HashKey(uintptr_t key) { return uint32_t(key); }
uint32_t CollidingHash(uintptr_t) { return 7; }  // every key in one chain

TEST(HashTable, InitialSizeAndGrowth) {
  CHashTable table(53, CompareKeys, HashKey);
  EXPECT_EQ(table.nBucketCount(), 193u);
  EXPECT_EQ(table.nCapacity(), 96u);
  for (uintptr_t key = 1; key <= 96; ++key) ASSERT_TRUE(table.bAdd(key, key + 1000));
  EXPECT_EQ(table.nBucketCount(), 193u);
  ASSERT_TRUE(table.bAdd(97, 1097));
  EXPECT_EQ(table.nBucketCount(), 389u);
  EXPECT_EQ(table.nCapacity(), 194u);
  for (uintptr_t key = 1; key <= 97; ++key) {
    uintptr_t value = 0, stored = 0;
    ASSERT_TRUE(table.bFind(key, &value, &stored));
    EXPECT_EQ(value, key + 1000);
    EXPECT_EQ(stored, key);
  }
  EXPECT_EQ(table.nCount(), 97u);
}

TEST(HashTable, RemovalShrinksButNotDuringAWalk) {
  CHashTable table(53, CompareKeys, HashKey);
  for (uintptr_t key = 1; key <= 100; ++key) table.bAdd(key, key);
  ASSERT_EQ(table.nBucketCount(), 389u);
  uintptr_t key = 1;
  for (; table.nCount() > 48; ++key) ASSERT_TRUE(table.bRemove(key, nullptr, nullptr));
  EXPECT_EQ(table.nBucketCount(), 389u);
  ASSERT_TRUE(table.bRemove(key++, nullptr, nullptr));  // 47 left: below 193 / 4
  EXPECT_EQ(table.nBucketCount(), 97u);
  EXPECT_EQ(table.nCapacity(), 48u);
  for (uintptr_t k = key; k <= 100; ++k) {
    uintptr_t value = 0;
    ASSERT_TRUE(table.bFind(k, &value, nullptr)) << k;
    EXPECT_EQ(value, k);
  }
  EXPECT_FALSE(table.bFind(1, nullptr, nullptr));

  CHashTable walked(53, CompareKeys, HashKey);
  for (uintptr_t k = 1; k <= 100; ++k) walked.bAdd(k, k);
  uint32_t cursor = 0;
  uintptr_t value, found;
  int taken = 0;
  while (walked.nCount() > 47 && walked.bNext(&cursor, true, &value, &found)) ++taken;
  walked.EndIteration();
  EXPECT_EQ(taken, 53);
  EXPECT_EQ(walked.nBucketCount(), 389u);
}

TEST(HashTable, CollidingKeysAndIteration) {
  CHashTable table(7, CompareKeys, CollidingHash);
  for (uintptr_t key = 1; key <= 30; ++key) ASSERT_TRUE(table.bAdd(key, key * 2));
  ASSERT_TRUE(table.bRemove(15, nullptr, nullptr));
  ASSERT_TRUE(table.bRemove(30, nullptr, nullptr));
  ASSERT_TRUE(table.bRemove(1, nullptr, nullptr));
  EXPECT_FALSE(table.bRemove(1, nullptr, nullptr));
  std::set<uintptr_t> seen;
  uint32_t cursor = 0;
  uintptr_t value, key;
  while (table.bNext(&cursor, false, &value, &key)) {
    EXPECT_EQ(value, key * 2);
    seen.insert(key);
  }
  EXPECT_EQ(seen.size(), 27u);
  EXPECT_FALSE(seen.count(15));
  uintptr_t* slot = table.pLookup(20);
  ASSERT_NE(slot, nullptr);
  *slot = 7;
  table.bFind(20, &value, nullptr);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(table.pLookup(15), nullptr);
  table.Clear(0);
  EXPECT_EQ(table.nCount(), 0u);
  EXPECT_EQ(table.nBucketCount(), 17u);
  EXPECT_FALSE(table.bFind(20, nullptr, nullptr));
}

TEST(HashTable, SetAtIndex) {
  CHashTable table(7, CompareKeys, HashKey);
  table.bAdd(5, 50);
  uintptr_t old = 0;
  EXPECT_TRUE(table.bSetValueAt(1, 51, &old));  // the first entry taken is entry 1
  EXPECT_EQ(old, 50u);
  uintptr_t value = 0;
  table.bFind(5, &value, nullptr);
  EXPECT_EQ(value, 51u);
  EXPECT_FALSE(table.bSetValueAt(table.nCapacity() + 1, 0, &old));
  EXPECT_FALSE(table.bSetKeyAt(0, 0, &old));
}

TEST(StringHashTable, PlainAndFoldedKeys) {
  CStringHashTable plain(CStringHashTable::kPlainKeys);
  EXPECT_EQ(plain.nBucketCount(), 17u);
  EXPECT_EQ(plain.nCapacity(), 8u);
  std::u16string names[40];
  for (int i = 0; i < 40; ++i) {
    names[i] = u"Name\u00E9" + std::u16string(1, char16_t(u'A' + i));
    ASSERT_TRUE(plain.bInsert(names[i].c_str(), uintptr_t(i)));
  }
  EXPECT_EQ(plain.nBucketCount(), 97u);  // grew through 53 to 97
  for (int i = 0; i < 40; ++i) {
    uintptr_t value = 99;
    const char16_t* stored = nullptr;
    ASSERT_TRUE(plain.bFind(names[i].c_str(), &value, &stored));
    EXPECT_EQ(value, uintptr_t(i));
    EXPECT_EQ(stored, names[i].c_str());
  }
  EXPECT_FALSE(plain.bFind(u"NAMEEA", nullptr, nullptr));

  CStringHashTable folded(CStringHashTable::kFoldedKeys);
  folded.bInsert(u"\u00C9l\u00E8ve", 1);
  folded.bInsert(u"Total", 2);
  folded.bInsert(nullptr, 3);
  folded.bInsert(u"\u0152uvre \u0160\u00FF", 4);
  uintptr_t value = 0;
  EXPECT_TRUE(folded.bFind(u"ELEVE", &value, nullptr));
  EXPECT_EQ(value, 1u);
  EXPECT_TRUE(folded.bFind(u"\u0153UVRE s\u0178", &value, nullptr));  // letters above U+00FF fold too
  EXPECT_EQ(value, 4u);
  EXPECT_TRUE(folded.bFind(u"total", &value, nullptr));
  EXPECT_EQ(value, 2u);
  EXPECT_TRUE(folded.bFind(u"", &value, nullptr));
  EXPECT_EQ(value, 3u);
  EXPECT_FALSE(plain.bFind(u"nameea", nullptr, nullptr));
  uint32_t cursor = 0;
  int walked = 0;
  while (folded.bNext(&cursor, &value)) ++walked;
  EXPECT_EQ(walked, 4);
}

// Above U+00FF the comparison goes by collation: keys it finds equal must
// land in the same bucket however many buckets the table has.
TEST(StringHashTable, FoldedKeysAboveLatin1FollowTheComparison) {
  const char16_t* const pairs[][2] = {
      {u"\u2126", u"\u03C9"},              // ohm sign and small omega
      {u"x\u2126y", u"X\u03A9Y"},          // the run inside Latin-1 text
      {u"\u0391\u0301", u"\u03AC"},        // alpha with a combining accent, and precomposed
  };
  for (const auto& pair : pairs) {
    ASSERT_EQ(nCompareText(pair[0], pair[1], 3), 0);
    EXPECT_EQ(nHashForNameComparison(pair[0], -1), nHashForNameComparison(pair[1], -1));
    CStringHashTable folded(CStringHashTable::kFoldedKeys);
    std::vector<std::u16string> others;
    for (int i = 0; i < 60; ++i) others.push_back(u"key" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                                  std::u16string(1, char16_t(u'a' + i / 26)));
    for (size_t i = 0; i < others.size(); ++i) ASSERT_TRUE(folded.bInsert(others[i].c_str(), i + 10));
    ASSERT_TRUE(folded.bInsert(pair[0], 1));
    uintptr_t value = 0;
    EXPECT_TRUE(folded.bFind(pair[1], &value, nullptr));
    EXPECT_EQ(value, 1u);
  }
  EXPECT_NE(nHashForNameComparison(u"\u03A9", -1), nHashForNameComparison(u"\u03A8", -1));
}

}  // namespace
