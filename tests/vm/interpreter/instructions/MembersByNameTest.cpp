// Members of the current object reached by name in assembled code of every
// table: the current object set from a slot, the member's value pushed, and
// the byte after the access saying what is done with the member.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/text/NameKey.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

constexpr uint16_t kObjectReference = 111;
constexpr int32_t kForty = 40;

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

// An instance made current from the local that holds its only count is
// held by the current object with a count of its own: released from the
// local before the access, it is still read (the address sanitizer sees a
// read of a freed instance), and given back after.
TEST_F(MembersByNameTest, AnInstanceReleasedFromItsLocalWhileCurrentIsStillRead) {
  for (const char* pszBetween : {"", "OP_NOP\n"}) {
    SCOPED_TRACE(*pszBetween ? "another instruction between" : "released at once");
    CInstance* pOwned = CInstance::pNew(point);
    ASSERT_NE(pOwned, nullptr);
    const int32_t nSix = 6;
    std::memcpy(pOwned->pDataBase() + point->nDataDisplacement(), &nSix, sizeof nSix);
    gRaised = SRaised{};
    CInterpreterHarness h;
    // The local takes the instance's only count over.
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + pszBetween +
               "OP_RELEASE_LOCAL 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCode, 0u);
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    h.result.Clear(&h.context);
  }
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

// Owner {s at 0} whose member s (a structure of the given code) is Outer
// {inner: Pair at 0, c at 8}, the outer structure named as given.
struct SNestedClasses {
  CClassDescription* pPair;
  CClassDescription* pOuter;
  CClassDescription* pOwner;
};
SNestedClasses NewNestedOwner(const char16_t* pszOuter, uint16_t nMemberCode) {
  CClassDescription* pPair = NewPairStructure();
  auto* pOuter = new CClassDescription(nullptr, nullptr, 0, 0);
  pOuter->SetName(pszOuter);
  CVariableEntry* pInner = testclasses::AddVariable(pOuter, u"inner", 0);
  pInner->type = CValueType(kVtStructure, 0);
  pInner->type.SetDescription(pPair);
  testclasses::AddVariable(pOuter, u"c", 8);
  testclasses::Finish(pOuter);
  CClassDescription* pOwner = testclasses::NewClass(u"Owner");
  CVariableEntry* pMember = testclasses::AddVariable(pOwner, u"s", 0);
  pMember->type = CValueType(nMemberCode, 0);
  pMember->type.SetDescription(pOuter);
  pOwner->m_nInstanceSize = pOwner->m_nBasePartSize + 12;
  testclasses::Finish(pOwner);
  return {pPair, pOuter, pOwner};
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

// A structure made current in each of its forms has its members read and
// written by offset and by name, and a member it lacks is raised: its data
// (an inline structure local pushed in place, or made current itself), a
// counted structure (a structure local made current) and a structure
// reference (a structure local pushed, which gives the reference on its
// block). The slot is popped at once, so a counted form lives on through the
// current object alone; every count is given back.
TEST_F(MembersByNameTest, AStructureMadeCurrentReachesItsMembersInEachForm) {
  struct SForm {
    const char* pszName;
    uint32_t nKind;  // of the current object
    uint32_t nLocal;
    bool bPushed;  // the local is pushed and the slot made current, else the local itself
  } const forms[] = {
      {"structure data", kHolderStructure, 0, true},
      {"structure data from its variable", kHolderStructure, 0, false},
      {"counted structure", kHolderStructureInstance, 1, false},
      {"structure reference", kHolderStructureReference, 1, true},
  };
  struct SCase {
    const char* pszName;
    bool bWrite;          // 40 is pushed first, for the write
    const char* pszCode;  // run with the structure current
    int32_t nResult;      // 0: raised with 2405
    int32_t nB;           // member b after the run
  } const cases[] = {
      {"read by offset", false, "93 b:1 d:4 w:8 d:0 d:0\nOP_RETURN_VALUE", 6, 6},
      {"read by name", false, "OP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\nOP_RETURN_VALUE", 6, 6},
      {"read through the access byte", false, "OP_MEMBER_BY_NAME_64 t:\"B\" d:0\n36\nOP_RETURN_VALUE", 6, 6},
      {"write by offset", true, "94 b:1 d:4 w:8 d:0 d:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"write by name", true, "OP_MEMBER_BY_NAME_64 t:\"b\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"write through the member's reference", true,
       "OP_MEMBER_BY_NAME_64 t:\"B\" d:0\nOP_ASSIGN_REF\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 1, 40},
      {"a member it lacks", false, "OP_PUSH_MEMBER_BY_NAME_64 t:\"c\" d:0\nOP_RETURN_VALUE", 0, 6},
      {"a member it lacks, written", true,
       "OP_MEMBER_BY_NAME_64 t:\"c\" d:0\n37\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 0, 6},
  };
  CClassDescription* pPair = NewPairStructure();
  CStructInstance* pStructure = CStructInstance::pNew(pPair);
  ASSERT_NE(pStructure, nullptr);
  CValueType inlineType(kVtStructure, 0);
  inlineType.SetDescription(pPair);
  const size_t nReferences = CStructRef::nLiveReferences();
  for (const SForm& form : forms)
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(form.pszName) + " / " + c.pszName);
      gRaised = SRaised{};
      CInterpreterHarness h;
      CVariable* pInline = h.AddTypedLocal(inlineType);
      CVariable* pCounted = h.AddObjectLocal(kVtDynamicStructure, pStructure);
      auto* pData = form.nKind == kHolderStructure ? static_cast<uint8_t*>(pInline->pGetData()) : pStructure->pData();
      StoreStorage<int32_t>(pData + 4, 6);
      // The form is held as the instructions below hold it.
      CVariable* pLocal = form.nLocal == 0 ? pInline : pCounted;
      SObjectHolder held{};
      CXError error;
      CStackEntry slot{};
      if (form.bPushed) {
        ASSERT_TRUE(pLocal->bGetPropriete(&slot, &h.context, &error, 0));
        ASSERT_TRUE(bSlotToObjectHolder(slot, &held, &h.context, &error));
        slot.Clear(&h.context);
      } else {
        ASSERT_TRUE(pLocal->bToCurrentObject(&held, &h.context, &error));
      }
      EXPECT_EQ(held.nKind, form.nKind);
      ReleaseObjectHolder(held, &h.context);
      const std::string local = std::to_string(form.nLocal) + "\n";
      const std::string toCurrent =
          form.bPushed ? "OP_PUSH_LOCAL " + local + "OP_SLOT_TO_CURRENT\n" : "OP_LOCAL_TO_CURRENT_OBJECT " + local;
      h.Load(std::string(c.bWrite ? "OP_PUSH_INT32 40\n" : "") + toCurrent + c.pszCode + "\n", 600);
      const bool bDone = h.bRun();
      EXPECT_EQ(bDone, c.nResult != 0) << gRaised.nCode;
      if (bDone) EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(gRaised.nCode, bDone ? 0 : 2405);
      EXPECT_EQ(LoadStorage<int32_t>(pData + 4), c.nB);
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      h.result.Clear(&h.context);
      EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the reference on the block was given back";
      EXPECT_EQ(pStructure->nRefCount(), 1) << "the structure's count was given back";
    }
  inlineType.Release();
  ReleaseStructureInstance(pStructure, nullptr);
  testclasses::Free({pPair});
}

// A structure current object is pushed as the slot it is made current
// from (its data as an inline structure, a counted structure or a structure
// reference as a structure reference on its block): made current again, it
// holds the same data, whose members are read and written in place, and
// every count is given back.
TEST_F(MembersByNameTest, AStructureCurrentObjectIsPushedAsItsStructureSlot) {
  struct SForm {
    const char* pszName;
    const char* pszToCurrent;
    bool bInline;  // the data is local 0's, else the counted structure's
  } const forms[] = {
      {"structure data", "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n", true},
      {"counted structure", "OP_LOCAL_TO_CURRENT_OBJECT 1\n", false},
      {"structure reference", "OP_PUSH_LOCAL 1\nOP_SLOT_TO_CURRENT\n", false},
  };
  struct SCase {
    const char* pszName;
    bool bWrite;
    const char* pszCode;  // run once the pushed slot is current again
    int32_t nB;           // member b after the run
  } const cases[] = {
      {"read by offset", false, "93 b:1 d:4 w:8 d:0 d:0\nOP_RETURN_VALUE", 6},
      {"written by name", true, "OP_MEMBER_BY_NAME_64 t:\"b\" d:0\n37\nOP_PUSH_INT32 6\nOP_RETURN_VALUE", 40},
  };
  CClassDescription* pPair = NewPairStructure();
  CStructInstance* pStructure = CStructInstance::pNew(pPair);
  ASSERT_NE(pStructure, nullptr);
  CValueType inlineType(kVtStructure, 0);
  inlineType.SetDescription(pPair);
  const size_t nReferences = CStructRef::nLiveReferences();
  for (const SForm& form : forms)
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(form.pszName) + " / " + c.pszName);
      gRaised = SRaised{};
      CInterpreterHarness h;
      CVariable* pInline = h.AddTypedLocal(inlineType);
      h.AddObjectLocal(kVtDynamicStructure, pStructure);
      auto* pData = form.bInline ? static_cast<uint8_t*>(pInline->pGetData()) : pStructure->pData();
      StoreStorage<int32_t>(pData + 4, 6);
      // Pushed, made current again and used.
      h.Load(std::string(c.bWrite ? "OP_PUSH_INT32 40\n" : "") + form.pszToCurrent +
                 "OP_PUSH_CURRENT\nOP_SLOT_TO_CURRENT\n" + c.pszCode + "\n",
             600);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), 6);
      EXPECT_EQ(LoadStorage<int32_t>(pData + 4), c.nB);
      h.result.Clear(&h.context);
      EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the pushed reference was given back";
      EXPECT_EQ(pStructure->nRefCount(), 1) << "the structure's count was given back";
    }
  inlineType.Release();
  ReleaseStructureInstance(pStructure, nullptr);
  testclasses::Free({pPair});
}

