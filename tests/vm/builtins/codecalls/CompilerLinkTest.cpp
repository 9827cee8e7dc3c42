#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/builtins/codecalls/CodeCompilation.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/interpreter/context/ContextCodeHost.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kCompileProcedure = 9, kEvaluate = 274, kCompileAndRun = 275;

// Stands for the compiler component: its compile interface refuses every
// text with the message of a compiler that cannot generate code (or, when
// given bytes to produce, answers a block of them), and notes what it was
// given.
class CRefusingCompiler final : public ICompilerInterface, public ICompileService {
 public:
  uint32_t nInterfaceVersion() noexcept override { return 0xD0007; }
  uint32_t nBaseVersion() noexcept override { return 0x20004; }
  uint32_t nComponentNumber() noexcept override { return 26; }
  // Counts and deletes nothing, as the object lives on a test's stack. The count starts at 1 for
  // the reference the link receives with the object, so 0 means given back and -1 given back
  // twice.
  int32_t Release() noexcept override {
    if (compiling) releasedWhileCompiling = true;
    calls.push_back("release");
    return --references;
  }
  int32_t AddRef() noexcept override { return ++references; }
  // The cast matters: with two base classes the service part has an address of its own, and a void
  // pointer keeps just the address it is given.
  void* pGetInterface(uint32_t kind) noexcept override {
    return kind == 5 ? static_cast<ICompileService*>(this) : nullptr;
  }
  uint32_t nCodeVersion() noexcept override { return 600; }
  int32_t bAttachEnvironment(void*) noexcept override { return 1; }
  int32_t bSetLanguageLevel(uintptr_t, uintptr_t) noexcept override { return 1; }
  int32_t bIsReservedWord(const char16_t*) noexcept override { return 0; }
  int32_t bPrepare(void*, void*) noexcept override { return 1; }
  // Answers what the test put in prepares: 1 for a compiler that is ready, 0 for a preparation
  // that fails.
  int32_t bPrepareMode(void*, void*, uint32_t mode, const char16_t* product) noexcept override {
    preparedMode = mode;
    productName = product ? product : u"";
    return prepares;
  }
  void EndCompilation() noexcept override { calls.push_back("end"); }
  void* GetTables(uintptr_t*) noexcept override { return nullptr; }
  int32_t nFindWord(const char16_t*, int32_t*) noexcept override { return 0; }
  intptr_t CollectProjectNames(void*) noexcept override { return 0; }
  int32_t bClassifyLine(const CLineRecord*) noexcept override { return 0; }
  void* EnableIdeographicKeywords() noexcept override { return nullptr; }
  uint32_t nInterfaceKind() noexcept override { return 15; }
  void* pNewEditorParser() noexcept override { return nullptr; }
  void* pNewParser() noexcept override { return nullptr; }
  int32_t ResetCompileStatistics() noexcept override { return 0; }
  void ShowCompileStatistics() noexcept override {}

  void Destroy() noexcept override { calls.push_back("destroy"); }
  void SetContextObject(void*) noexcept override {}
  // Takes apart what Compile built, each part by its own means: the bytes came from malloc, the
  // block from new. A call is counted even for a null block, so freed tells how often the link
  // gave something back.
  void FreeCompiledCode(CompiledCodeBuffer* block) noexcept override {
    ++freed;
    if (block) std::free(block->data);
    delete block;
  }
  // With produce empty the answer is 0 and the caller finds the reason through GetErrorText;
  // otherwise it is 1 and the request carries a new block, which the link has to return through
  // FreeCompiledCode.
  int32_t Compile(CompileRequest* request, uintptr_t) noexcept override {
    // Raised before the wait, so that a test can see that the compilation has begun and act while
    // it is held. The test has to clear holdCompile before it joins this thread, or the join never
    // ends.
    compiling = true;
    while (holdCompile) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lastSource = request->source ? request->source : u"";
    lastName = request->elementName ? request->elementName : u"";
    lastFlags = request->generatorFlags;
    compiling = false;
    if (produce.empty()) return 0;
    // The block gets a copy of its own, so a test can change produce between two compilations.
    auto* block = new CompiledCodeBuffer{static_cast<uint8_t*>(std::malloc(produce.size())), uint32_t(produce.size())};
    std::memcpy(block->data, produce.data(), produce.size());
    request->result = block;
    return 1;
  }
  const char16_t* GetErrorText() noexcept override { return u"92: no code generator"; }
  int32_t DescribeVariable(VariableQuery*) noexcept override { return 0; }
  void FreeMemory(void*) noexcept override {}
  void AttachHost(void*) noexcept override {}

