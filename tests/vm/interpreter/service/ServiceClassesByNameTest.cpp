// The service operations that name a project class in the code: references
// to its static members, new objects of it and its name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/interpreter/instances/ClassMemberAccessors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/interpreter/slots/TopSlotObjects.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Runs short assembled programs through the interpreter harness and checks the result slot, the
// stack depth and the raised error when an instruction names a class by text. The fixture builds
// one class and installs a default type context that finds it by name, so a program goes from the
// text through that context to the class description, and from there to a static member, an object
// or a variable. A failed class lookup ends in 2411, a failed member lookup in 2405. Harness and
// static storage outlive the rounds of a loop, so what one round leaves behind can reach the next.
constexpr uint16_t kClassInstanceSlot = 37;

// The project's types: they know the class "Counter" only, by its name in
// any case as the project's class table does.
class CCounterTypes final : public testtypes::CEmptyTypeContext {
 public:
  explicit CCounterTypes(CClassDescription* pCounter) : m_pCounter(pCounter) {}
  // Lowercases a copy of the name in the ASCII range and compares it with one spelling: "COUNTER"
  // gets 32 added to each letter and becomes "counter", while "Circle" and the empty text give
  // null, which the tests see as 2411. The name must be non-null and zero-terminated, because it
  // is copied before anything is checked.
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override {
    std::u16string name(n);
    for (char16_t& c : name) c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return name == u"counter" ? m_pCounter : nullptr;
  }
  int32_t nStringMode() noexcept override { return 3; }

 private:
  CClassDescription* m_pCounter;
};

// The library of the class: its text is "Shapes".
class CShapesLibrary final : public IClassReaderContext {
 public:
  CClassDescription* pResolveClass(const char16_t*) noexcept override { return nullptr; }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 0; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  // Gives the same text for any element, so whatever number the class carries, its library reads
  // as "Shapes". Operands with "shapes" or an empty library reach the class; "Library" ends in
  // 2411.
  bool bCodeElementText(uint64_t, std::u16string& text) noexcept override {
    text = u"Shapes";
    return true;
  }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }
};

// "Shapes.Counter": a static integer "Total", an instance integer "Step"
// and a method "Reset".
class ServiceClassesByNameTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    counter = testclasses::NewClass(u"Counter", {}, nullptr, &library);
    testclasses::AddVariable(counter, u"Total", 0, 2 | kMemberStatic);
    testclasses::AddVariable(counter, u"Step", 0);
    testclasses::AddMethod(counter, u"Reset", 0);
    testclasses::Finish(counter);
    types = std::make_unique<CCounterTypes>(counter);
    m_pSavedTypes = pDefaultTypeContext();
    SetDefaultTypeContext(types.get());
  }
  // The order matters: the type context stops being the default before its class goes, and the
  // result slot is emptied while the class still exists, since a test may leave an object of it
  // there. The statics are freed through the class, so they go before it.
  void TearDown() override {
    SetDefaultTypeContext(m_pSavedTypes);
    h.result.Clear(&h.context);
    h.result.SetEmpty();
    counter->FreeStatics(&h.context);
    testclasses::Free({counter});
    CRaisedErrorsTest::TearDown();
  }
  // Reads the first four bytes of the static storage, which are "Total" as long as it is the
  // class's single static member. Without storage the answer is 0.
  int32_t nTotal() const {
    int32_t n = 0;
    if (counter->m_pStaticData) std::memcpy(&n, counter->m_pStaticData, sizeof n);
    return n;
  }

  CShapesLibrary library;
  CClassDescription* counter = nullptr;
  std::unique_ptr<CCounterTypes> types;
  CInterpreterHarness h;

 private:
  IValueTypeContext* m_pSavedTypes = nullptr;
};

// Builds a text operand with its leading space and a number 0 behind it, so that operands can be
// appended directly to an instruction or to each other.
std::string Text(const char* psz) { return std::string(" t:\"") + psz + "\" d:0"; }

