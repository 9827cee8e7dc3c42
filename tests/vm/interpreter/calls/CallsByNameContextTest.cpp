#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/events/ActionObjects.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/errors/ReferenceErrors.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;


// Windows of the test: each has a context, event procedures by event
// number (the event kind is the number) and event codes.
class CTestElements final : public IEventElementServices {
 public:
  struct SElement {
    CExecContext* pContext = nullptr;
    std::map<int32_t, CCodeEntry*> events;
    std::map<std::u16string, int32_t> codes;
    std::map<int32_t, SEventHook> hooks;
  };
  std::map<std::u16string, SElement> elements;
  int nReleases = 0;

  int nFindElement(CExecContext*, const char16_t* pszName, void** ppElement) noexcept override {
    auto it = elements.find(pszName);
    if (it == elements.end()) return 1;
    *ppElement = &it->second;
    --nReleases;
    return 0;
  }
  void ReleaseElement(void*) noexcept override { ++nReleases; }
  CExecContext* pElementContext(void* pElement, int32_t) noexcept override {
    CExecContext* p = static_cast<SElement*>(pElement)->pContext;
    if (p) p->AddRef();
    return p;
  }
  std::u16string ElementFullName(void* pElement) noexcept override {
    for (auto& [name, element] : elements)
      if (&element == pElement) return name;
    return u"";
  }
  int32_t nEventNumber(void*, int32_t nEventKind) noexcept override { return nEventKind; }
  int32_t nEventNumberOfCode(void* pElement, const std::u16string& code) noexcept override {
    auto& codes = static_cast<SElement*>(pElement)->codes;
    auto it = codes.find(code.substr(0, 3));
    return it == codes.end() ? -1 : it->second;
  }
  CCodeEntry* pEventProcedure(CExecContext*, void* pElement, int32_t nEvent) noexcept override {
    auto& events = static_cast<SElement*>(pElement)->events;
    auto it = events.find(nEvent);
    return it == events.end() ? nullptr : it->second;
  }
  const SEventHook* pEventHook(void* pElement, int32_t nEvent) noexcept override {
    auto& hooks = static_cast<SElement*>(pElement)->hooks;
    auto it = hooks.find(nEvent);
    return it == hooks.end() ? nullptr : &it->second;
  }
  // Objects that stand for elements, and the long full names.
  std::map<IVariable*, SElement*> objects;
  std::map<void*, std::u16string> longNames;
  std::u16string ElementLongFullName(void* pElement) noexcept override {
    auto it = longNames.find(pElement);
    return it == longNames.end() ? std::u16string() : it->second;
  }
  void* pElementOfObject(IVariable* pObject, const char16_t*, bool) noexcept override {
    auto it = objects.find(pObject);
    if (it == objects.end()) return nullptr;
    --nReleases;
    return it->second;
  }
};

class CallsByNameContextTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Procedure(u"Window", u"", 2, "OP_PUSH_INT32 11\nOP_RETURN_VALUE"));
    project.Add(Procedure(u"Member", u"Window", 3, "OP_PUSH_INT32 22\nOP_RETURN_VALUE"));
    // Digits(a, b, c, d): the four arguments as the digits of a number.
    std::string digits = "OP_PUSH_LOCAL_INT32 0\n";
    for (int i = 1; i < 4; ++i)
      digits += "OP_PUSH_INT32 10\nOP_MUL_INT\nOP_PUSH_LOCAL_INT32 " + std::to_string(i) + "\nOP_ADD_INT\n";
    project.Add(Procedure(u"Digits", u"", 4, digits + "OP_RETURN_VALUE", 4));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    InstallElementServices(&elements);
  }
  void TearDown() override {
    InstallElementServices(nullptr);
    EXPECT_EQ(elements.nReleases, 0);
    CRaisedErrorsTest::TearDown();
  }

  CCodeEntry* pProcedure(const char16_t* name) {
    CCodeEntry* p = nullptr;
    h.context.bFindProcedure(name, u"", &p);
    return p;
  }

  // Pushes a result slot and the arguments, runs the call and answers its
  // outcome; the result (0 when it is not an integer) goes to *pnResult and
  // the stack is checked to hold the caller's frame only.
  template <class Call>
  bool bCall(const std::vector<int32_t>& arguments, int32_t* pnResult, Call call) {
    CExecContext& c = h.context;
    c.m_clError.Reset();
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    CStackEntry* pResult = c.m_pStackTop - 1;
    for (int32_t n : arguments) EXPECT_TRUE(c.bPushInt32(n, nullptr));
    const bool bDone = call(pResult + 1, uint32_t(arguments.size()), pResult);
    EXPECT_EQ(c.m_pStackTop, pResult + 1 + arguments.size());
    // The integer operators answer 64-bit integers.
    *pnResult = pResult->nKind() == kTypeInt32   ? pResult->Get<int32_t>()
                : pResult->nKind() == kTypeInt64 ? int32_t(pResult->Get<int64_t>())
                                                 : 0;
    c.PopN(uint32_t(arguments.size()) + 1);
    return bDone;
  }
  bool bExecute(const std::u16string& name, int32_t nKind, const std::vector<int32_t>& arguments, int32_t* pn) {
    return bCall(arguments, pn, [&](CStackEntry* pFirst, uint32_t n, CStackEntry* pResult) {
      return h.context.ExecuteProcess(name, nKind, pFirst, n, pResult, 0);
    });
  }
  bool bQualified(const std::u16string& text, const std::vector<int32_t>& arguments, int32_t* pn) {
    return bCall(arguments, pn, [&](CStackEntry* pFirst, uint32_t n, CStackEntry* pResult) {
      return h.context.bCallByQualifiedNameInto(text, pFirst, n, pResult);
    });
  }

  CInterpreterHarness h;
  CProcedureProject project;
  CTestElements elements;
};

TEST_F(CallsByNameContextTest, ProcessKindsCallTheNamedProcedureOrAnEvent) {
  elements.elements[u"Win"].events[7] = pProcedure(u"Window");
  const std::vector<int32_t> kTwo = {30, 12}, kNone = {};
  struct SCase {
    const char16_t* pszName;
    int32_t nKind;
    const std::vector<int32_t>& arguments;
    bool bDone;
    int32_t nResult;
    int32_t nError;
  } const cases[] = {
      {u"Sum", 8, kTwo, true, 42, 0},         {u"Sum", 9, kTwo, true, 42, 0},
      {u"Sum", 10, kTwo, true, 42, 0},        {u"Sum", 0, kTwo, false, 0, 1061},
      {u"Nowhere", 10, kTwo, false, 0, 1027},
      {u"Win", 7, kNone, true, 11, 0},         // the element's event procedure
      {u"Win", 5, kTwo, true, 0, 0},           // no code for the event: nothing runs
      {u"Nobody", 7, kNone, false, 0, 1017},   // no element of the name
  };
  for (const SCase& c : cases) {
    int32_t nResult = -1;
    EXPECT_EQ(bExecute(c.pszName, c.nKind, c.arguments, &nResult), c.bDone) << c.nKind;
    if (c.bDone) {
      EXPECT_EQ(nResult, c.nResult) << c.nKind;
    }
    EXPECT_EQ(h.context.m_clError.nCode, c.nError) << c.nKind;
  }
}

