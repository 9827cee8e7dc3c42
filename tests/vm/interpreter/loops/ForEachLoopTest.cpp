#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Local 0: the loop variable, local 1: an integer result, local 2: the
// collection.
const char* const kForward = "OP_FOREACH_START b:1 w:1 w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
const char* const kBackward = "OP_FOREACH_START b:1 w:0 w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";

std::string Loop(const std::string& start, const std::string& body, const std::string& next = "OP_FOREACH_NEXT 1 @body") {
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 1\nOP_REF_LOCAL 2\n" + start + "\nbody:\n" + body + "\n" + next +
         "\nexit:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n";
}

// result = result * 10 + element: the visiting order as digits.
const char* const kDigits = R"(
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_INT32 10
    OP_MUL_INT
    OP_PUSH_LOCAL_INT32 0
    OP_ADD_INT
    OP_STORE_LOCAL 1)";
const char* const kDouble = R"(
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 2
    OP_MUL_INT
    OP_STORE_LOCAL 0)";


// A collection of integers of one family, with the local code that holds it.
class CIntCollection {
 public:
  enum EKind { kArray, kAssociative, kQueue, kStack };
  CIntCollection(EKind eKind, const std::vector<int32_t>& values, CExecContext* pContext)
      : m_eKind(eKind), m_pContext(pContext) {
    CXError error;
    switch (eKind) {
      case kArray: {
        CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
        const int32_t nSize = int32_t(values.size());
        EXPECT_TRUE(pArray->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, pContext, &error));
        for (size_t i = 0; i < values.size(); ++i) {
          CStackEntry value;
          value.SetInt32(values[i]);
          EXPECT_TRUE(pArray->bSetElementValue(uint32_t(i), value, pContext, &error));
        }
        m_pObject = pArray;
        m_nCode = 4130;
        break;
      }
      case kAssociative: {
        CAssociativeArray* pArray = pMakeArray(8, 8);
        for (size_t i = 0; i < values.size(); ++i)
          EXPECT_TRUE(bPut(*pArray, IntKey(int32_t(i) + 100), IntEntry(values[i]), pContext));
        m_pObject = pArray;
        m_nCode = 62;
        break;
      }
      case kQueue:
      case kStack: {
        CSequenceContainer* pSequence =
            CSequenceContainer::pCreate(eKind == kQueue ? kSequenceQueue : kSequenceStack, CValueType(8, 0));
        for (int32_t n : values) {
          CStackEntry value;
          value.SetInt32(n);
          pSequence->nPush(value, nullptr, &error);
        }
        m_pObject = pSequence;
        m_nCode = 113;
        break;
      }
    }
  }
  ~CIntCollection() {
    switch (m_eKind) {
      case kArray: static_cast<CArray*>(m_pObject)->Release(m_pContext); break;
      case kAssociative: static_cast<CAssociativeArray*>(m_pObject)->Release(); break;
      default: static_cast<CSequenceContainer*>(m_pObject)->Release(nullptr, nullptr); break;
    }
  }
  CIntCollection(const CIntCollection&) = delete;
  CIntCollection& operator=(const CIntCollection&) = delete;

  EKind m_eKind;
  CExecContext* m_pContext;
  void* m_pObject = nullptr;
  uint16_t m_nCode = 0;
};

class ForEachLoopTest : public CRaisedErrorsTest {
 protected:
  // Runs code over a collection in a fresh harness; the result of the run.
  int32_t nRun(CIntCollection::EKind eKind, const std::vector<int32_t>& values, const std::string& text,
               const std::function<void(CInterpreterHarness&)>& check = nullptr) {
    CInterpreterHarness h;
    CIntCollection collection(eKind, values, &h.context);
    CVariable* pLoopVariable = h.AddLocal(8);
    h.AddLocal(8);
    h.AddObjectLocal(collection.m_nCode, collection.m_pObject);
    h.Load(text, 600);
    if (HasFatalFailure()) return -1;
    h.bRun();
    // The loop variable is the code's own again and every loop has ended.
    EXPECT_EQ(h.code->pLocal(0), pLoopVariable);
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    if (check) check(h);
    return h.result.Get<int32_t>();
  }
};

const std::string kSum = Loop(kForward, "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_STORE_LOCAL 1");