  int32_t references = 1;
  int32_t prepares = 1;
  int freed = 0;
  std::vector<uint8_t> produce;
  uint32_t preparedMode = 0;
  std::u16string productName, lastSource, lastName;
  uint32_t lastFlags = 0;
  // The end calls, in their order.
  std::vector<std::string> calls;
  // A compilation held until let go, and whether the object was given back
  // under it.
  std::atomic<bool> holdCompile{false}, compiling{false}, releasedWhileCompiling{false};
};

class CCompilerManager final : public IComponentManager {
 public:
  explicit CCompilerManager(CRefusingCompiler* compiler) : compiler(compiler) {}
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t*, CXError*) noexcept override {
    ++requests;
    // The cast to the interface comes before the conversion to a void pointer, so the caller gets
    // the address of that part. A null compiler stays null through the cast, which is how a
    // missing component is played.
    return classId == 15 && component == 26 ? static_cast<ICompilerInterface*>(compiler) : nullptr;
  }
  using IComponentManager::pclCreateObject;
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CRefusingCompiler* compiler;
  int requests = 0;
};

// Takes its time to make the compiler's object, as a component load does.
class CSlowCompilerManager final : public IComponentManager {
 public:
  explicit CSlowCompilerManager(CRefusingCompiler* compiler) : compiler(compiler) {}
  void* pclCreateObject(uint32_t, uint32_t, const char16_t*, CXError*) noexcept override {
    ++requests;
    // Raised before the sleep: from here the other thread has about 100 ms to ask while the
    // preparation is still going on.
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return static_cast<ICompilerInterface*>(compiler);
  }
  using IComponentManager::pclCreateObject;
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CRefusingCompiler* compiler;
  // Atomic because two threads would write it if the link let both through to the manager.
  std::atomic<int> requests{0};
  std::atomic<bool> entered{false};
};

// A thread that asks while another prepares the compiler waits for it and
// finds it ready; the compiler is asked for once.
TEST(CompilerLinkTest, AThreadAskingDuringThePreparationWaitsForIt) {
  CRefusingCompiler compiler;
  CSlowCompilerManager manager(&compiler);
  {
    // The link lives in an inner scope, so that its destructor has run before the references are
    // counted.
    CCompilerLink link(&manager);
    std::thread first([&] { EXPECT_EQ(link.nEnsureCompiler(nullptr), kCompilerReady); });
    while (!manager.entered) std::this_thread::yield();
    // The first thread is now inside the manager. A link that did not wait would give another
    // answer here or make a second request.
    EXPECT_EQ(link.nEnsureCompiler(nullptr), kCompilerReady);
    first.join();
  }
  EXPECT_EQ(manager.requests, 1);
  EXPECT_EQ(compiler.references, 0);
}