TEST_F(CallsByNameContextTest, QualifiedNamesCallTheProcedureTheEventOrTheMember) {
  elements.elements[u"Window"].codes[u"Cli"] = 3;
  elements.elements[u"Window"].events[3] = pProcedure(u"Digits");
  const std::vector<int32_t> kTwo = {7, 8}, kNone = {};
  struct SCase {
    const char16_t* pszText;
    const std::vector<int32_t>& arguments;
    bool bDone;
    int32_t nResult;
  } const cases[] = {
      {u"Sum..Process", kTwo, true, 15},    {u"Sum.procedure", kTwo, true, 15},
      {u"Sum..PROC\u00e9dure", kTwo, true, 15}, {u"Sum", kTwo, true, 15},
      {u"Window..Member", kNone, true, 22}, {u"Window.Member", kNone, true, 22},
      {u"Window..Clic", kTwo, false, 0},    // the event runs Digits, which wants four arguments
      {u"Nothing", kNone, false, 0},        // no point, no procedure: not an event error
      {u"Window..Absent", kNone, false, 0}, {u"Other.Member", kNone, false, 0},
  };
  for (const SCase& c : cases) {
    int32_t nResult = -1;
    const bool bDone = bQualified(c.pszText, c.arguments, &nResult);
    EXPECT_EQ(bDone, c.bDone) << testing::PrintToString(std::u16string(c.pszText));
    if (c.bDone) {
      EXPECT_EQ(nResult, c.nResult);
    } else {
      EXPECT_NE(h.context.m_clError.nCode, 1076);
    }
  }
  int32_t nResult = 0;
  EXPECT_TRUE(bQualified(u"Window..Click", {1, 2, 3, 4}, &nResult));
  EXPECT_EQ(nResult, 1234);
}

TEST_F(CallsByNameContextTest, EventCodesShorterThanThreeOrUnknownAreRefused) {
  auto& window = elements.elements[u"Window"];
  window.codes[u"Cli"] = 3;
  for (const char16_t* pszCode : {u"Cl", u"Xyz"}) {
    int32_t nResult = 0;
    EXPECT_FALSE(bCall({}, &nResult, [&](CStackEntry* pFirst, uint32_t n, CStackEntry* pResult) {
      return h.context.bRunEventCodeInto(&window, pszCode, pFirst, n, pResult);
    }));
    EXPECT_EQ(h.context.m_clError.nCode, 1076);
  }
  // A known event without code succeeds and runs nothing.
  int32_t nResult = 5;
  EXPECT_TRUE(bCall({}, &nResult, [&](CStackEntry* pFirst, uint32_t n, CStackEntry* pResult) {
    return h.context.bRunEventCodeInto(&window, u"Click", pFirst, n, pResult);
  }));
  EXPECT_EQ(nResult, 0);
}

TEST_F(CallsByNameContextTest, AListArgumentReachesTheCodeAsItsValues) {
  CExecContext& c = h.context;
  auto* pItems = static_cast<CStackEntry*>(std::calloc(4, sizeof(CStackEntry)));
  ASSERT_NE(pItems, nullptr);
  for (int i = 0; i < 4; ++i) pItems[i].SetInt32(i + 5);
  ASSERT_TRUE(c.bPushEmpty(nullptr));
  CStackEntry* pResult = c.m_pStackTop - 1;
  c.m_pStackTop->SetRaw(kSlotList, &pItems, sizeof pItems, 1);
  c.m_pStackTop->Put(uint32_t(4), sizeof pItems);
  ++c.m_pStackTop;
  EXPECT_EQ(c.nCallByName(u"Digits", kLookupProcedure, pResult + 1, 1, pResult, 0), kNameCallDone);
  EXPECT_EQ(pResult->Get<int32_t>(), 5678);
  EXPECT_EQ(c.m_pStackTop, pResult + 2);
  c.PopN(2);
}

