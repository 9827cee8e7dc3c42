// Automation objects created into variables: the variable takes the new
// object's handle and gives back what it held, refusals leave it as it
// was, and every handle goes back to the automation object that made it,
// never to the managed bridge that owns the other handles of the code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/native/automation/AutomationDoubles.h"
#include "tests/vm/native/managed/RecordingBridge.h"
#include "vm/interpreter/native/AutomationVariables.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace automationdoubles;

class AutomationVariablesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gate.bFreshObjects = true;
    SetMachineAutomationGate(&gate);
  }
  void TearDown() override {
    SetMachineAutomationGate(nullptr);
    CRaisedErrorsTest::TearDown();
  }
  // Runs the name's push and the creation into local 0 (base table).
  static bool bCreate(CInterpreterHarness& h, const std::string& push, uint16_t nLocal = 0) {
    h.Load(push + "\nOP_AUTOMATION_CREATE_LOCAL w:" + std::to_string(nLocal) + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE",
           100);
    return h.bRun();
  }
  static void* HandleIn(CVariable* pVariable) {
    void* pHandle = nullptr;
    std::memcpy(&pHandle, pVariable->pGetData(), sizeof pHandle);
    return pHandle;
  }
  static void* InterfaceOf(CFakeObject& object) { return static_cast<IValueInterface*>(&object); }

  CFakeGate gate;
  CRecordingBridge bridge;  // present, so that a misrouted handle shows
};

TEST_F(AutomationVariablesTest, TheVariableTakesTheHandleAndGivesBackWhatItHeld) {
  struct SForm {
    const char* what;
    uint32_t nVersion;
    std::string text;
  } const forms[] = {
      {"base opcode", 100, "OP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE_LOCAL w:0"},
      {"sub-operation 0", 600, "OP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:0 w:0"},
  };
  for (const SForm& form : forms) {
    for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
      SCOPED_TRACE(std::string(form.what) + " " + std::to_string(nCode));
      gate.made.clear();
      {
        CInterpreterHarness h;
        CVariable* pLocal = h.AddLocal(nCode);
        for (size_t nRun = 1; nRun <= 2; ++nRun) {
          h.Load(form.text + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", form.nVersion);
          ASSERT_TRUE(h.bRun()) << gRaised.nCode;
          ASSERT_EQ(gate.made.size(), nRun);
          EXPECT_EQ(HandleIn(pLocal), InterfaceOf(gate.made.back()));
          EXPECT_EQ(gate.made.back().nRefs, 1);
        }
        EXPECT_EQ(gate.made[0].nRefs, 0) << "the object held before is given back";
        // A duplicate of the handle is a reference of the object's own.
        IAutomationHandles* pHandles = pAutomationHandles();
        ASSERT_NE(pHandles, nullptr);
        void* pCopy = pHandles->pDuplicate(HandleIn(pLocal));
        EXPECT_EQ(pCopy, HandleIn(pLocal));
        EXPECT_EQ(gate.made[1].nRefs, 2);
        pHandles->ReleaseHandle(pCopy);
        EXPECT_EQ(gate.made[1].nRefs, 1);
      }
      EXPECT_EQ(gate.made[1].nRefs, 0) << "the variable gives its object back when it goes";
      EXPECT_TRUE(bridge.Held().empty()) << "no automation handle reached the managed bridge";
    }
  }
}

