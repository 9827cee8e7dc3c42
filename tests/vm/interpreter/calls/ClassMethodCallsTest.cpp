// Calls of a method of the current object's class through the byte code:
// the class named by its name, the procedure by its numbers; the first
// resolution rewrites the instruction, later runs take the resolved form.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;

constexpr uint32_t kTwice = 3;
constexpr uint32_t kCodeId = 0x00010001;
constexpr uint32_t kWithResult = 2;
constexpr size_t kCallAt = 12;  // after the object, the result slot, the argument and the count
constexpr size_t kNoArgumentCallAt = kCallAt - 5;  // the same without the argument
constexpr size_t kCallerCallAt = 10;  // after a local argument and the own object made current

SProcedureSpec Multiply(uint32_t nBy) {
  return Procedure(u"Twice", u"", kTwice,
                   "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 " + std::to_string(nBy) + "\nOP_MUL_INT\nOP_RETURN_VALUE\n", 1);
}

// The call of the method on the own object with one argument, its result
// returned.
std::string CallCode(int32_t nArgument, const std::string& call) {
  return "OP_SELF_TO_CURRENT\nOP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(nArgument) + "\nOP_PUSH_INT32 1\n" + call +
         "\nOP_RETURN_VALUE\n";
}

// Code of a module keeps text addresses as they are: the class name there
// is the address of this text.
const std::string kModuleNumbers = "d:3 d:0 d:65537 t:\"Base\" ";

template <typename T>
T At(const uint8_t* p) {
  T n;
  std::memcpy(&n, p, sizeof n);
  return n;
}

// Derived : Base; the types know both.
class ClassMethodCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    testclasses::Finish(base);
    derived = testclasses::NewClass(u"Derived", {base});
    testclasses::Finish(derived);
    pInstance = CInstance::pNew(derived);
    m_pSavedTypes = pDefaultTypeContext();
    classes.pFirst = base;
    classes.pSecond = derived;
    SetDefaultTypeContext(&classes);
  }
  void TearDown() override {
    SetDefaultTypeContext(m_pSavedTypes);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "every reference was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    testclasses::Free({derived, base});
    CRaisedErrorsTest::TearDown();
  }
  // Runs the loaded code with the instance as its own object: its result,
  // or 0 with the error raised.
  int32_t nRun(CInterpreterHarness& h) {
    gRaised = SRaised{};
    const bool bDone = bRunWithOwnObject(h, pInstance);
    return bDone ? h.result.Get<int32_t>() : 0;
  }
  static bool bRunWithOwnObject(CInterpreterHarness& h, CInstance* pObject) {
    h.context.m_SelfValue = {kHolderInstanceReference, pObject, nullptr, nullptr};
    h.context.m_pSelfCode = h.code.get();
    const bool bDone = h.bRun();
    h.context.m_SelfValue = {};
    h.context.m_pSelfCode = nullptr;
    return bDone;
  }

  CClassDescription* base = testclasses::NewClass(u"Base");
  CClassDescription* derived = nullptr;
  CInstance* pInstance = nullptr;
  // Types that know two classes by their names.
  struct STwoClasses final : testtypes::CEmptyTypeContext {
    IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override {
      const std::u16string name = pszName ? pszName : u"";
      if (pFirst && name == pFirst->Name()) return pFirst;
      return pSecond && name == pSecond->Name() ? pSecond : nullptr;
    }
    const char16_t* pszClassName(IValueTypeDescription*) noexcept override { return u""; }
    const char16_t* pszObjectName(void*) noexcept override { return u""; }
    CClassDescription* pFirst = nullptr;
    CClassDescription* pSecond = nullptr;
  } classes;
  IValueTypeContext* m_pSavedTypes = nullptr;
};

struct SForm {
  const char* pszWhat;
  uint16_t nVersion;
  std::string call;
  uint32_t nLength;  // of the unresolved form
  bool bLong;        // resolved as 79, else 227
  uint32_t nCopied;  // the value the resolved form carries
};

// n1 n2 n3, then the class name; V is 77 (or the alternatives 77, 88).
const std::string kNumbers = "d:3 d:0 d:65537 t:\"Base\" ";
const SForm kForms[] = {
    {"226, base table", 100, "226 " + kNumbers + "d:77 d:2", 25, false, 77},
    {"226, version 7", 300, "226 " + kNumbers + "d:77 d:2", 25, false, 77},
    {"251, base table", 100, "251 " + kNumbers + "d:0 d:77 d:2", 29, false, 77},
    {"78, version 7", 300, "78 " + kNumbers + "d:0 d:0 d:77 d:0 d:0 d:2", 41, true, 77},
    {"91 with two values, version 7", 300, "91 " + kNumbers + "d:0 b:2 d:77 d:88 d:2", 34, true, 77},
    {"91 with one value, version 8", 600, "91 " + kNumbers + "d:0 b:1 d:77 d:2", 30, true, 77},
    {"102, version 8", 600, "102 d:3 d:0 d:65537 d:0 d:0 t:\"Base\" d:0 b:2 d:77 d:88 d:2", 42, true, 77},
};

