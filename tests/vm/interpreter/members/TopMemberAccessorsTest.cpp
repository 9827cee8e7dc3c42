// The member of the object on top reached by name: the top replaced by a
// value object on the member in every table, the kinds a slot gives
// accessors for and the kinds it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/interpreter/slots/TopSlotObjects.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The code a slot has once SetObject put an instance in it.
constexpr uint16_t kObjectReference = 111;

// Gives the tests an instance whose x is 7, so a value read through an accessor can be told from
// zeroed storage.
class TopMemberAccessorsTest : public CPointInstanceTest {
 protected:
  void SetUp() override {
    CPointInstanceTest::SetUp();
    SetX(7);
  }
};

TEST_F(TopMemberAccessorsTest, TheTopBecomesAValueObjectOnTheMemberInEveryTable) {
  struct SCase {
    uint32_t nVersion;
    const char* pszMember;
  } const cases[] = {
      {100, "0x73 t:\"x\""},                    // 115, base
      {300, "0x73 t:\"X\""},                    // 115, version 7
      {300, "0x0F t:\"x\" d:0"},                // 15, version 7
      {600, "0x0F t:\"x\" d:0"},                // 15, version 8
      {600, "0x4A t:\"\" d:0 t:\"x\" d:0"},     // 74, version 8
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszMember);
    // gRaised is shared by the rows, so it is reset to keep an earlier error from being taken for
    // this row's.
    gRaised = SRaised{};
    // The previous row wrote 40 through its accessor into this same instance.
    SetX(7);
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_PUSH_LOCAL 0\n") + c.pszMember + "\nOP_RETURN_VALUE\n", c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    // The result holds a bare pointer; the cast is valid because the assertion above has checked
    // the slot code.
    auto* pMember = static_cast<IVariable*>(h.result.pPointer());
    CStackEntry value{};
    CXError error;
    ASSERT_TRUE(pMember->bGetPropriete(&value, &h.context, &error, 0));
    EXPECT_EQ(value.Get<int32_t>(), 7);
    CStackEntry written{};
    written.SetInt32(40);
    EXPECT_TRUE(pMember->bSetPropriete(written, &h.context, &error, 0));
    EXPECT_EQ(nX(), 40) << "the accessor writes the instance's own member";
    // x is the first member, so its address is the start of the instance's data with no further
    // offset.
    EXPECT_EQ(pMember->pGetData(), pInstance->pDataBase() + point->nDataDisplacement()) << "its storage is the member's";
    // The value object is given back while the harness's context still exists, since clearing
    // needs it.
    h.result.Clear(&h.context);
  }
}

// The three rows fail at different steps: looking up the name, accepting the kind of the top, and
// finding the instance behind a slot of the right kind.
TEST_F(TopMemberAccessorsTest, FailuresAreRaisedWithTheTopLeftToTheLoop) {
  struct SCase {
    const char* pszTop;
    const char* pszMember;
    int32_t nError;
  } const cases[] = {
      {"OP_PUSH_LOCAL 0", "0x0F t:\"y\" d:0", 2405},  // no member of that name
      {"OP_PUSH_INT32 3", "0x0F t:\"x\" d:0", 1068},  // a kind without members
      {"OP_PUSH_CURRENT", "0x0F t:\"x\" d:0", 2401},  // a class-instance slot without an instance
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszTop) + " / " + c.pszMember);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string(c.pszTop) + "\n" + c.pszMember + "\nOP_RETURN_VALUE\n", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, c.nError);
    // The failing operation leaves the top in place, yet the stack is empty after the run: the
    // loop has dropped it.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(TopMemberAccessorsTest, TheAccessorKeepsAnObjectOnlyTheSlotHeld) {
  CInstance* pAlone = CInstance::pNew(point);
  // x is written as four little-endian bytes, giving 9, a value the fixture's instance does not
  // have.
  std::memcpy(pAlone->pDataBase() + point->nDataDisplacement(), "\x09\0\0\0", 4);
  CExecContext context;
  CStackEntry slot{};
  slot.SetObject(pAlone);
  // pNew gave one count and SetObject took another; releasing the first leaves the slot's.
  CInstance::Release(pAlone, 0, nullptr, nullptr);  // the slot holds the only count now
  IVariable* pAccessor = nullptr;
  CXError error;
  ASSERT_EQ(slot.nGetMemberAccessor(u"x", 1, &pAccessor, &context, &error), 1);
  // From here on the accessor must keep the instance by itself. Had it merely pointed into the
  // instance, the read below would touch freed memory.
  slot.Clear(&context);
  CStackEntry value{};
  ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 9);
  EXPECT_EQ(pAccessor->Release(), 0);  // the instance goes with it (no leak)
}