TEST_F(CallsByNameContextTest, ElementsOfAnotherThreadRunHereOrAreRefused) {
  CExecContext other;
  ASSERT_TRUE(other.bReserveStack());
  int nThread = 0;
  other.m_pThread = reinterpret_cast<SThreadRecord*>(&nThread);
  other.m_pCodeStore = h.context.m_pCodeStore;
  elements.elements[u"Win"].pContext = &other;
  elements.elements[u"Win"].events[7] = pProcedure(u"Window");
  int32_t nResult = 0;
  // The same project: the code runs in the calling context.
  EXPECT_TRUE(bExecute(u"Win", 7, {}, &nResult));
  EXPECT_EQ(nResult, 11);
  EXPECT_EQ(h.context.m_pDefaultInstance, &h.context.m_clDefaultInstance);
  CProcedureProject another;
  ASSERT_TRUE(another.bBuild());
  other.m_pCodeStore = &another.store;
  EXPECT_FALSE(bExecute(u"Win", 7, {}, &nResult));
  EXPECT_EQ(h.context.m_clError.nCode, 1141);
  EXPECT_EQ(other.m_nRefCount.load(), 1);
  other.m_pThread = nullptr;
  other.m_pCodeStore = nullptr;
}

// A hook seen by the test: the arguments it got; it answers its user word
// and gives the sum of its arguments as the result.
struct SHookSeen {
  uint32_t n = 0;
  int32_t nAnswer = 0;
  uint32_t nCallFlags = 0;
};
int32_t SumHook(const SEventHook& hook, CStackEntry* pFirst, uint32_t n, CStackEntry* pResult, void*,
                uint32_t nCallFlags, CExecContext*) noexcept {
  auto* pSeen = static_cast<SHookSeen*>(hook.pUserData);
  pSeen->n = n;
  pSeen->nCallFlags = nCallFlags;
  int32_t nSum = 0;
  for (uint32_t i = 0; i < n; ++i) nSum += pFirst[i].Get<int32_t>();
  pResult->SetInt32(nSum);
  return pSeen->nAnswer;
}

TEST_F(CallsByNameContextTest, AnEventHookRunsInPlaceOfMissingCode) {
  SHookSeen seen;
  elements.elements[u"Btn"].hooks[12] = SEventHook{12, SumHook, &seen};
  for (int32_t nAnswer : {0, 1, 2}) {
    seen = SHookSeen{0, nAnswer};
    int32_t nResult = 0;
    EXPECT_EQ(bExecute(u"Btn", 12, {4, 5, 6}, &nResult), nAnswer < 2) << nAnswer;
    EXPECT_EQ(seen.n, 3u);
    EXPECT_EQ(nResult, 15) << nAnswer;
  }
}

// The event action sends its saved arguments to the context's window
// element as event 234: 1 when it ran (or without a window element), 3 once
// the context's error is raised when the event failed.
TEST_F(CallsByNameContextTest, AnEventActionSendsItsArgumentsToTheWindowElement) {
  SHookSeen seen;
  elements.elements[u"Win"].hooks[CEventAction::kEvent] = SEventHook{CEventAction::kEvent, SumHook, &seen};
  CExecContext& c = h.context;
  for (int32_t n : {4, 5, 6}) ASSERT_TRUE(c.bPushInt32(n, nullptr));
  CEventAction action(c.m_pStackTop - 3, 3);
  const struct {
    bool bWindow;
    int32_t nHookAnswer;
    int32_t nExpected;
    uint32_t nSeenArguments;
    int nRaised;
  } cases[] = {
      {false, 0, CEventAction::kRan, 0, 0},
      {true, 0, CEventAction::kRan, 3, 0},
      {true, 1, CEventAction::kRan, 3, 0},
      {true, 2, CEventAction::kRaised, 3, 1},
  };
  for (const auto& k : cases) {
    seen = SHookSeen{0, k.nHookAnswer};
    gRaised = SRaised{};
    c.m_pWindowElement = k.bWindow ? &elements.elements[u"Win"] : nullptr;
    EXPECT_EQ(action.nRun(&c), k.nExpected) << k.bWindow << " " << k.nHookAnswer;
    EXPECT_EQ(seen.n, k.nSeenArguments);
    EXPECT_EQ(seen.nCallFlags, k.bWindow ? 2u : 0u) << "the event runs with the call flags 2";
    EXPECT_EQ(gRaised.nCount, k.nRaised);
  }
  c.m_pWindowElement = nullptr;
  EXPECT_EQ(CEventAction(nullptr, 0).nRun(nullptr), CEventAction::kRan) << "no context: nothing to send to";
  c.PopN(3);
}

