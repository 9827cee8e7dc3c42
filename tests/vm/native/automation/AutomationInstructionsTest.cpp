// Automation objects driven by the oldest code: created through the
// process's gate, called and accessed by dispatch identifier and by name,
// with the stack effects of each instruction, the object's references and
// the renumbered errors of the automation component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/native/automation/AutomationDoubles.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/types/variablemodel/VariableObject.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace automationdoubles;

// Programs loaded at 100 push texts by address and use one instruction for each operation; those
// at 600 use OP_PUSH_TEXT and the OP_AUTOMATION prefix with a sub-operation byte.
constexpr uint32_t kBaseVersion = 100;
constexpr uint32_t kVersion8 = 600;

// Gives each test a machine whose automation gate is the recording fake. The gate is installed
// before any byte code runs, because a context takes the machine's gate at first need and keeps
// it. It is withdrawn in TearDown, since the machine holds a plain pointer to a member that dies
// with the fixture.
class AutomationInstructionsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    SetMachineAutomationGate(&gate);
  }
  void TearDown() override {
    SetMachineAutomationGate(nullptr);
    CRaisedErrorsTest::TearDown();
  }
  // (The oldest code pushes texts by address.)
  // Runs the text after a sentinel 99 and the creation of an object; the
  // run returns what its last instruction left on top.
  bool bRunWithObject(const std::string& below, const std::string& after, uint32_t nVersion = kBaseVersion) {
    // The text in below runs before the creation, so arguments and count lie under the object.
    // With one argument the stack is 99, 7, 1, object. The sentinel at the bottom shows an
    // instruction that takes off a slot too many or too few.
    h.Load("OP_PUSH_INT32 99\n" + below + "OP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE\n" + after +
               "\nOP_RETURN_VALUE",
           nVersion);
    return h.bRun();
  }
  // Declared before the harness and so destroyed after it: slots still alive in the harness can
  // release their objects while the gate exists.
  CFakeGate gate;
  CInterpreterHarness h;
};

TEST_F(AutomationInstructionsTest, CallsByIdentifierTakeTheObjectTheCountAndTheArguments) {
  // With two arguments the stack is 99, 7, 8, 2, object, and five slots less four leave 99 on top.
  // A count of -1 names no arguments and stays on the stack itself, so the run returns -1.
  struct Case {
    int32_t nArgs;
    std::string below;  // the arguments and the count
    int32_t nOnTop;     // what remains on top afterwards
    int32_t nRefsAfter;
  } cases[] = {
      {0, "OP_PUSH_INT32 0\n", 99, 0},
      {1, "OP_PUSH_INT32 7\nOP_PUSH_INT32 1\n", 99, 0},
      {2, "OP_PUSH_INT32 7\nOP_PUSH_INT32 8\nOP_PUSH_INT32 2\n", 99, 0},
      {-1, "OP_PUSH_INT32 -1\n", -1, 0},  // only the object is taken off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nArgs);
    // The gate hands out the same object in each round, so its record of calls must be emptied;
    // its reference count is set back to 1 by the creation.
    gate.object.calls.clear();
    ASSERT_TRUE(bRunWithObject(c.below, "OP_AUTOMATION_CALL_ID d:5")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nOnTop);
    ASSERT_EQ(gate.object.calls.size(), 1u);
    EXPECT_EQ(gate.object.calls[0].form, 'A');
    EXPECT_EQ(gate.object.calls[0].nMember, 5);
    EXPECT_EQ(gate.object.calls[0].nArgs, c.nArgs);
    // Creation leaves one reference, owned by the slot. Zero means one release; a second one would
    // show as -1.
    EXPECT_EQ(gate.object.nRefs, c.nRefsAfter) << "the slot's reference is given back once";
  }
  // A count of -2 takes nothing off: the slot keeps owning its object.
  ASSERT_TRUE(bRunWithObject("OP_PUSH_INT32 -2\n", "OP_AUTOMATION_CALL_ID d:5"));
  // The returned value has taken over the slot with its reference, so the count falls to 0 when
  // the result is cleared and not before.
  EXPECT_EQ(h.result.nKind(), kAutomationObjectSlot);
  EXPECT_EQ(gate.object.nRefs, 1);
  h.result.Clear(&h.context);
  EXPECT_EQ(gate.object.nRefs, 0);
  // Four table cases and the run with -2 make five creations.
  EXPECT_EQ(gate.created, (std::vector<std::u16string>(5, u"Sheet")));
}

