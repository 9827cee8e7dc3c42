#include "compiler/declarations/InitialValues.h"

#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/statements/Assignments.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/CompiledType.h"

InitialValue nInitialValueForm(const CNod* typePart) noexcept {
  InitialValue initial;
  if (!typePart) return initial;
  const CNod* plain = typePart->child[1];
  const CNod* special = typePart->child[2];
  if (plain && (plain->child[0] || plain->leaf)) {
    initial.value = plain;
    initial.position = pPositionLeaf(plain);
  } else if (special && special->child[0] && special->child[1]) {
    const CLeaf* op = special->child[0]->leaf;
    const int32_t kind = op ? op->kind : 0;
    if (kind != TK_LESS_EQUAL && kind != TK_ARROW) return initial;
    initial.form = kind == TK_LESS_EQUAL ? kInitialCopy : kInitialShare;
    initial.value = special->child[1];
    initial.position = op;
  }
  if (!initial.value) return initial;
  initial.count = initial.value->nKind() == KIND_VALUE_LIST ? nCountCells(initial.value, kCountUpToEmptyCell, 1) : 1;
  return initial;
}

int32_t nStoreFormFor(const CCompiledType& type, int32_t form) noexcept {
  return bPlainValueCode(type.code) ? int32_t(kInitialPlain) : form;
}