struct SOperationSeen {
  CExecContext* pContext = nullptr;
  CStackEntry* pFirst = nullptr;
  uint32_t nCount = 0;
  int nRuns = 0;
};
SOperationSeen gOperationSeen;
void RecordOperation(CExecContext* pContext, CStackEntry* pFirst, uint32_t nCount) {
  gOperationSeen = {pContext, pFirst, nCount, gOperationSeen.nRuns + 1};
}

// The arguments action runs its operation over the saved arguments in the
// context it is given, each time it runs, and answers true.
TEST_F(CallsByNameContextTest, AnArgumentsActionRunsItsOperationOverTheSavedArguments) {
  CExecContext& c = h.context;
  for (int32_t n : {7, 8}) ASSERT_TRUE(c.bPushInt32(n, nullptr));
  gOperationSeen = {};
  CArgsAction action(RecordOperation, c.m_pStackTop - 2, 2);
  EXPECT_TRUE(action.bRun(&c));
  EXPECT_TRUE(action.bRun(&c));
  EXPECT_EQ(gOperationSeen.nRuns, 2);
  EXPECT_EQ(gOperationSeen.pContext, &c);
  EXPECT_EQ(gOperationSeen.pFirst, c.m_pStackTop - 2);
  EXPECT_EQ(gOperationSeen.nCount, 2u);
  EXPECT_TRUE(CArgsAction(nullptr, nullptr, 0).bRun(&c)) << "no operation: nothing runs";
  EXPECT_EQ(gOperationSeen.nRuns, 2);
  c.PopN(2);
}

TEST_F(CallsByNameContextTest, AProcedureOfAnElementObjectRunsInTheElementsContext) {
  CVariable* pWindowObject = h.AddLocal(kTypeInt32);
  CVariable* pLostObject = h.AddLocal(kTypeInt32);
  elements.elements[u"Window"].pContext = &h.context;
  elements.objects[pWindowObject] = &elements.elements[u"Window"];
  elements.objects[pLostObject] = &elements.elements[u"Lost"];  // an element without a context
  // An element whose procedures are known by its long full name.
  CVariable* pShortObject = h.AddLocal(kTypeInt32);
  elements.elements[u"Short"].pContext = &h.context;
  elements.objects[pShortObject] = &elements.elements[u"Short"];
  elements.longNames[&elements.elements[u"Short"]] = u"Window";
  struct SCase {
    const char* pszWhat;
    IVariable* pObject;
    const char16_t* pszName;
    int32_t nDone;
    int32_t nError;
  } const cases[] = {
      {"the element's procedure", pWindowObject, u"Member", 1, 0},
      {"a procedure the element lacks", pWindowObject, u"Absent", 0, 1027},
      {"an element without a context", pLostObject, u"Member", 0, 1131},
      {"found by the long full name", pShortObject, u"Member", 1, 0},
  };
  CExecContext& c = h.context;
  const int32_t nCount = c.m_nRefCount.load();
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.pszWhat);
    c.m_clError.Reset();
    ASSERT_TRUE(c.bPushEmpty(nullptr) && c.bPushInt32(0, nullptr));
    EXPECT_EQ(c.CallObjectProcedure(test.pObject, test.pszName, true, 0), test.nDone);
    if (test.nDone) {
      ASSERT_EQ(c.nStackDepth(), 1u) << "the result slot stays";
      EXPECT_EQ(c.m_pStackTop[-1].Get<int32_t>(), 22);
    } else {
      EXPECT_EQ(c.m_clError.nCode, test.nError);
      EXPECT_EQ(c.nStackDepth(), 2u) << "a failed call leaves the frame to the caller";
    }
    c.PopN(c.nStackDepth());
    EXPECT_EQ(c.m_nRefCount.load(), nCount);
    EXPECT_EQ(c.m_pResolveScope, nullptr);
  }
}

}  // namespace
