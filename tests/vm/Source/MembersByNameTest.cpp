// Members of the current object reached by name in assembled code of every
// table: the current object set from a slot, the member's value pushed, and
// the byte after the access saying what is done with the member.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/PointInstanceTest.h"
#include "tests/vm/Source/RaisedErrors.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/Source/ObjectHolder.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

constexpr uint16_t kObjectReference = 111;

// The project's types: classes known by their names as given.
class CKnownClasses final : public testtypes::CEmptyTypeContext {
 public:
  explicit CKnownClasses(std::vector<CClassDescription*> classes) : m_classes(std::move(classes)) {}
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override {
    for (CClassDescription* pClass : m_classes)
      if (pClass->Name() == n) return pClass;
    return nullptr;
  }
  int32_t nStringMode() noexcept override { return 3; }

 private:
  std::vector<CClassDescription*> m_classes;
};

class MembersByNameTest : public CPointInstanceTest {
 protected:
  void SetUp() override {
    CPointInstanceTest::SetUp();
    SetX(7);
  }

  // Runs the code with the instance in local 0; the answer of the run.
  bool bRun(const std::string& code, uint32_t nVersion, int32_t* pnResult = nullptr) {
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(code, nVersion);
    const bool bDone = h.bRun();
    if (pnResult) *pnResult = h.result.Get<int32_t>();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
    h.result.Clear(&h.context);
    return bDone;
  }
};

