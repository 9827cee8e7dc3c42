// Texts evaluated on the run road: the compiled code runs once in the main
// context as an expression evaluation; code the runner cannot run is
// refused with an error.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/startup/run/ProjectRunner.h"

namespace {

// What the compiler gives for a text: a module of assembled code.
class CAssembledCode final : public ICompiledCode {
 public:
  CAssembledCode(std::string text, bool bWithLocal) : m_text(std::move(text)), m_bWithLocal(bWithLocal) {}
  CCodeModule* pMakeModule(const SCompileKind&, CXError& error) noexcept override {
    SAssembledCode assembled;
    std::string message;
    if (!bAssemble(m_text, 600, &assembled, &message)) return nullptr;
    fixture::CodeModuleSpec spec;
    spec.byteCode.assign(assembled.bytes.begin(), assembled.bytes.begin() + assembled.nCodeSize);
    if (m_bWithLocal) spec.locals.push_back(fixture::CodeVariable{u"v"});
    const fixture::CodeBytes block = fixture::WriteCodeModule(spec);
    return pLoadCodeModule(1, 2, 3, block.data(), uint32_t(block.size()), {3, 0}, &error);
  }
  void Release() noexcept override {}

 private:
  std::string m_text;
  bool m_bWithLocal;
};

class CAssemblingCompiler final : public IRuntimeCompiler {
 public:
  explicit CAssemblingCompiler(ICompiledCode& code) : m_code(code) {}
  int32_t nLoadCompiler() noexcept override { return kCompilerAvailable; }
  int32_t nCompileNamed(const std::u16string&, const std::u16string&, const SCompileKind&, const void*,
                        ICompiledCode** ppCode, std::u16string&) noexcept override {
    *ppCode = &m_code;
    return 0;
  }
  void SetMainCodeSource(const CCodeSource&) noexcept override {}
  bool bCompile(SCompilerRequest&, const std::u16string&) noexcept override { return false; }
  std::u16string LastMessage() noexcept override { return u""; }

 private:
  ICompiledCode& m_code;
};

TEST(ProjectRunnerEvaluation, ACompiledTextRunsOnceInTheMainContext) {
  struct SCase {
    const char* pszCode;
    bool bWithLocal;
    bool bRuns;
  } const cases[] = {
      {"OP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_ADD\nOP_RETURN\n", false, true},
      {"OP_PUSH_CURRENT\nOP_SLOT_TO_CURRENT\nOP_RETURN\n", false, false},  // no object to make current
      {"OP_PUSH_INT32 1\nOP_RETURN\n", true, false},  // declares a variable of its own
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CExecContext context;
    ASSERT_TRUE(context.bReserveStack());
    CProjectRunner runner(context);
    SProjectEnvironment environment;
    environment.runtime = &runner;
    CProject project(environment, nullptr);
    CAssembledCode code(c.pszCode, c.bWithLocal);
    CAssemblingCompiler compiler(code);
    CXError error;
    EXPECT_EQ(bEvaluateText(project, compiler, 0, u"5 + 6", error), c.bRuns);
    EXPECT_EQ(error.bIsError(), !c.bRuns);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_EQ(context.m_nState, kStateRunning);
  }
}

}  // namespace
