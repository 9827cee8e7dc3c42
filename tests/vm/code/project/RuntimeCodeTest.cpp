#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/RuntimeCode.h"

namespace projecttest {
namespace {

class FakeCode : public ICompiledCode {
 public:
  explicit FakeCode(bool usable) : usable_(usable) {}
  CCodeModule* pMakeModule(const SCompileKind& kind, CXError&) noexcept override {
    lastKind = kind.kind;
    return usable_ ? new CCodeModule(1, 2, 3) : nullptr;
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
  int32_t nCompileNamed(const std::u16string&, const std::u16string& text, const SCompileKind&, ICompiledCode** code,
                        std::u16string& message) noexcept override {
    if (text == u"bad") {
      message = u"syntax";
      return 1;
    }
    *code = text.empty() ? nullptr : output;
    return 0;
  }
  int32_t loadAnswer = kCompilerAvailable;
  ICompiledCode* output = nullptr;
};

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
  ASSERT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"x", {1, 0}, message, error), 0);
  CCodeEntry* entry = project_.CodeStore().pFindByName(u"Proc", u"");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->nFlags & kEntryCompiledAtRunTime);
  EXPECT_EQ(code.lastKind, 2u);  // kind 1 is installed as kind 2
  CCodeModule* first = entry->pModule;
  ASSERT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"x", {2, 0}, message, error), 0);
  EXPECT_EQ(project_.CodeStore().pFindByName(u"Proc", u""), entry);
  EXPECT_NE(entry->pModule, first);
  EXPECT_EQ(code.releases, 2);
}

TEST_F(RuntimeCodeTest, DeliveredCodeIsNeverReplaced) {
  FakeCode code(true);
  compiler_.output = &code;
  std::u16string message;
  CXError error;
  EXPECT_EQ(nCompileNamedCode(project_, compiler_, u"Delivered", u"x", {}, message, error), 2);
  CCodeEntry* delivered = project_.CodeStore().pFindEntry(0x77, 0, 5);
  ASSERT_NE(delivered, nullptr);
  EXPECT_EQ(delivered->pModule, nullptr);
  SRecompileRequest request;
  request.source = u"x";
  request.objectLow = 0x77;
  request.codeId = 5;
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 2);  // nothing was done
  EXPECT_EQ(delivered->pModule, nullptr);
  EXPECT_FALSE(delivered->nFlags & kEntryCompiledAtRunTime);
}

TEST_F(RuntimeCodeTest, CodeThatGivesNoModuleFailsAndKeepsTheOldCode) {
  FakeCode good(true);
  FakeCode unusable(false);
  compiler_.output = &good;
  std::u16string message;
  CXError error;
  ASSERT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"x", {}, message, error), 0);
  CCodeEntry* entry = project_.CodeStore().pFindByName(u"Proc", u"");
  CCodeModule* old = entry->pModule;
  compiler_.output = &unusable;
  EXPECT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"x", {}, message, error), 2);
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
  EXPECT_EQ(entry->pModule, nullptr);
  EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 2);  // nothing left to remove
}

TEST_F(RuntimeCodeTest, CompilerFailuresAreReported) {
  std::u16string message;
  CXError error;
  EXPECT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"bad", {}, message, error), 1);
  EXPECT_EQ(message, u"syntax");
  // A compiler that failed before, or cannot be loaded, is not available.
  for (int32_t load : {int32_t{kCompilerNotRetried}, 0}) {
    compiler_.loadAnswer = load;
    message.clear();
    EXPECT_EQ(nCompileNamedCode(project_, compiler_, u"Proc", u"x", {}, message, error), 2);
    EXPECT_EQ(message, u"ERR");
    SRecompileRequest request;
    EXPECT_EQ(nRecompileCode(project_, compiler_, request, error), 2);
    EXPECT_EQ(request.message, u"ERR");
  }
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
