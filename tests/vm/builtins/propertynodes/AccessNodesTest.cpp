/*
 * Exercises property access nodes: control nodes, which reach their target through the bound gate,
 * object nodes for a target's own properties, and window nodes made from a window record. The
 * fixture installs one property table for both families and binds a fake gate; tests then make a
 * node on a fake target, usually bind a property id, and read, write, step or query it. A node
 * owns one reference to its target, so a target count back at 1 shows that the node let go.
 * Commands may also travel along a context's chain of hooks, where a counting hook observes them.
 */
#include "vm/builtins/propertynodes/AccessNodes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/component/support/GateDoubles.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/builtins/interception/ExecHooks.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

constexpr uint16_t kInt = 8;
constexpr uint16_t kText = 16;

// Both families: ids 0-5 typed as below, 46 text, every other id up to 255
// an integer; 300 lies outside the tables.
struct Tables {
  Tables() {
    // Every entry is given the integer type first, so the special ids below have to be set after
    // this loop.
    for (auto& d : descriptors) d.declaredType = kInt;
    descriptors[2].declaredType = kText;
    descriptors[3].declaredType = 126;
    descriptors[4].declaredType = 131;
    descriptors[5].declaredType = 31;
    descriptors[46].declaredType = kText | 0x0100;
    // Each descriptor's component id equals its index, so the id a node is bound to is also the id
    // that arrives at the fake target.
    for (int32_t i = 0; i < 256; ++i) descriptors[i].componentId = int16_t(i);
    InstallPropertyTable(kFamilyGate, &table);
    InstallPropertyTable(kFamilyOwnProperty, &table);
  }
  // The installed pointers refer to a member of this object, so they must be withdrawn before it
  // goes away.
  ~Tables() {
    InstallPropertyTable(kFamilyGate, nullptr);
    InstallPropertyTable(kFamilyOwnProperty, nullptr);
  }
  SNodePropertyDescriptor descriptors[256];
  // The first number is the highest id rather than the count: 256 descriptors cover ids 0 to 255.
  SPropertyTable table{255, descriptors};
};

class AccessNodesTest : public ::testing::Test {
 protected:
  // A node of the kind on the target (the node takes a reference).
  CAccessNode* Node(bool bGate, FakeTarget& target) {
    // The new node adopts this reference instead of adding one, so the target goes from 1 to 2
    // here and back to 1 when the node is released.
    target.AddRef();
    return bGate ? pNewControlNode(&target, 0) : pNewObjectNode(&target, 0);
  }
  static CStackEntry IntEntry(int32_t n) {
    CStackEntry entry;
    entry.SetInt32(n);
    return entry;
  }

  // Members are destroyed in reverse order, so the tables declared first stay installed until the
  // gate and both targets are gone.
  Tables tables;
  BoundFakeGate gate;
  FakeTarget control{u"BTN", kTargetFamilyControl, 1};
  FakeTarget object{u"OBJ", kTargetFamilyOwnProperties, 2};
};

struct PropertyCase {
  const char* name;
  bool gate;
  int32_t id;  // -1: the node without a property id
  char operation;  // r read, w write 5, + increment, - decrement
  int32_t readId;  // the id the operation reaches
  int32_t expected;
};

