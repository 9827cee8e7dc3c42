// A compilation that finds no memory for its parser fails cleanly instead
// of ending the process: no result, the origin given back, and the next
// compilation runs as usual.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/service/CompileService.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(CompileNoMemoryTest, AParserWithoutMemoryFailsTheCompilationOnly) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  ASSERT_TRUE(bStartCompilerLibrary());
  auto* compiler = new CCompiler;
  ASSERT_EQ(compiler->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
  auto* service = static_cast<ICompileService*>(compiler->pGetInterface(5));
  ASSERT_NE(service, nullptr);
  CompileRequest request{64, u"Element", u"", u"x = = 1", kCompileWatch, 0, nullptr, 0, 1, 2, 3, 0, nullptr, {}};

  gnFailingSize = sizeof(CScanner);
  EXPECT_EQ(service->Compile(&request, 0), 0);
  gnFailingSize = 0;
  EXPECT_EQ(request.result, nullptr);
  EXPECT_EQ(compiler->pOrigin(), nullptr);
  EXPECT_EQ(std::u16string(service->GetErrorText()), u"") << "nothing was parsed";
  // The next compilation parses: its syntax error is the text's own.
  EXPECT_EQ(service->Compile(&request, 0), 0);
  const std::u16string text = service->GetErrorText();
  ASSERT_GT(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), u" (1,5)");
  EXPECT_EQ(compiler->pOrigin(), nullptr);

  compiler->Release();
  EndCompilerLibrary();
}

}  // namespace
