// Members of objects held by handle in a variable, reached by the member
// instructions of the byte code: an automation object's members by name
// and its default member through the automation calls, a managed object's
// through the managed bridge, errors in the machine's numbers, and every
// reference given back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/native/managed/RecordingBridge.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The automation component's own failures, which the machine renumbers.
constexpr int32_t kUnknownName = 130001;
constexpr int32_t kReadOnly = 130002;
constexpr int32_t kBadArgument = 130003;
constexpr int32_t kBadCount = 130004;

// An automation object with integer properties by name; "" is its default
// member (member 0), which also holds cells at one or two integer indexes
// and at one text index. A property by name without arguments reads into the
// object's slot, with one argument (the slot above it) writes and empties
// the object's slot. Its one method, "Add", adds its one argument to
// "Name", once it finds the call laid out as the call by name lays it out:
// the object's slot, the argument, the name.
class CPropertyObject final : public IAutomationObject {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nCallByNumber(int32_t, CStackEntry*, int32_t, SAutomationCallError* pRecord) noexcept override {
    return nFail(pRecord, kUnknownName);
  }
  // Member 0 with arguments is a cell at one or two indexes; the value (or
  // result) slot lies under the arguments.
  int32_t nPropertyByNumber(int32_t nMember, CStackEntry* pTop, int32_t nArgs, int32_t nResultFlag,
                            SAutomationCallError* pRecord) noexcept override {
    if (nMember != 0) return nFail(pRecord, kUnknownName);
    CStackEntry* pValue = pTop - nArgs - 1;
    if (nArgs == 0) return nResultFlag ? nRead(u"", pValue, pRecord) : nWrite(u"", *pValue, pRecord);
    if (nArgs > 2) return nFail(pRecord, kBadCount);
    if (nArgs == 1 && pTop[-1].nKind() == kTypeString) {
      CRefString key;
      if (pTop[-1].nToRefString(&key, 0) != 0) return nFail(pRecord, kBadArgument);
      return nOnCell(namedCells, std::u16string(key.pszGet()), pValue, nResultFlag, pRecord);
    }
    std::vector<int32_t> key;
    for (int32_t i = nArgs; i > 0; --i) {
      if (pTop[-i].nKind() != 8) return nFail(pRecord, kBadArgument);
      key.push_back(pTop[-i].Get<int32_t>());
    }
    return nOnCell(cells, key, pValue, nResultFlag, pRecord);
  }
  int32_t nCallByName(const char16_t* pszName, CStackEntry* pTop, int32_t nArgs, const int32_t* pnArguments,
                      SAutomationCallError* pRecord) noexcept override {
    if (std::u16string_view(pszName) != u"Add") return nFail(pRecord, kUnknownName);
    const bool bLaidOut = nArgs == 1 && pTop[-1].nKind() == 16 && pTop[-2].nKind() == 8 &&
                          pTop[-2].Get<int32_t>() == pnArguments[0] && pTop[-3].nKind() == kAutomationObjectSlot &&
                          pTop[-3].pPointer() == static_cast<IValueInterface*>(this);
    if (!bLaidOut) return nFail(pRecord, kBadArgument);
    properties[u"Name"] += pnArguments[0];
    return 1;
  }
  int32_t nPropertyByName(const char16_t* pszName, CStackEntry* pObjectSlot, int32_t nArgs, const int32_t*,
                          SAutomationCallError* pRecord) noexcept override {
    if (nArgs == 0) return nRead(pszName, pObjectSlot, pRecord);
    if (nArgs != 1) return nFail(pRecord, kBadArgument);
    // A write answers nothing: the object's slot is left empty.
    const int32_t nDone = nWrite(pszName, pObjectSlot[1], pRecord);
    if (nDone) pObjectSlot->SetEmpty();
    return nDone;
  }

