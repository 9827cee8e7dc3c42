/*
 * Drives the managed bridge against a host table made of plain C++ functions, so what crosses the
 * boundary can be checked without a real managed runtime. The fixture installs the table, has the
 * bridge made from it, and lets each test push arguments on a context's stack and call one bridge
 * operation. The callback reached copies the texts, frame words and first argument into one global
 * log, which the test then compares. Table and bridge are process-wide, so they are set before
 * each test and removed after it. The last tests need no host: they cover refusal without a table,
 * the library path and the frame's text buffer.
 */
#include "vm/native/bridge/ManagedBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/native/bridge/HostedManagedBridge.h"
#include "vm/native/bridge/ManagedFrame.h"

namespace {

// A managed host written in C++: it records what each callback received
// and answers from the frame's slots.
struct SHostLog {
  std::vector<std::u16string> texts;
  std::vector<uint32_t> textLengths;
  // Starts at 99, a value that no tested operation hands over, so a callback that was not reached
  // cannot look like a match.
  int32_t nA = 99;
  int32_t nB = 99;
  // Starts at -2 because -1 is a real reading: the bitwise operations bind a frame that answers -1
  // arguments.
  int32_t nSeenArguments = -2;
  int32_t nFirstArgument = 0;
  int32_t nRefs = 0;
  uint32_t nNewCache = 0;
};
// The callbacks are plain functions without a user pointer, so the log has to be global. SetUp
// replaces it before each fixture test.
SHostLog gLog;

void Record(const char16_t* pszHostText) {
  gLog.texts.emplace_back(pszHostText);
  // The byte length is found from the pointer alone, so this may only be given host texts, whose
  // length nHostTextBytes can recover.
  gLog.textLengths.push_back(nHostTextBytes(pszHostText));
}

void RecordTriple(const SManagedFrameTriple* pTriple) {
  gLog.nA = pTriple->a;
  gLog.nB = pTriple->b;
  gLog.nSeenArguments = pTriple->pFrame->nArguments();
  // A frame without a slot 0 answers null, and nFirstArgument then keeps its earlier value.
  if (CStackEntry* pSlot = pTriple->pFrame->pSlot(0)) gLog.nFirstArgument = pSlot->Get<int32_t>();
}

int32_t CallStatic(ManagedClassTexts cls, SManagedCallBlock* pBlock, SManagedFrameTriple* pTriple,
                   const SManagedHostCallbacks*) {
  // The recording order fixes the indexes used by the tests: 0 to 2 are the class texts, 3 the
  // method name, 4 the signature.
  for (int i = 0; i < 3; ++i) Record(cls[i]);
  Record(pBlock->pszName);
  Record(pBlock->pszSignature);
  RecordTriple(pTriple);
  pBlock->nCache = gLog.nNewCache;
  // The result goes into the slot under the arguments.
  pTriple->pFrame->pSlot(-1)->SetInt32(pBlock->nArguments * 10);
  return 1;
}

int32_t StaticMember(ManagedClassTexts cls, const char16_t* pszName, SManagedFrameTriple* pTriple,
                     const SManagedHostCallbacks*) {
  Record(cls[0]);
  Record(pszName);
  RecordTriple(pTriple);
  return 1;
}

ManagedHandle Create(ManagedClassTexts, SManagedCallBlock* pBlock, SManagedFrameTriple* pTriple,
                     const SManagedHostCallbacks*) {
  RecordTriple(pTriple);
  // The handle carries the argument count, so two arguments give 0x1002, the one handle that Call
  // accepts.
  return ManagedHandle(0x1000 + pBlock->nArguments);
}

int32_t Call(ManagedHandle h, SManagedCallBlock* pBlock, SManagedFrameTriple* pTriple, const SManagedHostCallbacks*) {
  RecordTriple(pTriple);
  pBlock->nCache = gLog.nNewCache;  // not kept for instance calls
  return h == 0x1002;
}

int32_t Member(ManagedHandle h, const char16_t* pszName, SManagedFrameTriple* pTriple, const SManagedHostCallbacks*) {
  Record(pszName);
  RecordTriple(pTriple);
  return h != 0;
}

void Release(ManagedHandle, SManagedFrameTriple*) { --gLog.nRefs; }
ManagedHandle AddRef(ManagedHandle h) {
  ++gLog.nRefs;
  return h;
}
int32_t Equal(ManagedHandle a, ManagedHandle b) { return a == b; }
// One function stands for or, xor and and, so only the result of an or has its real value here.
ManagedHandle Or(ManagedHandle h, uint32_t n, SManagedFrameTriple* pTriple, const SManagedHostCallbacks*) {
  RecordTriple(pTriple);
  return h | n;
}
ManagedHandle Not(ManagedHandle h, SManagedFrameTriple* pTriple, CManagedFrame*, const SManagedHostCallbacks*) {
  RecordTriple(pTriple);
  return ~h;
}
int32_t ToInt32(ManagedHandle h, int32_t* pOut, SManagedFrameTriple*, const SManagedHostCallbacks*) {
  *pOut = int32_t(h);
  return 1;
}

SManagedHostCallbacks HostTable() {
  // Value-initialised, so each callback not assigned below is a null pointer.
  SManagedHostCallbacks t{};
  t.pfnCallStatic = CallStatic;
  t.pfnGetStaticField = t.pfnSetStaticField = t.pfnGetStaticProperty = t.pfnSetStaticProperty = StaticMember;
  t.pfnCreate = Create;
  t.pfnCall = Call;
  t.pfnGetField = t.pfnSetField = t.pfnGetProperty = t.pfnSetProperty = t.pfnGetMember = t.pfnSetMember = Member;
  t.pfnRelease = Release;
  t.pfnAddRef = AddRef;
  t.pfnEqual = Equal;
  t.pfnOr = t.pfnXor = t.pfnAnd = Or;
  t.pfnNot = Not;
  t.pfnToInt32 = ToInt32;
  return t;
}

class ManagedBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = SHostLog{};
    ASSERT_TRUE(context.bReserveStack());
    // The table has to be in place before bEnsureManagedBridge, which is refused when there is
    // none.
    SetManagedHostCallbacks(&table);
    ASSERT_TRUE(bEnsureManagedBridge(&error));
    bridge = pManagedBridge();
    ASSERT_NE(bridge, nullptr);
  }
  void TearDown() override {
    EndManagedBridge();
    // The table is a member of the fixture, so its address is withdrawn before the fixture goes.
    SetManagedHostCallbacks(nullptr);
    context.PopN(context.nStackDepth());
  }

  SManagedHostCallbacks table = HostTable();
  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  CXError error;
  IManagedBridge* bridge = nullptr;
  SManagedClass cls{{u"Assembly", nullptr, u"System.Text.StringBuilder"}};
};