TEST_F(ClassMethodCallsTest, TheFirstCallRewritesTheInstructionAndTheSecondTakesTheResolvedForm) {
  for (const SForm& form : kForms) {
    SCOPED_TRACE(form.pszWhat);
    CProcedureProject project;
    project.Add(Multiply(2));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(CallCode(21, form.call), form.nVersion);
    const uint8_t* pCall = h.block.pCode + kCallAt;
    ASSERT_EQ(h.block.pCode[kCallAt + form.nLength], 5) << "OP_RETURN_VALUE follows the call";
    EXPECT_EQ(nRun(h), 42);
    EXPECT_EQ(gRaised.nCount, 0);
    CCodeEntry* pTwice = project.pEntry(kTwice);
    const uint32_t nField = form.bLong ? 8 : 4;
    const uint32_t nPrefix = form.bLong ? 29 : 21;
    EXPECT_EQ(pCall[0], form.bLong ? 79 : 227);
    EXPECT_EQ(At<uint32_t>(pCall + 1), uint32_t(reinterpret_cast<uintptr_t>(pTwice)));
    EXPECT_EQ(At<uint32_t>(pCall + 1 + nField), uint32_t(reinterpret_cast<uintptr_t>(base)));
    if (form.bLong) {
      EXPECT_EQ(At<int64_t>(pCall + 1), int64_t(int32_t(reinterpret_cast<uintptr_t>(pTwice))));
      EXPECT_EQ(At<int64_t>(pCall + 9), int64_t(int32_t(reinterpret_cast<uintptr_t>(base))));
    }
    EXPECT_EQ(At<uint32_t>(pCall + 1 + 2 * nField), form.nCopied);
    EXPECT_EQ(At<uint32_t>(pCall + 5 + 2 * nField), kWithResult);
    EXPECT_EQ(At<uint32_t>(pCall + 9 + 2 * nField), form.nLength - nPrefix);
    // The resolved form runs without a lookup: the entry's numbers may change.
    pTwice->nObjectLow = 99;
    EXPECT_EQ(nRun(h), 42);
    pTwice->nObjectLow = kTwice;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// Without an alternative value the instruction is shorter than the
// resolved form: it runs, and resolves again at every run.
TEST_F(ClassMethodCallsTest, AFormShorterThanItsResolvedFormRunsUnresolved) {
  CProcedureProject project;
  project.Add(Multiply(2));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  h.Load(CallCode(21, "91 " + kNumbers + "d:0 b:0 d:2"), 600);
  const std::vector<uint8_t> before(h.block.pCode + kCallAt, h.block.pCode + kCallAt + 26);
  for (int nRunNumber = 0; nRunNumber < 2; ++nRunNumber) {
    EXPECT_EQ(nRun(h), 42);
    EXPECT_EQ(gRaised.nCount, 0);
  }
  EXPECT_EQ(std::vector<uint8_t>(h.block.pCode + kCallAt, h.block.pCode + kCallAt + 26), before);
}

TEST_F(ClassMethodCallsTest, AClassOrMethodNotFoundIsRaisedAndLeavesTheInstruction) {
  struct SCase {
    const char* pszWhat;
    uint16_t nVersion;
    std::string call;
    int32_t nError;
  };
  const SCase cases[] = {
      {"unknown class, 226", 300, "226 d:3 d:0 d:65537 t:\"Nowhere\" d:77 d:2", 2411},
      {"unknown class, 91", 600, "91 d:3 d:0 d:65537 t:\"Nowhere\" d:0 b:1 d:77 d:2", 2411},
      {"unknown method, 226", 300, "226 d:9 d:0 d:65537 t:\"Base\" d:77 d:2", 1052},
      {"unknown method, 78", 300, "78 d:9 d:0 d:65537 t:\"Base\" d:0 d:0 d:77 d:0 d:0 d:2", 1052},
      {"unknown method, 91", 600, "91 d:9 d:0 d:65537 t:\"Base\" d:0 b:1 d:77 d:2", 1134},
      {"unknown method, 102", 600, "102 d:9 d:0 d:65537 d:0 d:0 t:\"Base\" d:0 b:1 d:77 d:2", 1134},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CProcedureProject project;
    project.Add(Multiply(2));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(CallCode(21, c.call), c.nVersion);
    const uint8_t nOpcode = h.block.pCode[kCallAt];
    EXPECT_EQ(nRun(h), 0);
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(h.block.pCode[kCallAt], nOpcode) << "the instruction stays unresolved";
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

// A class named with its library's name is that library's class.
TEST_F(ClassMethodCallsTest, AClassNamedWithItsLibraryIsThatLibrarysClass) {
  // The class element's code element text gives Base its library, "Lib".
  testclasses::CLibraryReader reader(u"Lib");
  CClassDescription* libraryBase = testclasses::NewClass(u"Base", {}, nullptr, &reader);
  testclasses::Finish(libraryBase);
  classes.pFirst = libraryBase;
  const struct {
    const char* pszName;
    int32_t nError;
  } cases[] = {{"Lib.Base", 0}, {"Other.Base", 2411}, {"Lib.Nowhere", 2411}, {"Lib.", 2411}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CProcedureProject project;
    project.Add(Multiply(2));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(CallCode(21, std::string("226 d:3 d:0 d:65537 t:\"") + c.pszName + "\" d:77 d:2"), 300);
    EXPECT_EQ(nRun(h), c.nError ? 0 : 42);
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
  classes.pFirst = base;
  testclasses::Free({libraryBase});
}

// A method of a library closed after the rewrite is not called through the
// address kept: the call fails as unresolved, then finds the procedure the
// library brings when opened again.
TEST_F(ClassMethodCallsTest, AMethodOfALibraryClosedAfterTheRewriteResolvesAgain) {
  const struct {
    std::string call;
    uint16_t nVersion;
    int32_t nUnresolved;
  } cases[] = {
      {"226 " + kModuleNumbers + "d:77 d:2", 300, 1052},
      {"91 " + kModuleNumbers + "d:0 b:1 d:77 d:2", 600, 1134},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Caller(n) calls the method on its own object.
    SProcedureSpec spec = Procedure(u"Caller", u"", 4,
                                    std::string("OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n") +
                                        "OP_SELF_TO_CURRENT\n" + c.call + "\nOP_RETURN_VALUE\n",
                                    1);
    spec.nVersion = c.nVersion;
    CProcedureProject caller;
    caller.Add(spec);
    ASSERT_TRUE(caller.bBuild());
    CInterpreterHarness h;
    caller.Attach(h.context);
    h.Load("OP_SELF_TO_CURRENT\nOP_PUSH_EMPTY\nOP_PUSH_INT32 8\nOP_PUSH_INT32 1\n226 d:4 d:0 d:65537 t:\"Base\" d:0 d:2\n"
           "OP_RETURN_VALUE\n",
           300);
    const uint32_t nSlot = nOpenLibrary(caller.store, Multiply(2));
    ASSERT_NE(nSlot, ~0u);
    EXPECT_EQ(nRun(h), 16);
    const uint8_t* pCall = caller.pEntry(4)->pModule->pByteCode() + kCallerCallAt;
    EXPECT_EQ(pCall[0], c.call[0] == '2' ? 227 : 79) << "rewritten";
    EXPECT_EQ(nRun(h), 16) << "the second run takes what the first kept";
    ASSERT_TRUE(caller.store.bFreeBuffer(nSlot));
    EXPECT_EQ(nRun(h), 0);
    EXPECT_EQ(gRaised.nCode, c.nUnresolved);
    ASSERT_NE(nOpenLibrary(caller.store, Multiply(3)), ~0u);
    EXPECT_EQ(nRun(h), 24);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The resolved form copies the first alternative value, or the second for
// code of character mode 1.
TEST_F(ClassMethodCallsTest, TheCopiedValueIsTheAlternativeOfTheCodesCharacterMode) {
  for (const auto& [nMode, nCopied] : {std::pair{1u, 88u}, std::pair{3u, 77u}}) {
    SCOPED_TRACE(nMode);
    SProcedureSpec spec = Procedure(u"Caller", u"", 4,
                                    std::string("OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n") +
                                        "OP_SELF_TO_CURRENT\n91 " + kModuleNumbers + "d:0 b:2 d:77 d:88 d:2\n"
                                        "OP_RETURN_VALUE\n",
                                    1);
    CProcedureProject project;
    project.Add(Multiply(2));
    project.Add(spec);
    CBinaryStream stream;
    ASSERT_TRUE(project.bWriteDirectory(&stream));
    auto source = std::make_shared<CCodeSource>();
    source->stringMode.nCharacterMode = nMode;
    CXError error;
    ASSERT_TRUE(project.store.bReadDirectory(stream, source, false, &error));
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load("OP_SELF_TO_CURRENT\nOP_PUSH_EMPTY\nOP_PUSH_INT32 4\nOP_PUSH_INT32 1\n226 d:4 d:0 d:65537 t:\"Base\" d:0 d:2\n"
           "OP_RETURN_VALUE\n",
           300);
    EXPECT_EQ(nRun(h), 8);
    const uint8_t* pCall = project.pEntry(4)->pModule->pByteCode() + kCallerCallAt;
    EXPECT_EQ(pCall[0], 79);
    EXPECT_EQ(At<uint32_t>(pCall + 17), nCopied);
    EXPECT_EQ(At<uint32_t>(pCall + 25), 5u) << "L of the form with two values";
  }
}

// The method sees the object as the class the instruction names: seen as
// Base, the object's class tree below the view holds no Derived.
TEST_F(ClassMethodCallsTest, TheMethodSeesTheObjectAsTheNamedClass) {
  struct SCase {
    const char* pszCalledAs;
    const char* pszSelected;  // by the method, in the view it was given
    int32_t nError;
  };
  const SCase cases[] = {{"Base", "Derived", 2419}, {"Base", "Base", 0}, {"Derived", "Derived", 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCalledAs);
    // View() moves its own object's view to the class, then answers 1.
    CProcedureProject project;
    SProcedureSpec view = Procedure(u"View", u"", 3,
                                    "243 b:1 t:\"" + std::string(c.pszSelected) + "\"\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n");
    view.nVersion = 300;
    project.Add(view);
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load("OP_SELF_TO_CURRENT\nOP_PUSH_EMPTY\nOP_PUSH_INT32 0\n226 d:3 d:0 d:65537 t:\"" +
               std::string(c.pszCalledAs) + "\" d:0 d:2\nOP_RETURN_VALUE\n",
           300);
    // The first run resolves; the second takes the resolved form.
    for (const char* pszRun : {"unresolved", "resolved"}) {
      SCOPED_TRACE(pszRun);
      EXPECT_EQ(nRun(h), c.nError ? 0 : 1);
      EXPECT_EQ(gRaised.nCode, c.nError);
    }
    EXPECT_EQ(h.block.pCode[kNoArgumentCallAt], 227) << "rewritten, also by the failing first call";
  }
}

TEST_F(ClassMethodCallsTest, ThreadsRunningTheSameCodeRewriteItOnce) {
  SProcedureSpec spec = Procedure(u"Caller", u"", 4,
                                  std::string("OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n") +
                                      "OP_SELF_TO_CURRENT\n78 " + kModuleNumbers + "d:0 d:0 d:77 d:0 d:0 d:2\n"
                                      "OP_RETURN_VALUE\n",
                                  1);
  spec.nVersion = 300;
  CProcedureProject project;
  project.Add(Multiply(2));
  project.Add(spec);
  ASSERT_TRUE(project.bBuild());
  constexpr int kThreads = 4;
  std::vector<int32_t> results(kThreads, 0);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CInterpreterHarness run;
      project.Attach(run.context);
      run.Load("OP_SELF_TO_CURRENT\nOP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(t) +
                   "\nOP_PUSH_INT32 1\n226 d:4 d:0 d:65537 t:\"Base\" d:0 d:2\nOP_RETURN_VALUE\n",
               300);
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      if (bRunWithOwnObject(run, pInstance)) results[t] = run.result.Get<int32_t>();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], 2 * t);
  const uint8_t* pCall = project.pEntry(4)->pModule->pByteCode() + kCallerCallAt;
  EXPECT_EQ(pCall[0], 79);
  EXPECT_EQ(At<uint32_t>(pCall + 1), uint32_t(reinterpret_cast<uintptr_t>(project.pEntry(kTwice))));
  EXPECT_EQ(At<uint32_t>(pCall + 25), 12u) << "L of the 41-byte form";
}

// Each number is bound where its code versions give it a class-method call,
// and keeps its other instruction elsewhere.
TEST(ClassMethodCallTables, EachNumberIsBoundInItsOwnTables) {
  const struct {
    uint8_t nOpcode;
    OpcodeFn pfnBase, pfn7, pfn8;
  } rows[] = {
      {226, OpCallClassProcUnresolved, OpCallClassProcUnresolved, OpUnknown},
      {251, OpCallClassProcUnresolved29, OpCallClassProcUnresolved29, OpUnknown},
      {227, OpCallClassProc, OpCallClassProc, OpUnknown},
      {78, OpSetWideLabel, OpCallClassProcUnresolved41, OpReleaseLocal},
      {79, OpPropagateException, OpCallClassProc64, OpCallClassProc64},
      {91, OpAutomationPropertyName, OpCallClassProcUnresolvedAlt, OpCallClassProcUnresolvedAlt},
      {102, OpConstructLocal, OpConstructLocal, OpCallClassProcUnresolvedAlt2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.nOpcode));
    EXPECT_EQ(pBaseOpcodeTable()[row.nOpcode].pfnHandler, row.pfnBase);
    EXPECT_EQ(pVersion7OpcodeTable()[row.nOpcode].pfnHandler, row.pfn7);
    EXPECT_EQ(pVersion8OpcodeTable()[row.nOpcode].pfnHandler, row.pfn8);
  }
}

}  // namespace
