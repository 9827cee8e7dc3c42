#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/CodeNameTexts.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;

constexpr uint32_t kTwice = 1;
constexpr uint32_t kCode = 0x00010001;
constexpr uint32_t kByName = 0x40000000;
constexpr uint32_t kOnObject = 0x80000000;
constexpr uint32_t kInWindow = 0x20000000;
constexpr uint32_t kWithResult = 0x10000000;
constexpr uint32_t kOptional = 0x08000000;

uint32_t nAddress(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// A call-table form: the instruction, its entry size and where its entry
// keeps the numbers, the name and the resolved procedure.
struct SForm {
  const char* pszInstruction;
  uint32_t nWords;
  uint32_t nVersion;
  uint32_t nCacheWord;
  uint32_t nNameWord;
};
constexpr SForm kTable5 = {"OP_CALL_TABLE_5", 5, 400, 4, 1};
constexpr SForm kTable6 = {"OP_CALL_TABLE_6", 6, 400, 4, 1};
constexpr SForm kTable6Old = {"OP_CALL_TABLE_6", 6, 299, 4, 1};
constexpr SForm kTable10 = {"OP_CALL_TABLE_10", 10, 600, 8, 4};

// An entry naming procedure (low, 0, code) by numbers.
std::vector<uint32_t> ByNumbers(const SForm& form, uint32_t nFlags, uint32_t nLow) {
  std::vector<uint32_t> words(form.nWords, 0);
  words[0] = nFlags;
  if (form.nWords == 10) {
    words[1] = kCode;
    words[2] = nLow;
  } else {
    words[1] = nLow;
    words[3] = kCode;
  }
  return words;
}
std::vector<uint32_t> ByName(const SForm& form, uint32_t nFlags, const char16_t* pszName) {
  std::vector<uint32_t> words(form.nWords, 0);
  words[0] = nFlags | kByName;
  words[form.nNameWord] = codenames::nAddress(pszName);
  return words;
}

// Twice(x): x + x.
SProcedureSpec Twice() {
  return Procedure(u"Twice", u"", kTwice, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_RETURN_VALUE\n",
                   1);
}

// The table call of entry 0 with the argument 21 and its count; the
// result (when one is wanted) is answered.
std::string TableCall(const SForm& form, const std::string& above = "") {
  return std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n") + above + form.pszInstruction +
         " d:0" + (form.nVersion >= 300 ? " d:0" : "") + "\nOP_RETURN_VALUE\n";
}

class CallTableTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Twice());
  }
  // Runs the text with the call table of one entry (and the names'
  // texts cut by some bytes).
  bool bRun(const SForm& form, const std::vector<uint32_t>& entry, const std::string& text, uint32_t nTextsCut = 0) {
    if (!m_bBuilt) {
      EXPECT_TRUE(project.bBuild());
      project.Attach(h.context);
      m_bBuilt = true;
    }
    table = entry;
    h.Load(text, form.nVersion);
    h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
    h.block.texts[1] = codenames::Range();
    h.block.texts[1].nSize -= nTextsCut;
    h.block.nCallTableSize = uint32_t(table.size() * 4);
    return h.bRun();
  }
  CProcedureProject project;
  CInterpreterHarness h;
  std::vector<uint32_t> table;

 private:
  bool m_bBuilt = false;
};

