// Locals read in place (fixed arrays and structures): the slot the byte code
// pushes designates the local's own storage and counts the type's
// description, and every way the slot leaves the stack gives that count back.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/variables/arrays/StructRef.h"

using namespace composite;

namespace {

int32_t nCount(CKVUnknown* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

TEST(InPlaceLocals, ThePushedSlotGivesBackItsCountOnTheDescription) {
  SClass point(u"Point", 2);
  struct {
    const char* pszLocal;
    CValueType type;
  } locals[] = {
      {"fixed array", ArrayType(kVtFixedArray, {3})},
      {"structure", point.Type(kVtStructure)},
  };
  const struct {
    const char* pszEnd;
    const char* pszCode;
    bool bResult;
  } ends[] = {
      {"popped", "OP_PUSH_LOCAL 0\nOP_POP\nOP_RETURN\n", false},
      {"popped after a second push", "OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_POP\nOP_POP\nOP_RETURN\n", false},
      {"returned", "OP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", true},
  };
  for (const auto& local : locals) {
    for (const auto& end : ends) {
      // A structure is returned as a copy of its own (below).
      if (end.bResult && local.type.nCode() == kVtStructure) continue;
      SCOPED_TRACE(std::string(local.pszLocal) + ", " + end.pszEnd);
      IValueTypeDescription* pDescription = local.type.pDescription();
      const int32_t nBefore = nCount(pDescription);
      {
        CInterpreterHarness h;
        h.AddTypedLocal(local.type);
        h.Load(end.pszCode, 600);
        ASSERT_TRUE(h.bRun());
        EXPECT_EQ(h.context.nStackDepth(), 0u);
        if (end.bResult) {
          // A fixed array is returned as an array of its own (below).
          ASSERT_EQ(h.result.nKind(), kVtDynamicArray);
          EXPECT_EQ(h.result.m_type.pDescription(), pDescription);
          EXPECT_NE(static_cast<CArray*>(h.result.pPointer())->pData(), h.pLocalStorage(0))
              << "not the local's storage";
          EXPECT_EQ(nCount(pDescription), nBefore + 2) << "the local's count and the result's";
          h.result.Clear(&h.context);
        }
        EXPECT_EQ(nCount(pDescription), nBefore + 1) << "only the local's own count is left";
      }
      EXPECT_EQ(nCount(pDescription), nBefore);
    }
  }
  for (auto& local : locals) local.type.Release();
}

// A structure local returned by the code reaches the caller as a structure
// of its own: a copy of the local's members that outlives the local, and
// gives every count back when it goes.
TEST(InPlaceLocals, AReturnedStructureIsACopyOfItsOwn) {
  SClass point(u"Point", 2);
  CValueType type = point.Type(kVtStructure);
  IValueTypeDescription* pDescription = type.pDescription();
  const int32_t nBefore = nCount(pDescription);
  {
    CInterpreterHarness h;
    h.AddTypedLocal(type);
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(0)), 7);
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(0)) + 4, 8);
    h.Load("OP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(h.result.nKind(), kVtDynamicStructure);
    auto* pCopy = static_cast<CStructRef*>(h.result.pPointer());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy->pData(), h.pLocalStorage(0)) << "not the local's storage";
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(0)), 70);
    EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData()), 7);
    EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData() + 4), 8);
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(nCount(pDescription), nBefore);
  type.Release();
}

// A structure local among several returned values is copied too: the list
// the caller gets holds a structure of its own, not the local's storage.
TEST(InPlaceLocals, AStructureAmongReturnedValuesIsACopyOfItsOwn) {
  SClass point(u"Point", 2);
  CValueType type = point.Type(kVtStructure);
  IValueTypeDescription* pDescription = type.pDescription();
  const int32_t nBefore = nCount(pDescription);
  {
    CInterpreterHarness h;
    h.AddTypedLocal(type);
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(0)), 7);
    h.Load("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 5\nOP_MAKE_LIST_139 2\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(h.result.nKind(), kSlotList);
    ASSERT_EQ(h.result.Get<uint32_t>(4), 2u) << "the list's count";
    const CStackEntry* pItems = h.result.Get<const CStackEntry*>();
    const CStackEntry& first = pItems[0];
    ASSERT_EQ(first.nKind(), kVtDynamicStructure);
    auto* pCopy = static_cast<CStructRef*>(first.pPointer());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy->pData(), h.pLocalStorage(0)) << "not the local's storage";
    EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData()), 7);
    EXPECT_EQ(pItems[1].Get<int32_t>(), 5);
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(nCount(pDescription), nBefore);
  type.Release();
}

// A fixed-array local among several returned values is copied too: the
// list holds an array of its own with the local's elements.
TEST(InPlaceLocals, AFixedArrayAmongReturnedValuesIsACopyOfItsOwn) {
  CValueType type = ArrayType(kVtFixedArray, {2});
  IValueTypeDescription* pDescription = type.pDescription();
  const int32_t nBefore = nCount(pDescription);
  {
    CInterpreterHarness h;
    h.AddTypedLocal(type);
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(0)) + 4, 9);
    h.Load("OP_PUSH_INT32 5\nOP_PUSH_LOCAL 0\nOP_MAKE_LIST_139 2\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(h.result.nKind(), kSlotList);
    const CStackEntry* pItems = h.result.Get<const CStackEntry*>();
    EXPECT_EQ(pItems[0].Get<int32_t>(), 5);
    ASSERT_EQ(pItems[1].nKind(), kVtDynamicArray);
    auto* pCopy = static_cast<CArray*>(pItems[1].pPointer());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy->pData(), h.pLocalStorage(0)) << "not the local's storage";
    ASSERT_EQ(pCopy->nCount(), 2u);
    EXPECT_EQ(LoadStorage<int32_t>(pCopy->pElementAtLinear(1)), 9);
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(nCount(pDescription), nBefore);
  type.Release();
}

// A dynamic array local without its array reads as an entry with no array
// that still counts the type's description, and gives that count back.
TEST(InPlaceLocals, AnArrayLocalWithoutItsArrayGivesBackItsCountOnTheDescription) {
  CValueType type = ArrayType(kVtDynamicArray, {3});
  IValueTypeDescription* pDescription = type.pDescription();
  const int32_t nBefore = nCount(pDescription);
  {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddTypedLocal(type);
    pLocal->FreeVariableStorage();
    ASSERT_EQ(LoadStorage<void*>(pLocal->m_pStorage), nullptr);
    h.Load("OP_PUSH_LOCAL 0\nOP_POP\nOP_RETURN\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(nCount(pDescription), nBefore + 1) << "only the local's own count is left";
  }
  EXPECT_EQ(nCount(pDescription), nBefore);
  type.Release();
}

}  // namespace
