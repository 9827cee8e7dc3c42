// An item node over an item binding: the element it reads, the index it
// takes, its ordinary properties and a binding that is lost. The binding
// here keeps one item with one property in memory.
#include "vm/builtins/propertynodes/ItemValueNodes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr uint32_t kErrItemLostNumber = 1022, kErrIndexCount = 1043;
constexpr int32_t kCount = 40;

// The base comes first in every call, and the fields after it let a test steer the binding and see
// what it was asked. The count of references starts at 1, the one handed to the node in SetUp.
struct SMemoryItem : IDatabaseItemFace {
  int32_t refs = 1;
  bool available = true;
  bool writable = true;
  int32_t lastElement = 0;
  int32_t count = 10;  // property kCount
};
// The downcast holds because the operation table below is installed only on SMemoryItem objects.
SMemoryItem& Item(IDatabaseItemFace* self) { return *static_cast<SMemoryItem*>(self); }
void AddRef(IDatabaseItemFace* self) { ++Item(self).refs; }
void Release(IDatabaseItemFace* self) { --Item(self).refs; }
uint32_t nRead(IDatabaseItemFace* self, CTypedValue* out, int32_t element) {
  // The element number is both remembered and returned as the value, so a test can tell from the
  // result alone which element was asked for. Reading the whole item gives -1.
  Item(self).lastElement = element;
  out->SetInt32(element);
  return 1;
}
uint32_t nWrite(IDatabaseItemFace*, const CTypedValue*, int32_t) { return 1; }
uint32_t nValueType(IDatabaseItemFace*) { return 8; }
uint32_t bAvailable(IDatabaseItemFace* self) { return Item(self).available ? 1 : 0; }
uint32_t nStorage(IDatabaseItemFace*) { return 0; }
uint32_t nReadProperty(IDatabaseItemFace* self, CTypedValue* out, int32_t element, int32_t property) {
  // Noted before the property is checked, so even a refused property leaves its element behind.
  Item(self).lastElement = element;
  if (property != kCount) return 0;
  out->SetInt32(Item(self).count);
  return 1;
}
uint32_t nWriteProperty(IDatabaseItemFace* self, const CTypedValue* value, int32_t, int32_t property) {
  // Refuses before the value is looked at, so a failed write cannot alter the count. On the
  // success path the conversion's 0 is turned into this table's 1.
  if (property != kCount || !Item(self).writable) return 0;
  return value->nGetInt32(&Item(self).count) == 0 ? 1 : 0;
}
// The entries are matched by position, so their order must follow the structure's. The sixth
// operation is left null.
constexpr SDatabaseItemOperations kOperations = {AddRef,    Release,  nRead,         nWrite,        nValueType,
                                                 nullptr,   bAvailable, nStorage,    nReadProperty, nWriteProperty};

class ItemValueNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    item_.pOperations = &kOperations;
    // The node takes over the item's first reference and no AddRef is made for it. That is why
    // TearDown expects 0, not 1, once the node is released.
    node_ = pNewNamedItemValueNode(&item_, nullptr, u"Contact", u"Marks");
    ASSERT_NE(node_, nullptr);
  }
  void TearDown() override {
    if (node_) node_->Release();
    EXPECT_EQ(item_.refs, 0) << "every reference of the binding is given back";
  }
  static CStackEntry Number(int32_t n) {
    CStackEntry entry{};
    entry.SetInt32(n);
    return entry;
  }
  static int32_t Read(IVariable* node) {
    // Zeroed first, so a failed read, which is only recorded and does not stop the test, returns a
    // defined number.
    CStackEntry out{};
    CXError error;
    EXPECT_TRUE(node->bGetPropriete(&out, nullptr, &error, 0)) << error.nCode;
    return out.Get<int32_t>();
  }

  SMemoryItem item_;
  IVariable* node_ = nullptr;
};