// A member found by name through a structure reference (the current object
// it is made from, and the reference's own slot) follows the reference when
// its structure goes and the reference takes the members over into a block
// of its own: it reads the taken-over value and writes where the reference
// reads, never in the freed block (the address sanitizer sees that).
TEST_F(MembersByNameTest, AStructureReferenceMemberFollowsTheBlockItsStructureLeaves) {
  CClassDescription* pPair = NewPairStructure();
  const size_t nReferences = CStructRef::nLiveReferences();
  for (const bool bHeld : {true, false}) {
    SCOPED_TRACE(bHeld ? "current object" : "slot");
    CInterpreterHarness h;
    CStructInstance* pStructure = CStructInstance::pNew(pPair);
    ASSERT_NE(pStructure, nullptr);
    StoreStorage<int32_t>(pStructure->pData() + 4, 6);
    CStructRef* pReference = CStructRef::pFind(pStructure->pData(), pPair);
    ASSERT_NE(pReference, nullptr);
    CStackEntry slot{};
    pReference->StoreInStackEntry(&slot);
    pReference->Release(nullptr);
    CXError error;
    IVariable* pMember = nullptr;
    if (bHeld) {
      SObjectHolder holder{};
      ASSERT_TRUE(bSlotToObjectHolder(slot, &holder, &h.context, &error)) << error.nCode;
      ASSERT_EQ(holder.nKind, kHolderStructureReference);
      pMember = pStructureMember(holder, u"B", &h.context, &error);
      ReleaseObjectHolder(holder, &h.context);
    } else {
      slot.nGetMemberAccessor(u"B", 1, &pMember, &h.context, &error);
    }
    slot.Clear(&h.context);
    ASSERT_NE(pMember, nullptr) << error.nCode;
    ReleaseStructureInstance(pStructure, nullptr);
    EXPECT_NE(pReference->pData(), nullptr) << "the reference took the members over";
    CStackEntry read{};
    EXPECT_TRUE(pMember->bGetPropriete(&read, &h.context, &error, 0)) << error.nCode;
    EXPECT_EQ(read.Get<int32_t>(), 6);
    read.Clear(&h.context);
    CStackEntry value{};
    value.SetRaw(kTypeInt32, &kForty, sizeof kForty, 0);
    EXPECT_TRUE(pMember->bSetPropriete(value, &h.context, &error, 0)) << error.nCode;
    EXPECT_EQ(LoadStorage<int32_t>(pReference->pData() + 4), kForty);
    EXPECT_TRUE(pMember->bGetPropriete(&read, &h.context, &error, 0)) << error.nCode;
    EXPECT_EQ(read.Get<int32_t>(), kForty);
    read.Clear(&h.context);
    pMember->Release();
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the reference goes with the member";
  }
  testclasses::Free({pPair});
}

