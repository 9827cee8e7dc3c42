#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/loops/DataFileLoops.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

// A data source of n records per file; it records what the loops asked.
class CDatabaseDouble : public IDatabaseContext {
 public:
  std::u16string knownFile = u"CLIENT";
  int nRecords = 3;
  // Looked at in every step, so a browse with this set fails at its first one and the body is not
  // entered.
  bool bFailFirst = false;
  int nCursor = 0;
  int nEnds = 0;
  int nExplicitEnds = 0;
  int nAbandoned = 0;
  uint32_t nDirection = 0;
  uint32_t nOption = 0;
  std::u16string browsedKey;
  std::vector<int32_t> bounds;  // the integer bounds / search value received
  std::u16string condition;
  bool bPrepared = false;

  bool bFindFileNumber(const char16_t* pszFile, int32_t* pnNumber, CExecContext*, CXError*) noexcept override {
    // Any name but knownFile is unknown. The number 7 given for the known one must come back when
    // the browse is ended or abandoned, which those methods check.
    if (knownFile != pszFile) return false;
    *pnNumber = 7;
    return true;
  }
  bool bPrepareBrowse(const char16_t*, const char16_t* pszKey, const CTypedValue* pFirst, const CTypedValue* pSecond,
                      const SBrowseCondition* pCondition, char16_t** ppszText, CExecContext*,
                      CXError*) noexcept override {
    bPrepared = true;
    // Adds two entries per prepared browse, with -1 for a bound that was not passed: a form with
    // the single value 5 as its upper bound leaves {-1, 5}.
    for (const CTypedValue* pBound : {pFirst, pSecond}) {
      int32_t n = -1;
      if (pBound) pBound->nGetInt32(&n);
      bounds.push_back(n);
    }
    if (pCondition->pText) condition.assign(pCondition->pText->pszGet(), pCondition->pText->nWideLength());
    // A key is chosen only where the loop named none. The text is allocated here and handed to the
    // caller, who gives it back through ReleaseText; its delete[] matches the new[] in pszDup.
    if (!pszKey) *ppszText = pszDup(u"CHOSEN");
    return true;
  }
  void ReleaseText(char16_t* pszText) noexcept override { delete[] pszText; }
  int nBrowseFirst(uint32_t nDir, uint32_t*, const char16_t*, const char16_t* pszKey, CExecContext*,
                   CXError*) noexcept override {
    nDirection = nDir;
    browsedKey = pszKey ? pszKey : u"";
    return nStep(0);
  }
  int nBrowseFirstWithValue(uint32_t nDir, uint32_t nOpt, uint32_t*, const char16_t*, const char16_t* pszKey,
                            const CTypedValue* pValue, CExecContext*, CXError*) noexcept override {
    nDirection = nDir;
    nOption = nOpt;
    browsedKey = pszKey ? pszKey : u"";
    // The search value goes into the same list as the bounds but as a single entry, so the length
    // of the list tells the two kinds of start apart.
    int32_t n = -1;
    pValue->nGetInt32(&n);
    bounds.push_back(n);
    return nStep(0);
  }
  int nBrowseNext(uint32_t, uint32_t*, CExecContext*, CXError*) noexcept override { return nStep(nCursor + 1); }
  // This end names the browse by its file, where the two below name it by the number.
  bool bEndExplicitBrowse(const char16_t* pszFile, const char16_t*, CExecContext*, CXError*) noexcept override {
    EXPECT_EQ(knownFile, pszFile);
    ++nExplicitEnds;
    return true;
  }
  void AbandonBrowse(int32_t nNumber) noexcept override {
    EXPECT_EQ(nNumber, 7);
    ++nAbandoned;
  }
  bool bEndBrowse(int32_t nNumber, CExecContext*, CXError*) noexcept override {
    EXPECT_EQ(nNumber, 7);
    ++nEnds;
    return true;
  }
  bool bBuildKeyValue(const char16_t*, const char16_t*, const CTypedValue&, CTypedValue*, CXError*) noexcept override {
    return false;
  }

 private:
  // Moves to record n, counted from 0. With three records, steps 0, 1 and 2 are found and step 3
  // answers 1, the end without an error; a full walk thus takes one first step and three next
  // steps.
  int nStep(int n) noexcept {
    if (bFailFirst) return kBrowseFailed;
    nCursor = n;
    return n < nRecords ? kBrowseFound : 1;
  }
  static char16_t* pszDup(const std::u16string& text) {
    auto* psz = new char16_t[text.size() + 1];
    text.copy(psz, text.size());
    psz[text.size()] = 0;
    return psz;
  }
};