// A class variable that owns its storage and frees its value with its last
// reference, as the variables made for a class named at run time do.
class COwningClassVariable final : public CFullVariable {
 public:
  COwningClassVariable(const CValueType& type, void* pStorage) noexcept
      : CFullVariable(kVarDefined, type, pStorage, nullptr) {}
  // The order matters. The value is released first, while the variable is still whole; the storage
  // pointer is copied out because the member cannot be read after the destructor has run. The
  // storage comes from calloc, so it goes back through free, and the variable's own memory is
  // deleted on request.
  void DeleteThis(bool bFree) noexcept override {
    FreeVariableStorage();
    void* pStorage = m_pStorage;
    this->~COwningClassVariable();
    std::free(pStorage);
    if (bFree) ::operator delete(this);
  }
};

TEST_F(TopMemberAccessorsTest, TheAccessorKeepsAVariableOnlyTheSlotHeld) {
  CValueType type(kVtClassInstance, 0);
  type.SetDescription(point);
  // Zero-filled, as bAssignUnchecked below treats this memory as an object slot that nothing has
  // set up before. The memory belongs to the variable, which frees it in DeleteThis.
  void* pStorage = std::calloc(1, 32);
  ASSERT_NE(pStorage, nullptr);
  IVariable* pVariable = new COwningClassVariable(type, pStorage);
  type.Release();
  CInstance* pAlone = CInstance::pNew(point);
  std::memcpy(pAlone->pDataBase() + point->nDataDisplacement(), "\x0b\0\0\0", 4);
  ASSERT_TRUE(CObjectSlot(pStorage).bAssignUnchecked(pAlone, nullptr, nullptr));
  CInstance::Release(pAlone, 0, nullptr, nullptr);  // the variable's slot holds the only count
  CExecContext context;
  CStackEntry slot{};
  // The bytes copied are those of the pointer, hence its address and size. The final 1 makes the
  // slot the owner, so the test's reference passes to it and the test does not release pVariable
  // itself.
  slot.SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 1);
  IVariable* pAccessor = nullptr;
  CXError error;
  ASSERT_EQ(slot.nGetMemberAccessor(u"x", 1, &pAccessor, &context, &error), 1) << error.nCode;
  // The accessor now holds the variable, which holds the instance. If either link were missing,
  // the 11 could not be read back.
  slot.Clear(&context);
  CStackEntry value{};
  ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 11);
  EXPECT_EQ(pAccessor->Release(), 0);  // the variable and its instance go with it
}

// A class variable of the fixture's class that holds the fixture's instance
// (one count of it), one reference for the caller.
IVariable* pPointVariable(CClassDescription* point, CInstance* pInstance) {
  // The type is needed just to build the variable; its reference to the class is given back
  // straight after.
  CValueType type(kVtClassInstance, 0);
  type.SetDescription(point);
  void* pStorage = std::calloc(1, 32);
  IVariable* pVariable = new COwningClassVariable(type, pStorage);
  type.Release();
  EXPECT_TRUE(CObjectSlot(pStorage).bAssignUnchecked(pInstance, nullptr, nullptr));
  return pVariable;
}