// Runs the sum over the collection again after the code under test.
void ExpectSumAfterwards(CInterpreterHarness& h, int32_t nSum) {
  h.Load(kSum, 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), nSum);
}

const CIntCollection::EKind kAllKinds[] = {CIntCollection::kArray, CIntCollection::kAssociative,
                                           CIntCollection::kQueue, CIntCollection::kStack};

TEST_F(ForEachLoopTest, LoopVariableReadsAndWritesEveryElementOfEachFamily) {
  for (CIntCollection::EKind eKind : kAllKinds) {
    SCOPED_TRACE(int(eKind));
    EXPECT_EQ(nRun(eKind, {1, 2, 3}, kSum), 6);
    // Writing the loop variable writes the element: a second loop sees it.
    nRun(eKind, {1, 2, 3}, Loop(kForward, kDouble), [](CInterpreterHarness& h) { ExpectSumAfterwards(h, 12); });
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, DirectionEmptyLoopsAndCounters) {
  EXPECT_EQ(nRun(CIntCollection::kArray, {1, 2, 3}, Loop(kForward, kDigits)), 123);
  EXPECT_EQ(nRun(CIntCollection::kArray, {1, 2, 3}, Loop(kBackward, kDigits)), 321);
  EXPECT_EQ(nRun(CIntCollection::kAssociative, {4, 5, 6}, Loop(kBackward, kDigits)), 654);
  // An empty collection skips the body.
  for (CIntCollection::EKind eKind : kAllKinds)
    EXPECT_EQ(nRun(eKind, {}, Loop(kForward, "OP_PUSH_INT32 7\nOP_STORE_LOCAL 1")), 0);
  // The counter is the element number; OP_LOOP_NEXT kind 13 steps like OP_FOREACH_NEXT.
  const std::string counter = "OP_LOOP_COUNTER 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_STORE_LOCAL 1";
  EXPECT_EQ(nRun(CIntCollection::kQueue, {9, 9, 9}, Loop(kForward, counter, "OP_LOOP_NEXT b:13 j:@body")), 6);
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, NestedLoopsReadTheEnclosingCounter) {
  // For each outer element, an inner loop over the same array adds the
  // outer counter (loop state 1) once per inner element: 3 x (1 + 2 + 3).
  const std::string text = Loop(kForward, R"(
    OP_REF_LOCAL 2
    OP_FOREACH_START b:1 w:1 w:65535 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@inner_exit
  inner:
    OP_LOOP_COUNTER 1
    OP_PUSH_LOCAL_INT32 1
    OP_ADD_INT
    OP_STORE_LOCAL 1
    OP_FOREACH_NEXT 1 @inner
  inner_exit:)");
  EXPECT_EQ(nRun(CIntCollection::kArray, {5, 6, 7}, text), 18);
}

TEST_F(ForEachLoopTest, ElementReadsItsReferenceStoreAndPosition) {
  // The element's value plus the element by reference, over an associative
  // array: (1 + 1) + (2 + 2).
  const std::string keys = Loop(kForward, R"(
    OP_LOOP_ELEMENT 0
    OP_LOOP_ELEMENT2 0
    OP_ADD_INT
    OP_PUSH_LOCAL_INT32 1
    OP_ADD_INT
    OP_STORE_LOCAL 1)");
  EXPECT_EQ(nRun(CIntCollection::kAssociative, {1, 2}, keys), 6);
  // Walked backwards, the element by reference (7, 6, 5) times its
  // position in the array (3, 2, 1), not the pass's number.
  const std::string index = Loop(kBackward, R"(
    OP_LOOP_ELEMENT2 0
    OP_LOOP_POSITION 0
    OP_MUL_INT
    OP_PUSH_LOCAL_INT32 1
    OP_ADD_INT
    OP_STORE_LOCAL 1)");
  EXPECT_EQ(nRun(CIntCollection::kArray, {5, 6, 7}, index), 7 * 3 + 6 * 2 + 5 * 1);
  // Storing the element from the stack changes the collection.
  for (CIntCollection::EKind eKind : kAllKinds) {
    SCOPED_TRACE(int(eKind));
    nRun(eKind, {1, 2, 3}, Loop(kForward, "OP_PUSH_INT32 4\nOP_LOOP_STORE_ELEMENT 0"),
         [](CInterpreterHarness& h) { ExpectSumAfterwards(h, 12); });
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, FilterCountsAcceptedElementsAndCanPushTheCount) {
  // Only elements above 1 run the body; the accepted count is summed.
  const std::string filtered = Loop(kForward, R"(
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 1
    OP_GT_INT
    OP_FOREACH_FILTER @next
    OP_LOOP_ACCEPTED 0
    OP_PUSH_LOCAL_INT32 1
    OP_ADD_INT
    OP_STORE_LOCAL 1
  next:)");
  EXPECT_EQ(nRun(CIntCollection::kArray, {3, 1, 2, 5}, filtered), 1 + 2 + 3);
  // Kind 5 carries the loop options: 0x20 pushes each accepted count.
  const std::string pushed = Loop("OP_PUSH_EMPTY\nOP_FOREACH_START b:5 w:1 d:32 w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit", R"(
    OP_PUSH_INT32 1
    OP_FOREACH_FILTER @next
    OP_PUSH_LOCAL_INT32 1
    OP_ADD_INT
    OP_STORE_LOCAL 1
  next:)");
  EXPECT_EQ(nRun(CIntCollection::kQueue, {7, 7, 7}, pushed), 6);
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, LoopOptionsPushThePositionAndTheValue) {
  // result = result * 10 + what was pushed + the loop variable (0 when the
  // value is pushed instead of being given to it).
  const struct {
    const char* pszOptions;
    const char* pszAdds;
    int32_t nResult;
  } cases[] = {
      {"d:16", "OP_ADD_INT", 435},                  // positions 1, 2, 3 and the elements
      {"d:64", "OP_ADD_INT", 312},                  // the values; the variable keeps 0
      {"d:80", "OP_ADD_INT\nOP_ADD_INT", 435},      // position and value
  };
  for (const auto& c : cases) {
    const std::string start =
        std::string("OP_PUSH_EMPTY\nOP_FOREACH_START b:5 w:1 ") + c.pszOptions + " w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
    const std::string body = std::string(R"(
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_INT32 10
    OP_MUL_INT
    )") + c.pszAdds + R"(
    OP_PUSH_LOCAL_INT32 0
    OP_ADD_INT
    OP_STORE_LOCAL 1)";
    EXPECT_EQ(nRun(CIntCollection::kArray, {3, 1, 2}, Loop(start, body)), c.nResult) << c.pszOptions;
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

// An element walk's flags word asks for what the compiled body stores:
// the element (0x40), its position (0x10) and the count (0x20): of every
// element, or under a filter (0x08) of the accepted ones.
TEST_F(ForEachLoopTest, ElementWalkFlagsWordPushesWhatTheBodyStores) {
  const struct {
    const char* pszFlags;
    const char* pszBody;
    int32_t nResult;
  } cases[] = {
      // result = result * 10 + the pushed element.
      {"w:65", "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_ADD_INT\nOP_STORE_LOCAL 1", 312},
      // The element and its position: result = result * 10 + value * position.
      {"w:81", "OP_MUL_INT\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_ADD_INT\nOP_STORE_LOCAL 1", 326},
      // The count of every element: 1 + 2 + 3.
      {"w:33", "OP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_STORE_LOCAL 1", 6},
      // Under a filter that accepts all but the 1: the accepted counts 1 + 2.
      {"w:41",
       "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_GT_INT\nOP_FOREACH_FILTER @next\nOP_PUSH_LOCAL_INT32 1\n"
       "OP_ADD_INT\nOP_STORE_LOCAL 1\nnext:",
       3},
  };
  for (const auto& c : cases) {
    const std::string start = std::string("OP_PUSH_EMPTY\nOP_FOREACH_START b:5 ") + c.pszFlags +
                              " d:0 w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
    EXPECT_EQ(nRun(CIntCollection::kArray, {3, 1, 2}, Loop(start, c.pszBody)), c.nResult) << c.pszFlags;
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

// The walk's second operand, above the collection, is empty; anything else,
// or a collection missing below it, is refused.
TEST_F(ForEachLoopTest, ElementWalkTakesAnEmptySecondOperand) {
  const char* const start = "OP_FOREACH_START b:5 w:1 d:0 w:0 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
  const std::string cases[] = {
      Loop(std::string("OP_PUSH_INT32 1\n") + start, kDigits),
      "OP_PUSH_EMPTY\n" + std::string(start) + "\nbody:\nOP_FOREACH_NEXT 1 @body\nexit:\nOP_PUSH_INT32 0\nOP_RETURN_VALUE",
  };
  for (const std::string& text : cases) {
    gRaised = SRaised{};
    nRun(CIntCollection::kArray, {1, 2}, text);
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrNotIterable));
  }
  gRaised = SRaised{};
  EXPECT_EQ(nRun(CIntCollection::kArray, {1, 2}, Loop(std::string("OP_PUSH_EMPTY\n") + start, kDigits)), 12);
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, PushingTheValueStillGivesTheIndexVariableItsValue) {
  // No element variable, the index variable is local 0: result = result * 10
  // + the pushed value + the 1-based index.
  const std::string text = Loop("OP_PUSH_EMPTY\nOP_FOREACH_START b:5 w:1 d:64 w:65535 w:0 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit", R"(
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_INT32 10
    OP_MUL_INT
    OP_ADD_INT
    OP_PUSH_LOCAL_INT32 0
    OP_ADD_INT
    OP_STORE_LOCAL 1)");
  EXPECT_EQ(nRun(CIntCollection::kArray, {3, 1, 2}, text), 435);
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ForEachLoopTest, BreakAndEndLoopJumpFreeTheLoop) {
  // Leaves after the second element; the loop variable is given back.
  const std::string broken = Loop(kForward, kDigits + std::string(R"(
    OP_LOOP_COUNTER 0
    OP_PUSH_INT32 2
    OP_EQ_INT
    OP_BRANCH_IF_FALSE @go_on
    OP_BREAK w:1 w:0 j:@exit
  go_on:)"));
  EXPECT_EQ(nRun(CIntCollection::kAssociative, {1, 2, 3}, broken), 12);
  const std::string ended = Loop(kForward, kDigits + std::string("\nOP_END_LOOP_JUMP @exit"));
  EXPECT_EQ(nRun(CIntCollection::kStack, {4, 5}, ended) % 10, 5);
}

TEST_F(ForEachLoopTest, FailuresAreRaised) {
  struct SCase {
    const char* pszName;
    std::string text;
    int32_t nError;
  };
  const SCase cases[] = {
      // The collection local holds no collection: an integer.
      {"not a collection", "OP_PUSH_INT32 0\nOP_STORE_LOCAL 1\nOP_REF_LOCAL 1\n" + std::string(kForward) +
                               "\nbody:\nOP_FOREACH_NEXT 1 @body\nexit:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE",
       kErrNotIterable},
      {"unknown start kind", Loop("OP_FOREACH_START b:6 j:@exit", ""), kErrCodeNewer},
      {"unknown loop-next kind", Loop(kForward, "", "OP_LOOP_NEXT b:46 j:@body"), kErrCodeNewer},
      {"element of a counted loop",
       "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_FOR_START b:3 b:1 b:1 w:0 j:@exit\nbody:\n"
       "OP_LOOP_ELEMENT 0\nOP_STORE_LOCAL 1\nOP_FOR_STEP_INT @body\nexit:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE",
       kErrReadRefused},
      {"element of no enclosing loop", Loop(kForward, "OP_LOOP_ELEMENT 1\nOP_STORE_LOCAL 1"), kErrReadRefused},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    nRun(CIntCollection::kArray, {1, 2}, c.text);
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

TEST_F(ForEachLoopTest, NextWithAnUnknownFormKeepsTheErrorAndAdvances) {
  const std::string text = Loop(kForward, kDigits, "OP_FOREACH_NEXT 0 @body");
  int32_t nPendingCode = 0;
  EXPECT_EQ(nRun(CIntCollection::kArray, {1, 2}, text,
                 [&](CInterpreterHarness& h) { nPendingCode = h.context.m_clError.nCode; }),
            12);
  EXPECT_EQ(nPendingCode, int32_t(kErrCodeNewer));
  EXPECT_EQ(gRaised.nCount, 0);
}

// A loop start or a next pass whose jump leaves the code is refused with
// 1001 and the loop is given back.
TEST_F(ForEachLoopTest, ALoopNextJumpOutsideTheCodeIsRefused) {
  for (const char* pszOffset : {"-4096", "4096"}) {
    const std::string offset = pszOffset;
    const struct {
      const char* pszName;
      std::string text;
    } cases[] = {
        {"a start",
         Loop("OP_LOOP_NEXT b:10 j:" + offset + " w:0\nOP_JUMP @exit", kDigits, "OP_LOOP_NEXT b:13 j:@body")},
        {"a next pass", Loop(kForward, kDigits, "OP_LOOP_NEXT b:13 j:" + offset)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.pszName) + " " + pszOffset);
      gRaised = SRaised{};
      nRun(CIntCollection::kArray, {1, 2, 3}, c.text);
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    }
  }
}

TEST_F(ForEachLoopTest, LoopNextKindsStartLoopsOverCollections) {
  // The start kind jumps into the body when a first element is ready and
  // falls through to the jump out otherwise; kind 13 makes the next passes.
  const auto startedBy = [](const std::string& kindAndTail) {
    const size_t nSpace = kindAndTail.find(' ');
    const std::string kind = kindAndTail.substr(0, nSpace);
    const std::string tail = nSpace == std::string::npos ? "" : kindAndTail.substr(nSpace);
    return "OP_LOOP_NEXT b:" + kind + " j:@body" + tail + "\nOP_JUMP @exit";
  };
  const std::string kElementDigits = R"(
    OP_LOOP_ELEMENT 0
    OP_STORE_LOCAL 0)" + std::string(kDigits);
  struct SCase {
    const char* pszKind;  // kind and the operands after the offset
    const std::string& body;
    int32_t nExpected;
  } cases[] = {
      {"10 w:0", kDigits, 123},       {"14 w:0", kDigits, 321},
      {"39 w:0", kDigits, 123},       {"40 w:0", kDigits, 321},
      {"24 w:65535 w:0", kDigits, 123},  // the index variable counts the positions
      {"28 w:65535 w:0", kDigits, 321},  {"11", kElementDigits, 123},
      {"12", kElementDigits, 321},       {"15", kElementDigits, 123},
      {"17", kElementDigits, 321},       {"34", kElementDigits, 123},
      {"44 b:19 d:0 d:0 d:0 d:0", kElementDigits, 123},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszKind);
    EXPECT_EQ(nRun(CIntCollection::kArray, {1, 2, 3}, Loop(startedBy(c.pszKind), c.body, "OP_LOOP_NEXT b:13 j:@body")),
              c.nExpected);
  }
  // An empty collection never enters the body.
  EXPECT_EQ(nRun(CIntCollection::kQueue, {}, Loop(startedBy("10 w:0"), "OP_PUSH_INT32 7\nOP_STORE_LOCAL 1",
                                                   "OP_LOOP_NEXT b:13 j:@body")),
            0);
  EXPECT_EQ(gRaised.nCount, 0);
  // A start over what is no collection raises and does not enter the body.
  const std::string notCollection = "OP_PUSH_INT32 5\nOP_STORE_LOCAL 1\nOP_REF_LOCAL 1\n" + startedBy("10 w:0") +
                                    "\nbody:\nOP_PUSH_INT32 7\nOP_STORE_LOCAL 1\nexit:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE";
  nRun(CIntCollection::kArray, {1}, notCollection);
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNotIterable));
}

// An instance whose collection member holds three items: the loop walks
// the member, its position is the item's 1-based place.
class ForEachOverInstance : public collectiontest::ListMember {};

TEST_F(ForEachOverInstance, WalksTheCollectionMemberBothWays) {
  Fill({10, 20, 30});
  const std::string positions = R"(
    OP_LOOP_POSITION 0
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_INT32 10
    OP_MUL_INT
    OP_ADD_INT
    OP_STORE_LOCAL 1)";
  struct {
    const char* pszStart;
    int32_t nExpected;
  } cases[] = {
      {"OP_FOREACH_START b:1 w:1 w:65535 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit", 123},
      {"OP_FOREACH_START b:1 w:0 w:65535 w:65535 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit", 321},
  };
  for (const auto& c : cases) {
    CInterpreterHarness h;
    h.AddLocal(8);
    h.AddLocal(8);
    h.AddObjectLocal(111, instance);
    h.Load(Loop(c.pszStart, positions), 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nExpected);
  }
}

}  // namespace