  int32_t nRefs = 1;
  std::map<std::u16string, int32_t> properties{{u"", 40}, {u"Name", 12}, {u"Count", 3}};
  std::set<std::u16string> readOnly{u"Count"};
  std::map<std::vector<int32_t>, int32_t> cells{{{2}, 20}, {{1, 3}, 13}};
  std::map<std::u16string, int32_t> namedCells{{u"k", 50}};

 private:
  // The cell read into the result slot, or written from the value slot.
  template <class Cells, class Key>
  static int32_t nOnCell(Cells& cells, const Key& key, CStackEntry* pValue, int32_t nResultFlag,
                         SAutomationCallError* pRecord) noexcept {
    auto it = cells.find(key);
    if (it == cells.end()) return nFail(pRecord, kUnknownName);
    if (nResultFlag) {
      pValue->SetInt32(it->second);
      return 1;
    }
    if (pValue->nKind() != 8) return nFail(pRecord, kBadArgument);
    it->second = pValue->Get<int32_t>();
    return 1;
  }
  int32_t nRead(const char16_t* pszName, CStackEntry* pOut, SAutomationCallError* pRecord) noexcept {
    auto it = properties.find(pszName);
    if (it == properties.end()) return nFail(pRecord, kUnknownName);
    pOut->SetInt32(it->second);
    return 1;
  }
  int32_t nWrite(const char16_t* pszName, const CStackEntry& value, SAutomationCallError* pRecord) noexcept {
    auto it = properties.find(pszName);
    if (it == properties.end()) return nFail(pRecord, kUnknownName);
    if (readOnly.count(pszName)) return nFail(pRecord, kReadOnly);
    if (value.nKind() != 8) return nFail(pRecord, kBadArgument);
    it->second = value.Get<int32_t>();
    return 1;
  }
  static int32_t nFail(SAutomationCallError* pRecord, int32_t nCode) noexcept {
    pRecord->pError->nLevel = kErrorLevelError;
    pRecord->pError->nCode = nCode;
    return 0;
  }
};

// The automation component's gate: every class name makes a new object.
class CPropertyGate final : public IAutomationGate {
 public:
  void VariantInit(SVariant* pVariant) noexcept override { *pVariant = SVariant{}; }
  int32_t nVariantCopy(SVariant* pTarget, const SVariant* pSource) noexcept override {
    *pTarget = *pSource;
    return 0;
  }
  void VariantClear(SVariant*) noexcept override {}
  IAutomationObject* pCreateObject(const char16_t*, SAutomationCallError*) noexcept override {
    return &made.emplace_back();
  }
  int32_t nCreateObjectOfClass(const KGuid&, IAutomationObject**, SAutomationCallError*) noexcept override {
    return -1;
  }
  std::deque<CPropertyObject> made;
};

constexpr const char* kCreate = "OP_PUSH_TEXT_ADDR t:\"Sheet\"\nOP_AUTOMATION_CREATE_LOCAL w:0\n";

// The base table's member of the top slot by name (opcode 115).
std::string Read(const std::string& name) {
  return "OP_PUSH_LOCAL 0\n115 t:\"" + name + "\"\nOP_DEREF\n";
}
std::string Write(const std::string& value, const std::string& name) {
  return value + "\nOP_PUSH_LOCAL 0\n115 t:\"" + name + "\"\nOP_ASSIGN_REF\n";
}

class AutomationMembersTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    SetMachineAutomationGate(&gate);
  }
  void TearDown() override {
    SetMachineAutomationGate(nullptr);
    CRaisedErrorsTest::TearDown();
  }

  CPropertyGate gate;
  CRecordingBridge bridge;  // present, so that a misrouted handle shows
};