TEST_F(AccessNodesTest, PropertiesReadWrittenAndStepped) {
  const PropertyCase cases[] = {
      {"gate read by id", true, 7, 'r', 7, 70},
      {"gate default property", true, -1, 'r', 1, 10},
      {"own read by id", false, 7, 'r', 7, 70},
      {"own default property", false, -1, 'r', 0, 0},
      {"gate write", true, 7, 'w', 7, 5},
      {"own write default", false, -1, 'w', 0, 5},
      {"gate increment", true, 7, '+', 7, 71},
      {"own decrement", false, 7, '-', 7, 69},
      {"gate decrement of default", true, -1, '-', 1, 9},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTarget& target = c.gate ? control : object;
    // Each property is preset to ten times its id, so a value tells which property was reached. A
    // default read giving 10 came from id 1 and one giving 0 from id 0; decrementing the gate's
    // default gives 10 - 1 = 9.
    for (int32_t id : {0, 1, 7}) target.SetInt(id, id * 10);
    CAccessNode* pNode = Node(c.gate, target);
    ASSERT_NE(pNode, nullptr);
    // Binding -1 leaves the node without an id, and the operation then falls back on the default
    // property: 1 for control nodes, 0 for object nodes.
    pNode->bBindProperty(c.id, nullptr);
    CXError error;
    if (c.operation == 'r') {
      CStackEntry out;
      out.SetEmpty();
      ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, &error, 0));
      int32_t n = -1;
      ASSERT_TRUE(bConvertToInt32(out, &n, 0, nullptr));
      EXPECT_EQ(n, c.expected);
      out.Clear(nullptr);
    } else if (c.operation == 'w') {
      ASSERT_TRUE(pNode->bSetPropriete(IntEntry(5), nullptr, &error, 0));
      EXPECT_EQ(target.Int(c.readId), c.expected);
    } else {
      ASSERT_TRUE(c.operation == '+' ? pNode->bIncrement(nullptr, &error) : pNode->bDecrement(nullptr, &error));
      EXPECT_EQ(target.Int(c.readId), c.expected);
    }
    EXPECT_FALSE(error.bIsError());
    pNode->Release();
    EXPECT_EQ(target.refs, 1);
  }
  // Shows that the control cases really passed through the gate and did not reach the target
  // directly.
  EXPECT_GT(gate.calls, 0);
}

TEST_F(AccessNodesTest, ReadWithNodeFlagsGivesTheNodeItself) {
  CAccessNode* pNode = Node(true, control);
  CStackEntry out;
  out.SetEmpty();
  // With this flag the slot receives the node and a reference to it, so the node's count goes from
  // 1 to 2 and the target is not read. Clearing the slot gives that reference back.
  ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, kReadNodeItself));
  EXPECT_EQ(out.nCode(), kSlotValueObject);
  EXPECT_EQ(out.pPointer(), static_cast<IVariable*>(pNode));
  EXPECT_EQ(pNode->nRefCount(), 2);
  EXPECT_EQ(control.reads, 0);
  out.Clear(nullptr);
  EXPECT_EQ(pNode->nRefCount(), 1);
  pNode->Release();
}

TEST_F(AccessNodesTest, ObjectItselfPropertyGivesAReferenceToTheTarget) {
  for (bool bGate : {true, false}) {
    FakeTarget& target = bGate ? control : object;
    CAccessNode* pNode = Node(bGate, target);
    // The id that means the object itself differs by family: 254 for control nodes, 93 for object
    // nodes.
    pNode->bBindProperty(bGate ? 254 : 93, nullptr);
    CStackEntry out;
    out.SetEmpty();
    ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, 0));
    ASSERT_EQ(out.nCode(), kSlotValueObject);
    auto* pElement = static_cast<IVariable*>(out.pPointer());
    EXPECT_EQ(pElement->nGetKind(), kElementKindObjectRef);
    EXPECT_EQ(static_cast<CObjectRefElement*>(pElement)->pTarget(), &target);
    // The three references are the fixture's, the node's and that of the element in the slot.
    // Clearing the slot and releasing the node brings the count back to 1.
    EXPECT_EQ(target.refs, 3);
    out.Clear(nullptr);
    pNode->Release();
    EXPECT_EQ(target.refs, 1);
  }
}

// A member in front of a context that counts the property reads and writes
// it passes on, notes their analysis flags and links each into a list of
// its own (the sender must unlink it).
class CCountingHook final : public CExecHook {
 public:
  // The member serves as the head of a ring, and an empty ring points at itself both ways. The
  // tests use that to recognise that every request has been unlinked.
  CCountingHook() : CExecHook(1, 0, kStopwatchCounter) { listed.pNext = listed.pPrevious = &listed; }
  // Answers with the next member's flags, so putting this hook in the chain does not change what a
  // command carries.
  uint32_t nCombineFlags(uint32_t nFlags) noexcept override { return pNext()->nCombineFlags(nFlags); }
  uint32_t GetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override {
    ++reads;
    Note(pRequest);
    // The base class passes the request on along the chain; without this call the property would
    // never be reached.
    return CExecHook::GetElementProperty(pContext, pRequest);
  }
  uint32_t SetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override {
    ++writes;
    Note(pRequest);
    return CExecHook::SetElementProperty(pContext, pRequest);
  }
  void Note(SActionRequest* pRequest) {
    flags.push_back(pRequest->nAnalysisFlags);
    // Inserts the request directly behind the head, using the request's own link fields. The ring
    // holds no copy, so a sender that did not unlink its request would leave a dangling pointer
    // here.
    pRequest->pNext = listed.pNext;
    pRequest->pPrevious = &listed;
    listed.pNext->pPrevious = pRequest;
    listed.pNext = pRequest;
  }
  int reads = 0, writes = 0;
  std::vector<uint32_t> flags;
  SActionRequest listed{};
};

