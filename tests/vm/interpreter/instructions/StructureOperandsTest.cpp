// Structure operands on the stack, an inline structure slot (36) or a
// structure reference (4132) on plain storage, on a private block or on the
// block it took over when the data of an object description (35) went:
// compared by the data each designates, and assigned whole into a structure
// reference or a structure variable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

// Automation handles whose releases are recorded; a duplicate is the
// handle's next address.
class CRecordedHandles final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override { return static_cast<char*>(pHandle) + 1; }
  void ReleaseHandle(void* pHandle) noexcept override { released.push_back(pHandle); }
  std::vector<void*> released;
};

// A structure {a at 0, b at 4}: a is a 32-bit integer, or an automation
// handle (a counted member) when asked.
CClassDescription* NewStructure(const char16_t* pszName, bool bCountedFirst) {
  auto* pDescription = new CClassDescription(nullptr, nullptr, 0, 0);
  pDescription->SetName(pszName);
  CVariableEntry* pFirst = testclasses::AddVariable(pDescription, u"a", 0);
  if (bCountedFirst) pFirst->type.SetCode(kVtAutomation);
  testclasses::AddVariable(pDescription, u"b", 4);
  testclasses::Finish(pDescription);
  return pDescription;
}

enum EOperand { kInline, kReference, kTakenOver, kInlineKept };
const char* const kapszOperands[] = {"36 on plain storage", "4132 on a private block",
                                     "4132 that took object description data over",
                                     "36 keeping a reference on its data in place"};

class StructureOperandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nReferences = CStructRef::nLiveReferences();
    m_pSavedHandles = pAutomationHandles();
    SetAutomationHandles(&handles);
  }
  void TearDown() override { SetAutomationHandles(m_pSavedHandles); }

  // Gives the references and blocks back, before their descriptions go.
  void GiveBack() {
    for (CStructRef* pReference : m_references) pReference->Release(&context);
    for (void* pBlock : m_blocks) std::free(pBlock);
    m_references.clear();
    m_blocks.clear();
    EXPECT_EQ(CStructRef::nLiveReferences(), m_nReferences) << "every reference was given back";
  }

  // A block of storage of the description holding (a, b), kept to the end.
  uint8_t* pBlock(CClassDescription* pDescription, uintptr_t a, int32_t b) {
    auto* p = static_cast<uint8_t*>(std::calloc(1, pDescription->nStorageSize()));
    StoreStorage<void*>(p, reinterpret_cast<void*>(a));
    StoreStorage<int32_t>(p + 4, b);
    m_blocks.push_back(p);
    return p;
  }

  // A structure reference of that kind on a block holding (a, b): a
  // reference into storage, an owning one, or one that took the data of an
  // object description over when it went (as its free does).
  CStructRef* pReference(EOperand eKind, CClassDescription* pDescription, uintptr_t a, int32_t b) {
    CStructRef* pReference = nullptr;
    if (eKind == kReference) {
      pReference = CStructRef::pNewOwned(pDescription, &context, &error);
      StoreStorage<void*>(pReference->pData(), reinterpret_cast<void*>(a));
      StoreStorage<int32_t>(pReference->pData() + 4, b);
    } else {
      uint8_t* pData = pBlock(pDescription, a, b);
      pReference = CStructRef::pFind(pData, pDescription);
      if (eKind == kTakenOver) {
        CValueType type(kVtObjectDescription, 0);
        type.SetDescription(pDescription);
        FreeStorageRun(pData, type, 1, &context);
        type.Release();
        EXPECT_TRUE(pReference->bOwnsData());
      }
    }
    m_references.push_back(pReference);
    return pReference;
  }

  // A stack operand of that kind holding (a, b).
  CStackEntry Operand(EOperand eKind, CClassDescription* pDescription, uintptr_t a, int32_t b) {
    if (eKind == kInlineKept) {
      // Data in place, held by a reference as making it current does.
      CStructRef* pHeld = pReference(kInline, pDescription, a, b);
      CStackEntry slot = OperandOn(pHeld, true);
      EXPECT_EQ(pStructureSlotReference(slot), pHeld);
      return slot;
    }
    CStackEntry slot{};
    if (eKind == kInline) {
      void* pData = pBlock(pDescription, a, b);
      slot.SetRaw(kVtStructure, &pData, sizeof pData, 0);
      slot.m_type = CValueType(kVtStructure, 0);
      slot.m_type.SetDescription(pDescription);
      return slot;
    }
    pReference(eKind, pDescription, a, b)->StoreInStackEntry(&slot);
    return slot;
  }

  // The stack form of a reference: 4132, or an inline structure slot that
  // keeps the reference on its data.
  CStackEntry OperandOn(CStructRef* pReference, bool bInline) {
    CStackEntry slot{};
    if (!bInline) {
      pReference->StoreInStackEntry(&slot);
      return slot;
    }
    void* pData = pReference->pData();
    slot.SetRaw(kVtStructure, &pData, sizeof pData, 0);
    slot.m_type = CValueType(kVtStructure, 0);
    slot.m_type.SetDescription(pReference->pDescription());
    EXPECT_TRUE(bKeepStructureSlotReference(&slot));
    return slot;
  }

  CRecordedHandles handles;
  CExecContext context;
  CXError error;

 private:
  size_t m_nReferences = 0;
  IAutomationHandles* m_pSavedHandles = nullptr;
  std::vector<CStructRef*> m_references;
  std::vector<void*> m_blocks;
};