TEST_F(AutomationMembersTest, AnObjectCreatedIntoAVariableHasItsMembersReadAndWritten) {
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nResult;
    std::u16string member;
    int32_t nMember;  // the member's value afterwards
  } cases[] = {
      {"read by name", Read("Name"), 12, u"Name", 12},
      {"written by name", Write("OP_PUSH_INT32 5", "Name") + Read("Name"), 5, u"Name", 5},
      {"default member read", Read(""), 40, u"", 40},
      {"default member written", Write("OP_PUSH_INT32 9", "") + Read(""), 9, u"", 9},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load(kCreate + c.text + "OP_RETURN_VALUE", 100);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      ASSERT_EQ(gate.made.size(), 1u);
      EXPECT_EQ(gate.made[0].properties[c.member], c.nMember);
      EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
    }
    EXPECT_EQ(gate.made[0].nRefs, 0) << "the object goes with its last handle";
  }
  EXPECT_TRUE(bridge.calls.empty()) << "no automation handle reached the managed bridge";
  EXPECT_TRUE(bridge.Held().empty());
}

TEST_F(AutomationMembersTest, AFailedAccessIsRaisedInTheMachinesNumbers) {
  const struct SCase {
    const char* what;
    bool bCreated;
    std::string text;
    int32_t nError;
  } cases[] = {
      {"unknown member read", true, Read("Missing"), 2205},
      {"unknown member written", true, Write("OP_PUSH_INT32 5", "Missing"), 2205},
      {"read-only member written", true, Write("OP_PUSH_INT32 5", "Count"), 2204},
      {"value of a wrong type", true, Write("OP_PUSH_TEXT_ADDR t:\"five\"", "Name"), 2209},
      {"no object in the variable", false, Read("Name"), int32_t(kErrNoAutomationObject)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load((c.bCreated ? kCreate : "") + c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, c.nError);
      ASSERT_EQ(gate.made.size(), c.bCreated ? 1u : 0u);
      if (c.bCreated) {
        EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
        EXPECT_EQ(gate.made[0].properties[u"Name"], 12);
        EXPECT_EQ(gate.made[0].properties[u"Count"], 3);
      }
    }
    if (c.bCreated) {
      EXPECT_EQ(gate.made[0].nRefs, 0);
    }
  }
  EXPECT_TRUE(bridge.calls.empty());
}

// The member instructions on the current object, which a handle on top
// becomes, reach the same members.
TEST_F(AutomationMembersTest, AnObjectMadeTheCurrentObjectHasItsMembersReadAndWritten) {
  const std::string current = "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n";
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nResult;
    int32_t nName;  // the member's value afterwards
  } cases[] = {
      {"read", current + "OP_PUSH_MEMBER_BY_NAME_64 t:\"Name\" d:0\n", 12, 12},
      {"written", "OP_PUSH_INT32 5\n" + current + "OP_MEMBER_BY_NAME_64 t:\"Name\" d:0\n37\nOP_PUSH_INT32 1\n", 1, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load("OP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:0 w:0\n" + c.text + "OP_RETURN_VALUE", 600);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      ASSERT_EQ(gate.made.size(), 1u);
      EXPECT_EQ(gate.made[0].properties[u"Name"], c.nName);
      EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
    }
    EXPECT_EQ(gate.made[0].nRefs, 0);
  }
  EXPECT_TRUE(bridge.calls.empty()) << "no automation handle reached the managed bridge";
}