TEST(CompilerLinkTest, TheCompilerIsAskedForAndPreparedOnce) {
  CRefusingCompiler compiler;
  CCompilerManager manager(&compiler);
  {
    CCompilerLink link(&manager);
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    // The second round shows that the link keeps its compiler: both compilations reach it, yet the
    // manager has been asked once.
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(link.nCompileCode(u"P", u"RENVOYER 1", nullptr, message, &block, true, nullptr), kCompileError);
      EXPECT_EQ(message, u"92: no code generator");
      EXPECT_EQ(block, nullptr);
    }
    EXPECT_EQ(manager.requests, 1);
    EXPECT_EQ(compiler.preparedMode, 6u);
    EXPECT_EQ(compiler.productName, u"Kelvara Mobile");
    // The recorded flags are those of the latest compilation, so they are read before the further
    // ones below.
    EXPECT_EQ(compiler.lastFlags, kCompileImmediateFlag);
    // Neither an empty source nor one that the compiler refuses gives a module; the answer is null
    // in both cases.
    EXPECT_EQ(link.pCompileToModule(u"", false, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(link.pCompileToModule(u"x", false, nullptr, 0, nullptr), nullptr);
  }
  EXPECT_EQ(compiler.references, 0) << "the link gives its reference back";
}

TEST(CompilerLinkTest, AFailedPreparationIsNotTriedAgain) {
  CRefusingCompiler compiler;
  compiler.prepares = 0;
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  EXPECT_EQ(link.nEnsureCompiler(nullptr), kCompilerFailed);
  // The failure itself is answered once. Later calls get this other code, and the manager is not
  // asked again, as the request count of 1 shows at the end.
  EXPECT_EQ(link.nEnsureCompiler(nullptr), kCompilerPreparing);
  std::u16string message;
  // No block is wanted here, so the place for it is null; the message is a fixed text and not the
  // compiler's, since no compilation takes place.
  EXPECT_EQ(link.nCompileCode(u"P", u"x", nullptr, message, nullptr, false, nullptr), kCompilerUnavailable);
  EXPECT_EQ(message, u"ERR");
  EXPECT_EQ(manager.requests, 1);
}

// Before its component unloads the link gives the compiler back; the next
// use asks for it again, also after a failed preparation.
TEST(CompilerLinkTest, AnUnloadGivesTheCompilerBackAndTheNextUseAsksAgain) {
  for (const int32_t prepares : {1, 0}) {
    SCOPED_TRACE(prepares);
    CRefusingCompiler compiler;
    compiler.prepares = prepares;
    CCompilerManager manager(&compiler);
    CCompilerLink link(&manager);
    const int32_t answer = prepares ? kCompilerReady : kCompilerFailed;
    EXPECT_EQ(link.nEnsureCompiler(nullptr), answer);
    // Unload also forgets a failed preparation; without it the next call would answer
    // kCompilerPreparing, as the test above shows.
    link.Unload();
    EXPECT_EQ(compiler.references, 0);
    link.Unload();
    EXPECT_EQ(compiler.references, 0) << "given back once";
    // The same object is about to be handed out again, so it needs the one reference that a new
    // object would bring; from 0 the next release would take it to -1.
    compiler.references = 1;
    EXPECT_EQ(link.nEnsureCompiler(nullptr), answer);
    // One request before the unload and one after it.
    EXPECT_EQ(manager.requests, 2);
  }
}

// The compiler's end of the project, in its order: its compilations end,
// then its compile service (when it gave one), then it is given back.
TEST(CompilerLinkTest, AnUnloadEndsTheCompilationsBeforeGivingTheCompilerBack) {
  // After a failed preparation there is no compile service to destroy, but the compilations are
  // still ended and the reference is still given back.
  const struct Row {
    int32_t prepares;
    std::vector<std::string> calls;
  } rows[] = {
      {1, {"end", "destroy", "release"}},
      {0, {"end", "release"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prepares);
    CRefusingCompiler compiler;
    compiler.prepares = row.prepares;
    CCompilerManager manager(&compiler);
    CCompilerLink link(&manager);
    // The answer differs between the rows and is checked elsewhere; what counts here is the state
    // it leaves for Unload.
    link.nEnsureCompiler(nullptr);
    EXPECT_TRUE(compiler.calls.empty());
    link.Unload();
    EXPECT_EQ(compiler.calls, row.calls);
  }
}

// An unload asked while a compilation runs (the components end on another
// thread) waits for it: the compiler is given back once it is over.
TEST(CompilerLinkTest, AnUnloadWaitsForTheCompilationThatRuns) {
  CRefusingCompiler compiler;
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  // The compiler is made ready first, so that the thread below has nothing left to prepare and
  // goes on to its compilation.
  ASSERT_EQ(link.nEnsureCompiler(nullptr), kCompilerReady);
  // Set before the thread starts; otherwise the compilation could be over before the unload is
  // asked for.
  compiler.holdCompile = true;
  std::u16string message;
  std::thread compiling([&] { link.nCompileCode(u"P", u"x", nullptr, message, nullptr, false, nullptr); });
  while (!compiler.compiling) std::this_thread::yield();
  std::atomic<bool> unloaded{false};
  // Runs on a thread of its own because the call is expected to block until the compilation is let
  // go, which this test does further down.
  std::thread unloading([&] {
    link.ComponentsUnloading();
    unloaded = true;
  });
  // Gives an unload that does not wait the time to finish. The flag is sampled before the
  // compilation is let go, because after the joins it is true in either case.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool unloadedUnderTheCompilation = unloaded.load();
  compiler.holdCompile = false;
  compiling.join();
  unloading.join();
  EXPECT_FALSE(unloadedUnderTheCompilation);
  EXPECT_FALSE(compiler.releasedWhileCompiling);
  // The message was written by the compiling thread; it is read here because the join has ended
  // that thread.
  EXPECT_EQ(message, u"92: no code generator") << "the compilation ended with its compiler";
  EXPECT_EQ(compiler.references, 0) << "given back after it";
}

// Compiled code keeps its own copy of the bytes: the compiler's block is
// given back when the compilation ends, and the code still makes its module
// (here refused: the bytes are no module) after the compiler's unload.
TEST(CompilerLinkTest, CompiledCodeOutlivesTheCompilersUnload) {
  CRefusingCompiler compiler;
  compiler.produce = {1, 2, 3, 4};
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  ICompiledCode* code = nullptr;
  std::u16string message;
  ASSERT_EQ(link.nCompileNamed(u"P", u"x", SCompileKind{}, nullptr, &code, message), kCompiled);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(compiler.freed, 1) << "the block is given back at once";
  link.Unload();
  CXError error;
  // Null because the bytes are refused, not because they are gone: the code object answers from
  // its own copy though the compiler has been unloaded.
  EXPECT_EQ(code->pMakeModule(SCompileKind{}, error), nullptr);
  code->Release();
  EXPECT_EQ(compiler.freed, 1) << "nothing given back to the unloaded compiler";
}

TEST(CompilerLinkTest, WithoutTheComponentEveryCompilationAnswersUnavailable) {
  CCompilerManager manager(nullptr);
  CCompilerLink link(&manager);
  std::u16string message;
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(link.nCompileCode(u"P", u"x", nullptr, message, nullptr, false, nullptr), kCompilerUnavailable);
    EXPECT_EQ(message, u"ERR");
  }
  // A missing component is remembered as well: after the failed calls a direct load answers that
  // it is not tried again.
  EXPECT_EQ(link.nLoadCompiler(), kCompilerNotRetried);
}

class CompiledCodeFunctionsTest : public CBuiltinCallTest {
 protected:
  void TearDown() override {
    // The link is a local of the test body and has ended by now, so the installed pointer is
    // cleared before anything else can use it.
    UseCompilerLink(nullptr);
    CBuiltinCallTest::TearDown();
  }
  // Runs the call and then returns 5: the errors are non-fatal.
  void RunThenFive(const std::string& call) {
    // The call's own value is popped, whatever it is. Reaching the 5 proves that the program went
    // on after the call, which a fatal error would have prevented.
    ASSERT_TRUE(bRunReturning(call + "\nOP_POP\nOP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
  }
  int32_t LastError() { return h.context.m_clError2.nCode; }
};

TEST_F(CompiledCodeFunctionsTest, ACompileErrorIsReportedWithTheCompilersMessage) {
  CRefusingCompiler compiler;
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  UseCompilerLink(&link);
  // This builtin reports twice: the compiler's message is the result of the call, and the
  // non-fatal error is left in the context.
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"Proc\" d:0\nOP_PUSH_TEXT t:\"x\" d:0", 2, kCompileProcedure, 0)));
  EXPECT_EQ(ResultText(), u"92: no code generator");
  EXPECT_EQ(LastError(), int32_t(kErrCompilationFailed));
  EXPECT_EQ(compiler.lastName, u"Proc");
  RunThenFive(CallCode("OP_PUSH_TEXT t:\"1+2\" d:0", 1, kEvaluate, 0));
  // An expression is compiled as a return statement, so that the code hands its value back; the
  // compile-and-run builtin below passes its text on unchanged.
  EXPECT_EQ(compiler.lastSource, u"RENVOYER 1+2");
  EXPECT_EQ(LastError(), int32_t(kErrCompilationFailed));
  RunThenFive(CallCode("OP_PUSH_TEXT t:\"Trace(1)\" d:0", 1, kCompileAndRun, 0));
  EXPECT_EQ(compiler.lastSource, u"Trace(1)");
}

