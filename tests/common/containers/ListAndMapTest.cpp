#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/containers/HashMap.h"
#include "common/containers/LinkedList.h"

namespace {

std::vector<int32_t> Walk(CLinkedList& list) {
  std::vector<int32_t> out;
  for (auto* p = static_cast<int32_t*>(list.pSeek(0)); p; p = static_cast<int32_t*>(list.pNext())) out.push_back(*p);
  return out;
}

TEST(LinkedList, InsertBeforeAndAfterTheCurrentNode) {
  CLinkedList list(sizeof(int32_t));
  int32_t v = 1;
  list.bInsert(&v, true);
  EXPECT_EQ(list.nIndex(), 0);
  v = 2;
  list.bInsert(&v, false);  // after 1
  EXPECT_EQ(list.nIndex(), 1);
  v = 3;
  list.bInsert(&v, true);  // before 2, takes its index
  EXPECT_EQ(list.nIndex(), 1);
  EXPECT_EQ(*static_cast<int32_t*>(list.pCurrent()), 3);
  EXPECT_EQ(Walk(list), (std::vector<int32_t>{1, 3, 2}));
  list.pSeek(0);
  v = 0;
  list.bInsert(&v, true);  // new head
  EXPECT_EQ(Walk(list), (std::vector<int32_t>{0, 1, 3, 2}));
  EXPECT_EQ(list.nCount(), 4);
}

TEST(LinkedList, RemoveCurrentMovesBackOrToTheNewHead) {
  CLinkedList list(sizeof(int32_t));
  for (int32_t v = 0; v < 4; ++v) list.bInsert(&v, false);
  list.pSeek(2);
  list.RemoveCurrent();
  EXPECT_EQ(list.nIndex(), 1);
  EXPECT_EQ(*static_cast<int32_t*>(list.pCurrent()), 1);
  list.pSeek(0);
  list.RemoveCurrent();
  EXPECT_EQ(list.nIndex(), 0);
  EXPECT_EQ(*static_cast<int32_t*>(list.pCurrent()), 1);
  EXPECT_EQ(Walk(list), (std::vector<int32_t>{1, 3}));
  list.RemoveAll();
  EXPECT_EQ(list.nIndex(), -1);
  int32_t only = 5;
  list.bInsert(&only, true);
  list.RemoveCurrent();
  EXPECT_EQ(list.nCount(), 0);
  EXPECT_EQ(list.nIndex(), -1);
  EXPECT_EQ(list.pCurrent(), nullptr);
  EXPECT_EQ(list.pNext(), nullptr);
  EXPECT_EQ(list.pSeek(0), nullptr);
}

TEST(LinkedList, SeekFromAnyPosition) {
  CLinkedList list(sizeof(int32_t));
  for (int32_t v = 0; v < 10; ++v) list.bInsert(&v, false);
  for (int32_t i : {9, 0, 5, 6, 4, 8, 1, 3}) {
    auto* p = static_cast<int32_t*>(list.pSeek(i));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, i);
    EXPECT_EQ(list.nIndex(), i);
  }
  list.pSeek(9);
  EXPECT_EQ(list.pNext(), nullptr);  // at the end: stays
  EXPECT_EQ(list.nIndex(), 9);
  list.MoveNext();
  EXPECT_EQ(list.pCurrent(), nullptr);
}

// Keys hash to key % 4 so that several keys share each bucket.
class CModuloMap : public CHashMap {
public:
  CModuloMap() : CHashMap(4) {}
  uint32_t nHash(uintptr_t key) override { return uint32_t(key); }
  bool bEqual(uintptr_t a, uintptr_t b) override { return a == b; }
};

TEST(HashMap, CollisionsFindAndDrain) {
  CModuloMap map;
  ASSERT_TRUE(map.bAllocBuckets());
  for (uintptr_t key = 0; key < 20; ++key) ASSERT_TRUE(map.bAdd(key, key * 10));
  EXPECT_EQ(map.nCount(), 20u);
  for (uintptr_t key = 0; key < 20; ++key) {
    uintptr_t value = 0;
    ASSERT_TRUE(map.bFind(key, &value));
    EXPECT_EQ(value, key * 10);
  }
  uintptr_t value = 99;
  EXPECT_FALSE(map.bFind(20, &value));
  map.bAdd(3, 333);  // duplicates are added again
  EXPECT_EQ(map.nCount(), 21u);
  std::multimap<uintptr_t, uintptr_t> drained;
  uint32_t cursor = 0;
  uintptr_t key = 0;
  while (map.bNext(&cursor, &value, &key)) drained.emplace(key, value);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(drained.size(), 21u);
  EXPECT_EQ(drained.count(3), 2u);
  EXPECT_EQ(map.nCount(), 0u);
  EXPECT_FALSE(map.bFind(1, &value));
}

}  // namespace

#include "common/containers/LinkedRing.h"

namespace {

struct CountedNode : CRingNode {
  explicit CountedNode(int* live) : live(live) { ++*live; }
  ~CountedNode() override { --*live; }
  int* live;
};

TEST(LinkedRing, DeleteAllLinkedDestroysEveryElement) {
  CRingNode head;
  int live = 0;
  for (int i = 0; i < 5; ++i) (new CountedNode(&live))->InsertAfter(&head);
  EXPECT_EQ(live, 5);
  CRingNode* second = head.pNext()->pNext();
  delete second;  // an element unlinks itself
  EXPECT_EQ(live, 4);
  DeleteAllLinked(&head);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(head.bIsEmptyHead());
  DeleteAllLinked(&head);  // an empty list stays empty
}

}  // namespace