// The commands of nodes on a target that has a context go along that
// context's chain and are carried out at its end; the value type and the
// empty-text test read at the end directly. Either way the timing member is
// put in front first when the project asks for it.
TEST_F(AccessNodesTest, CommandsTravelAlongTheChainOfTheTargetsContext) {
  // An increment counts as one read and one write, because it fetches 70 and stores 71. The type
  // query and the empty-text test count as neither, since they do not pass the hook.
  struct SCase {
    const char* name;
    bool gate;
    char operation;  // r read, w write 5, + increment, t value type, e empty text
    int reads, writes;
    int32_t expected;  // the property afterwards, or the answer
  } const cases[] = {
      {"gate read", true, 'r', 1, 0, 70},       {"own read", false, 'r', 1, 0, 70},
      {"gate write", true, 'w', 0, 1, 5},       {"own write", false, 'w', 0, 1, 5},
      {"own increment", false, '+', 1, 1, 71},  {"value type", true, 't', 0, 0, kInt},
      {"empty text", true, 'e', 0, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    sourcetest::CTestProject project;
    // Bit 0 of the analysis flags makes the project ask for timing, which the check for
    // CTimingHook below depends on.
    project.nAnalysis = 1;
    CInterpreterHarness h;
    h.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(h.context.m_pProjectLink);
    auto* pCounting = new CCountingHook;
    // The counting hook goes in front of the context's own handler, which is the end of the chain
    // and carries the command out.
    h.context.m_pActionHandlers = InsertExecHook(pCounting, pContextActionHandler());
    FakeTarget& target = c.gate ? control : object;
    target.SetInt(7, 70);
    target.SetText(46, u"");
    // The operations below are given a null context, so the target's context is the only way to a
    // chain.
    target.context = &h.context;
    CAccessNode* pNode = Node(c.gate, target);
    // Property 46 is the text the empty-text test looks at; the other operations use the integer
    // property 7.
    pNode->bBindProperty(c.operation == 'e' ? 46 : 7, nullptr);
    CXError error;
    int32_t nAnswer = 0;
    if (c.operation == 'r') {
      CStackEntry out;
      out.SetEmpty();
      ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, &error, 0));
      ASSERT_TRUE(bConvertToInt32(out, &nAnswer, 0, nullptr));
      out.Clear(nullptr);
    } else if (c.operation == 'w') {
      ASSERT_TRUE(pNode->bSetPropriete(IntEntry(5), nullptr, &error, 0));
      nAnswer = target.Int(7);
    } else if (c.operation == '+') {
      ASSERT_TRUE(pNode->bIncrement(nullptr, &error));
      nAnswer = target.Int(7);
    } else if (c.operation == 't') {
      nAnswer = pNode->nGetValueType(nullptr, 0);
    } else {
      nAnswer = pNode->bIsEmptyText(nullptr) ? 1 : 0;
    }
    EXPECT_EQ(nAnswer, c.expected);
    EXPECT_EQ(pCounting->reads, c.reads);
    EXPECT_EQ(pCounting->writes, c.writes);
    // The counting hook was the head before the operation, so finding a timing hook there shows
    // that the operation itself inserted it.
    EXPECT_NE(dynamic_cast<CTimingHook*>(h.context.m_pActionHandlers), nullptr) << "the timing member is in front";
    EXPECT_FALSE(error.bIsError());
    pNode->Release();
    // The context ends with this iteration while the target lives on in the fixture, so the
    // pointer must not stay behind.
    target.context = nullptr;
    EXPECT_EQ(target.refs, 1);
  }
}

