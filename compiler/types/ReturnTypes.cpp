/*
 * Compiles the return clause of a procedure header into the current scope's return type and into
 * the record that the routine's returns are checked against. Each type node goes through the
 * general type compiler first; the resulting code is then filtered by a table, and a refusal is
 * reported while the compiled type stays in the output. The clause's own attributes are checked
 * before the scope is looked at, and the result is copied to the scope's resultType last, once a
 * list or a single type has settled it.
 */
#include "compiler/types/ReturnTypes.h"

#include <memory>

#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/TypeRequest.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

constexpr uint32_t kTypeReturnRequest = 0x100;
constexpr int32_t kKindValueList = 4147;
constexpr uint16_t kTypeValueList = 139;

// Whether a procedure may return the type: some types only without a
// size, some only with one. A dynamic array is refused when "dynamique"
// was written (dynamic true).
int32_t nReturnTypeRefusal(const CCompiledType& type, bool dynamic) noexcept {
  const uint16_t code = type.nMasked();
  switch (code) {
    case 1: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 17: case 24: case 25:
    case 26: case 27: case 36: case 37: case 61: case 62: case 65: case 72: case 81: case 111: case 113: case 128:
    case 129: case 137:
      return 0;
    case 16: case 19: case 28:
      // Codes 135 and 136 follow the opposite rule: with parameter 50, code 19 is refused and code
      // 135 accepted; with parameter 0 it is the reverse.
      return type.parameter == 0 ? 0 : kErrNotAReturnType;
    case 135: case 136:
      return type.parameter != 0 ? 0 : kErrNotAReturnType;
    case kTypeCodeDynamicArray:
      return dynamic ? kErrDynamicReturnType : 0;
    // Refused either way; the written word only decides which message is given.
    case 4133: case 4168: case 4207: case 4233:
      return dynamic ? kErrDynamicReturnType : kErrNotAReturnType;
    default:
      return kErrNotAReturnType;
  }
}

// The leaf may sit on the node itself or on its first child; null when neither has one.
const CLeaf* pNameLeaf(const CNod* name) noexcept {
  if (!name) return nullptr;
  if (name->leaf) return name->leaf;
  return name->child[0] ? name->child[0]->leaf : nullptr;
}

}  // namespace

void CompileReturnType(CCodeGenerator& generator, CCompiledType& output, const CNod* typeNode, const CNod* attributes,
                       const CNod* procedureName) noexcept {
  if (bEmptyNode(typeNode)) {
    output.Set(kTypeCodeError);
    return;
  }
  CTypeRequest request;
  request.typeNode = typeNode;
  request.attributeNode = attributes;
  request.declaredName = pNameLeaf(procedureName);
  request.position = pPositionLeaf(typeNode);
  request.flags = kTypeReturnRequest;
  request.output = &output;
  CompileTypeRequest(generator, request);
  // Must follow CompileTypeRequest, since both the output and dynamicWord are read as that call
  // left them.
  if (const int32_t refusal = nReturnTypeRefusal(output, request.dynamicWord != nullptr)) {
    // The dynamic refusal arises only when dynamicWord is set, so the position taken from it is
    // not null.
    const CLeaf* at = refusal == kErrDynamicReturnType ? request.dynamicWord : request.position;
    generator.ReportMessage(refusal, at, {});
  }
}

namespace {

void CompileProcedureAttributes(CCodeGenerator& generator, const CNod* attributes) noexcept {
  std::unique_ptr<CAttributeList> list;
  if (CompileAttributeList(generator, list, nullptr, attributes) && list) list->bCheckProcedure(&generator, false);
}

}  // namespace

void CompileReturnTypes(CCodeGenerator& generator, const CNod* clause, const CNod* procedureName) noexcept {
  if (clause) CompileProcedureAttributes(generator, clause->child[0]);
  CScopeHeader* scope = generator.pScope();
  if (!clause || !clause->child[1] || !scope) return;
  const CNod* types = clause->child[1];
  generator.m_declaredTypeAt = pPositionLeaf(types);
  CCompiledType& result = scope->returnType;
  // What the routine's returns are checked against.
  CReturnedType& declared = generator.Statements().exits.declared;
  // Cleared first because the loop appends to the subtypes and the last step fills the code only
  // when it is 0.
  declared = {};
  if (types->nKind() == kKindValueList) {
    // Each type of the list is checked; the procedure gives back a list
    // of values.
    int32_t count = 0;
    for (const CNod* cell = types; cell; cell = cell->child[2], ++count) {
      CCompiledType slot;
      if (cell->child[0]) CompileReturnType(generator, slot, cell->child[0], cell->child[1], procedureName);
      // The first type stands as the result, so a list of one ends up like a plain type.
      if (count == 0) result = slot;
      declared.subtypes.push_back(int16_t(slot.code));
    }
    // Codes 8 and 10 give subtypes {8, 10} and code 139 for both result and declared; a lone 8
    // leaves result at 8 and empties the subtypes.
    if (count > 1) result.Set(kTypeValueList);
    if (count > 1) declared.code = int16_t(kTypeValueList);
    else declared.subtypes.clear();
  } else {
    CompileReturnType(generator, result, types, clause->child[2], procedureName);
  }
  // Only a list of several types has set the code by now; otherwise it is the code of the single
  // type.
  if (declared.code == 0) declared.code = int16_t(result.code);
  scope->resultType = {result.code, result.parameter};
}
