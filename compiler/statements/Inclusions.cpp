#include "compiler/statements/Inclusions.h"

#include "common/strings/CRefString.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

void CompileExternalInclusion(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* literal = statement->child[1];
  CRefString name;
  if (!bNodeTextConstant(literal, &name))
    return generator.ReportMessage(kErrIncludedNameNotText, statement->child[0]->leaf);
  // The compile environment of this compiler gives no element loader: no
  // element can be loaded to be compiled in place.
  const char16_t* text = name.pszGet();
  generator.ReportMessage(kErrIncludedElementNotLoaded, pPositionLeaf(literal), {text ? text : u""});
}
