#include "vm/interpreter/calls/CallEntries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/CodeNameTexts.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;

constexpr uint32_t kTwice = 1;
constexpr uint32_t kTwiceOf = 2;  // Twice of the class COL_Maths
constexpr uint32_t kCode = 0x00010001;
constexpr uint32_t kNone = ~0u;
constexpr uint32_t kWithResult = 2;

uint32_t nAddress(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// An entry of a version's table: 10 words from version 400 (8-byte text
// slots and 8 trailing zero bytes), 6 words before.
std::vector<uint32_t> Entry(uint32_t nVersion, uint32_t nKind, uint32_t nCode, uint32_t nComponent,
                            uint32_t nElement, const char16_t* pszName = nullptr,
                            const char16_t* pszClass = nullptr) {
  const bool bWide = nVersion >= 400;
  std::vector<uint32_t> words(bWide ? 10 : 6, 0);
  words[0] = nKind;
  words[1] = nCode;
  words[2] = nComponent;
  words[3] = nElement;
  words[4] = codenames::nAddress(pszName);
  words[bWide ? 6 : 5] = codenames::nAddress(pszClass);
  return words;
}
std::vector<uint32_t> ByNumbers(uint32_t nVersion, uint32_t nLow) { return Entry(nVersion, 0, kCode, nLow, 0); }

// The operation's operands for entry n with the flags.
std::string Operation(uint8_t nOperation, uint32_t nEntry, uint32_t nFlags) {
  const std::string leading = nOperation == 57 || nOperation == 58 ? " d:0 d:0 d:0 d:0" : "";
  return "OP_SERVICE b:" + std::to_string(nOperation) + leading + " d:" + std::to_string(nEntry) +
         " d:" + std::to_string(nFlags) + "\n";
}

// Entry n called with the argument 21 and its count; the result answered.
std::string EntryCall(uint8_t nOperation, uint32_t nEntry = 0) {
  return "OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n" + Operation(nOperation, nEntry, kWithResult) +
         "OP_RETURN_VALUE\n";
}

// Twice(x) = x + x, once on its own and once in the class COL_Maths,
// where it answers 3x.
SProcedureSpec Twice() {
  return Procedure(u"Twice", u"", kTwice, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_RETURN_VALUE\n",
                   1);
}
SProcedureSpec TwiceOfClass() {
  return Procedure(u"Twice", u"COL_Maths", kTwiceOf,
                   "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n", 1);
}

constexpr uint8_t kOperations[] = {57, 58, 62, 63};

class CallEntriesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Twice());
    project.Add(TwiceOfClass());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  // Runs the text over a table of the given bytes (all of it by default).
  bool bRun(uint32_t nVersion, const std::vector<uint32_t>& entries, const std::string& text,
            int32_t nBytesCut = 0) {
    table = entries;
    h.Load(text, nVersion);
    h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
    h.block.texts[1] = codenames::Range();
    h.block.nCallTableSize = uint32_t(int32_t(table.size() * 4) - nBytesCut);
    gRaised = SRaised{};
    return h.bRun();
  }
  CProcedureProject project;
  CInterpreterHarness h;
  std::vector<uint32_t> table;
};

TEST_F(CallEntriesTest, EachOperationCallsTheEntrysProcedure) {
  static const char16_t kName[] = u"Twice";
  static const char16_t kClass[] = u"COL_Maths";
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    std::vector<uint32_t> entry;
    int32_t nResult;
  };
  const SCase cases[] = {
      {"by numbers", 600, ByNumbers(600, kTwice), 42},
      {"by numbers, 24-byte entries", 300, ByNumbers(300, kTwice), 42},
      {"by name", 600, Entry(600, 0x10, kNone, kNone, kNone, kName), 42},
      {"by name and class", 600, Entry(600, 0x10, kNone, kNone, kNone, kName, kClass), 63},
      {"by name and class, 24-byte entries", 300, Entry(300, 0x10, kNone, kNone, kNone, kName, kClass), 63},
      // Numbers that find nothing give way to the name.
      {"unknown numbers, known name", 600, Entry(600, 0, 0x1E0000, 77, 0, kName, kClass), 63},
  };
  for (const SCase& c : cases) {
    for (uint8_t nOperation : kOperations) {
      SCOPED_TRACE(std::string(c.pszWhat) + ", operation " + std::to_string(nOperation));
      ASSERT_TRUE(bRun(c.nVersion, c.entry, EntryCall(nOperation)));
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(table, c.entry);  // the entry's bytes are never written
    }
  }
}