// A method called on the current object, which a handle on top becomes:
// an automation object's by name, with the count on top checked against
// the stack; a managed object's still through the bridge.
TEST_F(AutomationMembersTest, AMethodOfAnObjectMadeTheCurrentObjectIsCalledByName) {
  const std::string current = "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n";
  const auto call = [](const char* pszName) {
    return std::string("OP_CALL_METHOD_BY_NAME_64 t:\"") + pszName + "\" d:0 d:0 d:0\n";
  };
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nError;  // 0: the call is made
    int32_t nName;   // the member's value afterwards
  } cases[] = {
      {"called", "OP_PUSH_INT32 7\nOP_PUSH_INT32 1\n" + current + call("Add"), 0, 19},
      {"unknown method", "OP_PUSH_INT32 7\nOP_PUSH_INT32 1\n" + current + call("Missing"), 2205, 12},
      // The run keeps one slot under the code's: a count of 2 reaches the
      // stack's base, and the component sees two arguments.
      {"a count reaching the stack's base", "OP_PUSH_INT32 7\nOP_PUSH_INT32 2\n" + current + call("Add"), 2209, 12},
      {"a count one beyond the stack", "OP_PUSH_INT32 7\nOP_PUSH_INT32 3\n" + current + call("Add"),
       int32_t(kErrInvalidInstruction), 12},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load("OP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:0 w:0\n" + c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE",
             600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      ASSERT_EQ(gate.made.size(), 1u);
      EXPECT_EQ(gate.made[0].properties[u"Name"], c.nName);
      EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
    }
    EXPECT_EQ(gate.made[0].nRefs, 0);
  }
  EXPECT_TRUE(bridge.calls.empty()) << "no automation handle reached the managed bridge";

  gate.made.clear();
  bridge.answers[u"Add"] = [](ManagedHandle, SManagedMethod& method, CStackEntry*, CStackEntry*) {
    return method.nArguments == 1;
  };
  const ManagedHandle hObject = bridge.hNew();
  {
    CInterpreterHarness h;
    h.AddObjectLocal(kVtAutomation, reinterpret_cast<void*>(uintptr_t(hObject)));
    h.Load("OP_PUSH_INT32 7\nOP_PUSH_INT32 1\n" + current + call("Add") + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].operation, "call");
  EXPECT_EQ(bridge.calls[0].h, hObject);
  EXPECT_EQ(bridge.calls[0].name, u"Add");
  EXPECT_EQ(bridge.refs[hObject], 1) << "only the variable's own reference is left";
  bridge.Release(hObject);
  EXPECT_TRUE(bridge.Held().empty());
  EXPECT_TRUE(gate.made.empty());
}

// The managed-bridge instruction works on managed objects only: an
// automation object made the current object is refused, not handed to the
// bridge as one of its handles.
TEST_F(AutomationMembersTest, TheManagedInstructionRefusesAnAutomationObject) {
  const std::string current = "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\n";
  const struct SCase {
    const char* what;
    std::string text;
  } cases[] = {
      {"member read", current + "OP_MANAGED b:28 t:\"Name\" d:0 d:0\n"},
      {"member written", "OP_PUSH_INT32 5\n" + current + "OP_MANAGED b:27 t:\"Name\" d:0 d:0\n"},
      {"property read", current + "OP_MANAGED b:32 t:\"Name\" d:0 d:0\n"},
      {"method called", "OP_PUSH_INT32 7\n" + current + "OP_MANAGED b:21 b:1 t:\"Add\" d:0 w:1 t:\"\" d:0\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load("OP_PUSH_TEXT t:\"Sheet\" d:0\nOP_AUTOMATION b:0 w:0\n" + c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 600);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, int32_t(kErrNoCallTarget));
      ASSERT_EQ(gate.made.size(), 1u);
      EXPECT_EQ(gate.made[0].properties[u"Name"], 12);
      EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
    }
    EXPECT_EQ(gate.made[0].nRefs, 0);
  }
  EXPECT_TRUE(bridge.calls.empty()) << "no automation handle reached the managed bridge";
}