// The provider is a plain function without data of its own, so the database it hands out has to be
// reachable globally. Null here plays a program without a database context.
CDatabaseDouble* gpDatabase = nullptr;
IDatabaseContext* pProvide(CExecContext*, CXError*) noexcept { return gpDatabase; }

// Local 0 counts the passes of the body; the operands come before the start.
std::string Loop(const std::string& operands, const std::string& start,
                 const std::string& next = "OP_LOOP_NEXT b:7 j:@body") {
  // The start falls into the body when there is a record and otherwise jumps to the exit, where
  // the untouched 0 is returned. The default next instruction jumps back to the body while records
  // are found, then falls through to the same exit.
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + operands + "\n" + start +
         "\nbody:\nOP_INC_LOCAL_INT32 0\n" + next + "\nexit:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n";
}
// The file name lies below the key on the stack; forms that take bounds or a value push them above
// both.
const char* const kFileAndKey = "OP_PUSH_TEXT t:\"CLIENT\" d:0\nOP_PUSH_TEXT t:\"NAME\" d:0";
// The same operands in code of the base table.
const char* const kBaseFileAndKey = "OP_PUSH_TEXT_ADDR t:\"CLIENT\"\nOP_PUSH_TEXT_ADDR t:\"NAME\"";

class DataFileLoopTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gpDatabase = &database;
    SetDatabaseContextProvider(pProvide);
  }
  void TearDown() override {
    // Taken out before the fixture, and with it the database the provider hands out, is destroyed.
    SetDatabaseContextProvider(nullptr);
    CRaisedErrorsTest::TearDown();
  }

  // Runs the code; the passes made, and every loop ended with its stack.
  int32_t nRun(const std::string& text, uint32_t nVersion = 600, IActionHandler* pFilter = nullptr) {
    CInterpreterHarness h;
    if (pFilter) {
      // Set before the run, so that the filter sees the browse from its first step, the file
      // lookup.
      h.context.m_pActionHandlers = pFilter;
      h.context.m_nActionFlags |= kActionFilterInPlace;
    }
    h.AddLocal(8);
    h.Load(text, nVersion);
    // A fatal failure inside Load returns only from Load. The -1 matches no expected number of
    // passes, and the code is not run.
    if (HasFatalFailure()) return -1;
    // The answer is not checked, because cases that are meant to fail run through here too; their
    // tests look at gRaised instead.
    h.bRun();
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.m_clLoopState.m_pszLoopFile, nullptr);
    return h.result.Get<int32_t>();
  }

  CDatabaseDouble database;
};