TEST_F(TopMemberAccessorsTest, TheRecordsMemberReplacesTheObjectOnTopOrItsValuesObject) {
  enum EKind { kInstance, kValueObject, kVariableRef, kInteger };
  struct SCase {
    const char* pszWhat;
    EKind nKind;
    // Makes a difference for the variable reference alone: 1068 without it, the member with it.
    // Instances and variables are reached either way, and an integer is refused either way.
    bool bDereference;
    const char16_t* pszMember;
    int32_t nError;  // 0: the member is reached
  } const cases[] = {
      {"instance", kInstance, false, u"x", 0},
      {"instance, dereferenced", kInstance, true, u"X", 0},
      {"variable", kValueObject, false, u"x", 0},
      {"variable, dereferenced", kValueObject, true, u"x", 0},
      // A reference to a variable has members only once it gives its value.
      {"variable reference", kVariableRef, false, u"x", 1068},
      {"variable reference, dereferenced", kVariableRef, true, u"x", 0},
      {"integer", kInteger, false, u"x", 1068},
      {"integer, dereferenced", kInteger, true, u"x", 1068},
      {"no such member", kInstance, true, u"y", 2405},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CExecContext context;
    ASSERT_TRUE(context.bReserveStack());
    // Pushes by hand, which needs the stack reserved first. The slot is filled by one of the lines
    // below.
    CStackEntry* pTop = context.m_pStackTop++;
    IVariable* pVariable = pPointVariable(point, pInstance);
    if (c.nKind == kInstance) pTop->SetObject(pInstance);
    if (c.nKind == kValueObject) pTop->SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 1);
    if (c.nKind == kVariableRef) pTop->SetRaw(kSlotVariableRef, &pVariable, sizeof pVariable, 1);
    if (c.nKind == kInteger) pTop->SetInt32(3);
    // The variable is made for every row, but these two kinds do not pass it to the slot. Without
    // this release it would keep a count on the instance and upset the check after Pop.
    if (c.nKind == kInstance || c.nKind == kInteger) pVariable->Release();
    const uint16_t nCodeBefore = pTop->nCode();
    SNamedMemberRecord record;
    record.pszName = c.pszMember;
    const bool bReached = ObjectMemberToSlot(&context, record, c.bDereference);
    EXPECT_EQ(bReached, c.nError == 0);
    // Reached or not, the depth stays 1: the member replaces the top in place and a failure does
    // not pop it.
    ASSERT_EQ(context.nStackDepth(), 1u);
    if (bReached) {
      ASSERT_EQ(pTop->nCode(), kSlotValueObject);
      // The slot owns the accessor, so Pop releases it along with what it holds.
      EXPECT_EQ(pTop->m_nOwns, 1);
      CStackEntry value{};
      ASSERT_TRUE(pTop->pValueObjectOrNull()->bGetPropriete(&value, &context, &context.m_clError, 0));
      EXPECT_EQ(value.Get<int32_t>(), 7);
    } else {
      EXPECT_EQ(context.m_clError.nCode, c.nError);
      EXPECT_EQ(pTop->nCode(), nCodeBefore) << "the slot is left as it was";
    }
    context.Pop();
    // The single count left is the fixture's, in the failing rows as well.
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the slot gave back what it held";
  }
}

// The key is upper case without accents, so the text with two accented letters becomes ETE. It is
// made on first use and marked by bPrepared; a record's name must therefore be final before then,
// as a later change of pszName has no effect on it.
TEST_F(TopMemberAccessorsTest, TheRecordsKeyIsPreparedOnce) {
  SNamedMemberRecord record;
  record.pszName = u"\u00C9t\u00E9";
  EXPECT_FALSE(record.bPrepared);
  const CNameKey& key = PreparedMemberKey(record);
  EXPECT_TRUE(record.bPrepared);
  EXPECT_EQ(std::u16string(key.key), u"ETE");
  record.pszName = u"Other";
  EXPECT_EQ(std::u16string(PreparedMemberKey(record).key), u"ETE") << "the key made on first use is kept";
}

