/*
 * Checks which element of which component builtins 88, 92, 95, 96 and 119 hand their call on to.
 * CForwardingElements puts a CNotingComponent in the place of components 1 and 21, and their
 * elements all lead to NoteCall, which stores what it saw in gForwarded and answers its own
 * number. CNamedElements turns names into windows or reports, whose kind decides the target. A
 * test runs an assembled call and compares gForwarded with the expected target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/ModuleMessages.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/builtins/codecalls/Forwarding.h"
#include "vm/builtins/support/BuiltinSupport.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kWithValues = 88, kWithoutValue = 92, kCondition = 95, kConfirm = 96, kByObjectKind = 119;

// What the element a call was handed on to saw.
struct SForwarded {
  uint32_t component = 0;
  uint32_t element = 0;
  uint32_t arguments = 0;
};
// Global because NoteCall is a plain function that knows no test object. Component 0 means that no
// call arrived, as the two noting components are 1 and 21.
SForwarded gForwarded;

// Stands for a component that has every element below 240: each one notes
// its call and answers its own element number.
void NoteCall(CElementCallRecord* call, CComponentBase*, void**) {
  gForwarded = {call->nComponent, call->nElement, call->nArgCount};
  // With the element number as result, a test can also see that the target's answer comes back
  // through the forwarding builtin.
  SetIntResult(*call, int32_t(call->nElement));
}
class CNotingComponent {
 public:
  explicit CNotingComponent(uint32_t component) : library(pNewVMLibraryObject()), records(240) {
    // One entry serves all 240 records, so NoteCall learns from the call record which element was
    // meant. The records hold the address of entry, and entry that of signature; the component
    // therefore has to stay where it was built.
    entry.handler = reinterpret_cast<uintptr_t>(&NoteCall);
    entry.signature = reinterpret_cast<uintptr_t>(&signature);
    entry.flags = kSyntaxOpenList;
    for (uint32_t n = 0; n < records.size(); ++n) {
      // The component sits above the low 16 bits and the element within them: component 21,
      // element 14 gives 0x0115000E.
      records[n].id = (1u << 24) | (component << 16) | n;
      records[n].word28 = reinterpret_cast<uintptr_t>(&entry);
    }
  }
  ~CNotingComponent() {
    if (library) library->Destroy(1);
  }
  CVMLibraryObject* library;
  std::vector<SElementRecord> records;
  SOverloadEntry entry{};
  uint32_t signature = 8;
};

class CForwardingElements final : public IComponentElementSource {
 public:
  bool bLoadComponentElementTables(int32_t nComponent, uint32_t nLoadWord, void* pManager, SComponentEntry* pEntry,
                                   CXError* pError) noexcept override {
    // Other components come from the ordinary machine elements, so the forwarding builtins
    // themselves are the real ones.
    CNotingComponent* other = nComponent == 1 ? &windows : nComponent == 21 ? &reports : nullptr;
    if (!other) return machine.bLoadComponentElementTables(nComponent, nLoadWord, pManager, pEntry, pError);
    pEntry->pLibrary = other->library;
    pEntry->nFunctionCount = uint32_t(other->records.size());
    // The table receives a pointer into the component's own vector, not a copy, so the records
    // have to outlive the table.
    pEntry->pFunctions = other->records.data();
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"C"; }
  CComponentBase* pManagerLibraryObject(int32_t nComponent) noexcept override {
    return nComponent == 1 ? windows.library : nComponent == 21 ? reports.library : machine.library;
  }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u""; }

  CMachineElements machine;
  CNotingComponent windows{1}, reports{21};
};

// Windows and reports known by name: kind 2 a window, kind 3 a report.
struct SNamed {
  int32_t kind;
};
SNamed gWindow{2}, gReport{3};
class CNamedElements final : public IElementServices {
 public:
  void AddRef(void*) noexcept override {}
  void Release(void*) noexcept override {}
  void* pFindFromWindow(CExecContext*, void*, std::u16string_view name) noexcept override {
    // Main is a window and Sales a report; any other name gives null, which leads to the
    // unknown-name error.
    if (name == u"Main") return &gWindow;
    if (name == u"Sales") return &gReport;
    return nullptr;
  }
  // Nothing is ever cached, so a lookup has to go through pFindFromWindow.
  void* pCachedElement(CExecContext*, std::u16string_view) noexcept override { return nullptr; }
  void CacheElement(CExecContext*, std::u16string_view, void*) noexcept override {}
  int32_t nElementKind(void* element) noexcept override { return static_cast<SNamed*>(element)->kind; }
};

class ForwardingTest : public CRaisedErrorsTest {
 protected:
  ForwardingTest() : table(elements, nullptr, 0) { h.context.m_pElementTable = &table; }
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    SetElementServices(&named);
    gForwarded = {};
  }
  void TearDown() override {
    // The services pointer is global while named belongs to this fixture, so it is taken back
    // before the fixture ends.
    SetElementServices(nullptr);
    // A result that owns its value is cleared while the context still has its element table.
    if (h.result.m_nOwns) h.result.Clear(&h.context);
    h.context.m_pElementTable = nullptr;
    CRaisedErrorsTest::TearDown();
  }
  bool bRun(const std::string& code) {
    h.Load(Returning(code), 600);
    return h.bRun();
  }
  // Declared before table, which is built from it; members are destroyed in reverse order, so the
  // table goes first.
  CForwardingElements elements;
  CComponentElementTable table;
  CNamedElements named;
  CInterpreterHarness h;
};

TEST_F(ForwardingTest, WindowsGoToTheControlLibraryAndReportsToTheReportComponent) {
  struct SCase {
    uint32_t element;
    int syntax;
    const char* name;
    std::string more;
    uint32_t count;
    uint32_t component;
    uint32_t target;
  };
  // The name counts among the arguments and is handed on with them: in the second row Sales, 1 and
  // 2 make three, and the report kind sends them to component 21, element 14.
  const SCase cases[] = {
      {kWithValues, 0, "Main", "\nOP_PUSH_TEXT t:\"x\" d:0", 2, 1, 196},
      {kWithValues, 2, "Sales", "\nOP_PUSH_INT32 1\nOP_PUSH_INT32 2", 3, 21, 14},
      {kWithoutValue, 0, "Main", "", 1, 1, 235},
      {kWithoutValue, 0, "Sales", "", 1, 21, 16},
  };
  for (const SCase& c : cases) {
    // Cleared for each row, so that a call that is not handed on cannot pass with the values of
    // the row before.
    gForwarded = {};
    const std::string arguments = std::string("OP_PUSH_TEXT t:\"") + c.name + "\" d:0" + c.more;
    ASSERT_TRUE(bRun(CallCode(arguments, int(c.count), c.element, c.syntax))) << c.element << " " << gRaised.nCode;
    EXPECT_EQ(gForwarded.component, c.component) << c.element;
    EXPECT_EQ(gForwarded.element, c.target);
    EXPECT_EQ(gForwarded.arguments, c.count) << "the same arguments";
    EXPECT_EQ(h.result.Get<int32_t>(), int32_t(c.target)) << "the target's result";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The error names the function that was called, in the run's language.
TEST_F(ForwardingTest, AnUnknownNameIsReportedAndNothingIsCalled) {
  // A published machine with its messages installed is needed here because the wording of the
  // error is compared, not just its code.
  CVM vm(nullptr);
  CVM::Publish(&vm);
  CXError error;
  ASSERT_NE(vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0, u"", &error), nullptr);
  InterpreterHooks().NotifyFatalError = RecordRaised;  // the machine installed its own display
  InterpreterHooks().nShowFatalError = nullptr;
  InstallVmMessages();
  for (uint32_t element : {kWithValues, kWithoutValue}) {
    gRaised = {};
    EXPECT_FALSE(bRun(CallCode("OP_PUSH_TEXT t:\"Nobody\" d:0", 1, element, 0)));
    EXPECT_EQ(gRaised.nCode, int32_t(kErrUnknownWindowOrReport));
    CRefString function;
    // The expected name is looked up by element number, so the message has to name builtin 88 or
    // 92 itself and not the element it forwards to.
    ElementNameOfNumber(&function, int32_t(element));
    ASSERT_FALSE(function.bIsNull());
    EXPECT_EQ(gRaised.message, u"La fonction <" + std::u16string(function.pszGet()) + u"> n'est pas disponible ici.");
    // Still the cleared value from SetUp: the error came before any forwarding.
    EXPECT_EQ(gForwarded.component, 0u);
  }
  // The messages and module data are given up first, then the machine is unpublished while it
  // still exists, as it is a local of this test.
  ReleaseVmMessages();
  SetVmModuleInfo(nullptr);
  CVM::Publish(nullptr);
}

TEST_F(ForwardingTest, ConditionsAndTruthValuesGoToTheControlLibrary) {
  // No name is looked up for these two: 95 goes to element 129 and 96 to element 152 whatever the
  // argument says.
  ASSERT_TRUE(bRun(CallCode("OP_PUSH_TEXT t:\"a=1\" d:0", 1, kCondition, 0)));
  EXPECT_EQ(gForwarded.component, 1u);
  EXPECT_EQ(gForwarded.element, 129u);
  ASSERT_TRUE(bRun(CallCode("OP_PUSH_INT32 1", 1, kConfirm, 0)));
  EXPECT_EQ(gForwarded.element, 152u);
  // Plain values have no object kind: they go to the control library.
  ASSERT_TRUE(bRun(CallCode("OP_PUSH_INT32 0\nOP_PUSH_INT32 4", 2, kByObjectKind, 0)));
  EXPECT_EQ(gForwarded.component, 1u);
  EXPECT_EQ(gForwarded.element, 117u);
}

}  // namespace