// A member whose size is read from its storage (a dynamic array's count)
// answers from the reference's new block, not the freed one, even when
// nothing else was asked of it since the block moved.
TEST_F(MembersByNameTest, AStructureReferenceMemberSizeFollowsTheBlock) {
  CClassDescription* pHolder = new CClassDescription(nullptr, nullptr, 0, 0);
  pHolder->SetName(u"Holder");
  testclasses::AddVariable(pHolder, u"list", 0)->type = CValueType(kVtDynamicArray, 0);
  pHolder->m_nInstanceSize = 8;
  testclasses::Finish(pHolder);
  CInterpreterHarness h;
  CStructInstance* pStructure = CStructInstance::pNew(pHolder);
  ASSERT_NE(pStructure, nullptr);
  CStructRef* pReference = CStructRef::pFind(pStructure->pData(), pHolder);
  ASSERT_NE(pReference, nullptr);
  CStackEntry slot{};
  pReference->StoreInStackEntry(&slot);
  pReference->Release(nullptr);
  CXError error;
  IVariable* pMember = nullptr;
  slot.nGetMemberAccessor(u"list", 1, &pMember, &h.context, &error);
  slot.Clear(&h.context);
  ASSERT_NE(pMember, nullptr) << error.nCode;
  ReleaseStructureInstance(pStructure, nullptr);
  EXPECT_EQ(pMember->nGetSize(&h.context), 0);
  EXPECT_EQ(pMember->nGetTypeCode(&h.context), kVtDynamicArray);
  pMember->Release();
  testclasses::Free({pHolder});
}

