#include "compiler/statements/Inclusions.h"

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

void CompileExternalInclusion(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* literal = statement->child[1];
  const CAny* constant = pNodeConstant(literal);
  const uint8_t type = constant ? constant->value.nLowType() : 0;
  CRefString name;
  const bool isText = type == kTypeString || type == kTypeAnsiString || type == kTypeOwnWideText || type == kTypeOwnAnsiText;
  if (!isText || constant->value.nGetRefString(&name) > 99)
    return generator.ReportMessage(kErrIncludedNameNotText, statement->child[0]->leaf);
  // The compile environment of this compiler gives no element loader: no
  // element can be loaded to be compiled in place.
  const char16_t* text = name.pszGet();
  generator.ReportMessage(kErrIncludedElementNotLoaded, pPositionLeaf(literal), {text ? text : u""});
}