TEST_F(CallEntriesTest, ACallWithoutResultPopsTheWholeFrame) {
  for (uint8_t nOperation : kOperations) {
    SCOPED_TRACE(int(nOperation));
    const std::string text = "OP_PUSH_INT32 5\nOP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n" +
                             Operation(nOperation, 0, 0) + "OP_RETURN_VALUE\n";
    ASSERT_TRUE(bRun(600, ByNumbers(600, kTwice), text));
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(CallEntriesTest, AnEntryThatFindsNothingRaisesTheErrorOfItsRoad) {
  static const char16_t kLost[] = u"Lost";
  // A name word past the names' texts is damaged code.
  codenames::nAddress(kLost);
  codenames::nAddress(u"COL_Maths");
  const STextRange names = codenames::Range();
  const uint32_t nPast = nAddress(names.pStart + names.nSize);
  const auto withWord = [](std::vector<uint32_t> entry, uint32_t i, uint32_t n) {
    entry[i] = n;
    return entry;
  };
  struct SCase {
    const char* pszWhat;
    std::vector<uint32_t> entry;
    int32_t nCode;
  };
  const SCase cases[] = {
      {"a name past the texts", withWord(Entry(600, 0, kCode, 77, 0, kLost, u"COL_Maths"), 4, nPast), 1001},
      {"a class name past the texts", withWord(Entry(600, 0, kCode, 77, 0, kLost, u"COL_Maths"), 6, nPast), 1001},
      {"unknown numbers, no name", ByNumbers(600, 77), 1052},
      {"unknown numbers and name", Entry(600, 0, kCode, 77, 0, kLost, u"COL_Maths"), 1027},
      {"unknown name", Entry(600, 0x10, kNone, kNone, kNone, kLost), 1027},
      {"no numbers, no name", Entry(600, 0x10, kNone, kNone, kNone), 1052},
  };
  for (const SCase& c : cases) {
    for (uint8_t nOperation : kOperations) {
      SCOPED_TRACE(std::string(c.pszWhat) + ", operation " + std::to_string(nOperation));
      EXPECT_FALSE(bRun(600, c.entry, EntryCall(nOperation)));
      EXPECT_EQ(gRaised.nCode, c.nCode);
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

// Entries are numbered from 0; the table is that of two entries, cut or not.
TEST_F(CallEntriesTest, AnEntryOutsideTheTableIsAnInvalidInstruction) {
  std::vector<uint32_t> two = ByNumbers(600, kTwice);
  const std::vector<uint32_t> second = ByNumbers(600, kTwiceOf);
  two.insert(two.end(), second.begin(), second.end());
  struct SCase {
    const char* pszWhat;
    uint32_t nEntry;
    int32_t nBytesCut;
    bool bCalled;
  };
  const SCase cases[] = {
      {"last entry", 1, 0, true},
      {"entry at the count", 2, 0, false},
      {"entry past the count", 3, 0, false},
      {"largest entry number", ~0u, 0, false},
      {"table one byte short", 1, 1, false},
      {"table one entry short", 1, 40, false},
      {"first entry of a table one entry short", 0, 40, true},
  };
  for (const SCase& c : cases) {
    for (uint8_t nOperation : kOperations) {
      SCOPED_TRACE(std::string(c.pszWhat) + ", operation " + std::to_string(nOperation));
      EXPECT_EQ(bRun(600, two, EntryCall(nOperation, c.nEntry), c.nBytesCut), c.bCalled);
      if (c.bCalled) {
        EXPECT_EQ(h.result.Get<int32_t>(), c.nEntry == 1 ? 63 : 42);
      } else {
        EXPECT_EQ(gRaised.nCode, 1001);
      }
      EXPECT_EQ(gRaised.nCount, c.bCalled ? 0 : 1);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

// The last frame reaches the run's result slot, which is not the code's.
TEST_F(CallEntriesTest, ACountBeyondTheStackIsAnInvalidInstruction) {
  for (const char* pszFrame : {"OP_PUSH_INT32 5\n", "OP_PUSH_EMPTY\nOP_PUSH_INT32 -1\n", "OP_PUSH_EMPTY\n",
                               "OP_PUSH_EMPTY\nOP_PUSH_INT32 1\n"}) {
    for (uint8_t nOperation : kOperations) {
      SCOPED_TRACE(std::string(pszFrame) + std::to_string(nOperation));
      EXPECT_FALSE(bRun(600, ByNumbers(600, kTwice),
                        pszFrame + Operation(nOperation, 0, kWithResult) + "OP_RETURN_VALUE\n"));
      EXPECT_EQ(gRaised.nCode, 1001);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

// A procedure of the project, Caller(x), that calls Twice(x) through entry
// 0 of its own module with the operation.
struct SModuleCaller {
  explicit SModuleCaller(uint8_t nOperation) {
    project.Add(Twice());
    project.Add(TwiceOfClass());
    SProcedureSpec caller = Procedure(u"Caller", u"", 4,
                                      "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n" +
                                          Operation(nOperation, 0, kWithResult) + "OP_RETURN_VALUE\n",
                                      1);
    caller.nCallTargets = 1;
    caller.callTargets.resize(entry.size() * 4);
    std::memcpy(caller.callTargets.data(), entry.data(), caller.callTargets.size());
    project.Add(caller);
    bBuilt = project.bBuild();
    project.Attach(h.context);
  }
  bool bRun() {
    h.Load(CallText("OP_PUSH_INT32 8\n", 1, 4) + "OP_RETURN_VALUE\n", 600);
    gRaised = SRaised{};
    return h.bRun();
  }
  const std::vector<uint32_t> entry = ByNumbers(600, kTwice);
  CProcedureProject project;
  CInterpreterHarness h;
  bool bBuilt = false;
};

using ModuleEntriesTest = CRaisedErrorsTest;

TEST_F(ModuleEntriesTest, TheResolvingFormsKeepTheProcedureBesideTheModule) {
  struct SCase {
    uint8_t nOperation;
    bool bKeeps;
  };
  for (const SCase& c : {SCase{57, false}, SCase{58, true}, SCase{62, false}, SCase{63, true}}) {
    SCOPED_TRACE(int(c.nOperation));
    SModuleCaller caller(c.nOperation);
    ASSERT_TRUE(caller.bBuilt);
    ASSERT_TRUE(caller.bRun());
    EXPECT_EQ(caller.h.result.Get<int32_t>(), 16);
    CCodeEntry* pTwice = caller.project.pEntry(kTwice);
    const CCodeModule* pModule = caller.project.pEntry(4)->pModule;
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(pModule->pKeptCallTarget(0), c.bKeeps ? pTwice : nullptr);
    EXPECT_EQ(std::memcmp(pModule->pCallTargets(), caller.entry.data(), caller.entry.size() * 4), 0);
    // No lookup finds Twice now (its new number keeps the store's order):
    // only a kept procedure is still called.
    pTwice->nObjectLow = 0;
    const bool bSecond = caller.bRun();
    pTwice->nObjectLow = kTwice;
    EXPECT_EQ(bSecond, c.bKeeps);
    if (c.bKeeps) {
      EXPECT_EQ(caller.h.result.Get<int32_t>(), 16);
    } else {
      EXPECT_EQ(gRaised.nCode, 1052);
    }
    EXPECT_EQ(caller.h.context.nStackDepth(), 0u);
  }
}

// A kept procedure whose entry leaves the store (removed code, a library
// let go) is not called: the next run resolves again.
TEST_F(ModuleEntriesTest, AKeptProcedureRemovedFromTheStoreIsNotCalled) {
  for (uint8_t nOperation : {58, 63}) {
    SCOPED_TRACE(int(nOperation));
    SModuleCaller caller(nOperation);
    ASSERT_TRUE(caller.bBuilt);
    ASSERT_TRUE(caller.bRun());
    caller.project.store.RemoveEntry(caller.project.pEntry(kTwice));
    EXPECT_FALSE(caller.bRun());
    EXPECT_EQ(gRaised.nCode, 1052);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(caller.h.context.nStackDepth(), 0u);
  }
}

// Code still running the table of a block its module has since replaced
// (a reload) neither takes nor leaves a kept procedure: those belong to
// the entries of the module's current table.
TEST_F(ModuleEntriesTest, AKeptProcedureBelongsToTheModulesCurrentTable) {
  for (uint8_t nOperation : {58, 63}) {
    SCOPED_TRACE(int(nOperation));
    SModuleCaller caller(nOperation);
    ASSERT_TRUE(caller.bBuilt);
    ASSERT_TRUE(caller.bRun());
    EXPECT_EQ(caller.h.result.Get<int32_t>(), 16);
    std::vector<uint32_t> before = ByNumbers(600, kTwiceOf);
    caller.h.Load(EntryCall(nOperation), 600);
    caller.h.block.pModule = caller.project.pEntry(4)->pModule;
    caller.h.block.pCallTable = reinterpret_cast<uint8_t*>(before.data());
    caller.h.block.texts[1] = codenames::Range();
    caller.h.block.nCallTableSize = uint32_t(before.size() * 4);
    const bool bStale = caller.h.bRun();
    const int32_t nStale = caller.h.result.Get<int32_t>();
    caller.h.block.pModule = nullptr;
    caller.h.block.pCallTable = nullptr;
    caller.h.block.nCallTableSize = 0;
    ASSERT_TRUE(bStale);
    EXPECT_EQ(nStale, 63);
    ASSERT_TRUE(caller.bRun());
    EXPECT_EQ(caller.h.result.Get<int32_t>(), 16);
    EXPECT_EQ(caller.h.context.nStackDepth(), 0u);
  }
}

}  // namespace