TEST_F(AutomationInstructionsTest, PropertiesByIdentifierReadAndWrite) {
  // Get: the arguments are taken off, the result stays.
  ASSERT_TRUE(bRunWithObject("OP_PUSH_INT32 3\nOP_PUSH_INT32 1\n", "OP_AUTOMATION_GET_ID d:9")) << gRaised.nCode;
  // bAnswerValue is off, so the fake writes no result. The slot a result would fill, the one below
  // the arguments, still shows its 99.
  EXPECT_EQ(h.result.Get<int32_t>(), 99);
  ASSERT_EQ(gate.object.calls.size(), 1u);
  EXPECT_EQ(gate.object.calls[0].form, 'B');
  EXPECT_EQ(gate.object.calls[0].nResultFlag, 1);
  // Put: the stored value below the arguments goes too.
  ASSERT_TRUE(bRunWithObject("OP_PUSH_INT32 42\nOP_PUSH_INT32 3\nOP_PUSH_INT32 1\n", "OP_AUTOMATION_PUT_ID d:9"));
  EXPECT_EQ(h.result.Get<int32_t>(), 99);
  // The flag is what tells a put from a get, as both reach the object through the same method. The
  // stack was 99, 42, 3, 1, object, and the stored 42 goes with the rest.
  EXPECT_EQ(gate.object.calls.back().nResultFlag, 0);
  EXPECT_EQ(gate.object.nRefs, 0);
}

TEST_F(AutomationInstructionsTest, MembersByNameReadTheirArgumentSlotsAsIntegers) {
  // The object lies below the argument slots and the name.
  h.Load("OP_PUSH_INT32 99\nOP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE\nOP_PUSH_INT32 4\nOP_PUSH_INT32 6\n"
         "OP_PUSH_TEXT_ADDR t:\"Cells\"\nOP_AUTOMATION_CALL_NAME b:2\nOP_RETURN_VALUE",
         kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 99) << "the name, both slots and the object are taken off";
  ASSERT_EQ(gate.object.calls.size(), 1u);
  EXPECT_EQ(gate.object.calls[0].form, 'C');
  EXPECT_EQ(gate.object.calls[0].name, u"Cells");
  // The slots were pushed as 4, then 6, so the list the object receives runs against the order of
  // pushing.
  EXPECT_EQ(gate.object.calls[0].arguments, (std::vector<int32_t>{6, 4})) << "read from the top down";
  EXPECT_EQ(gate.object.nRefs, 0);

  h.Load("OP_PUSH_INT32 99\nOP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE\nOP_PUSH_INT32 4\n"
         "OP_PUSH_TEXT_ADDR t:\"Value\"\nOP_AUTOMATION_PROPERTY_NAME b:1\nOP_RETURN_VALUE",
         kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), kResult) << "the object's slot holds the property's value";
  EXPECT_EQ(gate.object.calls.back().form, 'D');
  // The slot now holds 55 instead of the object, and the reference it owned has still been given
  // back.
  EXPECT_EQ(gate.object.nRefs, 0);
}

TEST_F(AutomationInstructionsTest, TheCommonPrefixCarriesEverySubOperation) {
  // Sub-operation 2 creates the object, and the last one in each text is under test: 3 and 9 call
  // by identifier, 11 reads a property, 10 writes one and 7 calls by name. The write has an extra
  // 1 below its count, the value to store, which must go too for 99 to be left on top.
  struct Case {
    const char* text;
    char form;
  } cases[] = {
      {"OP_PUSH_INT32 0\nOP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:2\nOP_AUTOMATION b:3 d:5", 'A'},
      {"OP_PUSH_INT32 0\nOP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:2\nOP_AUTOMATION b:9 d:5 d:0", 'A'},
      {"OP_PUSH_INT32 0\nOP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:2\nOP_AUTOMATION b:11 d:5 d:0", 'B'},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:2\nOP_AUTOMATION b:10 d:5 d:0",
       'B'},
      {"OP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:2\nOP_PUSH_TEXT t:\"Go\" d:0\nOP_AUTOMATION b:7 b:0", 'C'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gate.object.calls.clear();
    h.Load(std::string("OP_PUSH_INT32 99\n") + c.text + "\nOP_RETURN_VALUE", kVersion8);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 99);
    ASSERT_EQ(gate.object.calls.size(), 1u);
    EXPECT_EQ(gate.object.calls[0].form, c.form);
  }
  // The run stops at the unknown sub-operation, so the 1 pushed after it is never returned.
  h.Load("OP_AUTOMATION b:12\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", kVersion8);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, int32_t(kErrCodeTooRecent)) << "an unknown sub-operation";
}

