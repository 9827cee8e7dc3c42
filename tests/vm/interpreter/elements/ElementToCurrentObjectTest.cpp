// An element made the current object: the element of a dynamic array local
// over the array's own storage, and a value object that fills the current
// object itself for the indexes it is given. The current object is read
// back, and the references taken are counted back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

using composite::SClass;
using composite::TypeWith;
using ElementToCurrentObjectTest = CRaisedErrorsTest;

constexpr uint32_t kErrNoInstance = 2403;
constexpr uint32_t kErrOwn = 1180;  // an error of the value object's own

// A one-dimensional dynamic array type of three elements of the type.
CValueType DynamicArrayOf(const CValueType& element) {
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(element);
  const int32_t nSize = 3;
  EXPECT_TRUE(pDescription->bSetDimensions(1, &nSize, nullptr));
  return TypeWith(kVtDynamicArray, pDescription);
}

TEST_F(ElementToCurrentObjectTest, ADynamicArraysElementBecomesTheCurrentObject) {
  SClass point(u"Point", 2);
  const struct SCase {
    const char* what;
    uint16_t nElementCode;
    std::vector<int32_t> indexes;
    bool bNoNumber;   // an empty slot in place of the index
    uint32_t nError;  // 0: the element is current
    int32_t nElement; // its place in the storage
  } cases[] = {
      {"structures, element 2", kVtStructure, {2}, false, 0, 1},
      {"structures, element 3 (the last)", kVtStructure, {3}, false, 0, 2},
      {"structures, index 0", kVtStructure, {0}, false, kErrArrayNegative, 0},
      {"structures, index 4 (past the last)", kVtStructure, {4}, false, kErrArrayIndexRange, 0},
      {"structures, no index", kVtStructure, {}, false, kErrArrayIndexCount, 0},
      {"structures, two indexes", kVtStructure, {1, 1}, false, kErrArrayIndexCount, 0},
      {"structures, an index that is no number", kVtStructure, {1}, true, 1021, 0},
      {"integers", 8, {2}, false, kErrNoInstance, 0},
      {"texts", 16, {2}, false, kErrNoInstance, 0},
  };
  const int32_t nB = 41;  // member b of elements 2 and 3
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType element = c.nElementCode == kVtStructure ? point.Type(kVtStructure) : CValueType(c.nElementCode, 0);
    CValueType type = DynamicArrayOf(element);
    element.Release();
    SObjectHolder kept{};
    {
      CInterpreterHarness h;
      CVariable* pLocal = h.AddTypedLocal(type);
      h.Load("OP_INDEX_TO_CURRENT_OBJECT b:" + std::to_string(c.indexes.size()) + "\nOP_RETURN", 600);
      h.context.m_pCodeInstance = h.code.get();
      h.code->m_pContext = &h.context;
      ++h.code->m_pIp;
      auto* pArray = *reinterpret_cast<CArray* const*>(h.pLocalStorage(0));
      ASSERT_NE(pArray, nullptr);
      std::memcpy(pArray->pData() + 8 + 4, &nB, 4);
      std::memcpy(pArray->pData() + 16 + 4, &nB, 4);
      CXError error;
      ASSERT_TRUE(pLocal->bGetPropriete(h.context.m_pStackTop++, &h.context, &error, 0));
      ASSERT_EQ(h.context.m_pStackTop[-1].nKind(), kVtDynamicArray);
      for (int32_t n : c.indexes) {
        if (c.bNoNumber)
          h.context.m_pStackTop++->SetEmpty();
        else
          h.context.m_pStackTop++->SetInt32(n);
      }
      OpIndexToCurrentObject(&h.context);
      EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
      EXPECT_EQ(h.context.nStackDepth(), c.nError ? c.indexes.size() + 1 : 0u) << "a failure pops nothing";
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pArray->nRefCount(), 1) << "the local's reference alone";
      SObjectHolder& current = h.context.m_CurrentObject;
      if (c.nError == 0) {
        // The element's data, in the array's own storage, held through a
        // counted reference on its block.
        ASSERT_EQ(current.nKind, uint32_t(kHolderStructureReference));
        EXPECT_EQ(static_cast<CStructRef*>(current.pObject)->pData(), pArray->pData() + 8 * c.nElement);
      } else {
        EXPECT_EQ(current.pObject, nullptr);
      }
      kept = current;
      current = SObjectHolder{};
    }
    // The array has gone with its local; the element's bytes were taken
    // over by the reference (the address sanitizer sees a freed read).
    if (c.nError == 0) {
      int32_t nRead = 0;
      std::memcpy(&nRead, static_cast<CStructRef*>(kept.pObject)->pData() + 4, 4);
      EXPECT_EQ(nRead, nB);
      ReleaseObjectHolder(kept, nullptr);
    }
    type.Release();
  }
}