TEST_F(ManagedBridgeTest, AStaticCallSeesItsArgumentsTextsAndKeepsTheHostsCacheWord) {
  context.bPushEmpty(nullptr);  // the result slot
  context.bPushInt32(7, nullptr);
  context.bPushInt32(8, nullptr);
  SManagedMethod method{u"Append", 2, u"System.Int32,System.Int32", 0};
  gLog.nNewCache = 0xCAFE;
  ASSERT_TRUE(bridge->bCallStatic(cls, method, true, &context, method));
  EXPECT_EQ(method.nCache, 0xCAFEu);
  EXPECT_EQ(gLog.nA, 2);
  EXPECT_EQ(gLog.nB, 1);
  EXPECT_EQ(gLog.nFirstArgument, 7);  // entry 0 is the deepest argument
  ASSERT_EQ(gLog.texts.size(), 5u);
  EXPECT_EQ(gLog.texts[0], u"Assembly");
  EXPECT_EQ(gLog.texts[1], u"");  // a null text is an empty host text
  EXPECT_EQ(gLog.textLengths[1], 0u);
  // "System.Text.StringBuilder" has 25 UTF-16 units of two bytes each, so the host sees 50 bytes.
  EXPECT_EQ(gLog.textLengths[2], 2u * 25);
  EXPECT_EQ(gLog.texts[4], u"System.Int32,System.Int32");
  // The call leaves the arguments on the stack. Once both are popped, the slot under them is on
  // top and holds 2 * 10 = 20 from CallStatic.
  context.PopN(2);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 20);
}

TEST_F(ManagedBridgeTest, FrameWordsFollowTheOperation) {
  // This one entry serves all rows: a set takes it as its argument, while a get binds no argument
  // and leaves it out.
  context.bPushInt32(5, nullptr);
  struct SCase {
    const char* pszOperation;
    bool (*pfn)(IManagedBridge*, CExecContext*);
    int32_t nA, nB, nArguments;
  } cases[] = {
      {"static get", [](IManagedBridge* b, CExecContext* c) {
         SManagedClass k{{u"a", u"b", u"c"}};
         return b->bGetStaticField(k, u"Length", nullptr, c, nullptr);
       }, 0, 1, 0},
      {"instance get", [](IManagedBridge* b, CExecContext* c) {
         return b->bGetProperty(1, u"Length", nullptr, c, nullptr);
       }, 0, 1, 0},
      {"instance set", [](IManagedBridge* b, CExecContext* c) {
         return b->bSetField(1, u"Length", nullptr, c, nullptr);
       }, 1, 0, 1},
      {"bitwise or", [](IManagedBridge* b, CExecContext* c) { return b->nOr(1, 6, c, nullptr) == 7; }, -1, 0, -1},
      {"complement", [](IManagedBridge* b, CExecContext* c) { return b->nNot(0, c, nullptr) == ~0u; }, -1, 0, -1},
  };
  for (const SCase& c : cases) {
    // Put back to 99 for each row, or a row whose callback is not reached could pass on the words
    // of the row before.
    gLog.nA = gLog.nB = 99;
    EXPECT_TRUE(c.pfn(bridge, &context)) << c.pszOperation;
    EXPECT_EQ(gLog.nA, c.nA) << c.pszOperation;
    EXPECT_EQ(gLog.nB, c.nB) << c.pszOperation;
    EXPECT_EQ(gLog.nSeenArguments, c.nArguments) << c.pszOperation;
  }
}