// The member access called directly: a value read into the slot past the
// top is kept; a failure is answered in the caller's error object when it
// is not the context's, and without a context the object's reference is
// given back.
TEST_F(AutomationMembersTest, TheAccessFillsTheSlotItIsGivenAndTheCallersErrorObject) {
  IAutomationMembers* pMembers = pAutomationMembers();
  ASSERT_NE(pMembers, nullptr);
  CInterpreterHarness h;
  CVariable* pLocal = h.AddLocal(kVtAutomation);
  h.Load(std::string(kCreate) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  void* pHandle = nullptr;
  std::memcpy(&pHandle, pLocal->pGetData(), sizeof pHandle);
  ASSERT_EQ(gate.made.size(), 1u);
  const struct SCase {
    const char* what;
    CExecContext* pContext;
    const char16_t* pszName;
    bool bWrite;
    int32_t nError;
  } cases[] = {
      {"unknown member read", &h.context, u"Missing", false, 2205},
      {"read-only member written", &h.context, u"Count", true, 2204},
      {"no context", nullptr, u"Name", false, int32_t(kErrInvalidInstruction)},
  };
  // Readers often fill the slot just past the top, where the member access
  // lays out its call.
  CStackEntry* pPastTop = h.context.m_pStackTop;
  ASSERT_TRUE(pMembers->bGetMember(pHandle, u"Name", pPastTop, &h.context, &h.context.m_clError));
  EXPECT_EQ(pPastTop->Get<int32_t>(), 12);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gate.made[0].nRefs, 1);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CXError error;
    CStackEntry value;
    value.SetInt32(5);
    EXPECT_FALSE(c.bWrite ? pMembers->bSetMember(pHandle, c.pszName, value, c.pContext, &error)
                          : pMembers->bGetMember(pHandle, c.pszName, &value, c.pContext, &error));
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_FALSE(h.context.m_clError.bIsError()) << "the context's error is left clean";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
  }
  // Without the automation gate nothing is called: the failure is the
  // caller's, on both roads, and the reference is given back.
  SetMachineAutomationGate(nullptr);
  h.context.m_pAutomationGate = nullptr;
  for (const bool bWrite : {false, true}) {
    SCOPED_TRACE(bWrite ? "no gate, written" : "no gate, read");
    CXError error;
    CStackEntry value;
    value.SetInt32(5);
    EXPECT_FALSE(bWrite ? pMembers->bSetMember(pHandle, u"Name", value, &h.context, &error)
                        : pMembers->bGetMember(pHandle, u"Name", &value, &h.context, &error));
    EXPECT_TRUE(error.bIsError());
    EXPECT_FALSE(h.context.m_clError.bIsError()) << "the context's error is left clean";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
    EXPECT_EQ(gate.made[0].properties[u"Name"], 12);
  }
}

// A handle of the managed bridge in the same code is the bridge's: its
// member of any kind by name, the empty name for the default member.
TEST_F(AutomationMembersTest, AManagedObjectsMembersGoToTheManagedBridge) {
  const struct SCase {
    const char* what;
    std::string text;
    const char* pszOperation;
    std::u16string name;
  } cases[] = {
      {"read by name", Read("Name"), "get member", u"Name"},
      {"written by name", Write("OP_PUSH_INT32 5", "Name") + "OP_PUSH_INT32 1\n", "set member", u"Name"},
      {"default member read", Read(""), "get member", u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    bridge.calls.clear();
    const ManagedHandle hObject = bridge.hNew();
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kVtAutomation, reinterpret_cast<void*>(uintptr_t(hObject)));
      h.Load(c.text + "OP_RETURN_VALUE", 100);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      const int32_t nExpected = std::string(c.pszOperation) == "get member" ? int32_t(hObject) * 100 : 1;
      EXPECT_EQ(h.result.Get<int32_t>(), nExpected);
    }
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].operation, c.pszOperation);
    EXPECT_EQ(bridge.calls[0].h, hObject);
    EXPECT_EQ(bridge.calls[0].name, c.name);
    EXPECT_EQ(bridge.refs[hObject], 1) << "only the variable's own reference is left";
    bridge.Release(hObject);
  }
  EXPECT_TRUE(gate.made.empty());
  EXPECT_TRUE(bridge.Held().empty());
}