TEST_F(TopMemberAccessorsTest, TheTopValueBecomesAnObjectOfTheType) {
  struct SCase {
    const char* pszWhat;
    bool bText;
    // 8 is the integer type and 16 the text type. The rows cover both with and without a
    // conversion.
    uint16_t nType;
    const char16_t* pszExpected;
  } const cases[] = {
      {"integer as integer", false, 8, u"7"},
      {"integer as text", false, 16, u"7"},
      {"text as integer", true, 8, u"12"},
      {"text as text", true, 16, u"12"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CExecContext context;
    ASSERT_TRUE(context.bReserveStack());
    CStackEntry* pTop = context.m_pStackTop++;
    CRefString twelve;
    twelve.nAssignWideZ(u"12");
    if (c.bText) pTop->SetString(twelve);
    else pTop->SetInt32(7);
    // The top is replaced in place by an object that holds the converted value; the stack neither
    // grows nor shrinks.
    ASSERT_TRUE(SlotToObject(&context, CValueType(c.nType, 0)));
    ASSERT_EQ(pTop->nCode(), kSlotValueObject);
    EXPECT_EQ(pTop->m_nOwns, 1);
    IVariable* pObject = pTop->pValueObjectOrNull();
    EXPECT_EQ(pObject->nGetTypeCode(&context), c.nType);
    CStackEntry value{};
    ASSERT_TRUE(pObject->bGetPropriete(&value, &context, &context.m_clError, 0));
    // The value read back has the requested type, not that of the slot it came from: 7 as text
    // comes back as a string.
    EXPECT_EQ(value.nKind(), c.nType);
    CRefString text;
    ASSERT_EQ(value.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet()), c.pszExpected);
    value.Clear(&context);
    // Keeps the object alive past Pop. The Release after it can then answer 0 only if the slot
    // held exactly one reference.
    pObject->AddRef();
    context.Pop();
    EXPECT_EQ(pObject->Release(), 0) << "the slot held the object's only other reference";
  }
}

TEST_F(TopMemberAccessorsTest, AValueThatIsNotOfTheTypeLeavesTheSlot) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  // The stack is reserved but nothing has been pushed, so there is no top to convert.
  EXPECT_FALSE(SlotToObject(&context, CValueType(8, 0)));
  EXPECT_EQ(context.m_clError.nCode, 1001) << "an empty stack";
  // Without the reset, the error check of the next call would pass on the error left by this one.
  context.m_clError.Reset();
  (context.m_pStackTop++)->SetObject(pInstance);
  // An instance cannot become an integer. The slot keeps its object code, and the Pop at the end
  // gives the instance back.
  EXPECT_FALSE(SlotToObject(&context, CValueType(8, 0)));
  EXPECT_TRUE(context.m_clError.bIsError());
  // m_pStackTop points just past the top entry, hence the index -1.
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kObjectReference);
  context.Pop();
}

// An automation bridge that knows one object whose member "Name" holds a
// number, and counts the handles it hands out.
class CFakeAutomation final : public IAutomationHandles, public IAutomationMembers {
 public:
  // Returns the same handle and just counts it, so nLive is the number of duplicates not yet given
  // back.
  void* pDuplicate(void* pHandle) noexcept override {
    ++nLive;
    return pHandle;
  }
  void ReleaseHandle(void*) noexcept override { --nLive; }
  bool bGetMember(void* pHandle, const char16_t* pszName, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    // The address of nValue serves as the handle. Another handle or name fails without setting an
    // error.
    if (pHandle != &nValue || std::u16string(pszName) != u"Name") return false;
    pOut->SetInt32(nValue);
    return true;
  }
  bool bSetMember(void* pHandle, const char16_t* pszName, const CStackEntry& value, CExecContext*,
                  CXError*) noexcept override {
    if (pHandle != &nValue || std::u16string(pszName) != u"Name") return false;
    nValue = value.Get<int32_t>();
    return true;
  }
  // No indexed members.
  bool bGetIndexed(void*, const CStackEntry*, uint32_t, CStackEntry*, CExecContext*, CXError*) noexcept override {
    return false;
  }
  bool bSetIndexed(void*, const CStackEntry*, uint32_t, const CStackEntry&, CExecContext*, CXError*) noexcept override {
    return false;
  }
  int32_t nValue = 12;
  int nLive = 0;
};