// The block a compiler gives for the code: a module of it.
std::vector<uint8_t> ModuleOf(const std::string& text) {
  SAssembledCode code;
  std::string error;
  EXPECT_TRUE(bAssemble(text, 600, &code, &error)) << error;
  fixture::CodeModuleSpec spec;
  spec.byteCode = code.bytes;
  return fixture::WriteCodeModule(spec);
}

// A successful compilation is kept: the expression's value is the result,
// the block runs at once, the procedure's message is empty; none reports
// an error. An expression that leaves no value reports 1182.
TEST_F(CompiledCodeFunctionsTest, SuccessfulCompilationsRunAndAnswer) {
  CRefusingCompiler compiler;
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  UseCompilerLink(&link);
  compiler.produce = ModuleOf("OP_PUSH_INT32 42\nOP_RETURN\n");
  h.context.m_clError2.Reset();
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"40+2\" d:0", 1, kEvaluate, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(LastError(), 0);
  RunThenFive(CallCode("OP_PUSH_TEXT t:\"Trace(1)\" d:0", 1, kCompileAndRun, 0));
  EXPECT_EQ(LastError(), 0);
  EXPECT_EQ(compiler.lastSource, u"Trace(1)");
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"Proc\" d:0\nOP_PUSH_TEXT t:\"x\" d:0", 2, kCompileProcedure, 0)));
  EXPECT_EQ(ResultText(), u"");
  EXPECT_EQ(LastError(), 0);

  // The code the compiler makes of "RENVOYER expression" returns the value.
  compiler.produce = ModuleOf("OP_PUSH_INT32 43\nOP_RETURN_VALUE\n");
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"42+1\" d:0", 1, kEvaluate, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 43);
  EXPECT_EQ(LastError(), 0);

  // Nothing is left on the stack. This error is fatal, unlike those above: the run fails and the
  // code is in gRaised, not in m_clError2.
  compiler.produce = ModuleOf("OP_RETURN\n");
  gRaised = SRaised{};
  EXPECT_FALSE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"Nothing()\" d:0", 1, kEvaluate, 0)));
  EXPECT_EQ(gRaised.nCode, 1182);
}