// Without a managed bridge a managed object's member is not reached, on
// either road of the member instructions.
TEST_F(AutomationMembersTest, WithoutAManagedBridgeAManagedMemberIsRefused) {
  const struct SCase {
    const char* what;
    std::string text;
    uint32_t nVersion;
  } cases[] = {
      {"member of the top slot", Read("Name"), 100},
      {"member of the current object", "OP_PUSH_LOCAL 0\nOP_SLOT_TO_CURRENT\nOP_PUSH_MEMBER_BY_NAME_64 t:\"Name\" d:0\n",
       600},
  };
  IManagedBridge* pKept = pReplaceManagedBridge(nullptr);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kVtAutomation, reinterpret_cast<void*>(uintptr_t(0x51)));
    h.Load(c.text + "OP_RETURN_VALUE", c.nVersion);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(kErrNoManagedBridge));
  }
  pReplaceManagedBridge(pKept);
  EXPECT_TRUE(gate.made.empty());
}

// What the variable pushes: a slot of its code on the variable's object.
const std::string kPushed = "OP_PUSH_LOCAL 0\nOP_RETURN_VALUE";

// The default member of the object in the slot at the indexes, through the
// slot's indexed access (one index as itself, several as a list): read
// into *pnRead, or written from *pValue. False with the error set.
bool bAtIndexes(const CStackEntry& object, std::vector<CStackEntry>& indexes, const CStackEntry* pValue,
                int32_t* pnRead, CExecContext* pContext, CXError* pError) {
  CStackEntry list{};
  SetList(list, kSlotList, indexes.data(), uint32_t(indexes.size()));
  list.m_nOwns = 0;
  IVariable* pAccessor = object.pGetIndexedAccessor(indexes.size() == 1 ? indexes[0] : list, pContext, pError);
  if (!pAccessor) return false;
  bool bDone = false;
  if (pValue) {
    bDone = pAccessor->bSetPropriete(*pValue, pContext, pError, 0);
  } else {
    CStackEntry read{};
    read.SetEmpty();
    bDone = pAccessor->bGetPropriete(&read, pContext, pError, 0);
    if (bDone) *pnRead = read.Get<int32_t>();
    read.Clear(pContext);
  }
  pAccessor->Release();
  return bDone;
}

// The object created into a variable (of either handle code), as the
// variable pushes it, reaches its default member with the indexes as the
// member's arguments through the slot's indexed access.
TEST_F(AutomationMembersTest, AnObjectCreatedIntoAVariableHasItsIndexesReadAndWritten) {
  const struct SCase {
    const char* what;
    std::vector<int32_t> cell;
    bool bWrite;
    int32_t nValue;  // read, or written
  } cases[] = {
      {"read", {2}, false, 20},
      {"written", {2}, true, 5},
      {"two indexes read", {1, 3}, false, 13},
      {"two indexes written", {1, 3}, true, 8},
  };
  for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " in a variable of code " << nCode);
      gate.made.clear();
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        h.AddLocal(nCode);
        h.Load(kCreate + kPushed, 100);
        ASSERT_TRUE(h.bRun()) << gRaised.nCode;
        ASSERT_EQ(gate.made.size(), 1u);
        std::vector<CStackEntry> indexes;
        for (int32_t n : c.cell) indexes.push_back(IntEntry(n));
        const CStackEntry value = IntEntry(c.nValue);
        CXError error;
        int32_t nRead = 0;
        const int32_t nHeld = gate.made[0].nRefs;
        ASSERT_TRUE(bAtIndexes(h.result, indexes, c.bWrite ? &value : nullptr, &nRead, &h.context, &error))
            << error.nCode;
        if (!c.bWrite) EXPECT_EQ(nRead, c.nValue);
        EXPECT_EQ(gate.made[0].cells[c.cell], c.nValue);
        EXPECT_EQ(gate.made[0].nRefs, nHeld) << "the accessor gave its handle back";
        h.result.Clear(&h.context);
        EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
      }
      EXPECT_EQ(gate.made[0].nRefs, 0) << "the object goes with its last handle";
    }
  }
  EXPECT_TRUE(bridge.calls.empty()) << "no automation handle reached the managed bridge";
}

