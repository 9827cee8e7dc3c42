/*
 * Tests the shared binding of the control library's gate: bInitObjGate gets the gate from a
 * component manager, checks versions in both directions and counts its uses. The fixture's
 * FakeManager hands out the fixture's FakeGate, which answers as the test sets it and records what
 * it was asked. The binding outlives a single call, so tests that need a fresh attempt call
 * ReleaseObjGate first.
 */
#include <gtest/gtest.h>

#include "common/component/MessageTable.h"
#include "common/errors/ModuleMessages.h"
#include "tests/component/support/GateDoubles.h"
#include "tests/component/support/MessageTableBuilder.h"

namespace {

class ObjGateTest : public ::testing::Test {
 protected:
  void SetUp() override { manager.gate = &gate; }
  // The binding points at the gate member, so it has to end before the fixture is destroyed.
  void TearDown() override { ReleaseObjGate(); }

  FakeGate gate;
  FakeManager manager;
  CXError error;
};

TEST_F(ObjGateTest, BindsOnceAndHandsTheManagerToTheGate) {
  ASSERT_TRUE(bInitObjGate(&manager, &error));
  EXPECT_EQ(manager.askedClass, kClassObjGate);
  EXPECT_EQ(manager.askedComponent, kControlsComponent);
  EXPECT_EQ(manager.askedName, u"ObjGate");
  EXPECT_EQ(gate.askedCaller, u"kp200vm.dll");
  EXPECT_EQ(gate.askedVersion, u"20.0.146.0");
  EXPECT_EQ(gate.boundManager, &manager);
  EXPECT_EQ(BoundObjGate(), &gate);
  EXPECT_FALSE(error.bIsError());

  // The gate is already bound: this call adds a use and does not ask the manager again.
  EXPECT_TRUE(bInitObjGate(&manager, &error));
  EXPECT_EQ(manager.creates, 1);
}

TEST_F(ObjGateTest, TheLastUseGivenBackDeletesTheGate) {
  ASSERT_TRUE(bInitObjGate(&manager, &error));
  ASSERT_TRUE(bInitObjGate(&manager, &error));
  // Two successful calls made two uses, so the first one given back leaves the gate bound.
  ReleaseObjGateUse();
  EXPECT_EQ(BoundObjGate(), &gate);
  EXPECT_EQ(gate.deletes, 0);
  ReleaseObjGateUse();
  EXPECT_EQ(BoundObjGate(), nullptr);
  EXPECT_EQ(gate.deletes, 1);
  ReleaseObjGateUse();  // no use left: nothing happens
  EXPECT_EQ(gate.deletes, 1);
  ASSERT_TRUE(bInitObjGate(&manager, &error)) << "the next use binds again";
  EXPECT_EQ(manager.creates, 2);
}

// The first case is refused by the gate itself. In the other two the gate accepts, but its version
// is below 15.00Aa; 9.0 also needs the major number compared as a number, since as text "9" sorts
// after "15".
TEST_F(ObjGateTest, RefusalsReportTheirMessageAndLeaveNoGate) {
  struct Case {
    bool accepts;
    const char16_t* version;
    uint32_t message;
  } cases[] = {
      {false, u"20.0.250.12", kMsgCallerRefusedByControls},
      {true, u"14.99Zz", kMsgControlsTooOld},
      {true, u"9.0", kMsgControlsTooOld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message);
    // A failed attempt is remembered until the release, so each case has to start by clearing the
    // one before.
    ReleaseObjGate();
    gate.accepts = c.accepts;
    gate.version = c.version;
    gate.boundManager = nullptr;
    gate.deletes = 0;
    CXError refused;
    EXPECT_FALSE(bInitObjGate(&manager, &refused));
    EXPECT_EQ(refused.nLevel, kErrorLevelError);
    ASSERT_EQ(refused.nMessageIdCount(), 1u);
    EXPECT_EQ(refused.nMessageId(0), c.message);
    // The manager is handed over only after both checks, and the refused gate is deleted once.
    EXPECT_EQ(gate.boundManager, nullptr);
    EXPECT_EQ(gate.deletes, 1);
    // A later call must not report the refused gate as bound.
    EXPECT_FALSE(bInitObjGate(&manager, nullptr));
    EXPECT_EQ(BoundObjGate(), nullptr);
  }
}

TEST_F(ObjGateTest, AFailedCreationIsNotRetriedNorReportedAsBound) {
  manager.gate = nullptr;
  EXPECT_FALSE(bInitObjGate(&manager, &error));
  EXPECT_TRUE(error.bIsError());
  EXPECT_FALSE(bInitObjGate(&manager, &error));
  EXPECT_EQ(manager.creates, 1);
}

TEST_F(ObjGateTest, TheRefusalNamesBothSidesAndTheirVersions) {
  std::vector<uint8_t> table =
      BuildMessageTable({{kMsgCallerRefusedByControls, 0, true, u"%1|%2|%3|%5!S!|%6!S!|%7"},
                         {kMsgControlsTooOld, 0, false, u"%1|%2|%3!S!|%5!S!|%6"}});
  static CMessageTable* messages;
  CMessageTable own(table);
  messages = &own;
  ModuleInfo vm = *VmModuleInfo();
  // A lambda without captures converts to a plain function pointer, so it reaches the local table
  // through the static pointer.
  vm.messageLookup = [](MessageLookup* request) noexcept { return messages->Search(request); };
  SetVmModuleInfo(&vm);

  gate.accepts = false;
  EXPECT_FALSE(bInitObjGate(&manager, &error));
  ASSERT_NE(error.pszMessage, nullptr);
  EXPECT_EQ(std::u16string(error.pszMessage), u"kp200vm.dll|kv200obj.dll|10.00Ak|15.00Aa|20.0.146.0|20.0.250.12");

  ReleaseObjGate();
  gate.accepts = true;
  gate.version = u"14.0";
  CXError tooOld;
  EXPECT_FALSE(bInitObjGate(&manager, &tooOld));
  ASSERT_NE(tooOld.pszMessage, nullptr);
  EXPECT_EQ(std::u16string(tooOld.pszMessage), u"kp200vm.dll|kv200obj.dll|15.00Aa|20.0.146.0|14.0");
  // Takes the replacement away before vm and own, both locals, go out of scope.
  SetVmModuleInfo(nullptr);
}

}  // namespace
