#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/RuntimeCode.h"

namespace projecttest {
namespace {

// The run-time compiler (kp200cpl) is not part of the machine yet: these
// doubles stand in for it and for what it compiles.
class FakeCode : public ICompiledCode {
 public:
  explicit FakeCode(bool usable) : usable_(usable) {}
  CCodeModule* pMakeModule(const SCompileKind& kind, CXError& error) noexcept override {
    lastKind = kind.kind;
    if (!usable_) return nullptr;
    const fixture::CodeBytes block = fixture::WriteCodeModule(fixture::CodeModuleSpec{});
    return pLoadCodeModule(1, 2, 3, block.data(), static_cast<uint32_t>(block.size()), {3, 0}, &error);
  }
  void Release() noexcept override { ++releases; }
  uint32_t lastKind = 0;
  int releases = 0;

 private:
  bool usable_;
};

class FakeCompiler : public IRuntimeCompiler {
 public:
  int32_t nLoadCompiler() noexcept override { return loadAnswer; }
  int32_t nCompileNamed(const std::u16string&, const std::u16string& text, const SCompileKind&,
                        const void* classContext, ICompiledCode** code, std::u16string& message) noexcept override {
    lastClassContext = classContext;
    if (text == u"bad") {
      message = u"syntax";
      return 1;
    }
    *code = text.empty() ? nullptr : output;
    return 0;
  }
  void SetMainCodeSource(const CCodeSource& source) noexcept override { mainSource = &source; }
  bool bCompile(SCompilerRequest& request, const std::u16string& source) noexcept override {
    lastRequest = request;
    if (source == u"bad") return false;
    *request.compiled = source.empty() ? nullptr : output;
    return true;
  }
  std::u16string LastMessage() noexcept override { return u"syntax"; }
  int32_t loadAnswer = kCompilerAvailable;
  ICompiledCode* output = nullptr;
  const void* lastClassContext = nullptr;
  const CCodeSource* mainSource = nullptr;
  SCompilerRequest lastRequest;
};

int32_t Compile(CProject& project, IRuntimeCompiler& compiler, const std::u16string& name, const std::u16string& text,
                SCompileKind kind, std::u16string& message, CXError& error) {
  return nCompileNamedCode(project, compiler, name, text, kind, nullptr, message, nullptr, nullptr, error);
}

class RuntimeCodeTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::CodeDirectorySpec spec;
    fixture::DirectoryEntry delivered;
    delivered.objectId = 0x77;
    delivered.codeId = 5;
    delivered.name = u"Delivered";
    spec.entries.push_back(delivered);
    const Bytes bytes = fixture::WriteCodeDirectory(spec);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.nRewind();
    ASSERT_TRUE(project_.CodeStore().bReadDirectory(stream, std::make_shared<CCodeSource>(), false, nullptr));
  }
  CProject project_{environment_, nullptr};
  FakeCompiler compiler_;
};

TEST_F(RuntimeCodeTest, CompilingTwiceUnderOneNameReplacesTheRunTimeCode) {
  FakeCode code(true);
  compiler_.output = &code;
  std::u16string message;
  CXError error;
  ASSERT_EQ(Compile(project_, compiler_, u"Proc", u"x", {1, 0}, message, error), 0);
  CCodeEntry* entry = project_.CodeStore().pFindByName(u"Proc", u"");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->nFlags & kEntryCompiledAtRunTime);
  EXPECT_EQ(code.lastKind, 2u);  // kind 1 is installed as kind 2
  CCodeModule* first = entry->pModule;
  ASSERT_EQ(Compile(project_, compiler_, u"Proc", u"x", {2, 0}, message, error), 0);
  EXPECT_EQ(project_.CodeStore().pFindByName(u"Proc", u""), entry);
  EXPECT_NE(entry->pModule, first);
  EXPECT_EQ(code.releases, 2);
}

TEST_F(RuntimeCodeTest, DeliveredCodeIsNeverReplaced) {
  FakeCode code(true);
  compiler_.output = &code;
  std::u16string message;
  CXError error;
  EXPECT_EQ(Compile(project_, compiler_, u"Delivered", u"x", {}, message, error), 2);
  CCodeEntry* delivered = project_.CodeStore().pFindEntry(0x77, 0, 5);
  ASSERT_NE(delivered, nullptr);
  EXPECT_EQ(delivered->pModule, nullptr);
  SRecompileRequest request;
  request.source = u"x";
  request.objectLow = 0x77;
  request.codeId = 5;
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 0);  // the entry is there, left as it is
  EXPECT_EQ(delivered->pModule, nullptr);
  EXPECT_FALSE(delivered->nFlags & kEntryCompiledAtRunTime);
}