TEST_F(AutomationInstructionsTest, FailuresRaiseTheMachinesNumbers) {
  // nFailWith is the number the fake object reports; 0 means that the failure arises before any
  // object is called. In the first two cases an integer lies where the object should be. The class
  // that cannot be made shows that creation has its own number: the gate reports 130001, yet 2202
  // is raised and not the 2205 that this number is otherwise mapped to.
  struct Case {
    const char* what;
    std::string text;
    uint32_t nFailWith;
    int32_t nRaised;
  } cases[] = {
      {"no object for an identifier", "OP_PUSH_INT32 0\nOP_PUSH_INT32 1\nOP_AUTOMATION_CALL_ID d:5", 0, 2206},
      {"no object for a name", "OP_PUSH_INT32 1\nOP_PUSH_TEXT_ADDR t:\"Go\"\nOP_AUTOMATION_CALL_NAME b:0", 0, 2207},
      {"the class cannot be made", "OP_PUSH_TEXT_ADDR t:\"Missing\"\nOP_AUTOMATION_CREATE", 0, 2202},
      {"130003 from the component",
       "OP_PUSH_INT32 0\nOP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE\nOP_AUTOMATION_CALL_ID d:5", 130003, 2209},
      {"130002 from a property", "OP_PUSH_INT32 0\nOP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE\nOP_AUTOMATION_GET_ID d:5",
       130002, 2204},
      {"a control without automation", "OP_PUSH_TEXT_ADDR t:\"Button1  \"\nOP_AUTOMATION_OF_CONTROL", 0, 1017},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The raised error and the fake's failure number outlive a round, so both are set anew before
    // each program.
    gRaised = SRaised{};
    gate.object.nFailWith = c.nFailWith;
    h.Load(c.text + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", kBaseVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, c.nRaised) << std::string(gRaised.details.begin(), gRaised.details.end());
  }
}

// The four numbers do not map in sequence: 130001 gives 2205 but 130002 gives 2204, so no fixed
// offset would do. The neighbours 130000 and 130005 check that the range ends exactly there, and a
// null error is accepted.
TEST(AutomationErrorsTest, TheComponentsFourNumbersBecomeTheMachines) {
  struct Case {
    int32_t nFrom, nTo;
  } cases[] = {{130001, 2205}, {130002, 2204}, {130003, 2209}, {130004, 2208}, {130000, 130000}, {130005, 130005}, {7, 7}};
  for (const Case& c : cases) {
    CXError error;
    error.nCode = c.nFrom;
    MapAutomationError(&error);
    EXPECT_EQ(error.nCode, c.nTo) << c.nFrom;
  }
  MapAutomationError(nullptr);
}

TEST(AutomationGateTest, WithoutAComponentTheGateIsMissing) {
  SetMachineAutomationGate(nullptr);
  CExecContext context;
  CXError error;
  EXPECT_FALSE(bEnsureAutomationGate(&context, &error));
  EXPECT_TRUE(error.bIsError());
  // A failed attempt stores nothing in the context, so the same context can take a gate installed
  // later, as it does next.
  EXPECT_EQ(context.m_pAutomationGate, nullptr);
  CFakeGate gate;
  SetMachineAutomationGate(&gate);
  EXPECT_TRUE(bEnsureAutomationGate(&context, &error));
  EXPECT_EQ(context.m_pAutomationGate, &gate) << "the context keeps the machine's gate";
  // Must come before the local gate dies, because this test has no fixture to withdraw it.
  // Contexts that already took the gate are not affected, so replacing the machine's gate does not
  // reach them.
  SetMachineAutomationGate(nullptr);
  EXPECT_TRUE(bEnsureAutomationGate(&context, &error)) << "once taken, the context holds it";
}

// A language object that gives an automation interface (or none).
class CLanguageObject final : public CVariableObject {
 public:
  explicit CLanguageObject(IAutomationObject* pInterface) noexcept : m_pInterface(pInterface) {}
  int32_t nGetKind() noexcept override { return 0; }
  void* pGetAutomationProxy() noexcept override {
    if (!m_pInterface) return nullptr;
    // The caller receives a reference of its own, which it must give back; the constructor takes
    // none.
    m_pInterface->AddRef();
    // The cast comes before the conversion to void*, because whoever reads the pointer back must
    // name the same base class for the address to be right.
    return static_cast<IValueInterface*>(m_pInterface);
  }
  // The object lives on the test's stack, so deletion is recorded instead of carried out.
  void DeleteThis(bool) noexcept override { bDeleted = true; }
  bool bDeleted = false;

 private:
  IAutomationObject* m_pInterface;
};

// The slot of a language object: owned, with its only reference.
void PutLanguageObject(CStackEntry* pSlot, CLanguageObject* pObject) {
  // The slot copies the bytes of the pointer, so it must already be an IVariable* and not a
  // pointer to the derived class.
  IVariable* pVariable = pObject;
  pSlot->SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 1);
}