TEST_F(MembersByNameTest, TheMemberValueIsPushedInEveryTable) {
  struct SCase {
    uint32_t nVersion;
    const char* pszPush;
  } const cases[] = {
      {100, "OP_PUSH_MEMBER_BY_NAME t:\"x\""},
      {300, "OP_PUSH_MEMBER_BY_NAME t:\"X\""},
      {300, "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"},
      {600, "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"},
      {600, "OP_PUSH_MEMBER_BY_NAME_2 t:\"\" d:0 t:\"x\" d:0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszPush);
    int32_t n = 0;
    EXPECT_TRUE(bRun(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + c.pszPush + "\nOP_RETURN_VALUE\n", c.nVersion, &n))
        << gRaised.nCode;
    EXPECT_EQ(n, 7);
  }
}

TEST_F(MembersByNameTest, TheFollowingByteSaysWhatIsDoneWithTheMember) {
  struct SCase {
    uint32_t nVersion;
    const char* pszAccess;
  } const cases[] = {
      {100, "OP_MEMBER_BY_NAME t:\"x\""},
      {300, "0x40 t:\"x\""},  // the mnemonic names opcode 15 first in this table
      {300, "OP_MEMBER_BY_NAME_64 t:\"x\" d:0"},
      {600, "OP_MEMBER_BY_NAME_64 t:\"x\" d:0"},
      {600, "OP_MEMBER_BY_NAME_2 t:\"\" d:0 t:\"x\" d:0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszAccess);
    SetX(7);
    const std::string access = std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + c.pszAccess + "\n";
    // Assigned, stepped up twice and down once, a reference made and dropped, then read.
    const std::string code = "OP_PUSH_INT32 40\n" + access + "OP_ASSIGN_REF\n" + access + "OP_INC_REF\n" + access +
                             "OP_INC_REF\n" + access + "OP_DEC_REF\n" + access + "OP_POP\n" + access +
                             "OP_DEREF\nOP_RETURN_VALUE\n";
    int32_t n = 0;
    EXPECT_TRUE(bRun(code, c.nVersion, &n)) << gRaised.nCode;
    EXPECT_EQ(n, 41);
    EXPECT_EQ(nX(), 41);
  }
}

// An assignment by name, through the access-mode byte or through the
// reference the access pushes: a value of the member's own type and values
// that convert to it, under names of either case.
TEST_F(MembersByNameTest, TheMemberIsAssignedFromValuesOfEveryKind) {
  const std::string values[] = {"OP_PUSH_INT32 40", "OP_PUSH_INT32 -40", "OP_PUSH_TEXT t:\"40\" d:0",
                                "OP_PUSH_TYPED_CONST w:9 w:2 i64:40", "OP_PUSH_TYPED_CONST w:12 w:2 f64:40"};
  const std::string accesses[] = {"OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n37", "OP_MEMBER_BY_NAME_64 t:\"X\" d:0\n37",
                                  "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF",
                                  "OP_MEMBER_BY_NAME_64 t:\"X\" d:0\nOP_ASSIGN_REF"};
  for (const std::string& value : values)
    for (const std::string& access : accesses) {
      SCOPED_TRACE(value + " / " + access);
      SetX(7);
      int32_t n = 0;
      EXPECT_TRUE(bRun(value + "\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + access +
                           "\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n",
                       600, &n))
          << gRaised.nCode;
      const int32_t nExpected = value.find("-40") != std::string::npos ? -40 : 40;
      EXPECT_EQ(nX(), nExpected);
      EXPECT_EQ(n, nExpected);
    }
  // A member that is not there is raised, and the value stays unassigned.
  for (const char* pszForm : {"37", "OP_ASSIGN_REF"}) {
    SCOPED_TRACE(pszForm);
    SetX(7);
    EXPECT_FALSE(bRun(std::string("OP_PUSH_INT32 40\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"y\" d:0\n") +
                          pszForm + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
                      600));
    EXPECT_EQ(gRaised.nCode, 2405);
    EXPECT_EQ(nX(), 7);
  }
}

// A named-type local made current holds what its value would: the same
// holder and count for a live instance, the same error for a destroyed or
// missing one.
TEST_F(MembersByNameTest, ANamedTypeLocalBecomesCurrentAsItsValueWould) {
  CInstance* pDestroyed = CInstance::pNew(point);
  CInstance::Destroy(pDestroyed, nullptr);
  for (CInstance* pHeld : {pInstance, pDestroyed, static_cast<CInstance*>(nullptr)}) {
    SCOPED_TRACE(pHeld == pInstance ? "live" : pHeld ? "destroyed" : "none");
    CInterpreterHarness h;
    CVariable* pLocal = h.AddObjectLocal(kObjectReference, pHeld);
    const int32_t nCount = pHeld ? pHeld->nObjectCount() : 0;
    // The value road: the local read, then its value held.
    SObjectHolder byValue{};
    CXError valueError;
    const bool bByValue = pLocal->CVariableObject::bToCurrentObject(&byValue, &h.context, &valueError);
    const bool bDone = bVariableToCurrentObject(&h.context, pLocal);
    const SObjectHolder& current = h.context.m_CurrentObject;
    EXPECT_EQ(bDone, bByValue);
    EXPECT_EQ(h.context.m_clError.nCode, valueError.nCode);
    EXPECT_EQ(h.context.m_clError.bIsError(), !bDone);
    EXPECT_EQ(current.nKind, byValue.nKind);
    EXPECT_EQ(current.pObject, byValue.pObject);
    EXPECT_EQ(current.pInterface, byValue.pInterface);
    EXPECT_EQ(current.pClassView, byValue.pClassView);
    if (pHeld) EXPECT_EQ(pHeld->nObjectCount(), nCount + (bDone ? 2 : 0));
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    ReleaseObjectHolder(byValue, &h.context);
    if (pHeld) EXPECT_EQ(pHeld->nObjectCount(), nCount);
  }
  CInstance::Release(pDestroyed, 0, nullptr, nullptr);
}

// A by-name access right after the local is made current acts as the same
// access after an instruction between them: the same value, member, stack,
// count and error, for a live and a destroyed instance. Writes leave the
// slot under their value on top.
TEST_F(MembersByNameTest, AnAccessRightAfterTheLocalActsAsAfterAnotherInstruction) {
  struct SForm {
    const char* pszValue;  // pushed before the local is made current
    const char* pszAccess;
  } const forms[] = {
      {"", "OP_PUSH_MEMBER_BY_NAME_64 t:\"X\" d:0"},
      {"", "OP_PUSH_MEMBER_BY_NAME_64 t:\"y\" d:0"},
      {"OP_PUSH_INT32 40", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n37"},
      {"OP_PUSH_INT32 40", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
      {"OP_PUSH_TEXT t:\"40\" d:0", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
      {"OP_PUSH_INT32 40", "OP_MEMBER_BY_NAME_64 t:\"y\" d:0\n37"},
  };
  CInstance* pOther = CInstance::pNew(point);
  CInstance* pDestroyed = CInstance::pNew(point);
  CInstance::Destroy(pDestroyed, nullptr);
  for (CInstance* pTarget : {pInstance, pDestroyed})
    for (const SForm& form : forms) {
      struct SOutcome {
        bool bDone;
        int32_t nResult, nError, nX;
      } outcomes[2];
      const bool bWrite = *form.pszValue != 0;
      for (int nBetween = 0; nBetween < 2; ++nBetween) {
        SCOPED_TRACE(std::string(form.pszValue) + " / " + form.pszAccess + (nBetween ? " after another" : "") +
                     (pTarget == pInstance ? "" : " (destroyed)"));
        SetX(7);
        gRaised = SRaised{};
        CInterpreterHarness h;
        h.AddObjectLocal(kObjectReference, pTarget);
        h.AddObjectLocal(kObjectReference, pOther);
        h.Load(std::string(bWrite ? "OP_PUSH_INT32 5\n" : "") + form.pszValue +
                   "\nOP_LOCAL_TO_CURRENT_OBJECT 1\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + (nBetween ? "OP_NOP\n" : "") +
                   form.pszAccess + "\nOP_RETURN_VALUE\n",
               600);
        const bool bDone = h.bRun();
        outcomes[nBetween] = {bDone, h.result.Get<int32_t>(), gRaised.nCode, nX()};
        EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
        EXPECT_EQ(pOther->nObjectCount(), 1) << "the object current before was given back";
        h.result.Clear(&h.context);
      }
      EXPECT_EQ(outcomes[0].bDone, outcomes[1].bDone);
      EXPECT_EQ(outcomes[0].nError, outcomes[1].nError);
      EXPECT_EQ(outcomes[0].nX, outcomes[1].nX);
      if (outcomes[0].bDone) {
        EXPECT_EQ(outcomes[0].nResult, outcomes[1].nResult);
        EXPECT_EQ(outcomes[0].nResult, bWrite ? 5 : 7);
      }
    }
  CInstance::Release(pOther, 0, nullptr, nullptr);
  CInstance::Release(pDestroyed, 0, nullptr, nullptr);
}

TEST_F(MembersByNameTest, TheSlotOnTopBecomesTheCurrentObject) {
  int32_t n = 0;
  EXPECT_TRUE(bRun("OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n",
                   600, &n))
      << gRaised.nCode;
  EXPECT_EQ(n, 7);
}

TEST_F(MembersByNameTest, TheCurrentObjectIsPushedBackAsAValue) {
  int32_t n = 0;
  EXPECT_TRUE(bRun("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_CURRENT\nOP_SLOT_TO_CURRENT\n"
                   "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n",
                   600, &n))
      << gRaised.nCode;
  EXPECT_EQ(n, 7);
  // With no current object the value holds no instance.
  EXPECT_FALSE(bRun("OP_PUSH_CURRENT\nOP_SLOT_TO_CURRENT\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600));
  EXPECT_EQ(gRaised.nCode, 2401);
}

TEST_F(MembersByNameTest, AnInstanceIsTestedAgainstItsClassAndItsBases) {
  CClassDescription* derived = testclasses::NewClass(u"Derived", {point});
  testclasses::Finish(derived);
  CClassDescription* other = testclasses::NewClass(u"Other");
  testclasses::Finish(other);
  struct SCase {
    const char* pszTop;
    const char* pszTest;
    int32_t nResult;
  } const cases[] = {
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_CURRENT", "0x6F w:37 t:\"Point\" d:0", 1},
      {"OP_LOCAL_TO_CURRENT_OBJECT 1\nOP_PUSH_CURRENT", "0x6F w:37 t:\"Point\" d:0", 1},  // derived
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_CURRENT", "0x6F w:37 t:\"Derived\" d:0", 0},
      {"OP_LOCAL_TO_CURRENT_OBJECT 2\nOP_PUSH_CURRENT", "0x6F w:37 t:\"Point\" d:0", 0},
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_CURRENT", "0x6F w:36", 0},  // not the class-instance code
      {"OP_PUSH_INT32 3", "0x6F w:37 t:\"Point\" d:0", 0},
      {"OP_LOCAL_TO_CURRENT_OBJECT 1\nOP_PUSH_CURRENT", "0x6C w:37 t:\"\" d:0 t:\"Point\" d:0", 1},
  };
  CInstance* pDerived = CInstance::pNew(derived);
  CInstance* pOther = CInstance::pNew(other);
  CKnownClasses types({point, derived, other});
  IValueTypeContext* pSavedTypes = pDefaultTypeContext();
  SetDefaultTypeContext(&types);
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszTop) + " / " + c.pszTest);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.AddObjectLocal(kObjectReference, pDerived);
    h.AddObjectLocal(kObjectReference, pOther);
    h.Load(std::string(c.pszTop) + "\n" + c.pszTest + "\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>() != 0, c.nResult != 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  SetDefaultTypeContext(pSavedTypes);
  EXPECT_EQ(pDerived->nObjectCount(), 1);
  CInstance::Release(pDerived, 0, nullptr, nullptr);
  CInstance::Release(pOther, 0, nullptr, nullptr);
  testclasses::Free({derived, other});
}

TEST_F(MembersByNameTest, AMissingMemberOrObjectIsRaised) {
  struct SCase {
    const char* pszCode;
    int32_t nError;
  } const cases[] = {
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"y\" d:0\n", 2405},
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"y\" d:0\nOP_DEREF\n", 2405},
      {"OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\n", 2403},  // no current object
      {"OP_PUSH_INT32 3\nOP_SLOT_TO_CURRENT\n", 2403},
      {"OP_PUSH_CURRENT\nOP_SLOT_TO_CURRENT\n", 2401},  // an empty class instance
      {"OP_PUSH_INT32 3\n0x6F w:37 t:\"Point\" d:0\nOP_POP\n", 2411},  // no project class of that name
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    EXPECT_FALSE(bRun(std::string(c.pszCode) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600));
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

// A handle service whose copy of a handle is the next byte; the handles
// given back are recorded.
class CRecordedHandles final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override { return static_cast<char*>(pHandle) + 1; }
  void ReleaseHandle(void* pHandle) noexcept override { released.push_back(pHandle); }
  std::vector<void*> released;
};

// A structure of two 32-bit integers, a at 0 and b at 4, laid out without
// a displacement as structures are.
CClassDescription* NewPairStructure() {
  auto* pPair = new CClassDescription(nullptr, nullptr, 0, 0);
  pPair->SetName(u"Pair");
  testclasses::AddVariable(pPair, u"a", 0);
  testclasses::AddVariable(pPair, u"b", 4);
  testclasses::Finish(pPair);
  return pPair;
}

TEST_F(MembersByNameTest, ASlotMadeCurrentIsHeldByItsCode) {
  CRecordedHandles handles;
  IAutomationHandles* pSavedHandles = pAutomationHandles();
  SetAutomationHandles(&handles);
  char abHandle[2] = {};
  uint8_t abStructure[8] = {};
  CClassDescription* pPair = NewPairStructure();
  CStructRef* pReference = CStructRef::pNewOwned(pPair, nullptr, nullptr);
  ASSERT_NE(pReference, nullptr);
  CInterpreterHarness h;
  CVariable* pLocal = h.AddObjectLocal(kObjectReference, pInstance);
  const auto instanceCount = [&] { return pInstance->nObjectCount(); };
  const auto referenceCount = [&] { return pReference->nRefCount(); };
  struct SCase {
    const char* pszName;
    uint16_t nCode;
    const void* pWord;
    uint32_t nKind;
    const void* pHeld;
    std::function<int32_t()> count;  // of the object held with a count, else of the instance
    int32_t nHeldCount;
  } const cases[] = {
      {"object reference", kObjectReference, pInstance, kHolderInstanceReference, pInstance, instanceCount, 2},
      {"class instance", kVtClassInstance, pInstance, kHolderInstanceReference, pInstance, instanceCount, 2},
      {"inline structure", kVtStructure, abStructure, kHolderStructure, abStructure, instanceCount, 1},
      {"structure reference", kVtDynamicStructure, pReference, kHolderStructureReference, pReference,
       referenceCount, 2},
      {"managed object", kVtAutomation, &abHandle[0], kHolderManagedObject, &abHandle[1], instanceCount, 1},
      {"variable", kSlotValueObject, pLocal, kHolderInstanceReference, pInstance, instanceCount, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CStackEntry slot{};
    slot.SetRaw(c.nCode, &c.pWord, sizeof c.pWord, 0);
    SObjectHolder holder{};
    CXError error;
    ASSERT_TRUE(bSlotToObjectHolder(slot, &holder, &h.context, &error)) << error.nCode;
    EXPECT_EQ(holder.nKind, c.nKind);
    EXPECT_EQ(holder.pObject, c.pHeld);
    EXPECT_EQ(c.count(), c.nHeldCount) << "a counted object is held with a count";
    if (c.nCode == kVtDynamicStructure) EXPECT_EQ(holder.pClassView, &pPair->MemberTable());
    ReleaseObjectHolder(holder, &h.context);
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
  }
  EXPECT_EQ(handles.released, std::vector<void*>{&abHandle[1]}) << "the handle's copy is given back";
  SetAutomationHandles(pSavedHandles);
  pReference->Release(nullptr);
  testclasses::Free({pPair});
}

// A structure reference made current (a structure local pushed, which
// gives the reference on its block) has its members read and written by
// offset and by name; the slot is popped at once, so the reference lives on
// through the current object alone, and every count is given back.
TEST_F(MembersByNameTest, AStructureReferenceMadeCurrentReachesItsMembers) {
  struct SCase {
    const char* pszName;
    const char* pszCode;  // run with the structure reference current
    int32_t nResult;
    int32_t nB;  // member b after the run
  } const cases[] = {
      {"read by offset", "93 b:1 d:4 w:8 d:0 d:0\nOP_RETURN_VALUE", 6, 6},
      {"read by name", "OP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\nOP_RETURN_VALUE", 6, 6},
      {"write by offset", "94 b:1 d:4 w:8 d:0 d:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"write by name", "OP_MEMBER_BY_NAME_64 t:\"b\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"write through the member's reference",
       "OP_MEMBER_BY_NAME_64 t:\"B\" d:0\nOP_ASSIGN_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"a member it lacks", "OP_PUSH_MEMBER_BY_NAME_64 t:\"c\" d:0\nOP_RETURN_VALUE", 0, 6},
  };
  CClassDescription* pPair = NewPairStructure();
  CStructInstance* pStructure = CStructInstance::pNew(pPair);
  ASSERT_NE(pStructure, nullptr);
  const size_t nReferences = CStructRef::nLiveReferences();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    StoreStorage<int32_t>(pStructure->pData() + 4, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kVtDynamicStructure, pStructure);
    const bool bWrite = c.nB == 40;
    h.Load(std::string(bWrite ? "OP_PUSH_INT32 40\n" : "") + "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n" + c.pszCode + "\n",
           600);
    const bool bDone = h.bRun();
    EXPECT_EQ(bDone, c.nResult != 0) << gRaised.nCode;
    if (bDone) EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    if (!bDone) EXPECT_EQ(gRaised.nCode, 2405);
    EXPECT_EQ(LoadStorage<int32_t>(pStructure->pData() + 4), c.nB);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the reference on the block was given back";
    EXPECT_EQ(pStructure->nRefCount(), 1);
  }
  ReleaseStructureInstance(pStructure, nullptr);
  testclasses::Free({pPair});
}

// A structure made current from a variable, as its data (an inline local,
// kind 11) or counted (a structure local, kind 12), has its members read and
// written by name; the counted one's count is given back.
TEST_F(MembersByNameTest, AStructureMadeCurrentFromAVariableReachesItsMembersByName) {
  struct SCase {
    const char* pszName;
    const char* pszCode;  // run with the structure current
    int32_t nResult;
    int32_t nB;  // member b after the run
  } const cases[] = {
      {"read", "OP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\nOP_RETURN_VALUE", 6, 6},
      {"write", "OP_MEMBER_BY_NAME_64 t:\"b\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"write through the member's reference",
       "OP_MEMBER_BY_NAME_64 t:\"B\" d:0\nOP_ASSIGN_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"a member it lacks", "OP_PUSH_MEMBER_BY_NAME_64 t:\"c\" d:0\nOP_RETURN_VALUE", 0, 6},
  };
  CClassDescription* pPair = NewPairStructure();
  CStructInstance* pStructure = CStructInstance::pNew(pPair);
  ASSERT_NE(pStructure, nullptr);
  for (const bool bCounted : {false, true})
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(bCounted ? "counted structure: " : "inline structure: ") + c.pszName);
      gRaised = SRaised{};
      CInterpreterHarness h;
      uint8_t* pData = pStructure->pData();
      if (bCounted) {
        h.AddObjectLocal(kVtDynamicStructure, pStructure);
      } else {
        CValueType type(kVtStructure, 0);
        type.SetDescription(pPair);
        h.AddTypedLocal(type);
        type.Release();
        pData = const_cast<uint8_t*>(h.pLocalStorage(0));
      }
      StoreStorage<int32_t>(pData + 4, 6);
      const bool bWrite = c.nB == 40;
      h.Load(std::string(bWrite ? "OP_PUSH_INT32 40\n" : "") + "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.pszCode + "\n", 600);
      const bool bDone = h.bRun();
      EXPECT_EQ(bDone, c.nResult != 0) << gRaised.nCode;
      if (bDone) EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      if (!bDone) EXPECT_EQ(gRaised.nCode, 2405);
      EXPECT_EQ(LoadStorage<int32_t>(pData + 4), c.nB);
      h.result.Clear(&h.context);
      EXPECT_EQ(pStructure->nRefCount(), 1);
    }
  ReleaseStructureInstance(pStructure, nullptr);
  testclasses::Free({pPair});
}

// Slots without an object, or of a code that has none.
TEST(SlotToObjectHolderTest, AnEmptyOrOtherSlotIsRefusedByItsCode) {
  struct SRow {
    const char* pszName;
    uint16_t nCode;
    uint32_t nSecondWord;  // a class link (37), a reference that had a block (4132)
    uint32_t nError;
    const char16_t* pszPlace;
  } const rows[] = {
      {"structure", kVtStructure, 0, 2401, u"Structure:CreeInstance"},
      {"class instance without link", kVtClassInstance, 0, 2401, u"Classe:CreeInstance"},
      {"class instance with link", kVtClassInstance, 1, 2402, u"Classe:CreeInstance"},
      {"instance reference", kObjectReference, 0, 2401, u""},
      {"managed object", kVtAutomation, 0, 2451, u""},
      {"structure reference", kVtDynamicStructure, 0, 2401, u"Structure:CreeInstance"},
      {"structure reference without its block", kVtDynamicStructure, 1, 2402, u"Structure:CreeInstance"},
      {"value object", kSlotValueObject, 0, 2403, u""},
      {"integer", kTypeInt32, 0, 2403, u""},
  };
  CInterpreterHarness h;
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.pszName);
    const uint32_t awWords[2] = {0, row.nSecondWord};
    CStackEntry slot{};
    slot.SetRaw(row.nCode, awWords, sizeof awWords, 0);
    SObjectHolder holder{};
    CXError error;
    EXPECT_FALSE(bSlotToObjectHolder(slot, &holder, &h.context, &error));
    EXPECT_EQ(error.nCode, row.nError);
    const std::u16string lines = error.pszDebug ? error.pszDebug : u"";
    EXPECT_EQ(lines.find(u"CreeInstance") != std::u16string::npos, *row.pszPlace != u'\0');
    EXPECT_NE(lines.find(row.pszPlace), std::u16string::npos);
    EXPECT_EQ(holder.pObject, nullptr);
  }
}

}  // namespace