TEST_F(RuntimeCodeTest, CodeThatGivesNoModuleFailsAndKeepsTheOldCode) {
  FakeCode good(true);
  FakeCode unusable(false);
  compiler_.output = &good;
  std::u16string message;
  CXError error;
  ASSERT_EQ(Compile(project_, compiler_, u"Proc", u"x", {}, message, error), 0);
  CCodeEntry* entry = project_.CodeStore().pFindByName(u"Proc", u"");
  CCodeModule* old = entry->pModule;
  compiler_.output = &unusable;
  EXPECT_EQ(Compile(project_, compiler_, u"Proc", u"x", {}, message, error), 2);
  EXPECT_EQ(entry->pModule, old);
  EXPECT_EQ(pInstallCompiledCode(project_, u"Other", &unusable, {}, error), nullptr);
}

TEST_F(RuntimeCodeTest, RecompilingToNothingRemovesTheRunTimeEntry) {
  FakeCode code(true);
  compiler_.output = &code;
  CXError error;
  SRecompileRequest request;
  request.source = u"x";
  request.name = u"Live";
  request.objectLow = 0x99;
  request.codeId = 7;
  ASSERT_EQ(nRecompileCode(project_, compiler_, request, error), 0);
  CCodeEntry* entry = project_.CodeStore().pFindEntry(0x99, 0, 7);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->pModule, nullptr);
  request.source = u"";
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 0);
  EXPECT_EQ(project_.CodeStore().pFindEntry(0x99, 0, 7), nullptr);  // removed and destroyed
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 2);  // nothing left to remove
}

// The compiler is given the project's main code source, then the request
// of the recompilation as one unit.
TEST_F(RuntimeCodeTest, TheCompilerGetsTheWholeRequest) {
  FakeCode code(true);
  compiler_.output = &code;
  CXError error;
  SRecompileRequest request;
  request.source = u"x";
  request.name = u"Live";
  request.objectLow = 0x99;
  request.objectHigh = 0x11;
  request.codeId = 7;
  request.options = 0x40;
  request.callerWord = 0x1234;
  ASSERT_EQ(nRecompileCode(project_, compiler_, request, error), 0);
  EXPECT_EQ(compiler_.mainSource, project_.MainCodeSource().get());
  const SCompilerRequest& sent = compiler_.lastRequest;
  EXPECT_EQ(sent.size, 64u);
  EXPECT_EQ(std::u16string(sent.elementName), u"Live");
  EXPECT_EQ(sent.options, 0x40u);
  EXPECT_EQ(sent.callerWord, 0x1234u);
  EXPECT_EQ(sent.objectLow, 0x99u);
  EXPECT_EQ(sent.objectHigh, 0x11u);
  EXPECT_EQ(sent.codeId, 7u);
  EXPECT_EQ(sent.mainSource, project_.MainCodeSource().get());
  request.source = u"bad";
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 1);
  EXPECT_EQ(request.message, u"syntax");
}

// With a place for it, a named compilation gives a procedure: a code
// instance of the new entry, named by its owner and name; the class
// context goes to the compiler. Compiling to nothing destroys the entry.
TEST_F(RuntimeCodeTest, ANamedCompilationGivesAProcedureHoldingItsInstance) {
  FakeCode code(true);
  compiler_.output = &code;
  CInterpreterHarness h;
  CContextCodeHost host(h.context);
  std::unique_ptr<SCompiledProcedure> procedure;
  std::u16string message;
  CXError error;
  const int classContext = 0;
  ASSERT_EQ(nCompileNamedCode(project_, compiler_, u"FEN_Main.Proc", u"x", {1, 0}, &classContext, message,
                              &procedure, &host, error),
            0)
      << error.nCode;
  EXPECT_EQ(compiler_.lastClassContext, &classContext);
  ASSERT_TRUE(procedure);
  ASSERT_NE(procedure->instance, nullptr);
  EXPECT_EQ(procedure->name, u"FEN_Main.Proc");
  CCodeEntry* entry = project_.CodeStore().pFindByName(u"Proc", u"FEN_Main");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(procedure->instance->pModule(), entry->pModule);
  // Without a host no instance can be made.
  std::unique_ptr<SCompiledProcedure> none;
  EXPECT_EQ(nCompileNamedCode(project_, compiler_, u"FEN_Main.Proc", u"x", {}, nullptr, message, &none, nullptr,
                              error),
            2);
  procedure.reset();
  EXPECT_EQ(Compile(project_, compiler_, u"FEN_Main.Proc", u"", {}, message, error), 0);
  EXPECT_EQ(project_.CodeStore().pFindByName(u"Proc", u"FEN_Main"), nullptr);
}