// A structure member of a class instance made current by name (the ':'
// access) stays readable when the object it was found on held the
// instance's last count: the instance goes, and the current object's
// reference on the member's block takes the bytes over. So does the data of
// an object description (35), read by offset or by name; it is a structure,
// so its handle member is given back once, when the copy goes (the address
// sanitizer sees a read of the freed instance; the leak check sees a kept
// one).
TEST_F(MembersByNameTest, AStructureMemberMadeCurrentOutlivesItsInstance) {
  const size_t nReferences = CStructRef::nLiveReferences();
  CRecordedHandles handles;
  IAutomationHandles* pSavedHandles = pAutomationHandles();
  SetAutomationHandles(&handles);
  CClassDescription* pPair = NewPairStructure();
  auto* pHandles = new CClassDescription(nullptr, nullptr, 0, 0);
  pHandles->SetName(u"Handles");
  testclasses::AddVariable(pHandles, u"a", 0)->type.SetCode(kVtAutomation);
  testclasses::AddVariable(pHandles, u"b", 4);
  testclasses::Finish(pHandles);
  const struct {
    const char* pszName;
    uint16_t nCode;  // of member s
    CClassDescription* pDescription;
    const char* pszRead;  // s.b
  } cases[] = {
      {"inline structure", kVtStructure, pPair, "93 b:1 d:4 w:8 d:0 d:0\n"},
      {"object description, read by offset", kVtObjectDescription, pHandles, "93 b:1 d:4 w:8 d:0 d:0\n"},
      {"object description, read by name", kVtObjectDescription, pHandles, "OP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CClassDescription* pOwner = testclasses::NewClass(u"Owner");
    CVariableEntry* pMember = testclasses::AddVariable(pOwner, u"s", 0);
    pMember->type = CValueType(c.nCode, 0);
    pMember->type.SetDescription(c.pDescription);
    pOwner->m_nInstanceSize = pOwner->m_nBasePartSize + 8;
    testclasses::Finish(pOwner);
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    if (c.pDescription == pHandles) StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement(), 0x1234);
    StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement() + 4, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    // The local takes the instance's only count over, and gives it up once
    // the instance is current.
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_RELEASE_LOCAL 0\nOP_MEMBER_BY_NAME_64 t:\"s\" d:0\n58\n") +
               c.pszRead + "OP_RETURN_VALUE\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the current object's reference was given back";
    EXPECT_EQ(handles.released, c.pDescription == pHandles ? std::vector<void*>{reinterpret_cast<void*>(0x1234)}
                                                       : std::vector<void*>{})
        << "the data's handle is given back once";
    handles.released.clear();
    testclasses::Free({pOwner});
  }
  SetAutomationHandles(pSavedHandles);
  testclasses::Free({pPair, pHandles});
}

// A structure member of a class instance pushed (by name, or by offset
// without its description) and made current from its slot stays readable once the instance's last count goes, whether
// that happens while it is current or while only its slot holds it: the slot
// keeps the instance, and so does a member the slot gives by name; the
// current object keeps a reference on the member's block that takes the
// bytes over (the address sanitizer sees a read of the freed instance, the
// leak check one kept too long).
TEST_F(MembersByNameTest, AStructureMemberPushedAndMadeCurrentOutlivesItsInstance) {
  const size_t nReferences = CStructRef::nLiveReferences();
  CClassDescription* pPair = NewPairStructure();
  CClassDescription* pOwner = testclasses::NewClass(u"Owner");
  CVariableEntry* pMember = testclasses::AddVariable(pOwner, u"s", 0);
  pMember->type = CValueType(kVtStructure, 0);
  pMember->type.SetDescription(pPair);
  pOwner->m_nInstanceSize = pOwner->m_nBasePartSize + 8;
  testclasses::Finish(pOwner);
  const char* const pszByName = "OP_PUSH_MEMBER_BY_NAME_64 t:\"s\" d:0\n";
  const char* const pszByOffset = "93 b:1 d:0 w:36 d:0 d:0\n";
  const struct {
    const char* pszName;
    const char* pszPush;  // of member s
    const char* pszCode;  // then run, giving s.b
  } cases[] = {
      {"released while current, read by offset", pszByName,
       "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\n93 b:1 d:4 w:8 d:0 d:0\n"},
      {"released while current, read by name", pszByName,
       "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\n"},
      {"released while pushed", pszByName, "OP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n93 b:1 d:4 w:8 d:0 d:0\n"},
      {"released while pushed, its member taken from the slot", pszByName,
       "OP_RELEASE_LOCAL 0\nOP_MEMBER_BY_NAME t:\"b\" d:0\nOP_DEREF\n"},
      {"pushed by offset, released while current", pszByOffset,
       "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\n93 b:1 d:4 w:8 d:0 d:0\n"},
      {"pushed by offset, released while pushed", pszByOffset,
       "OP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n93 b:1 d:4 w:8 d:0 d:0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement() + 4, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    // The local takes the instance's only count over.
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + c.pszPush + c.pszCode + "OP_RETURN_VALUE\n", 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "the current object's reference was given back";
  }
  testclasses::Free({pOwner, pPair});
}

// A structure nested first in an instance's structure member shares that
// member's address: made current by name through it, it is still reached
// with its own members, and it is held with a count of its own, so it stays
// readable once the instance goes while it is current (the address
// sanitizer sees a read of the freed instance).
TEST_F(MembersByNameTest, ANestedStructureMadeCurrentKeepsItsOwnMembers) {
  const size_t nReferences = CStructRef::nLiveReferences();
  const auto [pPair, pOuter, pOwner] = NewNestedOwner(u"Outer", kVtStructure);
  for (const bool bRelease : {false, true}) {
    SCOPED_TRACE(bRelease ? "instance released while current" : "instance kept");
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement() + 4, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"s\" d:0\n58\n"
                       "OP_MEMBER_BY_NAME_64 t:\"inner\" d:0\n58\n") +
               (bRelease ? "OP_RELEASE_LOCAL 0\n" : "") + "OP_PUSH_MEMBER_BY_NAME_64 t:\"b\" d:0\nOP_RETURN_VALUE\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCode, 0u);
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "every reference on the data was given back";
  }
  testclasses::Free({pOwner, pOuter, pPair});
}