TEST_F(AutomationInstructionsTest, SlotsGiveTheirAutomationObject) {
  struct Case {
    const char* what;
    uint16_t nCode;
    bool bLanguageObject;
    bool bGivesInterface;
    bool bFound;
  } const cases[] = {
      {"automation value", kAutomationObjectSlot, false, false, true},
      {"null automation value", kAutomationObjectSlot | 0x0100, false, false, true},
      {"language object with an interface", kSlotValueObject, true, true, true},
      {"language object without one", kSlotValueObject, true, false, false},
      {"integer", 8, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gate.object.nRefs = 1;
    CLanguageObject language(c.bGivesInterface ? &gate.object : nullptr);
    CStackEntry slot{};
    if (c.bLanguageObject) {
      PutLanguageObject(&slot, &language);
    } else if (c.nCode == 8) {
      slot.SetInt32(5);
    } else {
      void* pInterface = static_cast<IValueInterface*>(&gate.object);
      // The last argument, 0, makes the slot a borrower, where PutLanguageObject passes 1 for an
      // owner. These cases therefore leave the object's references alone.
      slot.SetRaw(c.nCode, &pInterface, sizeof pInterface, 0);
    }
    IAutomationObject* pFound = pGetAutomationObject(&h.context, &slot);
    EXPECT_EQ(pFound, c.bFound ? &gate.object : nullptr);
    if (!c.bLanguageObject) continue;
    // Asking for the interface changes the slot itself. With an interface, the references go from
    // 1 to 2, the slot becomes an automation slot that owns the new one, and the language object
    // is released at once. Without one, the slot keeps the language object until it is cleared.
    EXPECT_EQ(language.bDeleted, c.bGivesInterface) << "released once it gave its interface";
    EXPECT_EQ(slot.nKind(), c.bGivesInterface ? kAutomationObjectSlot : kSlotValueObject);
    EXPECT_EQ(gate.object.nRefs, c.bGivesInterface ? 2 : 1);
    slot.Clear(&h.context);
    EXPECT_TRUE(language.bDeleted);
    EXPECT_EQ(gate.object.nRefs, 1) << "the interface's reference is given back with the slot";
  }
}

TEST_F(AutomationInstructionsTest, ALanguageObjectIsCalledThroughItsInterface) {
  gate.object.nRefs = 1;
  CLanguageObject language(&gate.object);
  CExecContext& context = h.context;
  CStackEntry* pBase = context.m_pStackTop;
  (context.m_pStackTop++)->SetInt32(0);  // the argument count
  PutLanguageObject(context.m_pStackTop++, &language);
  // The count lies under the object, as the byte code lays it out. The lookup turns the top slot
  // into an automation slot, so the call below can treat it like one made by a creation.
  IAutomationObject* pObject = pGetAutomationObject(&context, context.m_pStackTop - 1);
  ASSERT_EQ(pObject, &gate.object);
  EXPECT_TRUE(bAutomationCallByNumber(&context, pObject, 5, 0));
  // Both slots are gone: the count of 0 and the object.
  EXPECT_EQ(context.m_pStackTop, pBase);
  ASSERT_EQ(gate.object.calls.size(), 1u);
  EXPECT_EQ(gate.object.calls[0].nMember, 5);
  EXPECT_TRUE(language.bDeleted);
  // The count went from 1 to 2 when the interface was handed out and back to 1 when the call took
  // its slot off; the reference left is the test's own.
  EXPECT_EQ(gate.object.nRefs, 1) << "the interface the language object gave is given back once";
}

}  // namespace