TEST(StackMemberAccessors, AnAutomationObjectGivesAnAccessorWithAHandleOfItsOwn) {
  CFakeAutomation bridge;
  // The bridges are global to the process. They are saved here and put back at the end, as the
  // local bridge is gone once the test returns.
  IAutomationHandles* pSavedHandles = pAutomationHandles();
  IAutomationMembers* pSavedMembers = pAutomationMembers();
  SetAutomationHandles(&bridge);
  SetAutomationMembers(&bridge);
  CExecContext context;
  CStackEntry slot{};
  void* pHandle = &bridge.nValue;
  // The final 0 leaves the handle unowned by the slot, so the one live handle counted below is the
  // accessor's.
  slot.SetRaw(kVtAutomation, &pHandle, sizeof pHandle, 0);
  IVariable* pAccessor = nullptr;
  CXError error;
  ASSERT_EQ(slot.nGetMemberAccessor(u"Name", 1, &pAccessor, &context, &error), 1);
  EXPECT_EQ(bridge.nLive, 1);
  CStackEntry value{};
  ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 12);
  value.SetInt32(5);
  // Writing goes through the accessor's duplicated handle to the bridge, whose own nValue changes
  // from 12 to 5.
  EXPECT_TRUE(pAccessor->bSetPropriete(value, &context, &error, 0));
  EXPECT_EQ(bridge.nValue, 5);
  pAccessor->Release();
  EXPECT_EQ(bridge.nLive, 0) << "the accessor gives its handle back";

  // An empty automation slot has no object to reach.
  void* pNone = nullptr;
  slot.SetRaw(kVtAutomation, &pNone, sizeof pNone, 0);
  // pAccessor still holds the address released above, so the null expected below shows that a
  // failed call clears its output.
  EXPECT_EQ(slot.nGetMemberAccessor(u"Name", 1, &pAccessor, &context, &error), 0);
  EXPECT_EQ(error.nCode, 2451);
  EXPECT_EQ(pAccessor, nullptr);
  SetAutomationMembers(pSavedMembers);
  SetAutomationHandles(pSavedHandles);
}

// The second argument chooses how a refusal is told: 0 answers 2 and leaves the error unset, 1
// answers 0 with error 1068. An answer of 1 is kept for a member that was reached.
TEST(StackMemberAccessors, KindsWithoutMembersAreRefusedByTheOption) {
  CExecContext context;
  for (uint16_t nCode : {uint16_t(8), uint16_t(kVtFixedArray), uint16_t(kVtDynamicArray), uint16_t(kSlotVariableRef)}) {
    SCOPED_TRACE(nCode);
    CStackEntry slot{};
    const void* apWords[2] = {};
    slot.SetRaw(nCode, apWords, sizeof apWords, 0);
    IVariable* pAccessor = nullptr;
    CXError quiet;
    EXPECT_EQ(slot.nGetMemberAccessor(u"x", 0, &pAccessor, &context, &quiet), 2);
    EXPECT_FALSE(quiet.bIsError());
    CXError reported;
    EXPECT_EQ(slot.nGetMemberAccessor(u"x", 1, &pAccessor, &context, &reported), 0);
    EXPECT_EQ(reported.nCode, 1068);
    EXPECT_EQ(pAccessor, nullptr);
  }
}

// An evaluation whose last member cannot be read fails without handing out
// the value object it made, and gives every handle back.
TEST(StackMemberAccessors, AnEvaluationWhoseValueCannotBeReadGivesNoValueObject) {
  CFakeAutomation bridge;
  IAutomationHandles* pSavedHandles = pAutomationHandles();
  IAutomationMembers* pSavedMembers = pAutomationMembers();
  SetAutomationHandles(&bridge);
  SetAutomationMembers(&bridge);
  {
    // The harness lives in an inner block, so it is destroyed while the bridge is still installed
    // and can take back handles.
    CInterpreterHarness h;
    h.AddObjectLocal(kVtAutomation, &bridge.nValue);
    // The bridge knows "Name" but not "Other", so reading the member fails. There is no return
    // operation: the evaluation itself takes the value from the top.
    h.Load("OP_PUSH_LOCAL 0\n0x0F t:\"Other\" d:0\n", 600);
    CTypedValue result;
    IVariable* pObject = nullptr;
    EXPECT_FALSE(h.context.EvaluateInstance(h.code.get(), nullptr, &result, false, &pObject));
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    // Checked before the harness is destroyed, so the count shows what the evaluation gave back
    // and not what a later cleanup did.
    EXPECT_EQ(bridge.nLive, 0) << "every handle was given back";
  }
  SetAutomationMembers(pSavedMembers);
  SetAutomationHandles(pSavedHandles);
}

}  // namespace