// A command carries the project's analysis flags while the context's
// option bit 0 is set, and leaves no list holding it once answered.
TEST_F(AccessNodesTest, ACommandCarriesTheProjectsFlagsWhenTheContextAsks) {
  struct SCase {
    // The last row has option bits 0 and 1 set and still carries the flags, and the second has
    // neither and carries 0, so bit 0 decides.
    uint32_t nOptions, nAnalysis, nCarried;
  } const cases[] = {{1, 0x30001, 0x30001}, {0, 0x30001, 0}, {1, 0, 0}, {3, 0x20000, 0x20000}};
  for (const SCase& c : cases) {
    // Packs both inputs into one number for the trace: options 1 with flags 0x30001 appear as
    // 0x1030001, printed in decimal.
    SCOPED_TRACE(c.nOptions * 0x1000000 + c.nAnalysis);
    sourcetest::CTestProject project;
    project.nAnalysis = c.nAnalysis;
    CInterpreterHarness h;
    h.context.m_nOptions = c.nOptions;
    h.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(h.context.m_pProjectLink);
    auto* pCounting = new CCountingHook;
    h.context.m_pActionHandlers = InsertExecHook(pCounting, pContextActionHandler());
    object.SetInt(7, 70);
    CAccessNode* pNode = Node(false, object);
    pNode->bBindProperty(7, nullptr);
    CXError error;
    EXPECT_TRUE(pNode->bIncrement(&h.context, &error));
    // Two entries are expected because an increment sends a read and then a write, and both must
    // carry the same flags.
    EXPECT_EQ(pCounting->flags, std::vector<uint32_t>({c.nCarried, c.nCarried}));
    EXPECT_EQ(pCounting->listed.pNext, &pCounting->listed) << "the commands were unlinked";
    EXPECT_EQ(pCounting->listed.pPrevious, &pCounting->listed);
    pNode->Release();
  }
}