TEST_F(ServiceClassesByNameTest, AStaticMemberIsReachedThroughTheClassName) {
  // Operation 59 takes the member and then the class; 74 takes the library, the class, one more
  // text and the member. The library "shapes" and the member "total" are found despite their case.
  for (const std::string& reference :
       {"OP_SERVICE b:59" + Text("Total") + Text("Counter"),
        "OP_SERVICE b:74" + Text("") + Text("Counter") + Text("") + Text("total"),
        "OP_SERVICE b:74" + Text("shapes") + Text("Counter") + Text("Counter") + Text("Total")}) {
    SCOPED_TRACE(reference);
    h.Load(reference + "\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    auto* pMember = h.result.Get<IVariable*>();
    CStackEntry value{};
    // Each round builds on what the previous one stored: 0 + 7, 7 + 7, 14 + 7. The 21 expected
    // after the loop needs all three references to write the same storage.
    value.SetInt32(nTotal() + 7);
    ASSERT_TRUE(pMember->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
    EXPECT_EQ(nTotal() % 7, 0) << "the reference is the class's static";
    ASSERT_TRUE(pMember->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
    EXPECT_EQ(value.Get<int32_t>(), nTotal());
    h.result.Clear(&h.context);
    h.result.SetEmpty();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCount, 0);
  }
  EXPECT_EQ(nTotal(), 21);
}

TEST_F(ServiceClassesByNameTest, AClassOrStaticThatIsNotThereIsRaised) {
  struct SCase {
    std::string code;
    int32_t nError;
  } const cases[] = {
      {"OP_SERVICE b:59" + Text("Total") + Text("Circle"), 2411},
      {"OP_SERVICE b:59" + Text("Total") + Text(""), 2411},
      {"OP_SERVICE b:59" + Text("Missing") + Text("Counter"), 2405},
      {"OP_SERVICE b:59" + Text("Step") + Text("Counter"), 2405},  // an instance member
      {"OP_SERVICE b:74" + Text("Library") + Text("Counter") + Text("") + Text("Total"), 2411},
      {"OP_SERVICE b:69" + Text("Circle"), 2411},
      {"OP_SERVICE b:76" + Text("Library") + Text("Counter"), 2411},
      {"OP_SERVICE b:67 b:0" + Text("Circle"), 2411},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    // The record is shared by the rounds; a code left over from the previous row could make a row
    // that raises nothing look right.
    gRaised = SRaised{};
    // The integer 1 is pushed after the instruction under test: had the code gone on, the result
    // would be an integer and not the empty kind 0.
    h.Load(c.code + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(h.result.nKind(), 0) << "the code stopped";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The text that comes back has the class's declared spelling, not the operand's: "COUNTER" and
// "counter" both return "Counter".
TEST_F(ServiceClassesByNameTest, TheClassNameIsPushedAsText) {
  for (const std::string& code : {"OP_SERVICE b:69" + Text("COUNTER"), "OP_SERVICE b:76" + Text("") + Text("counter"),
                                  "OP_SERVICE b:76" + Text("Shapes") + Text("counter")}) {
    SCOPED_TRACE(code);
    h.Load(code + "\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), 16);
    CRefString text;
    ASSERT_EQ(h.result.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet()), u"Counter");
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
}

// The object stays in the result slot at the end; TearDown releases it there before the class is
// freed.
TEST_F(ServiceClassesByNameTest, ANewObjectOfTheNamedClassIsPushed) {
  h.Load("OP_SERVICE b:67 b:0" + Text("Counter") + "\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  ASSERT_EQ(h.result.nKind(), kClassInstanceSlot);
  auto* pInstance = h.result.Get<CInstance*>();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->pDescription(), counter);
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "the slot holds the only reference";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ServiceClassesByNameTest, ANewVariableOfTheClassIsPushedAsAValueObject) {
  for (const std::string& code : {"OP_SERVICE b:68" + Text("Counter"), "OP_SERVICE b:75" + Text("") + Text("counter")}) {
    SCOPED_TRACE(code);
    h.Load(code + "\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    auto* pVariable = static_cast<CVariable*>(h.result.Get<IVariable*>());
    // The mask clears bit 0x0100 of the type code, so the comparison holds with or without that
    // bit.
    EXPECT_EQ(pVariable->m_type.nCode() & 0xfeff, kVtClassInstance);
    EXPECT_EQ(pVariable->m_type.pDescription(), counter);
    EXPECT_EQ(pVariable->nRefCount(), 1) << "the slot holds the only reference";
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
  gRaised = SRaised{};
  h.Load("OP_SERVICE b:68" + Text("Circle") + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, 2411);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

}  // namespace

// The static member instructions of every table: the byte after them says
// whether the member is read, assigned or stepped; errors are raised.
TEST_F(ServiceClassesByNameTest, TheStaticMemberInstructionAppliesTheFollowingAccess) {
  struct SCase {
    uint32_t nVersion;
    std::string member;
  } const cases[] = {
      {100, "OP_PUSH_STATIC_MEMBER t:\"Counter\" t:\"Total\""},
      {300, "OP_PUSH_STATIC_MEMBER t:\"counter\" t:\"TOTAL\""},
      {300, "OP_PUSH_STATIC_MEMBER_64" + Text("Counter") + Text("Total")},
      {600, "OP_PUSH_STATIC_MEMBER_64" + Text("Counter") + Text("Total")},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.member);
    gRaised = SRaised{};
    // The first reference stores 5, the second steps it to 6, the third is popped without changing
    // the member, and the fourth reads 6. Starting with an assignment makes each round independent
    // of the 6 that the previous one left in the static.
    h.Load("OP_PUSH_INT32 5\n" + c.member + "\nOP_ASSIGN_REF\n" + c.member + "\nOP_INC_REF\n" + c.member +
               "\nOP_POP\n" + c.member + "\nOP_DEREF\nOP_RETURN_VALUE\n",
           c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    EXPECT_EQ(nTotal(), 6);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
  for (const auto& [code, nError] : {std::pair{"OP_PUSH_STATIC_MEMBER_64" + Text("Circle") + Text("Total"), 2411},
                                     std::pair{"OP_PUSH_STATIC_MEMBER_64" + Text("Counter") + Text("Step"), 2405}}) {
    SCOPED_TRACE(code);
    gRaised = SRaised{};
    h.Load(code + "\nOP_DEREF\nOP_RETURN_VALUE\n", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, nError);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The evaluation sub-operations of opcode 239 in every table, in the scope
// of a procedure of "Counter" that a debugger evaluation runs in: its
// class's static member, its own object pushed or made current, its switch
// value; outside an evaluation, and for what the scope lacks, refused.
TEST_F(ServiceClassesByNameTest, TheEvaluationSubOperationsReachTheEvaluatedProcedure) {
  // The running code is built on the address of this block, so its element name decides which
  // class the sub-operations resolve, and the change of name at the end takes effect without a new
  // running code.
  SCodeBlock block;
  block.elementName = u"Counter";
  CRunningCode evaluated(&block);
  CInstance* pOwn = CInstance::pNew(counter);
  // Writes "Step" straight into the object's data; as the first instance variable it lies at the
  // class's data displacement. The programs that make this object current must return this 3.
  const int32_t nStep = 3;
  std::memcpy(pOwn->pDataBase() + counter->nDataDisplacement(), &nStep, sizeof nStep);
  CStackEntry switchValue{};
  switchValue.SetInt32(9);
  // Sets up the scope for one program, runs it and takes the scope away again. bEvaluating
  // supplies the evaluated code, and bWithSelf makes pOwn the own object of that same code. The
  // fields are cleared before returning so that a later run starts without them, and the two
  // checks at the end apply to refused programs too.
  auto run = [&](const std::string& code, uint32_t nVersion, bool bEvaluating, bool bWithSelf) {
    gRaised = SRaised{};
    h.context.m_pEvalInstance = bEvaluating ? &evaluated : nullptr;
    h.context.m_SelfValue = bWithSelf ? SObjectHolder{kHolderClassInstance, pOwn, nullptr, nullptr} : SObjectHolder{};
    h.context.m_pSelfCode = bWithSelf ? &evaluated : nullptr;
    h.Load(code, nVersion);
    const bool bDone = h.bRun();
    h.context.m_pEvalInstance = nullptr;
    h.context.m_SelfValue = SObjectHolder{};
    h.context.m_pSelfCode = nullptr;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    return bDone;
  };
  const std::string total = "OP_SUBTABLE b:0" + Text("Total");
  for (uint32_t nVersion : {100u, 300u, 600u}) {
    SCOPED_TRACE(nVersion);
    // Set again for each version, because the refusals at the end of the round take the switch
    // value away.
    evaluated.m_pSwitchValue = &switchValue;
    ASSERT_TRUE(run("OP_PUSH_INT32 5\n" + total + "\nOP_ASSIGN_REF\n" + total + "\nOP_INC_REF\n" + total +
                        "\nOP_DEREF\nOP_RETURN_VALUE\n",
                    nVersion, true, false))
        << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    EXPECT_EQ(nTotal(), 6);
    h.result.Clear(&h.context);
    ASSERT_TRUE(run(total + "\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(h.result.nCode(), kSlotValueObject) << "the reference is a value object";
    h.result.Clear(&h.context);
    ASSERT_TRUE(run("OP_SUBTABLE b:1\nOP_RETURN_VALUE\n", nVersion, true, true)) << gRaised.nCode;
    EXPECT_EQ(h.result.nCode(), kClassInstanceSlot);
    EXPECT_EQ(pEntryInstance(h.result), pOwn);
    h.result.Clear(&h.context);
    // An evaluation without an own object still succeeds and merely yields no instance, whereas
    // the same program outside an evaluation is refused.
    ASSERT_TRUE(run("OP_SUBTABLE b:1\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(pEntryInstance(h.result), nullptr) << "no call keeps an own object for code further down";
    h.result.Clear(&h.context);
    const std::string step =
        nVersion == 100 ? "OP_PUSH_MEMBER_BY_NAME t:\"Step\"" : "OP_PUSH_MEMBER_BY_NAME_64" + Text("Step");
    // The by-name instruction finds "Step" on the object that sub-operation 2 made current, which
    // is why 3 comes back. The run helper then checks that no current object remains.
    ASSERT_TRUE(run("OP_SUBTABLE b:2\n" + step + "\nOP_RETURN_VALUE\n", nVersion, true, true)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 3);
    h.result.Clear(&h.context);
    // Evaluated code further down the calls: the call it made keeps its own
    // object as the caller's; a call made by other code keeps none of it.
    SProcedureRun* pCall = h.context.m_runRecords.pTake();
    ASSERT_NE(pCall, nullptr);
    pCall->callerSelf = SObjectHolder{kHolderClassInstance, pOwn, nullptr, nullptr};
    pCall->pCallerSelfCode = &evaluated;
    ASSERT_TRUE(run("OP_SUBTABLE b:1\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(pEntryInstance(h.result), pOwn);
    h.result.Clear(&h.context);
    ASSERT_TRUE(run("OP_SUBTABLE b:2\n" + step + "\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 3);
    h.result.Clear(&h.context);
    // A second running code over the same block: the saved own object is matched by the running
    // code itself, so sharing the block is not enough and the result holds no instance again.
    CRunningCode other(&block);
    pCall->pCallerSelfCode = &other;
    ASSERT_TRUE(run("OP_SUBTABLE b:1\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(pEntryInstance(h.result), nullptr);
    h.result.Clear(&h.context);
    // Emptied before the record goes back, so that it carries neither pOwn nor the address of a
    // local that ends with this round.
    pCall->callerSelf = SObjectHolder{};
    pCall->pCallerSelfCode = nullptr;
    h.context.m_runRecords.GiveBack();
    ASSERT_TRUE(run("OP_SUBTABLE b:3\nOP_RETURN_VALUE\n", nVersion, true, false)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 9);
    EXPECT_EQ(switchValue.Get<int32_t>(), 9) << "a copy was pushed";
    h.result.Clear(&h.context);
    h.result.SetEmpty();
    EXPECT_EQ(pOwn->nObjectCount(), 1);

    struct SRefusal {
      std::string code;
      bool bEvaluating;
      int32_t nError;
    } const refusals[] = {
        {total + "\nOP_DEREF\nOP_RETURN_VALUE\n", false, int32_t(kErrCodeNewer)},
        {"OP_SUBTABLE b:1\nOP_RETURN_VALUE\n", false, int32_t(kErrCodeNewer)},
        {"OP_SUBTABLE b:2\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", false, int32_t(kErrCodeNewer)},
        {"OP_SUBTABLE b:3\nOP_RETURN_VALUE\n", false, int32_t(kErrCodeNewer)},
        {"OP_SUBTABLE b:0" + Text("Step") + "\nOP_DEREF\nOP_RETURN_VALUE\n", true, 2405},
        {"OP_SUBTABLE b:3\nOP_RETURN_VALUE\n", true, int32_t(kErrInvalidInstruction)},  // no switch value
    };
    evaluated.m_pSwitchValue = nullptr;
    for (const SRefusal& r : refusals) {
      SCOPED_TRACE(r.code);
      // The own object is supplied for each row, so the refusals outside an evaluation come from
      // the missing evaluation and not from a missing object.
      EXPECT_FALSE(run(r.code, nVersion, r.bEvaluating, true));
      EXPECT_EQ(gRaised.nCode, r.nError);
    }
  }
  // The class is the evaluated code's element: another name is no class.
  block.elementName = u"Circle";
  EXPECT_FALSE(run(total + "\nOP_DEREF\nOP_RETURN_VALUE\n", 600, true, false));
  EXPECT_EQ(gRaised.nCode, 2411);
  EXPECT_EQ(pOwn->nObjectCount(), 1);
  // Gives up the test's own count, the last one, while the class still exists; TearDown frees the
  // class afterwards.
  CInstance::Release(pOwn, 0, nullptr, nullptr);
}

// Opcode 128 of the base and version-7 tables: the class named by the
// text popped from the stack.
TEST_F(ServiceClassesByNameTest, ANewVariableOfAClassNamedOnTheStackIsPushed) {
  for (uint32_t nVersion : {100u, 300u}) {
    SCOPED_TRACE(nVersion);
    h.Load("OP_PUSH_TEXT_ADDR t:\"Counter\"\n128\nOP_RETURN_VALUE\n", nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    auto* pVariable = static_cast<CVariable*>(h.result.Get<IVariable*>());
    EXPECT_EQ(pVariable->m_type.nCode() & 0xfeff, kVtClassInstance);
    EXPECT_EQ(pVariable->m_type.pDescription(), counter);
    EXPECT_EQ(pVariable->nRefCount(), 1) << "the slot holds the only reference";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
  // The integer 7 is not a text, yet it is answered like an unknown class: 2411, with the operand
  // gone from the stack.
  for (const char* pszTop : {"OP_PUSH_TEXT_ADDR t:\"Circle\"", "OP_PUSH_INT32 7"}) {
    SCOPED_TRACE(pszTop);
    gRaised = SRaised{};
    h.Load(std::string(pszTop) + "\n128\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 300);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, 2411);
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the name was popped";
  }
}

// Each accessor is a new object of the caller's (count 1) with the answer
// the class's own resolution gives; the record's key is made on its first
// use and kept.
TEST_F(ServiceClassesByNameTest, AMemberAccessorIsMadeForAMemberOfTheNamedClass) {
  struct SCase {
    const char16_t* pszClass;
    const char16_t* pszMember;
    int32_t nKind;   // -1: none made
    int32_t nError;  // 0: none
  } const cases[] = {
      {u"Counter", u"Step", kAccessInstanceVariable, 0},
      {u"counter", u"TOTAL", kAccessStaticVariable, 0},
      {u"Counter", u"reset", kAccessInstanceMethod, 0},
      {u"Counter", u"Steps", -1, 2405},
      {u"Counter", u"", -1, 2405},
      {u"Circle", u"Step", -1, 2411},
      {u"", u"Step", -1, 2411},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
    // These errors arrive in the context's error object and not in gRaised, so that is what each
    // round resets.
    h.context.m_clError.Reset();
    SNamedMemberRecord record;
    record.pszName = c.pszMember;
    CMemberAccessor* pAccessor = pNewMemberAccessor(&h.context, c.pszClass, record);
    if (c.nError) {
      EXPECT_EQ(pAccessor, nullptr);
      EXPECT_EQ(h.context.m_clError.nCode, c.nError);
      continue;
    }
    ASSERT_NE(pAccessor, nullptr) << h.context.m_clError.nCode;
    EXPECT_TRUE(record.bPrepared);
    EXPECT_EQ(int32_t(pAccessor->nKind()), c.nKind);
    // The key made by the call above also finds the entry in the class's own cache, where methods
    // and variables are looked up separately. The accessor handed out must be another object that
    // agrees with the cached one on entry and offset.
    CMemberAccessor* pCached = c.nKind == kAccessInstanceMethod ? counter->pFindMethodAccessor(record.key)
                                                                : counter->pFindVariableAccessor(record.key);
    ASSERT_NE(pCached, nullptr);
    EXPECT_NE(pAccessor, pCached) << "a new accessor, not the cache's";
    EXPECT_EQ(pAccessor->pEntry(), pCached->pEntry());
    EXPECT_EQ(pAccessor->nOffset(), pCached->nOffset());
    // The record keeps its key: a second accessor from it reaches the same
    // member whatever its name now says.
    record.pszName = u"Missing";
    // A fresh lookup of "Missing" would end in 2405 with no accessor, so success here shows that
    // the prepared key is used.
    CMemberAccessor* pAgain = pNewMemberAccessor(&h.context, c.pszClass, record);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->pEntry(), pAccessor->pEntry());
    // Release returns the count that remains, so 0 shows that nothing else holds this accessor.
    EXPECT_EQ(pAgain->Release(), 0);
    EXPECT_EQ(pAccessor->Release(), 0) << "the caller held the only count";
  }
}
