#pragma once
// Declarations written with the ideographic keywords, compiled as a whole
// element: the type their first variable was declared with.
#include <optional>
#include <string>

#include "compiler/declarations/VariableRecord.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

class IdeographicDeclarationFixture : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() {
    tables.EnableIdeographicKeywords();
    ASSERT_TRUE(tables.bBuild());
  }
  static inline CKeywordTables tables;

  // Compiles the declaration as a whole element with the generator flags:
  // the type its variable was declared with, none when no variable was
  // declared.
  std::optional<CCompiledType> DeclaredType(const std::u16string& source, uint32_t flags = 0) {
    messages.Clear();
    ParseRun run(tables, KW_START_DYNAMIC, source + u"\r\n");
    EXPECT_EQ(run.result, kParseAccepted);
    if (run.result != kParseAccepted) return std::nullopt;
    CScopeHeader scope;
    CNameTable names;
    CCodeGenerator element{{&environment, &tables, nullptr, kGenerateElement, flags, &scope, &names}, buffers};
    element.nGenerate(run.scanner.pSyntaxRoot);
    run.scanner.ReleaseAll();
    if (element.LocalVariables().empty()) return std::nullopt;
    return element.LocalVariables().front()->type;
  }
};

// The number of the first error reported, 0 when none was.
inline int32_t FirstErrorNumber(const CCompileMessageList& messages) {
  for (size_t i = 0; i < messages.nHeldCount(); ++i)
    if (messages.pHeld(i)->bIsError()) return messages.pHeld(i)->nNumber();
  return 0;
}