TEST_F(CallTableTest, AnEntryByNumbersIsResolvedOnceAndKeepsItsProcedure) {
  for (const SForm& form : {kTable5, kTable6, kTable6Old, kTable10}) {
    SCOPED_TRACE(std::string(form.pszInstruction) + " version " + std::to_string(form.nVersion));
    ASSERT_TRUE(bRun(form, ByNumbers(form, kWithResult, kTwice), TableCall(form)));
    EXPECT_EQ(h.result.Get<int32_t>(), 42);
    CCodeEntry* pTwice = project.pEntry(kTwice);
    EXPECT_EQ(table[form.nCacheWord], nAddress(pTwice));
    // The second run takes the kept procedure: no lookup could find it now.
    pTwice->nObjectLow = 99;
    h.result.SetEmpty();
    const bool bSecond = h.bRun();
    pTwice->nObjectLow = kTwice;
    ASSERT_TRUE(bSecond);
    EXPECT_EQ(h.result.Get<int32_t>(), 42);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(CallTableTest, AnEntryWithoutResultPopsTheWholeFrame) {
  const std::string text = "OP_PUSH_INT32 5\nOP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n"
                           "OP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n";
  ASSERT_TRUE(bRun(kTable10, ByNumbers(kTable10, 0, kTwice), text));
  EXPECT_EQ(h.result.Get<int32_t>(), 5);
}

TEST_F(CallTableTest, AnEntryThatCannotBeResolvedReportsItsError) {
  static const char16_t kName[] = u"Lost";
  static const char16_t kQualifier[] = u"COL_Lost";
  struct SCase {
    SForm form;
    uint32_t nFlags;
    const char16_t* pszQualifier;
    bool bRaised;
    uint32_t nMessageId;  // 0: that of the number
  };
  const SCase cases[] = {
      {kTable5, 0, nullptr, true, 0},
      {kTable5, kOptional, nullptr, true, 0},  // the oldest form has no optional entries
      {kTable6, 0, nullptr, true, 0},
      {kTable6, kOptional, nullptr, false, 0},
      {kTable10, kOptional, nullptr, false, 0},
      {kTable10, 0, nullptr, true, 0},
      {kTable10, 0, kQualifier, true, 31169},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.form.pszInstruction) + " flags " + std::to_string(c.nFlags));
    std::vector<uint32_t> entry = ByNumbers(c.form, c.nFlags, 77);
    if (c.form.nWords == 10) {
      entry[4] = codenames::nAddress(kName);
      entry[6] = codenames::nAddress(c.pszQualifier);
    }
    gRaised = SRaised{};
    // An optional entry is skipped on every run: its cache stays empty.
    for (int nRun = 0; nRun < 2; ++nRun) {
      EXPECT_EQ(bRun(c.form, entry, TableCall(c.form)), !c.bRaised);
      EXPECT_EQ(table[c.form.nCacheWord], 0u);
    }
    if (c.bRaised) {
      EXPECT_EQ(gRaised.nCode, 1052);
      if (c.nMessageId) {
        EXPECT_EQ(gRaised.nMessageId, c.nMessageId);
      } else {
        EXPECT_NE(gRaised.nMessageId, 31169u);
      }
    } else {
      EXPECT_EQ(gRaised.nCount, 0);
    }
  }
}

TEST_F(CallTableTest, AnEntryBeyondTheTableIsAnInvalidInstruction) {
  const std::string text = "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_TABLE_10 d:1 d:0\nOP_RETURN_VALUE\n";
  EXPECT_FALSE(bRun(kTable10, ByNumbers(kTable10, 0, kTwice), text));
  EXPECT_EQ(gRaised.nCode, 1001);
  // One byte short of a whole entry is no entry either.
  std::vector<uint32_t> entry = ByNumbers(kTable10, kWithResult, kTwice);
  table = entry;
  h.Load(TableCall(kTable10), 600);
  h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
  h.block.texts[1] = codenames::Range();
  h.block.nCallTableSize = uint32_t(table.size() * 4 - 1);
  gRaised = SRaised{};
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1001);
}