// Each element made current gives back the reference of the one before,
// a refused index leaves the current object as it was, and the last one is
// given back with the context (the leak sanitizer sees a kept reference).
TEST_F(ElementToCurrentObjectTest, TheElementsReferenceIsGivenBack) {
  SClass point(u"Point", 2);
  CValueType element = point.Type(kVtStructure);
  CValueType type = DynamicArrayOf(element);
  element.Release();
  {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddTypedLocal(type);
    h.Load("OP_INDEX_TO_CURRENT_OBJECT b:1\nOP_RETURN", 600);
    h.context.m_pCodeInstance = h.code.get();
    h.code->m_pContext = &h.context;
    const uint8_t* pOperand = ++h.code->m_pIp;
    auto makeCurrent = [&](int32_t nIndex) {
      gRaised = SRaised{};
      h.code->m_pIp = pOperand;
      CXError error;
      ASSERT_TRUE(pLocal->bGetPropriete(h.context.m_pStackTop++, &h.context, &error, 0));
      h.context.m_pStackTop++->SetInt32(nIndex);
      OpIndexToCurrentObject(&h.context);
      h.context.PopN(h.context.nStackDepth());
    };
    SObjectHolder& current = h.context.m_CurrentObject;
    makeCurrent(2);
    ASSERT_EQ(current.nKind, uint32_t(kHolderStructureReference));
    auto* pFirst = static_cast<CStructRef*>(current.pObject);
    pFirst->AddRef();
    makeCurrent(3);
    EXPECT_EQ(gRaised.nCode, 0);
    EXPECT_EQ(pFirst->nRefCount(), 1) << "the first element's reference is given back";
    pFirst->Release();
    void* pSecond = current.pObject;
    makeCurrent(0);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrArrayNegative));
    EXPECT_EQ(current.pObject, pSecond);
  }
  type.Release();
}

// An object that makes the current object itself for the indexes: it
// keeps what it was given and holds itself as a structure holder, or
// refuses with an error of its own. Its element access is never asked.
class CIndexedObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 98; }
  void DeleteThis(bool) noexcept override { delete this; }
  bool bIndexToCurrentObject(SObjectHolder* pOut, const CStackEntry& indexes, CExecContext*,
                             CXError* pError) noexcept override {
    nCode = indexes.nCode();
    if (nCode == kSlotList) {
      const auto* pItems = indexes.Get<const CStackEntry*>();
      for (uint32_t i = 0; i < indexes.Get<uint32_t>(4); ++i) given.push_back(pItems[i].Get<int32_t>());
    } else {
      given.push_back(indexes.Get<int32_t>());
    }
    if (bRefuse) {
      SetVmError(pError, kErrOwn);
      return false;
    }
    *pOut = SObjectHolder{kHolderStructure, this, nullptr, nullptr};
    return true;
  }
  IVariable* pGetSubElement(const CStackEntry&, CExecContext*, CXError* pError) noexcept override {
    ADD_FAILURE() << "the element access was asked";
    SetVmError(pError, kErrOwn);
    return nullptr;
  }
  bool bRefuse = false;
  uint16_t nCode = 0;
  std::vector<int32_t> given;
};

TEST_F(ElementToCurrentObjectTest, AValueObjectMakesTheCurrentObjectForTheIndexes) {
  const struct SCase {
    const char* what;
    bool bRefuse;
    std::vector<int32_t> indexes;
    uint16_t nGivenCode;  // one index goes as itself, several as a list
    uint32_t nError;
  } cases[] = {
      {"one index", false, {4}, 8, 0},
      {"three indexes", false, {1, 2, 3}, kSlotList, 0},
      {"refused", true, {4}, 8, kErrOwn},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    auto* pObject = new CIndexedObject;
    pObject->bRefuse = c.bRefuse;
    {
      CInterpreterHarness h;
      h.Load("OP_INDEX_TO_CURRENT_OBJECT b:" + std::to_string(c.indexes.size()) + "\nOP_RETURN", 600);
      h.context.m_pCodeInstance = h.code.get();
      h.code->m_pContext = &h.context;
      ++h.code->m_pIp;
      IVariable* pPushed = pObject;
      pObject->AddRef();
      h.context.m_pStackTop++->SetRaw(kSlotValueObject, &pPushed, sizeof pPushed, 1);
      for (int32_t n : c.indexes) h.context.m_pStackTop++->SetInt32(n);
      OpIndexToCurrentObject(&h.context);
      EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
      EXPECT_EQ(pObject->nCode, c.nGivenCode);
      EXPECT_EQ(pObject->given, c.indexes);
      SObjectHolder& current = h.context.m_CurrentObject;
      // A failure pops nothing; else the indexes and the object go.
      EXPECT_EQ(h.context.nStackDepth(), c.nError ? c.indexes.size() + 1 : 0u);
      EXPECT_EQ(current.pObject, c.nError ? nullptr : pObject);
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pObject->nRefCount(), 1) << "the object's reference is given back";
      ReleaseObjectHolder(current, &h.context);
    }
    pObject->Release();
  }
}

}  // namespace
