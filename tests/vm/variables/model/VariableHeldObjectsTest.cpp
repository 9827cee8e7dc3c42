// The plain variable's slots that reach the object its value holds: freeing
// it (59), element references of code 138 (49, 50, 80), the member path of
// a name on the value's type (89) and the hand-over to a target (95).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// A plain variable over storage of the test.
struct SVariable {
  explicit SVariable(const CValueType& type) : p(pAllocVariable(type, storage, nullptr, 0)) {}
  ~SVariable() { p->Release(); }
  // Declared before p, so the bytes are zeroed before the constructor hands them to
  // pAllocVariable. The zeros also mean that a variable starts out holding no object, which the
  // empty reference below relies on.
  alignas(8) uint8_t storage[16] = {};
  CVariable* p;
};

// The object an element reference designates: it keeps an identifier word
// and answers slot 80 with it.
class CElementObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  uint32_t nReferencedWord() noexcept override { return 0x5A5A; }
  // The answer is the argument plus one, so a caller can tell both that its argument arrived and
  // that the result came from this object.
  bool bQuery80(void* pArgument, uintptr_t* pOut, CXError*) noexcept override {
    *pOut = reinterpret_cast<uintptr_t>(pArgument) + 1;
    return true;
  }
  // Deletes only when bFree is set, so the object has to come from new, as the one in the test
  // below does.
  void DeleteThis(bool bFree) noexcept override {
    if (bFree) delete this;
  }
};

// Each row puts an array of one dimension with three elements into a dynamic array variable and
// frees it. The kind given to pNewArray and bInitDimensions alone decides whether the value may be
// freed.
TEST(VariableHeldObjects, ArraysOfTheWorkingKindsAreFreedOthersRefused) {
  const struct {
    int32_t nKind;
    bool bFreed;
  } cases[] = {{kArrayWorkingCopy, true}, {kArrayTypedValues, true}, {kArrayInstantiated, false}};
  for (const auto& c : cases) {
    SVariable v(CValueType(kVtDynamicArray, 0));
    CArray* pArray = pNewArray(c.nKind, CValueType(8, 0));
    const int32_t three = 3;
    CXError error;
    ASSERT_TRUE(pArray->bInitDimensions(1, &three, c.nKind, nullptr, nullptr, &error));
    // Only the pointer is written and the test adds no reference, so for the kinds that can be
    // freed bFreeValue clears the storage and the test releases nothing itself.
    StoreStorage(v.storage, pArray);
    EXPECT_EQ(v.p->bFreeValue(nullptr, &error), c.bFreed) << c.nKind;
    EXPECT_EQ(error.nCode, c.bFreed ? 0 : 2305) << c.nKind;
    EXPECT_EQ(LoadStorage<CArray*>(v.storage) == nullptr, c.bFreed) << c.nKind;
    // A refused array stays in the storage with error 2305. The test empties the storage and
    // releases the array itself, so the last bFreeValue finds a null pointer in every row.
    if (!c.bFreed) {
      StoreStorage<CArray*>(v.storage, nullptr);
      pArray->Release(nullptr);
    }
    EXPECT_TRUE(v.p->bFreeValue(nullptr, &error)) << "nothing left to free";
  }
}

// The automation bridge's handle table: what the machine gave back.
class CHandleTable final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override { return pHandle; }
  void ReleaseHandle(void* pHandle) noexcept override { released.push_back(pHandle); }
  std::vector<void*> released;
};

TEST(VariableHeldObjects, AutomationObjectsLeaveTheBridgesTable) {
  CHandleTable table;
  // The installed table is shared state and the replacement lives on this stack, so the earlier
  // one is kept here and put back in the last line.
  IAutomationHandles* pSaved = pAutomationHandles();
  SetAutomationHandles(&table);
  for (uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
    SVariable v(CValueType(nCode, 0));
    // The table's own address serves as a handle: CHandleTable only records or returns the pointer
    // and never reads through it.
    void* pHandle = &table;
    StoreStorage(v.storage, pHandle);
    CXError error;
    ASSERT_TRUE(v.p->bFreeValue(nullptr, &error)) << nCode;
    EXPECT_EQ(LoadStorage<void*>(v.storage), nullptr);
  }
  // One entry per code shows that each handle was given back exactly once.
  EXPECT_EQ(table.released, (std::vector<void*>{&table, &table}));
  SetAutomationHandles(pSaved);
}