// An operation given a context sends along that context's chain, not along
// the chain of the target's context (which may belong to another thread).
TEST_F(AccessNodesTest, CommandsTakeTheChainOfTheContextTheyAreGiven) {
  struct SChained {
    SChained() {
      // Member initialisers run before this body, so pCounting already exists when it is inserted
      // below.
      project.nAnalysis = 1;
      h.context.m_pProjectLink = pNewProjectLink(&project);
      TakeProjectLink(h.context.m_pProjectLink);
      h.context.m_pActionHandlers = InsertExecHook(pCounting, pContextActionHandler());
    }
    bool bTimed() { return dynamic_cast<CTimingHook*>(h.context.m_pActionHandlers) != nullptr; }
    sourcetest::CTestProject project;
    CInterpreterHarness h;
    CCountingHook* pCounting = new CCountingHook;
  };
  struct SCase {
    const char* name;
    bool gate;
    char operation;  // r read, w write 5, + increment, - decrement, t value type, e empty text
    int reads, writes;
  } const cases[] = {
      {"gate read", true, 'r', 1, 0},      {"own read", false, 'r', 1, 0},      {"gate write", true, 'w', 0, 1},
      {"own write", false, 'w', 0, 1},     {"own increment", false, '+', 1, 1}, {"gate decrement", true, '-', 1, 1},
      {"value type", true, 't', 0, 0},     {"empty text", true, 'e', 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Two complete chains are built so that a command sent along the wrong one is counted there
    // instead of going unnoticed.
    SChained targets, callers;
    FakeTarget& target = c.gate ? control : object;
    target.SetInt(7, 70);
    target.SetText(46, u"");
    target.context = &targets.h.context;
    CExecContext* pGiven = &callers.h.context;
    CAccessNode* pNode = Node(c.gate, target);
    pNode->bBindProperty(c.operation == 'e' ? 46 : 7, nullptr);
    CXError error;
    CStackEntry out;
    out.SetEmpty();
    switch (c.operation) {
      case 'r': EXPECT_TRUE(pNode->bGetPropriete(&out, pGiven, &error, 0)); break;
      case 'w': EXPECT_TRUE(pNode->bSetPropriete(IntEntry(5), pGiven, &error, 0)); break;
      case '+': EXPECT_TRUE(pNode->bIncrement(pGiven, &error)); break;
      case '-': EXPECT_TRUE(pNode->bDecrement(pGiven, &error)); break;
      case 't': EXPECT_EQ(pNode->nGetValueType(pGiven, 0), kInt); break;
      default: EXPECT_TRUE(pNode->bIsEmptyText(pGiven)); break;
    }
    // The slot was made empty before the switch, so clearing it is also right for the operations
    // that never fill it.
    out.Clear(nullptr);
    EXPECT_EQ(callers.pCounting->reads, c.reads);
    EXPECT_EQ(callers.pCounting->writes, c.writes);
    EXPECT_TRUE(callers.bTimed()) << "the timing member goes in front of the given context's chain";
    // The chain of the target's own context must see no command and gain no timing member,
    // although the target points at it throughout.
    EXPECT_EQ(targets.pCounting->reads + targets.pCounting->writes, 0);
    EXPECT_FALSE(targets.bTimed());
    EXPECT_FALSE(error.bIsError());
    pNode->Release();
    target.context = nullptr;
    EXPECT_EQ(target.refs, 1);
  }
}

TEST_F(AccessNodesTest, ValueTypeOfTextPropertiesIsKnownWithoutARead) {
  const struct {
    int32_t id;
    uint16_t expected;
    int32_t reads;
  } cases[] = {{3, 16, 0}, {4, 110, 0}, {7, kInt, 1}, {2, kText, 1}, {200, 0, 1}};
  // Types 126 and 131, declared for ids 3 and 4, are answered from the table as 16 and 110 without
  // a read. Ids 7 and 2 are read for their type. Id 200 was never set, so its single read is
  // refused and the answer is 0.
  control.SetInt(7, 1);
  control.SetText(2, u"x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The counter belongs to the shared target and would otherwise add up over the cases.
    control.reads = 0;
    CAccessNode* pNode = Node(true, control);
    pNode->bBindProperty(c.id, nullptr);
    EXPECT_EQ(pNode->nGetValueType(nullptr, 0), c.expected);
    EXPECT_EQ(control.reads, c.reads);
    pNode->Release();
  }
}

TEST_F(AccessNodesTest, AssignTypeFollowsTheClassAndTheTarget) {
  FakeTarget typeFive{u"T5", kTargetFamilyOwnProperties, 5};
  FakeTarget table{u"T26", kTargetFamilyControl, 26};
  FakeTarget table92{u"T92", kTargetFamilyControl, 92};
  // Only the low sixteen bits reach the answer: 0x10000 | 12 comes back as 12.
  control.assignType = 0x10000 | 12;
  const struct {
    const char* name;
    FakeTarget* target;
    bool gate;
    int32_t id;
    uint16_t incoming;
    uint16_t expected;
  } cases[] = {
      {"general rule", &control, true, 7, kInt, kInt},
      {"multiple value into any value asks the target", &control, true, 5, 140, 12},
      {"other value into any value", &control, true, 5, kInt, 31},
      {"type five default property", &typeFive, false, 0, kInt, 73},
      {"type five other property", &typeFive, false, 7, kInt, kInt},
      {"type 26 property 1", &table, true, 1, kText, 73},
      {"type 92 property 1", &table92, true, 1, kText, 73},
      {"type 26 other property", &table, true, 2, kInt, kText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAccessNode* pNode = Node(c.gate, *c.target);
    // The descriptor and id are passed in directly, so no property is bound to the node. In the
    // general rule the declared type wins over the incoming one: property 2 is declared as text,
    // so an incoming integer still gives kText on the type 26 target.
    EXPECT_EQ(pNode->nGetAssignType(tables.descriptors[c.id], c.id, c.incoming), c.expected);
    pNode->Release();
  }
}

TEST_F(AccessNodesTest, IncrementOfATextFailsAndLeavesThePropertyAlone) {
  object.SetText(2, u"abc");
  CAccessNode* pNode = Node(false, object);
  pNode->bBindProperty(2, nullptr);
  CXError error;
  EXPECT_FALSE(pNode->bIncrement(nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrPropertyIncrement));
  ASSERT_NE(error.pszDebug, nullptr);
  // The debug text names the target, OBJ, and the type of the value that could not be stepped, 16,
  // which is kText.
  EXPECT_NE(std::u16string(error.pszDebug).find(u"Incrementation d'une propriete d'un champ OBJ (16)"),
            std::u16string::npos);
  // The type is refused before anything is written, so a failed step leaves no half-made change.
  EXPECT_TRUE(object.writtenTypes.empty());
  CXError decrement;
  EXPECT_FALSE(pNode->bDecrement(nullptr, &decrement));
  EXPECT_EQ(decrement.nCode, int32_t(kErrPropertyDecrement));
  pNode->Release();
}

TEST_F(AccessNodesTest, PropertyUnknownToTheTablesIsReportedAsNewFeature) {
  for (bool bGate : {true, false}) {
    CAccessNode* pNode = Node(bGate, bGate ? control : object);
    // Id 300 lies past the table's last entry, 255. The node must refuse it by itself, which is
    // why neither the gate nor the targets may have been called at the end.
    pNode->bBindProperty(300, nullptr);
    CXError error;
    EXPECT_FALSE(pNode->bSetPropriete(IntEntry(1), nullptr, &error, 0));
    EXPECT_EQ(error.nCode, int32_t(kErrCodeTooRecent));
    pNode->Release();
  }
  EXPECT_EQ(gate.calls, 0);
  EXPECT_TRUE(control.writtenTypes.empty() && object.writtenTypes.empty());
}

TEST_F(AccessNodesTest, RefusalOfTheTargetComesBackWithItsError) {
  // The write is refused by the target rather than the node, so the code that comes back must be
  // the target's own.
  control.readOnly = true;
  CAccessNode* pNode = Node(true, control);
  pNode->bBindProperty(7, nullptr);
  CXError error;
  EXPECT_FALSE(pNode->bSetPropriete(IntEntry(1), nullptr, &error, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrFakeRefused));
  CXError readError;
  CStackEntry out;
  out.SetEmpty();
  EXPECT_FALSE(pNode->bGetPropriete(&out, nullptr, &readError, 0));  // property 7 was never set
  EXPECT_EQ(readError.nCode, int32_t(kErrFakeRefused));
  pNode->Release();
}

TEST_F(AccessNodesTest, GateWithoutControlLibraryRefusesTheCommand) {
  gate.Unbind();
  control.SetInt(7, 1);
  CAccessNode* pNode = Node(true, control);
  pNode->bBindProperty(7, nullptr);
  // No error object is passed: the command must still fail through its return value and leave the
  // property at 1.
  EXPECT_FALSE(pNode->bSetPropriete(IntEntry(1), nullptr, nullptr, 0));
  EXPECT_EQ(control.Int(7), 1);
  pNode->Release();
}

TEST_F(AccessNodesTest, GateNodesGoThroughTheBoundControlLibraryGate) {
  // The fixture's gate is unbound first so that the one installed below is the one the node
  // reaches.
  gate.Unbind();
  FakeGate controls;
  FakeManager manager;
  manager.gate = &controls;
  std::vector<std::pair<void*, uint32_t>> asked;
  controls.get = [&](ILanguageObject* pObject, uint32_t nId, CTypedValue* pOut, CXError*) {
    asked.emplace_back(pObject, nId);
    // Answers each read with the property id as an integer, so the type query on property 7 finds
    // kInt although the target has no such value.
    pOut->SetInt32(int32_t(nId));
    return true;
  };
  controls.set = [&](ILanguageObject* pObject, uint32_t nId, const CTypedValue& value, CXError*) {
    asked.emplace_back(pObject, nId);
    int32_t n = 0;
    // Accepts only the integer 5, so writing 6 exercises a refusal that comes from the gate.
    return value.nGetInt32(&n) == kResultOk && n == 5;
  };
  CXError error;
  ASSERT_TRUE(bInitObjGate(&manager, &error));
  CAccessNode* pNode = Node(true, control);
  pNode->bBindProperty(7, nullptr);
  EXPECT_EQ(pNode->nGetValueType(nullptr, 0), kInt) << "read through the gate";
  EXPECT_TRUE(pNode->bSetPropriete(IntEntry(5), nullptr, &error, 0));
  EXPECT_FALSE(pNode->bSetPropriete(IntEntry(6), nullptr, nullptr, 0)) << "the gate's refusal is the node's";
  // The three entries are the type query, the accepted write and the refused write. The count must
  // still be 3 after the gate is given up, since the last write has nowhere to go.
  const std::vector<std::pair<void*, uint32_t>> expected{{&control, 7}, {&control, 7}, {&control, 7}};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(control.reads, 0) << "the target's own properties are not asked";
  EXPECT_FALSE(error.bIsError());

  ReleaseObjGateUse();
  EXPECT_FALSE(pNode->bSetPropriete(IntEntry(5), nullptr, nullptr, 0)) << "no gate once the library's is gone";
  EXPECT_EQ(asked.size(), 3u);
  pNode->Release();
  EXPECT_EQ(control.refs, 1);
}

TEST_F(AccessNodesTest, PropertyIdIsGivenOnceAndNarrowingLeavesTheNodeAlone) {
  CAccessNode* pNode = Node(true, control);
  // Narrowing makes a second node with its own reference to the target, so the count is 3: the
  // fixture's, the first node's and the new one's.
  IVariable* pNarrowed = pNode->pGetProperty(7, nullptr);
  ASSERT_NE(pNarrowed, nullptr);
  EXPECT_FALSE(pNode->bHasPropertyId());
  EXPECT_EQ(CAccessNode::pFrom(pNarrowed)->nPropertyId(), 7);
  EXPECT_EQ(control.refs, 3);
  CXError error;
  // A node that already has an id refuses another one; the id has to be taken off first.
  EXPECT_FALSE(pNarrowed->bBindProperty(8, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrNodeHasProperty));
  // The returned pointer is not released separately, and the final target count of 1 shows that it
  // brought no extra reference. Kind 2 is the answer of a node without a property id; a node with
  // one answers 0, as the next test shows.
  EXPECT_EQ(CAccessNode::pFrom(pNarrowed->UnbindProperty())->nGetReferenceKind(), 2);
  pNarrowed->Release();
  pNode->Release();
  EXPECT_EQ(control.refs, 1);
}

TEST_F(AccessNodesTest, WholeObjectQueries) {
  CAccessNode* pNode = Node(true, control);
  ILanguageTarget* pTarget = nullptr;
  EXPECT_TRUE(pNode->bGetTarget(&pTarget));
  EXPECT_EQ(pTarget, &control);
  EXPECT_TRUE(pNode->bIsWholeObjectAccess());
  EXPECT_EQ(pNode->pGetTargetIfWhole(), &control);
  IVariable* pSelf = nullptr;
  EXPECT_TRUE(pNode->bGetSelfRef(&pSelf));
  // The self reference is counted, so whoever asked for it has to release it.
  pSelf->Release();
  // Once an id is bound the node no longer means the whole object, and each of the queries above
  // must change its answer.
  pNode->bBindProperty(3, nullptr);
  EXPECT_FALSE(pNode->bGetTarget(&pTarget));
  EXPECT_FALSE(pNode->bIsWholeObjectAccess());
  EXPECT_EQ(pNode->nGetReferenceKind(), 0);
  EXPECT_FALSE(pNode->bGetSelfRef(&pSelf));
  pNode->Release();
}

TEST_F(AccessNodesTest, TargetFieldIsWithheldForContainerControls) {
  for (uint32_t nType : {1u, 52u, 56u, 68u, 69u}) {
    SCOPED_TRACE(nType);
    FakeTarget target{u"C", kTargetFamilyControl, nType};
    CAccessNode* pNode = Node(true, target);
    // Compares the node with bControlTypeWithoutField and not with a fixed list, so the two must
    // agree in both directions: a field withheld exactly where the function says so.
    EXPECT_EQ(pNode->pGetTargetField() == nullptr, bControlTypeWithoutField(nType));
    pNode->Release();
  }
  CAccessNode* pObject = Node(false, object);
  EXPECT_EQ(pObject->pGetTargetField(), &object);
  pObject->Release();
}

TEST_F(AccessNodesTest, NullnessAsksTheValueOrTheAutomationObject) {
  control.SetInt(7, 0);
  // The marker bit is what makes the value null; the stored 0 alone would be an ordinary integer.
  control.properties[7].SetMarkerBits(0x0100);
  CAccessNode* pNode = Node(true, control);
  pNode->bBindProperty(7, nullptr);
  bool bNull = false;
  EXPECT_TRUE(pNode->bIsNull(&bNull, nullptr, nullptr));
  EXPECT_TRUE(bNull);
  pNode->Release();

  // A target of type 17 is asked for its automation object when no property id is bound, so
  // nullness here means that there is no such object.
  FakeTarget automation{u"AX", kTargetFamilyControl, 17};
  CAccessNode* pActiveX = Node(true, automation);
  EXPECT_EQ(pActiveX->nReserved4(), 1);
  EXPECT_TRUE(pActiveX->bIsNull(&bNull, nullptr, nullptr));
  EXPECT_TRUE(bNull);
  CountedInterface object;
  automation.automation = &object;
  EXPECT_TRUE(pActiveX->bIsNull(&bNull, nullptr, nullptr));
  EXPECT_FALSE(bNull);
  // Testing for null must not keep a reference to the object it looked at.
  EXPECT_EQ(object.refs, 1);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(pActiveX->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.nCode(), 32);
  EXPECT_EQ(out.pPointer(), static_cast<IValueInterface*>(&object));
  // Reading, unlike the null test, puts a counted reference into the slot, which Clear then gives
  // back.
  EXPECT_EQ(object.refs, 2);
  out.Clear(nullptr);
  EXPECT_EQ(object.refs, 1);
  pActiveX->Release();
}

TEST_F(AccessNodesTest, EmptyTextOfAControl) {
  const struct {
    bool set;
    const char16_t* text;
    bool expected;
  } cases[] = {{true, u"", true}, {true, u"a", false}, {false, nullptr, false}};
  // The last case has no text property at all: a read that fails counts as not empty, so the
  // answer is false.
  for (const auto& c : cases) {
    // Removes the text left by the previous case, without which the unset case would find it.
    control.properties.erase(46);
    if (c.set) control.SetText(46, c.text);
    CAccessNode* pNode = Node(true, control);
    EXPECT_EQ(pNode->bIsEmptyText(nullptr), c.expected);
    pNode->Release();
  }
}

TEST_F(AccessNodesTest, FreedNodesArePooledUpToTen) {
  // Eleven nodes are one more than the pool takes, so the pool ends up full whatever it held
  // before and at least one node has to be freed for good.
  CAccessNode* nodes[11];
  for (CAccessNode*& p : nodes) p = Node(true, control);
  SPool& pool = pGetThreadPools()->pools[kPooledControlNode];
  const uint32_t nBefore = pool.nCount;
  for (CAccessNode* p : nodes) p->Release();
  EXPECT_EQ(pool.nCount, kPoolLimit);
  EXPECT_LE(nBefore, kPoolLimit);
  // Nodes resting in the pool must have dropped their target already, or the count would stay
  // above 1.
  EXPECT_EQ(control.refs, 1);
}

// Refers to the target without counting it, so the references seen in the next test are those of
// the nodes alone.
struct Window final : IWindowRecord {
  explicit Window(FakeTarget& target) : target(target) {}
  ILanguageTarget* pWindowTarget() noexcept override { return &target; }
  FakeTarget& target;
};

TEST_F(AccessNodesTest, WindowNodeCloneKeepsItsRecord) {
  FakeTarget form{u"FEN", kTargetFamilyControl, 1};
  Window record{form};
  CAccessNode* pNode = pNewWindowNode(&record);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(form.refs, 2);
  CAccessNode* pClone = pNode->pClone();
  EXPECT_EQ(form.refs, 3);
  // The clone shares the record and takes its own reference to the target, 2 becoming 3. The
  // record is not copied, so it has to outlive both nodes.
  EXPECT_EQ(static_cast<CWindowNode*>(pClone)->pWindowRecord(), &record);
  pClone->Release();
  pNode->Release();
  EXPECT_EQ(form.refs, 1);
}

TEST(AccessNodes, ObjectsOfOtherClassesAreNoAccessNodes) {
  // Class instances and variables of a class type answer slot 89 from a
  // name key: telling a node must not ask them.
  composite::SClass point(u"Point", 1);
  composite::SVariable variable(point.Type(37));
  EXPECT_EQ(CAccessNode::pFrom(variable.p), nullptr);
  CInstance* pInstance = CInstance::pCreate(point.p, nullptr, u"p", nullptr);
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(CAccessNode::pFrom(pInstance), nullptr);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  // Null is accepted and simply gives null, so callers need no check of their own before asking.
  EXPECT_EQ(CAccessNode::pFrom(nullptr), nullptr);
}

}  // namespace