TEST_F(CallTableTest, ACountBeyondTheStackIsAnInvalidInstruction) {
  struct SCase {
    uint32_t nFlags;
    const char* pszText;
  };
  const SCase cases[] = {
      {kWithResult, "OP_PUSH_INT32 5\nOP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n"},
      {kWithResult, "OP_PUSH_INT32 -1\nOP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n"},
      // The object an entry takes is missing above the count.
      {kWithResult | kInWindow, "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszText);
    gRaised = SRaised{};
    EXPECT_FALSE(bRun(kTable10, ByNumbers(kTable10, c.nFlags, kTwice), c.pszText));
    EXPECT_EQ(gRaised.nCode, 1001);
    EXPECT_EQ(table[8], 0u);
  }
}

// The frame is checked once, before anything is taken, against the run's
// own slots (the result slot, the argument and the count here; the run's
// result slot below them is not the code's): the count of the frame as
// pushed reaches the call, one more is refused on every road, also where a
// window or an object lies above the count (a plain value here, which the
// call then refuses for what it is).
TEST_F(CallTableTest, EveryRoadChecksTheCountAgainstTheRunsOwnSlots) {
  struct SCase {
    const char* pszRoad;
    SForm form;
    std::vector<uint32_t> entry;
    std::string above;
    int32_t nCode;  // with the frame as pushed; 0: the call answers 42
  };
  const SCase cases[] = {
      {"by numbers", kTable5, ByNumbers(kTable5, kWithResult, kTwice), "", 0},
      {"by numbers", kTable10, ByNumbers(kTable10, kWithResult, kTwice), "", 0},
      {"by name", kTable6, ByName(kTable6, kWithResult, u"Twice"), "", 0},
      {"by name", kTable10, ByName(kTable10, kWithResult, u"Twice"), "", 0},
      {"in a window", kTable10, ByNumbers(kTable10, kWithResult | kInWindow, kTwice), "OP_PUSH_INT32 3\n", 1060},
      {"on an object", kTable10, ByName(kTable10, kWithResult | kOnObject, u"Twice"), "OP_PUSH_INT32 3\n", 1052},
  };
  for (const SCase& c : cases) {
    for (const int32_t nCount : {1, 2}) {
      SCOPED_TRACE(std::string(c.pszRoad) + " " + c.form.pszInstruction + " count " + std::to_string(nCount));
      gRaised = SRaised{};
      const std::string text = "OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 " + std::to_string(nCount) + "\n" +
                               c.above + c.form.pszInstruction + " d:0 d:0\nOP_RETURN_VALUE\n";
      const int32_t nExpected = nCount == 1 ? c.nCode : 1001;
      EXPECT_EQ(bRun(c.form, c.entry, text), nExpected == 0);
      if (nExpected == 0) {
        EXPECT_EQ(h.result.Get<int32_t>(), 42);
      } else {
        EXPECT_EQ(gRaised.nCode, nExpected);
      }
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

TEST_F(CallTableTest, CallsByNameAreSearchedAtEveryRun) {
  for (const SForm& form : {kTable5, kTable6, kTable10}) {
    SCOPED_TRACE(form.pszInstruction);
    for (int nRun = 0; nRun < 2; ++nRun) {
      ASSERT_TRUE(bRun(form, ByName(form, kWithResult, u"Twice"), TableCall(form)));
      EXPECT_EQ(h.result.Get<int32_t>(), 42);
      EXPECT_EQ(table[form.nCacheWord], 0u);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// A wide entry by name lays out an argument record on the parameters of
// the procedure it finds, whose names are matched as the language matches
// names, case aside, at every run.
TEST_F(CallTableTest, AWideEntryByNameTakesArgumentsByTheirNames) {
  for (const char* pszName : {"v0", "V0"}) {
    SCOPED_TRACE(pszName);
    const std::string text = std::string("OP_PUSH_EMPTY\nOP_SERVICE b:87 b:0 b:1\nOP_PUSH_INT32 21\n") +
                             "OP_SERVICE b:88 b:0 t:\"" + pszName + "\" d:0 d:1 d:0\nOP_PUSH_INT32 1\n" +
                             "OP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n";
    for (int nRun = 0; nRun < 2; ++nRun) {
      ASSERT_TRUE(bRun(kTable10, ByName(kTable10, kWithResult, u"Twice"), text)) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), 42);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(CallTableTest, ANameThatFindsNothingReportsItsError) {
  struct SCase {
    SForm form;
    const char16_t* pszName;
    int32_t nCode;
  };
  const SCase cases[] = {
      {kTable5, u"Nowhere", 1027},
      {kTable10, u"Nowhere", 1027},
      // The object named before the point does not exist.
      {kTable5, u"WIN_Gone.Nothing", 1017},
      {kTable10, u"WIN_Gone.Nothing", 1027},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.form.pszInstruction));
    gRaised = SRaised{};
    EXPECT_FALSE(bRun(c.form, ByName(c.form, kWithResult, c.pszName), TableCall(c.form)));
    EXPECT_EQ(gRaised.nCode, c.nCode);
  }
}

// A name word that is neither 0 nor a text of the code (damaged code) is
// refused before any search: a name called, or the names an unresolved
// entry's error gives.
TEST_F(CallTableTest, ANameWordOutsideTheCodesTextsIsRefused) {
  const uint32_t nTwice = codenames::nAddress(u"Twice");
  const uint32_t nLost = codenames::nAddress(u"Lost");
  const STextRange names = codenames::Range();
  const uint32_t nPast = nAddress(names.pStart + names.nSize);
  // Cut so that the texts end one byte short of the end of Twice's zero.
  const uint32_t nCutBeforeZero = names.nSize - (nTwice - nAddress(names.pStart) + 2 * 5 + 1);
  const auto byName = [](const SForm& form, uint32_t nName) {
    std::vector<uint32_t> words(form.nWords, 0);
    words[0] = kWithResult | kByName;
    words[form.nNameWord] = nName;
    return words;
  };
  const auto unresolved = [](uint32_t nName, uint32_t nQualifier) {
    std::vector<uint32_t> words = ByNumbers(kTable10, 0, 77);
    words[4] = nName;
    words[6] = nQualifier;
    return words;
  };
  struct SCase {
    const char* pszWhy;
    SForm form;
    std::vector<uint32_t> entry;
    uint32_t nTextsCut;
    int32_t nCode;  // 0: called
  };
  const SCase cases[] = {
      {"a name inside the texts", kTable5, byName(kTable5, nTwice), 0, 0},
      {"a name inside the texts, 10 words", kTable10, byName(kTable10, nTwice), 0, 0},
      {"the byte past the texts", kTable5, byName(kTable5, nPast), 0, 1001},
      {"the byte past the texts, 10 words", kTable10, byName(kTable10, nPast), 0, 1001},
      {"a name whose zero lies one byte past the end", kTable10, byName(kTable10, nTwice), nCutBeforeZero, 1001},
      {"an unresolved entry's names inside the texts", kTable10, unresolved(nLost, nLost), 0, 1052},
      {"an unresolved entry's name past the texts", kTable10, unresolved(nPast, nLost), 0, 1001},
      {"an unresolved entry's qualifier past the texts", kTable10, unresolved(nLost, nPast), 0, 1001},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    gRaised = SRaised{};
    EXPECT_EQ(bRun(c.form, c.entry, TableCall(c.form), c.nTextsCut), c.nCode == 0);
    EXPECT_EQ(gRaised.nCount, c.nCode ? 1 : 0);
    EXPECT_EQ(gRaised.nCode, c.nCode);
    if (!c.nCode) EXPECT_EQ(h.result.Get<int32_t>(), 42);
  }
}

TEST_F(CallTableTest, AMethodByNameNeedsAnObjectOnTop) {
  // A plain value on top: the newer forms refuse its type, the oldest one
  // finds no procedure of the object.
  const std::string above = "OP_PUSH_INT32 3\n";
  for (const auto& [form, nCode] : {std::pair{kTable5, 1027}, std::pair{kTable10, 1052}}) {
    SCOPED_TRACE(form.pszInstruction);
    gRaised = SRaised{};
    EXPECT_FALSE(bRun(form, ByName(form, kWithResult | kOnObject, u"Twice"), TableCall(form, above)));
    EXPECT_EQ(gRaised.nCode, nCode);
  }
}

// An entry by name that already holds a procedure calls it as a resolved
// entry does, with the frame that call takes.
TEST_F(CallTableTest, AnEntryByNameHoldingAProcedureCallsIt) {
  ASSERT_TRUE(bRun(kTable10, ByNumbers(kTable10, kWithResult, kTwice), TableCall(kTable10)));
  std::vector<uint32_t> entry = ByName(kTable10, kWithResult | kOnObject, u"Nowhere");
  entry[kTable10.nCacheWord] = nAddress(project.pEntry(kTwice));
  ASSERT_TRUE(bRun(kTable10, entry, TableCall(kTable10)));
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  // With the window flag the window is taken from above the count.
  entry[0] = kByName | kWithResult | kInWindow;
  EXPECT_FALSE(bRun(kTable10, entry, "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n"));
  EXPECT_EQ(gRaised.nCode, 1001);
}

TEST_F(CallTableTest, AWindowWithoutContextCannotRunTheProcedure) {
  const std::string above = "OP_PUSH_INT32 3\n";
  EXPECT_FALSE(bRun(kTable10, ByNumbers(kTable10, kWithResult | kInWindow, kTwice), TableCall(kTable10, above)));
  EXPECT_EQ(gRaised.nCode, 1060);
}

// The instruction run on its own: a debugger's mark on the running code
// makes the loop leave its level after the call.
TEST_F(CallTableTest, AMarkedCodeResumesAfterTheCall) {
  for (uint8_t nMark : {0, 1, 2}) {
    SCOPED_TRACE(int(nMark));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    table = ByNumbers(kTable10, kWithResult, kTwice);
    h.Load("OP_CALL_TABLE_10 d:0 d:0\n", 600);
    h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
    h.block.texts[1] = codenames::Range();
    h.block.nCallTableSize = uint32_t(table.size() * 4);
    h.code->m_nDebugMark = nMark;
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.context.m_nCodeVersion = 600;
    h.code->SetPosition(1);
    ASSERT_TRUE(h.context.bPushEmpty(&h.context.m_clError));
    ASSERT_TRUE(h.context.bPushInt32(21, &h.context.m_clError));
    ASSERT_TRUE(h.context.bPushInt32(1, &h.context.m_clError));
    h.context.m_bRun = true;
    h.context.m_bResume = false;
    OpCallTable10(&h.context);
    EXPECT_EQ(h.context.m_bResume, nMark > 1);
    EXPECT_EQ(h.context.m_bRun.load(), nMark <= 1);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 42);
    h.context.Pop();
    h.context.m_pCodeInstance = nullptr;
    h.context.m_bResume = false;
    h.context.m_bRun = true;
  }
}

// Procedures of the project that call through their own module's tables.
class ModuleTablesTest : public CRaisedErrorsTest {
 protected:
  bool bRunMain(const std::string& text) {
    project.Attach(h.context);
    h.Load(text, 600);
    return h.bRun();
  }
  CProcedureProject project;
  CInterpreterHarness h;
};

TEST_F(ModuleTablesTest, AProcedureCallsThroughItsModulesCallTable) {
  project.Add(Twice());
  SProcedureSpec caller = Procedure(u"Caller", u"", 4,
                                    "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n"
                                    "OP_CALL_TABLE_10 d:0 d:0\nOP_RETURN_VALUE\n",
                                    1);
  caller.nCallTargets = 1;
  const std::vector<uint32_t> entry = ByNumbers(kTable10, kWithResult, kTwice);
  caller.callTargets.resize(entry.size() * 4);
  std::memcpy(caller.callTargets.data(), entry.data(), caller.callTargets.size());
  project.Add(caller);
  ASSERT_TRUE(project.bBuild());
  for (int nRun = 0; nRun < 2; ++nRun) {
    ASSERT_TRUE(bRunMain(CallText("OP_PUSH_INT32 8\n", 1, 4) + "OP_RETURN_VALUE\n"));
    EXPECT_EQ(h.result.Get<int32_t>(), 16);
  }
  const CCodeModule* pModule = project.pEntry(4)->pModule;
  ASSERT_NE(pModule, nullptr);
  uint32_t nCached = 0;
  std::memcpy(&nCached, pModule->pCallTargets() + 4 * 8, 4);
  EXPECT_EQ(nCached, nAddress(project.pEntry(kTwice)));
}

// Outer(x) calls its internal procedure 0, Triple(x) = 3x, or the one of
// the index given, with the frame given.
SProcedureSpec Outer(uint32_t nIndex,
                     const std::string& frame = "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n") {
  SProcedureSpec triple =
      Procedure(u"Triple", u"", 5, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n", 1);
  fixture::CodeBytes block;
  EXPECT_TRUE(sourcetest::bModuleBytes(triple, &block));
  SProcedureSpec outer = Procedure(u"Outer", u"", 3,
                                   frame + "OP_CALL_INTERNAL_PROC b:" + std::to_string(nIndex) +
                                       " d:2\nOP_RETURN_VALUE\n",
                                   1);
  outer.internals = {block};
  return outer;
}

TEST_F(ModuleTablesTest, AnInternalProcedureIsLoadedOnceAndKeptByItsModule) {
  project.Add(Outer(0));
  ASSERT_TRUE(project.bBuild());
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  ASSERT_TRUE(bRunMain(CallText("OP_PUSH_INT32 7\n", 1, 3) + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(h.result.Get<int32_t>(), 21);
  CCodeModule* pModule = project.pEntry(3)->pModule;
  ASSERT_NE(pModule, nullptr);
  CCodeModule* pInternal = pModule->pNestedModule(0, nullptr);
  ASSERT_NE(pInternal, nullptr);
  EXPECT_EQ(pInternal->nRefCount(), 1);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 21);
  // The same block again, with no reference left by the runs.
  EXPECT_EQ(pModule->pNestedModule(0, nullptr), pInternal);
  EXPECT_EQ(pInternal->nRefCount(), 1);
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ModuleTablesTest, AnInternalProcedureThatDoesNotExistIsRaised) {
  project.Add(Outer(1));
  ASSERT_TRUE(project.bBuild());
  EXPECT_FALSE(bRunMain(CallText("OP_PUSH_INT32 7\n", 1, 3) + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(gRaised.nCode, 1004);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The last frame reaches the count slot of Outer's own frame.
TEST_F(ModuleTablesTest, AnInternalProcedureCallRefusesAFrameTheStackDoesNotHold) {
  for (const char* pszFrame :
       {"OP_PUSH_INT32 5\n", "OP_PUSH_INT32 -1\n", "OP_PUSH_EMPTY\n", "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n"}) {
    SCOPED_TRACE(pszFrame);
    CProcedureProject one;
    one.Add(Outer(0, pszFrame));
    ASSERT_TRUE(one.bBuild());
    one.Attach(h.context);
    gRaised = SRaised{};
    h.Load(CallText("OP_PUSH_INT32 7\n", 1, 3) + "OP_RETURN_VALUE\n", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, 1001);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The procedures of another library, read into the store as a buffer of
// their own (the one its closing frees); ~0u when they cannot be read.
uint32_t nOpenLibrary(CCodeStore& store, const SProcedureSpec& spec) {
  CProcedureProject library;
  library.Add(spec);
  CBinaryStream stream;
  auto source = std::make_shared<CCodeSource>();
  CXError error;
  if (!library.bWriteDirectory(&stream) || !store.bReadDirectory(stream, source, false, &error)) return ~0u;
  return source->nBufferSlot;
}

// A procedure that called one of a library closed since finds the one the
// library brings when opened again, and fails as an unresolved call while
// it is closed: the address it kept is never called again.
TEST_F(ModuleTablesTest, ACallIntoAClosedLibraryResolvesAgain) {
  struct SCase {
    const char* pszCall;
    uint16_t nVersion;
    std::vector<uint32_t> entry;  // the caller's call table
    int32_t nUnresolved;
  };
  const SCase cases[] = {
      {"OP_CALL_TABLE_5 d:0 d:0", kTable5.nVersion, ByNumbers(kTable5, kWithResult, kTwice), 1052},
      {"OP_CALL_TABLE_6 d:0 d:0", kTable6.nVersion, ByNumbers(kTable6, kWithResult, kTwice), 1052},
      {"OP_CALL_TABLE_10 d:0 d:0", kTable10.nVersion, ByNumbers(kTable10, kWithResult, kTwice), 1052},
      {"OP_CALL_PROC_UNRESOLVED d:1 d:0 d:65537 d:2", 600, {}, 1134},
      {"OP_CALL_BY_NUMBERS d:1 d:0 d:65537", 100, {}, 1052},
  };
  const SProcedureSpec thrice = Procedure(
      u"Twice", u"", kTwice, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n", 1);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCall);
    CProcedureProject caller;
    SProcedureSpec spec = Procedure(
        u"Caller", u"", 4,
        std::string("OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n") + c.pszCall + "\nOP_RETURN_VALUE\n", 1);
    spec.nVersion = c.nVersion;
    if (!c.entry.empty()) {
      // Entries of the module's table are as wide as the widest form.
      spec.nCallTargets = 1;
      spec.callTargets.assign(4 * kTable10.nWords, 0);
      std::memcpy(spec.callTargets.data(), c.entry.data(), 4 * c.entry.size());
    }
    caller.Add(spec);
    ASSERT_TRUE(caller.bBuild());
    CInterpreterHarness harness;
    caller.Attach(harness.context);
    // Caller(8): its result, or 0 and the error raised.
    const auto run = [&] {
      gRaised = SRaised{};
      harness.Load(CallText("OP_PUSH_INT32 8\n", 1, 4) + "OP_RETURN_VALUE\n", 600);
      return harness.bRun() ? harness.result.Get<int32_t>() : 0;
    };
    const uint32_t nSlot = nOpenLibrary(caller.store, Twice());
    ASSERT_NE(nSlot, ~0u);
    EXPECT_EQ(run(), 16);
    EXPECT_EQ(run(), 16) << "the second run takes what the first kept";
    ASSERT_TRUE(caller.store.bFreeBuffer(nSlot));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(gRaised.nCode, c.nUnresolved);
    ASSERT_NE(nOpenLibrary(caller.store, thrice), ~0u);
    EXPECT_EQ(run(), 24);
    EXPECT_EQ(harness.context.nStackDepth(), 0u);
  }
}

// A library whose procedure a call made from outside any run used (as the
// project runner calls the main code) closes once the call is over, and
// one closed while a run lasts is not held by the calls it served.
TEST_F(ModuleTablesTest, ALibraryCalledFromOutsideARunClosesAfterTheCall) {
  SProcedureSpec spec = Procedure(u"Caller", u"", 4,
                                  "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n"
                                  "OP_CALL_PROC_UNRESOLVED d:1 d:0 d:65537 d:2\nOP_RETURN_VALUE\n",
                                  1);
  project.Add(spec);
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  // Caller(8) called directly: its result, or 0 and the error raised.
  const auto call = [&] {
    gRaised = SRaised{};
    CXError error;
    EXPECT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(8, &error) && h.context.bPushInt32(1, &error));
    const bool bDone = h.context.CallProcedure(nullptr, project.pEntry(4), 1, true, 0) < kCallFailed;
    const int32_t nResult = bDone && h.context.nStackDepth() ? h.context.m_pStackTop[-1].Get<int32_t>() : 0;
    if (h.context.nStackDepth()) h.context.PopN(h.context.nStackDepth());
    return nResult;
  };
  const uint32_t nSlot = nOpenLibrary(project.store, Twice());
  ASSERT_NE(nSlot, ~0u);
  EXPECT_EQ(call(), 16);
  EXPECT_EQ(call(), 16);
  ASSERT_TRUE(project.store.bFreeBuffer(nSlot)) << "the library's code is still held";
  EXPECT_EQ(call(), 0);
  EXPECT_EQ(gRaised.nCode, 1134);
  const SProcedureSpec thrice = Procedure(
      u"Twice", u"", kTwice, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n", 1);
  ASSERT_NE(nOpenLibrary(project.store, thrice), ~0u);
  EXPECT_EQ(call(), 24);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ModuleTablesTest, CodeWithoutModuleHasNoInternalProcedure) {
  ASSERT_TRUE(project.bBuild());
  EXPECT_FALSE(bRunMain("OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_INTERNAL_PROC b:0 d:2\nOP_RETURN_VALUE\n"));
  EXPECT_EQ(gRaised.nCode, 1027);
}

}  // namespace