TEST_F(AutomationMembersTest, AFailedIndexedAccessIsReportedInTheMachinesNumbers) {
  const CStackEntry five = IntEntry(5);
  const CStackEntry text = TextEntry(u"five");
  const struct SCase {
    const char* what;
    bool bCreated;
    std::vector<int32_t> cell;
    const CStackEntry* pWrite;
    int32_t nError;
  } cases[] = {
      {"no such cell read", true, {9}, nullptr, 2205},
      {"no such cell written", true, {9}, &five, 2205},
      {"three indexes", true, {1, 2, 3}, nullptr, 2208},
      {"a value of a wrong type", true, {2}, &text, 2209},
      {"no object in the variable", false, {2}, nullptr, int32_t(kErrNoAutomationObject)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load((c.bCreated ? kCreate : "") + kPushed, 100);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      std::vector<CStackEntry> indexes;
      for (int32_t n : c.cell) indexes.push_back(IntEntry(n));
      CXError error;
      int32_t nRead = 0;
      EXPECT_FALSE(bAtIndexes(h.result, indexes, c.pWrite, &nRead, &h.context, &error));
      EXPECT_EQ(error.nCode, c.nError);
      h.result.Clear(&h.context);
      ASSERT_EQ(gate.made.size(), c.bCreated ? 1u : 0u);
      if (c.bCreated) {
        EXPECT_EQ(gate.made[0].nRefs, 1) << "the variable's reference only";
        EXPECT_EQ(gate.made[0].cells[{2}], 20);
        EXPECT_EQ((gate.made[0].cells[{1, 3}]), 13);
      }
    }
    if (c.bCreated) {
      EXPECT_EQ(gate.made[0].nRefs, 0);
    }
  }
  CStackEntry(text).Clear(nullptr);
  EXPECT_TRUE(bridge.calls.empty());
}

// An index goes to the object as it is: a text index reaches the default
// member's cell of that text; the object refuses a text it has no cell
// for, and an index of a kind it does not take, in its own errors, which
// the machine renumbers.
TEST_F(AutomationMembersTest, AnIndexOfAnyKindReachesTheObjectAsItIs) {
  const CStackEntry seven = IntEntry(7);
  CStackEntry empty{};
  empty.SetEmpty();
  const struct SCase {
    const char* what;
    const char16_t* pszText;  // null: the empty index
    const CStackEntry* pWrite;
    int32_t nResult;  // read, or the error
    bool bFails;
    int32_t nCell;  // the cell "k" afterwards
  } cases[] = {
      {"a text, read", u"k", nullptr, 50, false, 50},
      {"a text, written", u"k", &seven, 7, false, 7},
      {"a missing text, read", u"z", nullptr, 2205, true, 50},
      {"a missing text, written", u"z", &seven, 2205, true, 50},
      {"an empty index, read", nullptr, nullptr, 2209, true, 50},
      {"an empty index, written", nullptr, &seven, 2209, true, 50},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate.made.clear();
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      h.AddLocal(kVtAutomation);
      h.Load(kCreate + kPushed, 100);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      std::vector<CStackEntry> indexes{c.pszText ? TextEntry(c.pszText) : empty};
      CXError error;
      int32_t nRead = 0;
      EXPECT_EQ(bAtIndexes(h.result, indexes, c.pWrite, &nRead, &h.context, &error), !c.bFails);
      if (c.bFails) {
        EXPECT_EQ(error.nCode, c.nResult);
      } else if (!c.pWrite) {
        EXPECT_EQ(nRead, c.nResult);
      }
      indexes[0].Clear(&h.context);
      h.result.Clear(&h.context);
      ASSERT_EQ(gate.made.size(), 1u);
      EXPECT_EQ(gate.made[0].namedCells[u"k"], c.nCell);
      EXPECT_EQ(gate.made[0].namedCells.size(), 1u) << "no cell is added";
      EXPECT_EQ(gate.made[0].cells[{2}], 20) << "the integer cells are untouched";
    }
    EXPECT_EQ(gate.made[0].nRefs, 0) << "the object goes with its last handle";
  }
  EXPECT_TRUE(bridge.calls.empty());
}