TEST_F(AutomationVariablesTest, ARefusedCreationLeavesTheVariableAsItWas) {
  struct SCase {
    const char* what;
    uint16_t nCode;
    std::string push;
    uint16_t nLocal;
    int32_t nError;
    size_t nMade;  // objects made, the one held before included
  } const cases[] = {
      {"a text variable", 16, "OP_PUSH_TEXT_ADDR t:\"Sheet\"", 0, int32_t(kErrInvalidInstruction), 0},
      {"no such local", kVtAutomation, "OP_PUSH_TEXT_ADDR t:\"Sheet\"", 1, int32_t(kErrInvalidInstruction), 1},
      {"a class not made", kVtAutomation, "OP_PUSH_TEXT_ADDR t:\"Missing\"", 0, int32_t(kErrAutomationNotCreatedInto),
       1},
      {"a name that is no text", kVtAutomation, "OP_PUSH_INT32 5", 0, int32_t(kErrAutomationClassNotText), 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    {
      CInterpreterHarness h;
      CVariable* pLocal = h.AddLocal(c.nCode);
      if (c.nCode == kVtAutomation) {
        ASSERT_TRUE(bCreate(h, "OP_PUSH_TEXT_ADDR t:\"Kept\""));
      }
      void* pBefore = HandleIn(pLocal);
      gRaised = SRaised{};
      EXPECT_FALSE(bCreate(h, c.push, c.nLocal));
      EXPECT_EQ(gRaised.nCode, c.nError);
      ASSERT_EQ(gate.made.size(), c.nMade);
      EXPECT_EQ(HandleIn(pLocal), pBefore);
      if (c.nMade) {
        EXPECT_EQ(gate.made[0].nRefs, 1);
      }
    }
    if (c.nMade) {
      EXPECT_EQ(gate.made[0].nRefs, 0);
    }
  }
  EXPECT_TRUE(bridge.Held().empty());
}

// A local that is a view of another variable (a parameter passed by
// reference) takes the new object into the storage it shares; the object
// held there before is given back.
TEST_F(AutomationVariablesTest, AViewGivesBackTheObjectItsStorageHeld) {
  gate.made.clear();
  {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kVtAutomation);
    CVariable* pView = pLocal->pDuplicate();
    ASSERT_NE(pView, nullptr);
    for (size_t nRun = 1; nRun <= 2; ++nRun) {
      h.Load("OP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE_LOCAL w:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
      h.code->SetLocal(0, pView);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      ASSERT_EQ(gate.made.size(), nRun);
      EXPECT_EQ(HandleIn(pLocal), InterfaceOf(gate.made.back()));
      EXPECT_EQ(gate.made.back().nRefs, 1);
    }
    EXPECT_EQ(gate.made[0].nRefs, 0) << "the object held before is given back";
    pView->Release();
  }
  EXPECT_EQ(gate.made[1].nRefs, 0);
  EXPECT_TRUE(bridge.Held().empty());
}

// An object held in a variable of either code is reached by the calls by
// identifier and by name through the variable's pushed value; the
// variable keeps its own reference.
TEST_F(AutomationVariablesTest, TheCallsReachTheObjectOfAVariable) {
  const struct SCall {
    const char* what;
    std::string text;
    char form;
  } calls[] = {
      {"by identifier", "OP_PUSH_INT32 0\nOP_PUSH_LOCAL 0\nOP_AUTOMATION_CALL_ID d:5", 'A'},
      {"by name", "OP_PUSH_LOCAL 0\nOP_PUSH_TEXT_ADDR t:\"Cells\"\nOP_AUTOMATION_CALL_NAME b:0", 'C'},
  };
  for (const SCall& call : calls) {
    for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
      SCOPED_TRACE(std::string(call.what) + " " + std::to_string(nCode));
      gate.made.clear();
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        h.AddLocal(nCode);
        h.Load("OP_PUSH_INT32 7\nOP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE_LOCAL w:0\n" + call.text +
                   "\nOP_RETURN_VALUE",
               100);
        ASSERT_TRUE(h.bRun()) << gRaised.nCode;
        EXPECT_EQ(h.result.Get<int32_t>(), 7) << "the call's slots are taken off";
        ASSERT_EQ(gate.made.size(), 1u);
        ASSERT_EQ(gate.made[0].calls.size(), 1u);
        EXPECT_EQ(gate.made[0].calls[0].form, call.form);
        EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
      }
      EXPECT_EQ(gate.made[0].nRefs, 0);
      EXPECT_TRUE(bridge.Held().empty());
    }
  }
}

// A variable of either code that holds the managed bridge's handle holds
// no automation object: the calls are refused and the handle stays with
// the variable, given back once when it goes.
TEST_F(AutomationVariablesTest, TheCallsRefuseAManagedHandleAndLeaveItHeld) {
  const struct SCall {
    const char* what;
    std::string text;
    int32_t nError;
  } calls[] = {
      {"by identifier", "OP_PUSH_INT32 0\nOP_PUSH_LOCAL 0\nOP_AUTOMATION_CALL_ID d:5", 2206},
      {"by name", "OP_PUSH_LOCAL 0\nOP_PUSH_TEXT_ADDR t:\"Cells\"\nOP_AUTOMATION_CALL_NAME b:0", 2207},
  };
  for (const SCall& call : calls) {
    for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
      SCOPED_TRACE(std::string(call.what) + " " + std::to_string(nCode));
      gRaised = SRaised{};
      const ManagedHandle hManaged = bridge.hNew();
      {
        CInterpreterHarness h;
        CVariable* pLocal = h.AddLocal(nCode);
        void* pHandle = reinterpret_cast<void*>(uintptr_t(hManaged));
        std::memcpy(pLocal->pGetData(), &pHandle, sizeof pHandle);
        h.Load(call.text + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
        EXPECT_FALSE(h.bRun());
        EXPECT_EQ(gRaised.nCode, call.nError);
        EXPECT_EQ(HandleIn(pLocal), pHandle);
        EXPECT_EQ(bridge.Held(), std::vector<ManagedHandle>{hManaged}) << "the variable's reference only";
      }
      EXPECT_TRUE(bridge.Held().empty());
    }
  }
}

// The record of an automation object goes with its last handle: the same
// address handed over later is another owner's handle (the managed
// bridge's), never the object that went.
TEST_F(AutomationVariablesTest, AnObjectIsForgottenWithItsLastHandle) {
  gate.made.clear();
  void* pHandle = nullptr;
  {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kVtAutomation);
    ASSERT_TRUE(bCreate(h, "OP_PUSH_TEXT_ADDR t:\"Sheet\""));
    pHandle = HandleIn(pLocal);
  }
  ASSERT_EQ(gate.made.size(), 1u);
  ASSERT_EQ(gate.made[0].nRefs, 0);
  IAutomationHandles* pHandles = pAutomationHandles();
  ASSERT_NE(pHandles, nullptr);
  const auto h = ManagedHandle(reinterpret_cast<uintptr_t>(pHandle));
  EXPECT_EQ(pHandles->pDuplicate(pHandle), pHandle);
  EXPECT_EQ(gate.made[0].nRefs, 0);
  EXPECT_EQ(bridge.Held(), std::vector<ManagedHandle>{h});
  pHandles->ReleaseHandle(pHandle);
  EXPECT_EQ(gate.made[0].nRefs, 0);
  EXPECT_TRUE(bridge.Held().empty());
}

}  // namespace