// Compiled code that declares locals runs with them bound, as a called
// procedure's are: a value stored in one is read back.
TEST_F(CompiledCodeFunctionsTest, CompiledCodeRunsWithItsOwnLocals) {
  CRefusingCompiler compiler;
  CCompilerManager manager(&compiler);
  CCompilerLink link(&manager);
  UseCompilerLink(&link);
  SAssembledCode code;
  std::string error;
  // Traced: 41 goes into local 0, is read back, and 1 is added, which leaves 42 for the plain
  // return.
  ASSERT_TRUE(bAssemble("OP_PUSH_INT32 41\nOP_STORE_LOCAL 0\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD\n"
                        "OP_RETURN\n",
                        600, &code, &error))
      << error;
  fixture::CodeModuleSpec spec;
  spec.byteCode = code.bytes;
  // One declared local gives the code its slot 0; the stored value has to land there and not in
  // the caller's frame.
  spec.locals = {{u"n"}};
  compiler.produce = fixture::WriteCodeModule(spec);
  // The host is a local of this test, so the context's pointer to it is taken back on the last
  // line, before the host ends.
  CContextCodeHost host(h.context);
  h.context.m_pCodeHost = &host;
  h.context.m_clError2.Reset();
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"n\" d:0", 1, kEvaluate, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(LastError(), 0);
  // The same module once more, now run as a block: its value does not disturb the 5 that the
  // caller returns.
  RunThenFive(CallCode("OP_PUSH_TEXT t:\"n = 41\" d:0", 1, kCompileAndRun, 0));
  EXPECT_EQ(LastError(), 0);
  h.context.m_pCodeHost = nullptr;
}

TEST_F(CompiledCodeFunctionsTest, WithoutTheCompilerComponentTheCallsReportItMissing) {
  CCompilerManager manager(nullptr);
  CCompilerLink link(&manager);
  UseCompilerLink(&link);
  // Syntax 1 takes the source text alone, without a procedure name. The link's fixed message
  // becomes the result, and the error differs from that of a failed compilation.
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"x\" d:0", 1, kCompileProcedure, 1)));
  EXPECT_EQ(ResultText(), u"ERR");
  EXPECT_EQ(LastError(), int32_t(kErrCompilerComponentMissing));
  RunThenFive(CallCode("OP_PUSH_TEXT t:\"1\" d:0", 1, kEvaluate, 0));
  EXPECT_EQ(LastError(), int32_t(kErrCompilerComponentMissing));
}

}  // namespace