// An automation object has no elements: each index instruction refuses it
// with 1151 and pops nothing, whatever the index, and the
// object is neither asked nor left with a handle more.
TEST_F(AutomationMembersTest, TheIndexInstructionsRefuseAnAutomationObject) {
  const std::string object = "OP_PUSH_LOCAL 0\n";
  const struct SCase {
    const char* what;
    std::string text;
  } cases[] = {
      {"read", object + "OP_PUSH_INT32 2\nOP_INDEX_READ b:1\n"},
      {"read at two indexes", object + "OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_INDEX_READ b:2\n"},
      {"read at a text", object + "OP_PUSH_TEXT_ADDR t:\"k\"\nOP_INDEX_READ b:1\n"},
      {"assigned", "OP_PUSH_INT32 5\n" + object + "OP_PUSH_INT32 2\nOP_INDEX_ASSIGN b:1\n"},
      {"referred to", object + "OP_PUSH_INT32 2\nOP_INDEX_REF b:1\nOP_DEREF\n"},
      {"made the current object", object + "OP_PUSH_INT32 2\nOP_INDEX_TO_CURRENT_OBJECT b:1\n"},
  };
  for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " in a variable of code " << nCode);
      gate.made.clear();
      gRaised = SRaised{};
      {
        CInterpreterHarness h;
        h.AddLocal(nCode);
        h.Load(kCreate + c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
        EXPECT_FALSE(h.bRun());
        EXPECT_EQ(gRaised.nCode, 1151);
        ASSERT_EQ(gate.made.size(), 1u);
        EXPECT_EQ(gate.made[0].cells[{2}], 20);
        EXPECT_EQ((gate.made[0].cells[{1, 3}]), 13);
      }
      EXPECT_EQ(gate.made[0].nRefs, 0) << "the object goes with its last handle";
    }
  }
  EXPECT_TRUE(bridge.calls.empty());
}

// The managed bridge has no indexed access: a managed object's indexes are
// refused as those of a value that is no automation object, and the bridge
// is not called; the index instructions refuse it as any object without
// elements.
TEST_F(AutomationMembersTest, AManagedObjectsIndexesAreRefused) {
  const struct SCase {
    const char* what;
    std::string text;  // empty: through the slot's indexed access
    int32_t nError;
  } cases[] = {
      {"indexed access", "", int32_t(kErrNoAutomationById)},
      {"read", "OP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_INDEX_READ b:1\n", 1151},
      {"assigned", "OP_PUSH_INT32 5\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_INDEX_ASSIGN b:1\n", 1151},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    const ManagedHandle hObject = bridge.hNew();
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kVtAutomation, reinterpret_cast<void*>(uintptr_t(hObject)));
      if (c.text.empty()) {
        h.Load(kPushed, 100);
        ASSERT_TRUE(h.bRun()) << gRaised.nCode;
        std::vector<CStackEntry> indexes{IntEntry(2)};
        CXError error;
        int32_t nRead = 0;
        EXPECT_FALSE(bAtIndexes(h.result, indexes, nullptr, &nRead, &h.context, &error));
        EXPECT_EQ(error.nCode, c.nError);
        h.result.Clear(&h.context);
      } else {
        h.Load(c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 100);
        EXPECT_FALSE(h.bRun());
        EXPECT_EQ(gRaised.nCode, c.nError);
      }
    }
    EXPECT_EQ(bridge.refs[hObject], 1) << "only the variable's own reference is left";
    bridge.Release(hObject);
  }
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_TRUE(bridge.Held().empty());
  EXPECT_TRUE(gate.made.empty());
}

}  // namespace