TEST_F(RuntimeCodeTest, WithoutACompilerTheAnswerIsErrAndTheErrorNamesIt) {
  std::u16string message;
  CXError error;
  EXPECT_EQ(Compile(project_, ProjectCompiler(project_), u"Proc", u"x", {}, message, error), 2);
  EXPECT_EQ(message, u"ERR");
  EXPECT_EQ(error.nCode, int32_t{kErrComponentLibraryMissing});
  SRecompileRequest request;
  CXError recompileError;
  EXPECT_EQ(nRecompileCode(project_, ProjectCompiler(project_), request, recompileError), 2);
  EXPECT_EQ(request.message, u"ERR");
  EXPECT_EQ(recompileError.nCode, int32_t{kErrComponentLibraryMissing});
  CXError evaluateError;
  EXPECT_FALSE(bEvaluateText(project_, ProjectCompiler(project_), 0, u"x", evaluateError));
}

TEST_F(RuntimeCodeTest, CompilerFailuresAreReported) {
  std::u16string message;
  CXError error;
  EXPECT_EQ(Compile(project_, compiler_, u"Proc", u"bad", {}, message, error), 1);
  EXPECT_EQ(message, u"syntax");
  // A compiler that failed before, or cannot be loaded, is not available.
  for (int32_t load : {int32_t{kCompilerNotRetried}, 0}) {
    compiler_.loadAnswer = load;
    message.clear();
    EXPECT_EQ(Compile(project_, compiler_, u"Proc", u"x", {}, message, error), 2);
    EXPECT_EQ(message, u"ERR");
    SRecompileRequest request;
    EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 2);
    EXPECT_EQ(request.message, u"ERR");
  }
}

// The one check of the compiler's load: a compiler being loaded or not
// asked again counts as there; a missing one is named in the error.
TEST_F(RuntimeCodeTest, TheCompilersLoadIsCheckedWithTheErrorOfAMissingOne) {
  struct SCase {
    bool installed;
    int32_t load;
    int32_t answer;
    int32_t error;
  } const cases[] = {
      {false, 0, 0, int32_t{kErrComponentLibraryMissing}},
      {true, kCompilerAvailable, kCompilerAvailable, 0},
      {true, kCompilerNotRetried, kCompilerNotRetried, 0},
      {true, 0, 0, int32_t{kErrComponentLibraryMissing}},
      {true, 3, 0, int32_t{kErrComponentLibraryMissing}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << "/" << c.load);
    project_.Environment().compiler = c.installed ? &compiler_ : nullptr;
    compiler_.loadAnswer = c.load;
    CXError error;
    EXPECT_EQ(bEnsureRuntimeCompiler(project_, error), c.answer);
    EXPECT_EQ(error.nCode, c.error);
  }
  project_.Environment().compiler = nullptr;
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

TEST_F(RuntimeCodeTest, EvaluatedTextRunsOnceOrFailsWith1001) {
  FakeCode code(true);
  compiler_.output = &code;
  CXError error;
  EXPECT_TRUE(bEvaluateText(project_, compiler_, 1, u"RENVOYER 1+1", error));
  EXPECT_EQ(runtime_.runs, std::vector<std::string>{"once"});
  EXPECT_EQ(code.lastKind, 2u);  // compiled as a procedure
  EXPECT_EQ(code.releases, 1);

  runtime_.runOnceAnswer = 1;
  EXPECT_TRUE(bEvaluateText(project_, compiler_, 0, u"x", error));
  runtime_.runOnceAnswer = 2;
  EXPECT_FALSE(bEvaluateText(project_, compiler_, 0, u"x", error));

  CXError compileError;
  EXPECT_FALSE(bEvaluateText(project_, compiler_, 0, u"bad", compileError));
  EXPECT_EQ(compileError.nCode, 1001);
  ASSERT_NE(compileError.pszMessage, nullptr);
  EXPECT_NE(std::u16string(compileError.pszMessage).find(u"syntax"), std::u16string::npos);
  EXPECT_EQ(runtime_.runs.size(), 3u);  // nothing ran for the text that did not compile
  EXPECT_EQ(code.releases, 3);
}

}  // namespace
}  // namespace projecttest