int32_t nEqual(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CXError* pError) {
  int32_t nResult = -1;
  bool bNull = false;
  EXPECT_EQ(bStackEntriesEqual(pContext, a, b, &nResult, u"=", &bNull, pError), 1);
  EXPECT_FALSE(bNull);
  return nResult;
}

// Two operands are equal when they designate the same data, whatever form
// each has; other data, of a compatible structure or not, is not equal, and
// neither is an error.
TEST_F(StructureOperandsTest, OperandsOfEveryFormAreEqualWhenTheyDesignateTheSameData) {
  CClassDescription* pPair = NewStructure(u"Pair", false);
  CClassDescription* pOther = NewStructure(u"Other", false);
  for (EOperand eFirst : {kInline, kReference, kTakenOver})
    for (EOperand eSecond : {kInline, kReference, kTakenOver})
      for (CClassDescription* pSecondDescription : {pPair, pOther}) {
        SCOPED_TRACE(std::string(kapszOperands[eFirst]) + " / " + kapszOperands[eSecond] +
                     (pSecondDescription == pOther ? " of another structure" : ""));
        CStackEntry first = Operand(eFirst, pPair, 0, 6);
        CStackEntry second = Operand(eSecond, pSecondDescription, 0, 6);
        EXPECT_EQ(nEqual(&context, first, second, &error), 0) << "the same values, other data";
        EXPECT_EQ(nEqual(&context, second, first, &error), 0);
        EXPECT_FALSE(error.bIsError()) << error.nCode;
        first.Clear(&context);
        second.Clear(&context);
      }
  // The same data through each pair of forms: a reference and an inline slot
  // that keeps it (where the data is now), or two references.
  for (EOperand eKind : {kInline, kReference, kTakenOver}) {
    SCOPED_TRACE(kapszOperands[eKind]);
    CStructRef* pData = pReference(eKind, pPair, 0, 6);
    CStackEntry asReference = OperandOn(pData, false), asInline = OperandOn(pData, true);
    CStackEntry again = OperandOn(pData, false);
    EXPECT_EQ(nEqual(&context, asReference, asInline, &error), 1);
    EXPECT_EQ(nEqual(&context, asInline, asReference, &error), 1);
    EXPECT_EQ(nEqual(&context, asReference, again, &error), 1);
    EXPECT_EQ(nEqual(&context, asInline, asInline, &error), 1);
    // With the null bit the operands still designate their data.
    CStackEntry* const apNullable[] = {&asInline, &again};
    for (CStackEntry* pSlot : apNullable) pSlot->m_type.SetCode(pSlot->nKind() | 0x100);
    int32_t nResult = -1;
    bool bNull = false;
    ASSERT_EQ(bStackEntriesEqual(&context, again, asInline, &nResult, u"=", &bNull, &error), 1);
    EXPECT_EQ(nResult, 1);
    EXPECT_TRUE(bNull);
    ASSERT_EQ(bStackEntriesEqual(&context, asReference, asInline, &nResult, u"=", &bNull, &error), 1);
    EXPECT_EQ(nResult, 1);
    EXPECT_FALSE(error.bIsError()) << error.nCode;
    for (CStackEntry* pSlot : {&asReference, &asInline, &again}) pSlot->Clear(&context);
  }
  // A null reference designates no data: equal to another null one only.
  const CStructRef* pNone = nullptr;
  CStackEntry null{}, otherNull{};
  null.SetRaw(kVtDynamicStructure, &pNone, sizeof pNone, 0);
  otherNull.SetRaw(kVtDynamicStructure, &pNone, sizeof pNone, 0);
  CStackEntry present = Operand(kInline, pPair, 0, 6);
  EXPECT_EQ(nEqual(&context, null, otherNull, &error), 1);
  EXPECT_EQ(nEqual(&context, null, present, &error), 0);
  EXPECT_EQ(nEqual(&context, present, null, &error), 0);
  present.Clear(&context);
  GiveBack();
  testclasses::Free({pPair, pOther});
}