TEST_F(ItemValueNodes, OneIndexGivesANodeOfThatElementAndTwoAreRefused) {
  CXError error;
  // Indexing makes a separate element with its own reference. The original node keeps reading
  // element -1.
  IVariable* element = node_->pGetSubElement(Number(3), nullptr, &error);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Read(element), 3);
  EXPECT_EQ(Read(node_), -1) << "the node itself still reads the whole item";
  element->Release();

  CStackEntry indexes[2] = {Number(1), Number(2)};
  CStackEntry list{};
  SetList(list, kSlotList, indexes, 2);
  // The two indexes live in a local array, so the list entry must not claim them as its own.
  list.m_nOwns = 0;
  EXPECT_EQ(node_->pGetSubElement(list, nullptr, &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), kErrIndexCount);
}

// The index applies to one call only: property 40 is read and written for element 2, and the plain
// read that follows asks for element -1 again. The item keeps a single count for all elements, so
// the 4 written through element 2 is what that plain read finds.
TEST_F(ItemValueNodes, AnIndexedReadOrAssignWorksOnThatElementOnce) {
  CXError error;
  IVariable* count = node_->pGetProperty(kCount, &error);
  ASSERT_NE(count, nullptr);
  CStackEntry out{};
  ASSERT_TRUE(count->bGetMember(&out, Number(2), nullptr, &error));
  EXPECT_EQ(out.Get<int32_t>(), 10);
  EXPECT_EQ(item_.lastElement, 2) << "the property of element 2";
  ASSERT_TRUE(count->bSetMember(Number(4), Number(2), nullptr, &error));
  EXPECT_EQ(item_.count, 4);
  ASSERT_TRUE(node_->bGetMember(&out, Number(5), nullptr, &error));
  EXPECT_EQ(out.Get<int32_t>(), 5);
  EXPECT_EQ(Read(count), 4);
  EXPECT_EQ(item_.lastElement, -1) << "the node itself keeps its element";
  count->Release();
}

TEST_F(ItemValueNodes, AnOrdinaryPropertyIsReadChangedAndWrittenThroughTheBinding) {
  CXError error;
  IVariable* count = node_->pGetProperty(kCount, &error);
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->bIsProperty());
  EXPECT_EQ(count->nGetTypeCode(nullptr), 8);
  EXPECT_EQ(Read(count), 10);
  // A compound change reads the property, computes and writes it back: 10 - 3 = 7, then the
  // increment makes 8.
  ASSERT_TRUE(count->bSubtractAssign(Number(3), nullptr, &error));
  EXPECT_EQ(item_.count, 7);
  ASSERT_TRUE(count->bIncrement(nullptr, &error));
  EXPECT_EQ(item_.count, 8);

  // From here reads still work and writes answer 0, so the subtraction fails at its last step. The
  // debug text must name the operation that was tried, and the count stays 8.
  item_.writable = false;
  CXError refused;
  EXPECT_FALSE(count->bSubtractAssign(Number(1), nullptr, &refused));
  ASSERT_NE(refused.pszDebug, nullptr);
  EXPECT_NE(std::u16string(refused.pszDebug).find(u"Decrementation d'une propriete d'une rubrique ND"),
            std::u16string::npos);
  EXPECT_EQ(item_.count, 8) << "a failed write leaves the property";
  count->Release();
}

// With the binding reported as gone, a read, an assignment and an increment must each fail with
// the same number. Each uses a fresh error record, so an earlier failure cannot satisfy a later
// check.
TEST_F(ItemValueNodes, ALostBindingThatCannotBeFoundAgainFailsEveryAccess) {
  item_.available = false;
  CStackEntry out{};
  CXError error;
  EXPECT_FALSE(node_->bGetPropriete(&out, nullptr, &error, 0));
  EXPECT_EQ(uint32_t(error.nCode), kErrItemLostNumber);
  ASSERT_NE(error.pszDebug, nullptr);
  EXPECT_NE(std::u16string(error.pszDebug).find(u"Recuperation d'un ItemData apres bStillAvailable()==FALSE"),
            std::u16string::npos);
  CXError assigned;
  EXPECT_FALSE(node_->bSetPropriete(Number(1), nullptr, &assigned, 0));
  EXPECT_EQ(uint32_t(assigned.nCode), kErrItemLostNumber);
  CXError stepped;
  EXPECT_FALSE(node_->bIncrement(nullptr, &stepped));
  EXPECT_EQ(uint32_t(stepped.nCode), kErrItemLostNumber);
}

}  // namespace