TEST_F(DataFileLoopTest, BrowseByKeyVisitsEveryRecordAndClosesTheBrowse) {
  struct SCase {
    const char* pszName;
    std::string text;
    uint32_t nVersion;
    uint32_t nDirection;
  };
  const SCase cases[] = {
      {"forward", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit"), 600, 1},
      {"backward", Loop(kFileAndKey, "OP_LOOP_NEXT b:8 j:@exit"), 600, 0},
      {"base-table start", Loop(kBaseFileAndKey, "OP_ITERATION_START_0 @exit", "OP_ITERATION_START_7 @body"), 102, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Assigning a new value clears the records of the previous case but keeps the object's
    // address, which gpDatabase holds.
    database = CDatabaseDouble{};
    EXPECT_EQ(nRun(c.text, c.nVersion), 3);
    EXPECT_EQ(database.nDirection, c.nDirection);
    EXPECT_EQ(database.browsedKey, u"NAME");
    EXPECT_EQ(database.nEnds, 1);
    EXPECT_EQ(gRaised.nCode, 0);
  }
}

// A browse's jump out of the code, at the start over a file without
// records or at a next pass, is refused with 1001.
TEST_F(DataFileLoopTest, ABrowseJumpOutsideTheCodeIsRefused) {
  // Without records the start itself takes its jump. With three, the start enters the body and the
  // first next pass finds record 1 and jumps. 4096 in either direction lies beyond code this
  // short.
  const struct {
    const char* pszName;
    std::string text;
    int nRecords;
  } cases[] = {
      {"a start", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:4096"), 0},
      {"a start, backward", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:-4096"), 0},
      {"a next pass", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit", "OP_LOOP_NEXT b:7 j:4096"), 3},
      {"a next pass, backward", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit", "OP_LOOP_NEXT b:7 j:-4096"), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    database = CDatabaseDouble{};
    database.nRecords = c.nRecords;
    // The whole record is reset, not just the code, because the count below must be 1 for each
    // case.
    gRaised = SRaised{};
    nRun(c.text);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
  }
}

TEST_F(DataFileLoopTest, FileWithoutRecordsSkipsTheBodyAndRestoresTheEnclosingLoop) {
  database.nRecords = 0;
  // A counted loop of two passes around the browse: its counter survives.
  const std::string text =
      "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 2\nOP_FOR_START_INT w:65535 j:@out\nouter:\n" +
      std::string(kBaseFileAndKey) +
      "\nOP_LOOP_NEXT b:0 j:@after\nbody:\nOP_PUSH_INT32 100\nOP_STORE_LOCAL 0\nOP_LOOP_NEXT b:7 j:@body\n"
      "after:\nOP_INC_LOCAL_INT32 0\nOP_FOR_STEP_INT @outer\nout:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n";
  // Each outer pass skips the inner body and adds 1, giving 2. Had the body run, it would have
  // stored 100 and the result would be 101.
  EXPECT_EQ(nRun(text, 102), 2);
  // A browse that found nothing is still ended, once per outer pass.
  EXPECT_EQ(database.nEnds, 2);
}

TEST_F(DataFileLoopTest, PreparedFormsPassBoundsConditionAndChosenKey) {
  // Between 4 and 9 along NAME; a condition without key follows the key the
  // database chose.
  EXPECT_EQ(nRun(Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 4\nOP_PUSH_INT32 9", "OP_LOOP_NEXT b:5 j:@exit")), 3);
  EXPECT_TRUE(database.bPrepared);
  EXPECT_EQ(database.bounds, (std::vector<int32_t>{4, 9}));
  EXPECT_EQ(database.browsedKey, u"NAME");

  // The operands here are file and condition, without a key, so the browse has to run along the
  // key handed back by the preparation.
  database = CDatabaseDouble{};
  EXPECT_EQ(nRun(Loop("OP_PUSH_TEXT t:\"CLIENT\" d:0\nOP_PUSH_TEXT t:\"AGE>3\" d:0", "OP_LOOP_NEXT b:1 j:@exit")), 3);
  EXPECT_EQ(database.condition, u"AGE>3");
  EXPECT_EQ(database.browsedKey, u"CHOSEN");

  database = CDatabaseDouble{};
  EXPECT_EQ(nRun(Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 5", "OP_LOOP_NEXT b:4 j:@exit")), 3);
  EXPECT_EQ(database.bounds, (std::vector<int32_t>{-1, 5})) << "the value is the second bound";
}

TEST_F(DataFileLoopTest, ALoopEndsItsBrowseNormallyOrAbandonsIt) {
  // A prepared browse that reaches its end gets the explicit end as well as the freeing; a plain
  // browse by key only the freeing. The return in the third case stands in place of the next
  // instruction, so the loop is left after one pass with records remaining, and the browse is
  // abandoned before or after being freed.
  struct SCase {
    const char* pszName;
    std::string text;
    int32_t nPasses;
    int nExplicitEnds;
    int nAbandoned;
  } const cases[] = {
      {"prepared browse to its end",
       Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 4\nOP_PUSH_INT32 9", "OP_LOOP_NEXT b:5 j:@exit"), 3, 1, 0},
      {"browse by key to its end", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit"), 3, 0, 0},
      {"left by a return", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit", "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE"), 1, 0,
       1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    database = CDatabaseDouble{};
    EXPECT_EQ(nRun(c.text), c.nPasses);
    EXPECT_EQ(database.nExplicitEnds, c.nExplicitEnds);
    EXPECT_EQ(database.nAbandoned, c.nAbandoned);
    EXPECT_EQ(database.nEnds, 1) << "the browse record is freed in every case";
  }
}

TEST_F(DataFileLoopTest, EqualBrowsePassesValueAndSearchOption) {
  EXPECT_EQ(nRun(Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 42", "OP_LOOP_NEXT b:38 j:@exit")), 3);
  EXPECT_FALSE(database.bPrepared);
  // A single entry shows that the value came with the first step; a preparation would have added
  // two.
  EXPECT_EQ(database.bounds, (std::vector<int32_t>{42}));
  EXPECT_EQ(database.nDirection, 0u);
  EXPECT_EQ(database.nOption, 1u);
}

// A member in front of the context's chain that notes the browse steps
// passing it.
class CBrowseWatcher final : public IActionHandler {
 public:
// Notes the step, then passes the same request to the context's own handler and returns its
// answer, so the browse runs as it would without the watcher.
#define KP_WATCH(name, number)                                                \
  uint32_t name(CExecContext* p, SActionRequest* pRequest) noexcept override { \
    steps.push_back(number);                                                  \
    return pContextActionHandler()->name(p, pRequest);                        \
  }
  KP_WATCH(FindFileNumber, 11)
  KP_WATCH(PrepareBrowse, 12)
  KP_WATCH(BrowseFirst, 13)
  KP_WATCH(BrowseFirstWithValue, 14)
  KP_WATCH(BrowseNext, 15)
  KP_WATCH(EndBrowse, 16)
#undef KP_WATCH
  std::vector<int> steps;
};

TEST_F(DataFileLoopTest, EveryStepOfTheBrowseTravelsAlongTheChain) {
  struct SCase {
    const char* pszName;
    std::string text;
    std::vector<int> steps;
  };
  // Three records need three next steps, the last of which finds the end. The bounded form adds
  // the preparation (12) after the lookup, and the equal form starts with 14 instead of 13.
  const SCase cases[] = {
      {"by key", Loop(kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit"), {11, 13, 15, 15, 15, 16}},
      {"between", Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 4\nOP_PUSH_INT32 9", "OP_LOOP_NEXT b:5 j:@exit"),
       {11, 12, 13, 15, 15, 15, 16}},
      {"equal", Loop(std::string(kFileAndKey) + "\nOP_PUSH_INT32 42", "OP_LOOP_NEXT b:38 j:@exit"),
       {11, 14, 15, 15, 15, 16}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    database = CDatabaseDouble{};
    // A new watcher per case starts with an empty list of steps.
    CBrowseWatcher watcher;
    EXPECT_EQ(nRun(c.text, 600, &watcher), 3);
    EXPECT_EQ(watcher.steps, c.steps);
    EXPECT_EQ(database.nEnds, 1);
  }
}

TEST_F(DataFileLoopTest, FailuresAreRaisedAndLeaveNoLoopBehind) {
  struct SCase {
    const char* pszName;
    std::string operands;
    const char* pszStart;
    int32_t nError;
    bool bDatabaseFails = false;
    bool bNoDatabase = false;
  };
  const SCase cases[] = {
      {"key not a string", "OP_PUSH_TEXT t:\"CLIENT\" d:0\nOP_PUSH_INT32 3", "OP_LOOP_NEXT b:0 j:@exit", 4002},
      {"condition not a string", "OP_PUSH_TEXT t:\"CLIENT\" d:0\nOP_PUSH_INT32 3", "OP_LOOP_NEXT b:1 j:@exit", 4003},
      {"unknown file", "OP_PUSH_TEXT t:\"NONE\" d:0\nOP_PUSH_TEXT t:\"NAME\" d:0", "OP_LOOP_NEXT b:0 j:@exit", 1306},
      {"browse fails", kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit", 1306, true},
      {"no database context", kFileAndKey, "OP_LOOP_NEXT b:0 j:@exit", 1023, false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    database = CDatabaseDouble{};
    database.bFailFirst = c.bDatabaseFails;
    // The last case leaves the pointer null; SetUp points it at the database again for the next
    // test.
    gpDatabase = c.bNoDatabase ? nullptr : &database;
    gRaised.nCode = 0;
    // An empty file would give 0 as well, so it is the raised code that tells a failure from a
    // browse without records.
    EXPECT_EQ(nRun(Loop(c.operands, c.pszStart)), 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

TEST_F(DataFileLoopTest, TypeErrorsNameThePlaceBeforeAnyDatabaseCall) {
  struct SCase {
    bool bKeyIsText;
    int32_t nError;
    const char16_t* pszPlace;
  };
  // The condition is an integer in both cases. With a wrong key too, the error is the key's 4002,
  // which shows that the key is checked first; only a text key lets the check reach the condition
  // and give 4003.
  for (const SCase& c : {SCase{false, 4002, u"UEL = 77"}, SCase{true, 4003, u"UEL = 78"}}) {
    CInterpreterHarness h;
    h.Load("OP_RETURN", 600);
    CRefString text;
    text.nAssignWideZ(u"CLIENT");
    // Builds the operands in the order the function expects: file, key, then the condition on top.
    h.context.m_pStackTop++->SetString(text);
    if (c.bKeyIsText)
      h.context.m_pStackTop++->SetString(text);
    else
      h.context.m_pStackTop++->SetInt32(1);
    h.context.m_pStackTop++->SetInt32(2);
    int32_t nAtEnd = 0;
    EXPECT_EQ(bForEachByKeyWhere(&h.context, 1, &nAtEnd), 0);
    // Called outside the dispatch loop, the function leaves its error in the context, so the test
    // reads it there and not from gRaised.
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    EXPECT_NE(std::u16string(h.context.m_clError.pszDebug).find(c.pszPlace), std::u16string::npos);
    EXPECT_FALSE(database.bPrepared);
    // The three operands are still on the stack after the failure and are dropped here.
    h.context.PopN(3);
  }
}

}  // namespace