// Structure reference locals (4132) pushed and compared in code: equal
// through the same structure, or against its data pushed in place (36), not
// through two that hold the same values.
TEST_F(StructureOperandsTest, StructureReferenceLocalsCompareInCodeByTheirStructure) {
  CClassDescription* pPair = NewStructure(u"Pair", false);
  CStructInstance* apStructures[2] = {CStructInstance::pNew(pPair), CStructInstance::pNew(pPair)};
  const struct {
    const char* pszCode;
    int32_t nEqual;
  } cases[] = {
      {"OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_EQ\n", 1},
      {"OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 1\nOP_EQ\n", 0},
      {"OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL 0\nOP_EQ\n", 0},
      // Against its data pushed in place (36) from the structure made current.
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\n93 b:1 d:0 w:36 d:0 d:0\nOP_PUSH_LOCAL 0\nOP_EQ\n", 1},
      {"OP_PUSH_LOCAL 0\nOP_LOCAL_TO_CURRENT_OBJECT 0\n93 b:1 d:0 w:36 d:0 d:0\nOP_EQ\n", 1},
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\n93 b:1 d:0 w:36 d:0 d:0\nOP_PUSH_LOCAL 1\nOP_EQ\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CInterpreterHarness h;
    for (CStructInstance* pStructure : apStructures) {
      ASSERT_NE(pStructure, nullptr);
      h.AddObjectLocal(kVtDynamicStructure, pStructure);
    }
    h.Load(std::string(c.pszCode) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nEqual);
    h.result.Clear(&h.context);
  }
  for (CStructInstance* pStructure : apStructures) {
    EXPECT_EQ(pStructure->nRefCount(), 1) << "the structure's count was given back";
    ReleaseStructureInstance(pStructure, nullptr);
  }
  GiveBack();
  testclasses::Free({pPair});
}

// A whole structure assigned into a structure reference: a compatible
// structure of any form is copied member by member, its counted members
// given back and taken; a structure of another name is refused.
TEST_F(StructureOperandsTest, AWholeStructureOfEveryFormIsAssignedIntoAReferenceMemberByMember) {
  CClassDescription* pPlain = NewStructure(u"Pair", false);
  CClassDescription* pCounted = NewStructure(u"Handles", true);
  CClassDescription* pOther = NewStructure(u"Other", false);
  constexpr uintptr_t kOld = 0x1000, kNew = 0x2000;
  for (CClassDescription* pDescription : {pPlain, pCounted, pOther})
    for (EOperand eTarget : {kInline, kReference, kTakenOver})
      for (EOperand eSource : {kInline, kReference, kTakenOver, kInlineKept}) {
        SCOPED_TRACE(std::string(kapszOperands[eSource]) + " into " + kapszOperands[eTarget] + ", " +
                     (pDescription == pPlain ? "plain" : pDescription == pCounted ? "counted" : "another structure"));
        const bool bCounted = pDescription == pCounted;
        const bool bRefused = pDescription == pOther;
        CStructRef* pTarget = pReference(eTarget, pDescription == pOther ? pPlain : pDescription, kOld, 5);
        CStackEntry source = Operand(eSource, pDescription, kNew, 6);
        handles.released.clear();
        error.Reset();
        EXPECT_EQ(pTarget->bAssign(source, &context, &error), !bRefused);
        EXPECT_EQ(error.nCode, bRefused ? kErrStructNotAssignable : 0u);
        EXPECT_EQ(LoadStorage<int32_t>(pTarget->pData() + 4), bRefused ? 5 : 6);
        const auto* pHandle = LoadStorage<char*>(pTarget->pData());
        const uintptr_t nFirst = reinterpret_cast<uintptr_t>(pHandle);
        if (bCounted && !bRefused) {
          EXPECT_EQ(handles.released, std::vector<void*>{reinterpret_cast<void*>(kOld)}) << "the old handle";
          EXPECT_EQ(nFirst, kNew + 1) << "a duplicate of the source's handle";
        } else {
          EXPECT_TRUE(handles.released.empty()) << "plain data holds no count to give back";
          EXPECT_EQ(nFirst, bRefused ? kOld : kNew);
        }
        source.Clear(&context);
      }
  GiveBack();
  testclasses::Free({pPlain, pCounted, pOther});
}