// The current object may hold the last reference on its instance (here the
// slot made current is the only one left once local 0 is given another
// instance): it is kept until its member has been read or assigned, by
// either road.
TEST_F(MembersByNameTest, TheCurrentObjectIsKeptUntilItsMemberIsReached) {
  struct SCase {
    const char* pszAccess;
    int32_t nResult;
  } const cases[] = {
      {"OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n", 7},
      {"OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n36\nOP_RETURN_VALUE\n", 7},
      {"OP_PUSH_INT32 5\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1},
      {"OP_PUSH_TEXT t:\"5\" d:0\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszAccess);
    CInstance* pOnly = CInstance::pNew(point);
    const int32_t nSeven = 7;
    std::memcpy(pOnly->pDataBase() + point->nDataDisplacement(), &nSeven, sizeof nSeven);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pOnly);
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 1\nOP_STORE_LOCAL 0\nOP_SLOT_TO_CURRENT\n") + c.pszAccess, 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    h.result.Clear(&h.context);
    // Local 0 took a reference on the fixture's instance, which a borrowed
    // local does not give back.
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
}

// A reference to a member (the byte after the name is no access mode), left
// on the stack or handed back, keeps its instance alive once the current
// object that held the last reference is given back: the member is read,
// assigned or stepped through it, and the instance goes with it.
TEST_F(MembersByNameTest, AMemberReferenceKeepsItsInstance) {
  struct SCase {
    const char* pszAccess;
    int32_t nResult;
  } const cases[] = {
      {"OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_NOP\nOP_DEREF\nOP_RETURN_VALUE\n", 7},
      {"OP_PUSH_INT32 5\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_NOP\nOP_ASSIGN_REF\n"
       "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
       1},
      {"OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_NOP\nOP_INC_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1},
      {"OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_NOP\nOP_DEC_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszAccess);
    CInstance* pOnly = CInstance::pNew(point);
    const int32_t nSeven = 7;
    std::memcpy(pOnly->pDataBase() + point->nDataDisplacement(), &nSeven, sizeof nSeven);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pOnly);
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 1\nOP_STORE_LOCAL 0\nOP_SLOT_TO_CURRENT\n") + c.pszAccess, 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
  // A reference handed back is the instance's only holder: the member is
  // read and written through it, and the instance goes with it.
  for (const char* pszMember : {"OP_SERVICE b:56 t:\"x\" d:0\n", "OP_SERVICE b:73 t:\"Point\" d:0 t:\"x\" d:0\n"}) {
    SCOPED_TRACE(pszMember);
    CInstance* pOnly = CInstance::pNew(point);
    const int32_t nSeven = 7;
    std::memcpy(pOnly->pDataBase() + point->nDataDisplacement(), &nSeven, sizeof nSeven);
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pOnly);
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 1\nOP_STORE_LOCAL 0\nOP_SLOT_TO_CURRENT\n") + pszMember +
               "OP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(pOnly->nObjectCount(), 1);
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    auto* pMember = h.result.Get<IVariable*>();
    CStackEntry value{};
    ASSERT_TRUE(pMember->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
    EXPECT_EQ(value.Get<int32_t>(), 7);
    value.SetInt32(9);
    ASSERT_TRUE(pMember->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
    int32_t nStored = 0;
    std::memcpy(&nStored, pOnly->pDataBase() + point->nDataDisplacement(), sizeof nStored);
    EXPECT_EQ(nStored, 9);
    h.result.Clear(&h.context);
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
}

// The reference the member services hand out (a value-object slot) is read,
// assigned and stepped by the instructions that consume references.
TEST_F(MembersByNameTest, TheServicesReferenceIsConsumedAsAReference) {
  struct SCase {
    const char* pszUse;
    int32_t nResult;
    int32_t nX;
  } const cases[] = {
      {"OP_SERVICE b:56 t:\"x\" d:0\nOP_DEREF\nOP_RETURN_VALUE\n", 7, 7},
      {"OP_PUSH_INT32 5\nOP_SERVICE b:56 t:\"x\" d:0\nOP_ASSIGN_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1, 5},
      {"OP_SERVICE b:56 t:\"x\" d:0\nOP_INC_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1, 8},
      {"OP_SERVICE b:56 t:\"x\" d:0\nOP_DEC_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 1, 6},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszUse);
    SetX(7);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n") + c.pszUse, 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.nCode(), kTypeInt32);
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(nX(), c.nX);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// Names on both sides of the longest kept folded name, sharing their start:
// each reaches its own member, whichever name was looked up before it.
TEST_F(MembersByNameTest, NamesAroundTheKeptLengthReachTheirOwnMembers) {
  const std::u16string longest(40, u'n');
  const std::u16string names[] = {longest.substr(0, 39), longest, longest + u'n'};
  CClassDescription* named = testclasses::NewClass(u"Named");
  for (uint32_t i = 0; i < 3; ++i) testclasses::AddVariable(named, names[i], 4 * i);
  testclasses::Finish(named);
  CInstance* pNamed = CInstance::pNew(named);
  for (uint32_t i = 0; i < 3; ++i) {
    const int32_t nLength = int32_t(names[i].size());
    std::memcpy(pNamed->pDataBase() + named->nDataDisplacement() + 4 * i, &nLength, sizeof nLength);
  }
  for (uint32_t i : {1u, 2u, 0u, 1u, 2u, 0u}) {
    const std::string name(names[i].begin(), names[i].end());
    SCOPED_TRACE(name.size());
    for (const char* pszToCurrent : {"OP_LOCAL_TO_CURRENT_OBJECT 0\n", "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n"}) {
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pNamed);
      h.Load(std::string(pszToCurrent) + "OP_PUSH_MEMBER_BY_NAME_64 t:\"" + name + "\" d:0\nOP_RETURN_VALUE\n", 600);
      EXPECT_TRUE(h.bRun());
      EXPECT_EQ(h.result.Get<int32_t>(), int32_t(name.size()));
      h.result.Clear(&h.context);
    }
  }
  EXPECT_EQ(pNamed->nObjectCount(), 1);
  CInstance::Release(pNamed, 0, nullptr, nullptr);
  testclasses::Free({named});
}

// The same instruction reached on instances of other classes, and of a
// class emptied and built again in place, finds each instance's own member:
// read, and assigned without touching the member beside it.
TEST_F(MembersByNameTest, OneSiteReachesTheMemberOfEachInstancesClass) {
  CClassDescription* shifted = testclasses::NewClass(u"Shifted");
  testclasses::AddVariable(shifted, u"y", 0);
  testclasses::AddVariable(shifted, u"x", 4);
  testclasses::Finish(shifted);
  CClassDescription* rebuilt = testclasses::NewClass(u"Rebuilt");
  testclasses::AddVariable(rebuilt, u"x", 0);
  testclasses::Finish(rebuilt);
  struct SRoad {
    CInterpreterHarness read;
    CInterpreterHarness write;
    CVariable* pReadLocal;
    CVariable* pWriteLocal;
  };
  SRoad roads[2];
  const char* const apszToCurrent[] = {"OP_LOCAL_TO_CURRENT_OBJECT 0\n", "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n"};
  for (int i = 0; i < 2; ++i) {
    roads[i].pReadLocal = roads[i].read.AddObjectLocal(kObjectReference, nullptr);
    roads[i].read.Load(std::string(apszToCurrent[i]) + "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n", 600);
    roads[i].pWriteLocal = roads[i].write.AddObjectLocal(kObjectReference, nullptr);
    roads[i].write.Load("OP_PUSH_INT32 40\n" + std::string(apszToCurrent[i]) +
                            "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
                        600);
  }
  // Each instance: its class, where its x lies, and its own x.
  auto check = [&](CInstance* pObject, CClassDescription* pClass, uint32_t nOffset, int32_t nOwn) {
    uint8_t* pData = pObject->pDataBase() + pClass->nDataDisplacement();
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(apszToCurrent[i]);
      const int32_t anBefore[] = {nOwn, 5, 5};  // x, then the two words around it
      std::memcpy(pData + nOffset, &anBefore[0], 4);
      for (uint32_t nOther = 0; nOther < 12; nOther += 4)
        if (nOther != nOffset && nOther + 4 <= pClass->m_nInstanceSize) std::memcpy(pData + nOther, &anBefore[1], 4);
      std::memcpy(roads[i].pReadLocal->m_pStorage, &pObject, sizeof pObject);
      EXPECT_TRUE(roads[i].read.bRun());
      EXPECT_EQ(roads[i].read.result.Get<int32_t>(), nOwn);
      std::memcpy(roads[i].pWriteLocal->m_pStorage, &pObject, sizeof pObject);
      EXPECT_TRUE(roads[i].write.bRun());
      int32_t nX = 0;
      std::memcpy(&nX, pData + nOffset, 4);
      EXPECT_EQ(nX, 40);
      for (uint32_t nOther = 0; nOther < 12; nOther += 4) {
        if (nOther == nOffset || nOther + 4 > pClass->m_nInstanceSize) continue;
        int32_t nBeside = 0;
        std::memcpy(&nBeside, pData + nOther, 4);
        EXPECT_EQ(nBeside, 5) << "the word at " << nOther;
      }
    }
  };
  {
    SCOPED_TRACE("Point");
    check(pInstance, point, 0, 7);
  }
  CInstance* pShifted = CInstance::pNew(shifted);
  {
    SCOPED_TRACE("another class");
    check(pShifted, shifted, 4, 11);
  }
  CInstance* pRebuilt = CInstance::pNew(rebuilt);
  {
    SCOPED_TRACE("the class before it is emptied");
    check(pRebuilt, rebuilt, 0, 13);
  }
  CInstance::Release(pRebuilt, 0, nullptr, nullptr);
  rebuilt->Clear();
  testclasses::AddVariable(rebuilt, u"w", 0);
  testclasses::AddVariable(rebuilt, u"x", 8);
  testclasses::Finish(rebuilt);
  pRebuilt = CInstance::pNew(rebuilt);
  {
    SCOPED_TRACE("the class built again in place");
    check(pRebuilt, rebuilt, 8, 17);
  }
  for (CInstance* pObject : {pShifted, pRebuilt}) {
    EXPECT_EQ(pObject->nObjectCount(), 1);
    CInstance::Release(pObject, 0, nullptr, nullptr);
  }
  testclasses::Free({shifted, rebuilt});
}

// A member reached through composed members that lead back to the same
// instance lies where those members point, not in the instance's own data:
// another instance of the class, whose composed members lead elsewhere,
// finds the member of the instance they lead to.
TEST_F(MembersByNameTest, AMemberThroughComposedMembersFollowsEachInstancesOwn) {
  CClassDescription* wheel = testclasses::NewClass(u"Wheel");
  CClassDescription* part = testclasses::NewClass(u"Part");
  auto compose = [](CClassDescription* pClass, const char16_t* pszName, CClassDescription* pOf) {
    CVariableEntry* pEntry = testclasses::AddVariable(pClass, pszName, 0);
    pEntry->type.SetCode(37);
    pEntry->type.SetDescription(pOf);
    pEntry->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
    pClass->m_nInstanceSize = CObjectSlot::kSize;
  };
  compose(part, u"c", wheel);
  testclasses::Finish(part);
  CClassDescription* car = testclasses::NewClass(u"Car", {part});
  testclasses::AddVariable(car, u"m", 0);
  testclasses::Finish(car);
  compose(wheel, u"d", car);
  testclasses::Finish(wheel);
  auto slot = [](CInstance* pObject, CClassDescription* pClass) {
    return CObjectSlot(pObject->pDataBase() + pClass->nDataDisplacement());
  };
  auto setM = [&](CInstance* pObject, int32_t n) {
    std::memcpy(pObject->pDataBase() + car->nDataDisplacement() + car->m_nBasePartSize, &n, sizeof n);
  };
  // a.c -> b, b.d -> a; c2.c -> b2, b2.d -> e.
  CInstance* a = CInstance::pNew(car);
  CInstance* c2 = CInstance::pNew(car);
  CInstance* e = CInstance::pNew(car);
  CInstance* b = CInstance::pNew(wheel);
  CInstance* b2 = CInstance::pNew(wheel);
  const std::pair<CInstance*, CInstance*> links[] = {{a, b}, {b, a}, {c2, b2}, {b2, e}};
  for (const auto& [pFrom, pTo] : links) {
    CClassDescription* pFromClass = pFrom->pDescription() == car ? part : wheel;
    EXPECT_TRUE(slot(pFrom, pFromClass).bAssignUnchecked(pTo, &pTo->pDescription()->MemberTable(), nullptr));
  }
  setM(a, 5);
  setM(c2, 1);
  setM(e, 99);
  CInterpreterHarness h;
  CVariable* pLocal = h.AddObjectLocal(kObjectReference, nullptr);
  h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_SELECT_CLASS_VIEW_64 b:0 t:\"Part\" d:0\n"
         "OP_PUSH_MEMBER_BY_NAME_64 t:\"m\" d:0\nOP_RETURN_VALUE\n",
         600);
  for (const auto& [pObject, nExpected] : {std::pair{a, 5}, std::pair{c2, 99}}) {
    SCOPED_TRACE(nExpected);
    std::memcpy(pLocal->m_pStorage, &pObject, sizeof pObject);
    EXPECT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), nExpected);
  }
  for (const auto& [pFrom, pTo] : links)
    slot(pFrom, pFrom->pDescription() == car ? part : wheel).bAssignUnchecked(nullptr, nullptr, nullptr);
  for (CInstance* pObject : {a, c2, e, b, b2}) {
    EXPECT_EQ(pObject->nObjectCount(), 1);
    CInstance::Release(pObject, 0, nullptr, nullptr);
  }
  testclasses::Free({car, wheel, part});
}