TEST_F(ManagedBridgeTest, CreatingPopsTheArgumentsAndTheSlotUnderThem) {
  context.bPushEmpty(nullptr);
  context.bPushInt32(1, nullptr);
  context.bPushInt32(2, nullptr);
  context.bPushInt32(3, nullptr);
  const uint32_t nDepth = context.nStackDepth();
  SManagedMethod constructor{u".ctor", 2, u"System.Int32,System.Int32", 0};
  gLog.nNewCache = 0xBEEF;
  EXPECT_EQ(bridge->nCreate(cls, constructor, &context), 0x1002u);
  EXPECT_EQ(gLog.nA, 2);
  EXPECT_EQ(gLog.nB, 0);
  EXPECT_EQ(gLog.nFirstArgument, 1);  // the top slot was taken off before binding
  // Four entries were pushed; the 3 on top and the arguments 1 and 2 are gone, which leaves a
  // depth of 1.
  EXPECT_EQ(context.nStackDepth(), nDepth - 3);
  EXPECT_EQ(constructor.nCache, 0u);
}

TEST_F(ManagedBridgeTest, InstanceCallsDoNotKeepTheCacheWord) {
  context.bPushEmpty(nullptr);
  SManagedMethod method{u"ToString", 0, u"", 3};
  gLog.nNewCache = 0xBEEF;
  EXPECT_TRUE(bridge->bCall(0x1002, method, true, &context));
  // Call wrote 0xBEEF into its block, yet the method still has its own 3: the bridge does not copy
  // the word back here as it does for a static call.
  EXPECT_EQ(method.nCache, 3u);
  EXPECT_EQ(gLog.nB, 1);
}

TEST_F(ManagedBridgeTest, ReferencesEqualityConversionAndReservedOperations) {
  EXPECT_EQ(bridge->nAddRef(0), 0u);  // a null handle is not the host's
  EXPECT_EQ(bridge->nAddRef(9), 9u);
  // Two calls but one count: the call with handle 0 was answered by the bridge and did not reach
  // the host.
  EXPECT_EQ(gLog.nRefs, 1);
  bridge->Release(9);
  EXPECT_EQ(gLog.nRefs, 0);
  EXPECT_TRUE(bridge->bEqual(4, 4));
  EXPECT_FALSE(bridge->bEqual(4, 5));
  int32_t n = 0;
  EXPECT_TRUE(bridge->bToInt32(77, &n, &context, nullptr));
  EXPECT_EQ(n, 77);
  EXPECT_EQ(bridge->nReserved21(), 0u);
  EXPECT_EQ(bridge->nReserved22(), 0u);
}

TEST(ManagedBridge, WithoutAHostTheGateIsRefused) {
  // A bridge left by an earlier test would satisfy the request, so it is ended before the table is
  // taken away.
  EndManagedBridge();
  SetManagedHostCallbacks(nullptr);
  CXError error;
  EXPECT_FALSE(bEnsureManagedBridge(&error));
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(pManagedBridge(), nullptr);
}

TEST(ManagedBridge, TheHostLibraryIsNamedLikeTheProgram) {
  struct SCase {
    std::u16string program, library;
  } cases[] = {
      {u"/apps/App.exe", u"/apps/App.dll"},
      {u"/apps/A.B.exe", u"/apps/A.B.dll"},  // cut at the last dot only
      {u"/apps.d/App", u"/apps.d/App.dll"},  // a dot of the folder is not the name's
      {u"/" + std::u16string(260, u'x'), u".dll"},
  };
  // The last row is a path of 261 units; it yields the bare extension instead of a cut or overlong
  // path.
  for (const SCase& c : cases) EXPECT_EQ(ManagedHostLibraryPath(c.program), c.library);
}

TEST(ManagedFrame, TextResultsShareOneBuffer) {
  CManagedFrame frame;
  const char16_t* p1 = frame.pResultText(u"short");
  EXPECT_EQ(std::u16string(p1), u"short");
  EXPECT_EQ(nHostTextBytes(p1), 10u);
  // This overwrites what p1 points to, so a result text has to be read or copied before the next
  // one is asked for.
  const char16_t* p2 = frame.pResultText(u"again");
  EXPECT_EQ(p1, p2);  // fits: the same buffer
  const std::u16string longText(80, u'z');
  // Nothing is promised about the address of a longer text: use the pointer of the latest call,
  // not an earlier one.
  const char16_t* p3 = frame.pResultText(longText.c_str());
  EXPECT_EQ(std::u16string(p3), longText);
  EXPECT_EQ(nHostTextBytes(p3), 160u);
}

}  // namespace