// Structure data nested in an instance's structure member stays readable
// once the instance goes, however it reached the stack or the current
// object. Pushed by offset it carries no description: made current, it is
// held through a reference of its own on the block, never one that sees the
// block as something else (a structure nested first in it, whose block is
// smaller), and whichever reference takes the bytes over hands them on to it
// rather than freeing them under it. Read (by offset or by name) from a
// structure current object held by reference, or by name from a slot that
// keeps the instance, the slot keeps a reference on its data, or the
// instance (the address sanitizer sees a read of freed or too small
// storage).
TEST_F(MembersByNameTest, NestedStructureDataOnTheStackOutlivesItsInstance) {
  const size_t nReferences = CStructRef::nLiveReferences();
  const auto [pPair, pOuter, pOwner] = NewNestedOwner(u"Outer", kVtStructure);
  const std::string byOffset = "93 b:1 d:0 w:36 d:0 d:0\n";  // s, or s.inner from s
  const std::string sByName = "OP_MEMBER_BY_NAME_64 t:\"s\" d:0\n58\n";
  const std::string innerByName = "OP_PUSH_MEMBER_BY_NAME_64 t:\"inner\" d:0\n";
  const std::string sPushed = "OP_PUSH_MEMBER_BY_NAME_64 t:\"s\" d:0\n";
  const std::string innerFromSlot = "OP_MEMBER_BY_NAME t:\"inner\" d:0\n36\n";
  const std::string readC = "93 b:1 d:8 w:8 d:0 d:0\n", readB = "93 b:1 d:4 w:8 d:0 d:0\n";
  // s.inner pushed by name while s is current by name, then the instance gone.
  const std::string innerMoved = sByName + innerByName + "OP_RELEASE_LOCAL 0\n";
  const struct {
    const char* pszName;
    std::string code;  // after the instance is made current
    int32_t nResult = 6;
  } cases[] = {
      // s made current by offset and kept on the stack as the reference it is
      // held by while s is made current by name; the instance goes, then the
      // reference by name with the current object.
      {"a reference by name takes the bytes over, then goes",
       byOffset + "OP_SLOT_TO_CURRENT\nOP_PUSH_CURRENT\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"s\" d:0\n"
                  "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n" + readC},
      {"s.inner, nested first, is referenced by name",
       sByName + "OP_MEMBER_BY_NAME_64 t:\"inner\" d:0\n58\nOP_PUSH_CURRENT\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" +
           byOffset + "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\n" + readC},
      {"s current by name, the instance gone before s.inner is read",
       sByName + "OP_RELEASE_LOCAL 0\n" + byOffset + "OP_SLOT_TO_CURRENT\n" + readB},
      {"s current by name, the instance gone while s.inner is pushed",
       sByName + byOffset + "OP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n" + readB},
      {"s current by name, the instance gone before s.inner is pushed by name",
       sByName + "OP_RELEASE_LOCAL 0\n" + innerByName + "OP_SLOT_TO_CURRENT\n" + readB},
      {"s current by name, the instance gone while s.inner pushed by name is on the stack",
       sByName + innerByName + "OP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n" + readB},
      // '$' (36) pushes the member's value.
      {"s pushed by name, the instance gone, then s.inner pushed by name from its slot",
       sPushed + "OP_RELEASE_LOCAL 0\n" + innerFromSlot + "OP_SLOT_TO_CURRENT\n" + readB},
      {"s pushed by name, s.inner pushed by name from its slot, then the instance gone",
       sPushed + innerFromSlot + "OP_RELEASE_LOCAL 0\nOP_SLOT_TO_CURRENT\n" + readB},
      {"s current by name, the instance gone, then b taken by name from s.inner on the stack",
       sByName + "OP_RELEASE_LOCAL 0\n" + innerByName + "OP_MEMBER_BY_NAME t:\"b\" d:0\nOP_DEREF\n"},
      {"s current by name, the instance gone while s.inner is current",
       sByName + byOffset + "OP_SLOT_TO_CURRENT\nOP_RELEASE_LOCAL 0\n" + readB},
      // The slot of s.inner is used once its data has moved: locals 1 (an
      // inline structure) and 2 (a structure reference) are assigned from it.
      {"s.inner assigned to an inline structure once moved",
       innerMoved + "OP_STORE_LOCAL 1\nOP_LOCAL_TO_CURRENT_OBJECT 1\n" + readB},
      {"s.inner assigned to a structure reference once moved",
       innerMoved + "OP_STORE_LOCAL 2\nOP_LOCAL_TO_CURRENT_OBJECT 2\n" + readB},
      // Compared with itself pushed again from where its data is now.
      {"s.inner compared with itself once moved",
       innerMoved + "OP_DUP_AT b:0\nOP_SLOT_TO_CURRENT\n" + byOffset + "OP_EQ\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    uint8_t* pData = pOwned->pDataBase() + pOwner->nDataDisplacement();
    StoreStorage<int32_t>(pData + 4, 6);
    StoreStorage<int32_t>(pData + 8, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    for (const uint16_t nCode : {kVtStructure, kVtDynamicStructure}) {
      CValueType type(nCode, 0);
      type.SetDescription(pPair);
      h.AddTypedLocal(type);
      type.Release();
    }
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.code + "OP_RETURN_VALUE\n", 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "every reference on the data was given back";
  }
  testclasses::Free({pOwner, pOuter, pPair});
}

// A member of a counted structure, found by name on the current object,
// keeps the structure once the current object and every other holder are
// gone: it is written and read, and the structure goes with it (the leak
// check sees one kept too long).
TEST_F(MembersByNameTest, ACountedStructureMemberOutlivesItsCurrentObject) {
  CClassDescription* pPair = NewPairStructure();
  CStructInstance* pStructure = CStructInstance::pNew(pPair);
  ASSERT_NE(pStructure, nullptr);
  CInterpreterHarness h;
  CVariable* pLocal = h.AddObjectLocal(kVtDynamicStructure, pStructure);
  CXError error;
  ASSERT_TRUE(bVariableToCurrentObject(&h.context, pLocal)) << h.context.m_clError.nCode;
  ASSERT_EQ(h.context.m_CurrentObject.nKind, kHolderStructureInstance);
  IVariable* pMember = pStructureMember(h.context.m_CurrentObject, u"B", &h.context, &error);
  ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
  ASSERT_NE(pMember, nullptr) << error.nCode;
  EXPECT_EQ(pStructure->nRefCount(), 2) << "the member keeps the structure";
  ReleaseStructureInstance(pStructure, nullptr);
  CStackEntry value{};
  value.SetRaw(kTypeInt32, &kForty, sizeof kForty, 0);
  EXPECT_TRUE(pMember->bSetPropriete(value, &h.context, &error, 0)) << error.nCode;
  CStackEntry read{};
  EXPECT_TRUE(pMember->bGetPropriete(&read, &h.context, &error, 0)) << error.nCode;
  EXPECT_EQ(read.Get<int32_t>(), kForty);
  read.Clear(&h.context);
  pMember->Release();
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

// A nested structure of object description data (35) pushed by name stays
// readable when those bytes go: before the reference that made them current
// took them over, or after, when that reference lets its copy go (the
// address sanitizer sees a read of the freed bytes).
TEST_F(MembersByNameTest, ANestedStructureOfObjectDescriptionDataOutlivesItsBytes) {
  const size_t nReferences = CStructRef::nLiveReferences();
  const auto [pPair, pOuter, pOwner] = NewNestedOwner(u"DescribedOuter", kVtObjectDescription);
  const std::string sByName = "OP_MEMBER_BY_NAME_64 t:\"s\" d:0\n58\n";
  const std::string innerByName = "OP_PUSH_MEMBER_BY_NAME_64 t:\"inner\" d:0\n";
  const struct {
    const char* pszName;
    std::string code;  // gives s.inner.b
  } cases[] = {
      {"the instance gone while s.inner is on the stack",
       sByName + innerByName + "OP_RELEASE_LOCAL 0\nOP_MEMBER_BY_NAME t:\"b\" d:0\nOP_DEREF\n"},
      {"s.inner made current in place of s once the instance is gone",
       sByName + "OP_RELEASE_LOCAL 0\n" + innerByName + "OP_SLOT_TO_CURRENT\n93 b:1 d:4 w:8 d:0 d:0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement() + 4, 6);
    gRaised = SRaised{};
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kObjectReference);
    std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.code + "OP_RETURN_VALUE\n", 600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    h.result.Clear(&h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "every reference on the data was given back";
  }
  testclasses::Free({pOwner, pOuter, pPair});
}

// A text stored by name into a member of object description data (35) is a
// counted handle in those bytes, held by them alone; the data is a
// structure, so the text is given back when its instance goes, whether the
// instance came zeroed or was created with its members built (the leak check
// sees a text kept).
TEST_F(MembersByNameTest, ATextStoredByNameIntoObjectDescriptionDataIsCountedThere) {
  auto* pText = new CClassDescription(nullptr, nullptr, 0, 0);
  pText->SetName(u"WithText");
  testclasses::AddVariable(pText, u"t", 0)->type.SetCode(16);
  testclasses::AddVariable(pText, u"b", 4);
  testclasses::Finish(pText);
  CClassDescription* pOwner = testclasses::NewClass(u"Owner");
  CVariableEntry* pMember = testclasses::AddVariable(pOwner, u"d", 0);
  pMember->type = CValueType(kVtObjectDescription, 0);
  pMember->type.SetDescription(pText);
  pOwner->m_nInstanceSize = pOwner->m_nBasePartSize + 8;
  testclasses::Finish(pOwner);
  const std::string toD = "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"d\" d:0\n58\n";
  for (const bool bCreated : {false, true}) {
    SCOPED_TRACE(bCreated ? "created with its members built" : "a zeroed instance");
    CXError error;
    CInstance* pOwned = bCreated ? CInstance::pCreate(pOwner, nullptr, u"o", &error) : CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr) << error.nCode;
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pOwned);
    h.Load("OP_PUSH_TEXT t:\"hello\" d:0\n" + toD + "OP_MEMBER_BY_NAME_64 t:\"t\" d:0\n37\n" + toD +
               "OP_PUSH_MEMBER_BY_NAME_64 t:\"t\" d:0\nOP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    CRefString read;
    ASSERT_FALSE(IsFailure(h.result.nToRefString(&read, 0)));
    EXPECT_EQ(std::u16string(read.pszGet()), u"hello");
    read.Release();
    h.result.Clear(&h.context);
    auto* pStored = reinterpret_cast<CRefString*>(pOwned->pDataBase() + pOwner->nDataDisplacement());
    ASSERT_NE(LoadStorage<void*>(pStored), nullptr);
    EXPECT_EQ(pStored->nRefCount(), 1) << "held by the bytes alone";
    const CRefString kept(*pStored);
    EXPECT_EQ(pOwned->nObjectCount(), 1);
    CInstance::Release(pOwned, 0, nullptr, nullptr);
    EXPECT_EQ(kept.nRefCount(), 1) << "the instance's data gave its count back";
  }
  testclasses::Free({pOwner, pText});
}

// Object description data (35) made current by name is held through a
// reference on its block: a whole structure assigned into it is copied
// member by member, as into inline structure data (36), the old handle given
// back and the source's taken.
TEST_F(MembersByNameTest, ObjectDescriptionDataMadeCurrentIsAssignedMemberByMember) {
  const size_t nReferences = CStructRef::nLiveReferences();
  CRecordedHandles handles;
  IAutomationHandles* pSavedHandles = pAutomationHandles();
  SetAutomationHandles(&handles);
  const auto newStructure = [](const char16_t* pszName, uint16_t nFirstCode) {
    auto* pDescription = new CClassDescription(nullptr, nullptr, 0, 0);
    pDescription->SetName(pszName);
    testclasses::AddVariable(pDescription, u"a", 0)->type.SetCode(nFirstCode);
    testclasses::AddVariable(pDescription, u"b", 4);
    testclasses::Finish(pDescription);
    return pDescription;
  };
  CClassDescription* pCounted = newStructure(u"Handles", kVtAutomation);
  CClassDescription* pPlain = newStructure(u"Pair", kTypeInt32);
  constexpr uintptr_t kOld = 0x1000, kNew = 0x2000;
  const struct {
    const char* pszName;
    uint16_t nCode;  // of member d
    CClassDescription* pDescription;
    bool bAssigned;
    uintptr_t nFirstAfter;  // d.a
    std::vector<void*> released;
    CClassDescription* pSourceDescription = nullptr;  // of another structure, when given
  } cases[] = {
      {"object description, a counted member", kVtObjectDescription, pCounted, true, kNew + 1,
       {reinterpret_cast<void*>(kOld)}},
      {"object description, plain data", kVtObjectDescription, pPlain, true, kNew, {}},
      {"object description, from another structure", kVtObjectDescription, pCounted, false, kOld, {}, pPlain},
      {"inline structure, a counted member", kVtStructure, pCounted, true, kNew + 1, {reinterpret_cast<void*>(kOld)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CClassDescription* pOwner = testclasses::NewClass(u"Owner");
    CVariableEntry* pMember = testclasses::AddVariable(pOwner, u"d", 0);
    pMember->type = CValueType(c.nCode, 0);
    pMember->type.SetDescription(c.pDescription);
    pOwner->m_nInstanceSize = pOwner->m_nBasePartSize + 8;
    testclasses::Finish(pOwner);
    CInstance* pOwned = CInstance::pNew(pOwner);
    ASSERT_NE(pOwned, nullptr);
    uint8_t* pData = pOwned->pDataBase() + pOwner->nDataDisplacement();
    StoreStorage<uintptr_t>(pData, kOld);
    StoreStorage<int32_t>(pData + 4, 5);
    // The member found on the instance and made current, as the ':' access does.
    CInterpreterHarness h;
    SObjectHolder owner{};
    pOwned->AddRef();
    CountedInstanceToObjectHolder(pOwned, nullptr, &owner);
    CNameKey key;
    key.source = u"d";
    UpdateNameKey(key);
    IVariable* pVariable = pNewMemberReference(owner, key, &h.context.m_clError);
    ReleaseObjectHolder(owner, &h.context);
    ASSERT_NE(pVariable, nullptr) << h.context.m_clError.nCode;
    ASSERT_TRUE(bVariableToCurrentObject(&h.context, pVariable)) << h.context.m_clError.nCode;
    pVariable->Release();
    ASSERT_EQ(h.context.m_CurrentObject.nKind, kHolderStructureReference);
    auto* pCurrent = static_cast<CStructRef*>(h.context.m_CurrentObject.pObject);
    uint8_t abSource[8] = {};
    StoreStorage<uintptr_t>(abSource, kNew);
    StoreStorage<int32_t>(abSource + 4, 6);
    void* pSource = abSource;
    CStackEntry source{};
    source.SetRaw(kVtStructure, &pSource, sizeof pSource, 0);
    source.m_type = CValueType(kVtStructure, 0);
    source.m_type.SetDescription(c.pSourceDescription ? c.pSourceDescription : c.pDescription);
    CXError error;
    EXPECT_EQ(pCurrent->bAssign(source, &h.context, &error), c.bAssigned);
    EXPECT_EQ(error.nCode, c.bAssigned ? 0u : kErrStructNotAssignable);
    EXPECT_EQ(LoadStorage<int32_t>(pData + 4), c.bAssigned ? 6 : 5);
    EXPECT_EQ(LoadStorage<uintptr_t>(pData), c.nFirstAfter);
    EXPECT_EQ(handles.released, c.released);
    source.Clear(&h.context);
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    EXPECT_EQ(CStructRef::nLiveReferences(), nReferences);
    CInstance::Release(pOwned, 0, nullptr, nullptr);
    handles.released.clear();
    testclasses::Free({pOwner});
  }
  SetAutomationHandles(pSavedHandles);
  testclasses::Free({pCounted, pPlain});
}

// s.inner pushed by name is returned once the instance has gone and its data
// has moved with the reference its slot keeps: the caller's copy (4132) is
// made from where the data is now.
TEST_F(MembersByNameTest, ANestedStructureReturnedOnceItsDataMovedIsCopiedFromWhereItIsNow) {
  const size_t nReferences = CStructRef::nLiveReferences();
  const auto [pPair, pOuter, pOwner] = NewNestedOwner(u"Outer", kVtStructure);
  CInstance* pOwned = CInstance::pNew(pOwner);
  ASSERT_NE(pOwned, nullptr);
  StoreStorage<int32_t>(pOwned->pDataBase() + pOwner->nDataDisplacement() + 4, 6);
  gRaised = SRaised{};
  CInterpreterHarness h;
  CVariable* pLocal = h.AddLocal(kObjectReference);
  std::memcpy(pLocal->pGetData(), &pOwned, sizeof pOwned);
  h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"s\" d:0\n58\n"
         "OP_PUSH_MEMBER_BY_NAME_64 t:\"inner\" d:0\nOP_RELEASE_LOCAL 0\nOP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  ASSERT_EQ(h.result.nKind(), kVtDynamicStructure);
  const auto* pCopy = static_cast<const CStructRef*>(h.result.pPointer());
  ASSERT_NE(pCopy, nullptr);
  EXPECT_TRUE(pCopy->bOwnsData());
  EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData() + 4), 6);
  h.result.Clear(&h.context);
  EXPECT_EQ(CStructRef::nLiveReferences(), nReferences) << "every reference on the data was given back";
  testclasses::Free({pOwner, pOuter, pPair});
}