// The same rules when the target is an inline structure variable (36), as
// a store into a local assigns it.
TEST_F(StructureOperandsTest, AWholeStructureOfEveryFormIsAssignedIntoAnInlineVariableMemberByMember) {
  CClassDescription* pPlain = NewStructure(u"Pair", false);
  CClassDescription* pCounted = NewStructure(u"Handles", true);
  constexpr uintptr_t kOld = 0x1000, kNew = 0x2000;
  for (CClassDescription* pDescription : {pPlain, pCounted})
    for (EOperand eSource : {kInline, kReference, kTakenOver, kInlineKept}) {
      SCOPED_TRACE(std::string(kapszOperands[eSource]) + (pDescription == pPlain ? ", plain" : ", counted"));
      const bool bCounted = pDescription == pCounted;
      CInterpreterHarness h;
      CValueType type(kVtStructure, 0);
      type.SetDescription(pDescription);
      CVariable* pLocal = h.AddTypedLocal(type);
      type.Release();
      auto* pData = static_cast<uint8_t*>(pLocal->m_pStorage);
      StoreStorage<uintptr_t>(pData, kOld);
      StoreStorage<int32_t>(pData + 4, 5);
      CStackEntry source = Operand(eSource, pDescription, kNew, 6);
      handles.released.clear();
      error.Reset();
      EXPECT_TRUE(pLocal->bSetPropriete(source, &context, &error, 0)) << error.nCode;
      EXPECT_EQ(LoadStorage<int32_t>(pData + 4), 6);
      const uintptr_t nFirst = LoadStorage<uintptr_t>(pData);
      if (bCounted) {
        EXPECT_EQ(handles.released, std::vector<void*>{reinterpret_cast<void*>(kOld)}) << "the old handle";
        EXPECT_EQ(nFirst, kNew + 1) << "a duplicate of the source's handle";
      } else {
        EXPECT_TRUE(handles.released.empty()) << "plain data holds no count to give back";
        EXPECT_EQ(nFirst, kNew);
      }
      source.Clear(&context);
      if (!bCounted) StoreStorage<uintptr_t>(pData, 0);
    }
  GiveBack();
  testclasses::Free({pPlain, pCounted});
}

// The same rules when the target is a structure reference variable (4132),
// which takes a structure of its own copied from the source.
TEST_F(StructureOperandsTest, AWholeStructureOfEveryFormIsAssignedIntoAStructureReferenceVariableMemberByMember) {
  CClassDescription* pPlain = NewStructure(u"Pair", false);
  CClassDescription* pCounted = NewStructure(u"Handles", true);
  constexpr uintptr_t kNew = 0x2000;
  for (CClassDescription* pDescription : {pPlain, pCounted})
    for (EOperand eSource : {kInline, kReference, kTakenOver, kInlineKept}) {
      SCOPED_TRACE(std::string(kapszOperands[eSource]) + (pDescription == pPlain ? ", plain" : ", counted"));
      const bool bCounted = pDescription == pCounted;
      CInterpreterHarness h;
      CValueType type(kVtDynamicStructure, 0);
      type.SetDescription(pDescription);
      CVariable* pLocal = h.AddTypedLocal(type);
      type.Release();
      CStackEntry source = Operand(eSource, pDescription, kNew, 6);
      handles.released.clear();
      error.Reset();
      EXPECT_TRUE(pLocal->bSetPropriete(source, &context, &error, 0)) << error.nCode;
      EXPECT_TRUE(handles.released.empty()) << "a new structure has no old handle to give back";
      const auto* pHeld = LoadStorage<CStructInstance*>(pLocal->m_pStorage);
      ASSERT_NE(pHeld, nullptr);
      EXPECT_EQ(LoadStorage<int32_t>(pHeld->pData() + 4), 6);
      EXPECT_EQ(LoadStorage<uintptr_t>(pHeld->pData()), bCounted ? kNew + 1 : kNew)
          << "a duplicate of a counted handle";
      source.Clear(&context);
    }
  GiveBack();
  testclasses::Free({pPlain, pCounted});
}

}  // namespace