TEST(VariableHeldObjects, ElementReferenceAnswersThroughItsUsableObject) {
  auto* pObject = new CElementObject;
  SVariable held(CValueType(kSlotVariableRef, 0)), empty(CValueType(kSlotVariableRef, 0)), other(CValueType(8, 0));
  held.p->m_name.nAssignWideZ(u"Ref");
  empty.p->m_name.nAssignWideZ(u"Empty");
  StoreStorage<IVariable*>(held.storage, pObject);
  CXError error;
  uint32_t nWord = 0;
  uintptr_t nOut = 7;

  EXPECT_EQ(held.p->nReferencedWord(), 0x5A5Au);
  // The result has three values: 1 when the word was found and written, 2 when the reference is
  // empty (error 1198), and 0 for a code that references nothing.
  EXPECT_EQ(held.p->nCheckReferenced(&nWord, nullptr, &error), 1);
  EXPECT_EQ(nWord, 0x5A5Au);
  // The 40 is a plain number in a pointer's place; it passes through the variable to the held
  // object, which returns 41.
  ASSERT_TRUE(held.p->bQuery80(reinterpret_cast<void*>(40), &nOut, &error));
  EXPECT_EQ(nOut, 41u);
  EXPECT_FALSE(error.bIsError());

  // This call has no error argument, so an empty reference reads as 0, just like a variable of
  // another code; only nCheckReferenced tells the two apart.
  EXPECT_EQ(empty.p->nReferencedWord(), 0u);
  EXPECT_EQ(empty.p->nCheckReferenced(&nWord, nullptr, &error), 2);
  EXPECT_EQ(error.nCode, 1198);
  // Cleared so that the 1198 expected next can only come from bQuery80.
  error.Reset();
  EXPECT_FALSE(empty.p->bQuery80(nullptr, &nOut, &error));
  EXPECT_EQ(error.nCode, 1198);

  // Other codes: nothing referenced; slot 80 answers 0 and succeeds.
  EXPECT_EQ(other.p->nReferencedWord(), 0u);
  EXPECT_EQ(other.p->nCheckReferenced(&nWord, nullptr, nullptr), 0);
  ASSERT_TRUE(other.p->bQuery80(nullptr, &nOut, nullptr));
  EXPECT_EQ(nOut, 0u);
  pObject->Release();
}

TEST(VariableHeldObjects, MemberPathOfANameOnTheValuesType) {
  CClassDescription* point = testclasses::NewClass(u"Point");
  testclasses::AddVariable(point, u"X", 0);
  testclasses::Finish(point);
  CValueType type(kVtClassInstance, 0);
  type.SetDescription(point);
  SVariable v(type), number(CValueType(8, 0));
  CNameKey key;
  key.source = u"X";
  // The key is updated after each change of its source and before the lookup, here and again for
  // the second name.
  UpdateNameKey(key);
  CXError error;
  auto* pNode = static_cast<CMemberPathNode*>(v.p->pQuery89(&key, nullptr, &error));
  ASSERT_NE(pNode, nullptr);
  pNode->Release();
  // A null result covers several cases: a value of a plain code, a property variable, and a name
  // the class lacks. The code 2405 is checked for the last one.
  EXPECT_EQ(number.p->pQuery89(&key, nullptr, &error), nullptr);
  IVariable* pProperty = v.p->pGetProperty(21, nullptr);
  ASSERT_NE(pProperty, nullptr);
  EXPECT_EQ(pProperty->pQuery89(&key, nullptr, &error), nullptr) << "a property variable";
  pProperty->Release();
  key.source = u"Nothing";
  UpdateNameKey(key);
  EXPECT_EQ(v.p->pQuery89(&key, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2405);
  type.Release();
  testclasses::Free({point});
}

TEST(VariableHeldObjects, TargetTakesThePlainVariable) {
  struct CTarget final : IVariableTarget {
    // The comma expression records the variable and then returns the address of answer, so the
    // check on pQuery95 shows that it passes on whatever the target returns.
    void* pTake(CVariable& variable) noexcept override { return taken = &variable, &answer; }
    CVariable* taken = nullptr;
    int answer = 0;
  } target;
  SVariable v(CValueType(8, 0));
  EXPECT_EQ(v.p->pQuery95(&target), &target.answer);
  EXPECT_EQ(target.taken, v.p);
  IVariable* pProperty = v.p->pGetProperty(21, nullptr);
  ASSERT_NE(pProperty, nullptr);
  EXPECT_EQ(pProperty->pQuery95(&target), pProperty) << "a property variable answers itself";
  pProperty->Release();
}

}  // namespace
