/*
 * Compiles declarations whose variable takes its type from the initial value. The value's code is
 * written first, then the inferred type is adjusted to one a variable may have, the variable is
 * created, and a declare instruction with its index follows. The form with several names either
 * spreads the results of one value over the names or pairs names with values, and then deals with
 * what is left over on either side. Code is appended as the work goes on, so the order of the
 * calls is the order of execution.
 */
#include "compiler/declarations/InferredDeclarations.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/CompiledType.h"

namespace {

enum : uint8_t {
  kOpDeclare = 84,
  kStoreLocal = 4,
  kShareLocal = 5,
  kStoreGlobal = 132,
  kShareGlobal = 133,
  kDeclarePlain = 1,
  kDeclareGlobal = 0x80,
  kOpResultAt = 81,
  kOpPop = 70,
};
// Clearing this bit turns 4168 into 72, 4233 into 137 and 4132 into 36.
constexpr uint16_t kDynamicBit = 0x1000;

const CLeaf* pNameLeaf(const CNod* name) noexcept {
  if (!name) return nullptr;
  // A name leaf without text falls back to the leaf that gives the node's position.
  return name->leaf && name->leaf->text ? name->leaf : pPositionLeaf(name);
}

}  // namespace

// Rewrites the type in place and answers 0 or the number of the message to report. The type is
// usable in both cases, because a refusal leaves the error type in it.
int32_t nInferDeclaredType(int32_t mode, CCompiledType* type, int32_t detail, bool ansi) noexcept {
  switch (detail) {
    // Code 0 matches no case below, so a value with one of these details ends in the default
    // branch and is refused.
    case 71: case 135: case 148: case 182: type->Set(0); break;
    default: break;
  }
  const uint16_t code = type->nMasked();
  switch (code) {
    case 2: case 3: case 6: case 7:
      type->Set(kTypeCodeInteger);
      return 0;
    case 1: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 17: case 24: case 25:
    case 26: case 27: case 61: case 65: case 81: case 128: case 129:
      // The code stays as it is and only the parameter is dropped.
      type->parameter = 0;
      return 0;
    case 18: case 19: case 21: case 22: case 23:
      type->Set(kTypeCodeAnsiText);
      return 0;
    case 28:
      type->Set(kTypeCodeBuffer);
      return 0;
    case 31: case 50: case 73: case 16421:
      // These codes become the error type without a message, unlike the default branch.
      type->Set(kTypeCodeError);
      return 0;
    case 72: case 137: case 4168: case 4233:
      // Mode 1 is the one for which the callers emit the share instructions. It keeps the object
      // type without its dynamic bit; other modes are refused with a message.
      if (mode == 1) {
        type->code = uint16_t(type->code & ~kDynamicBit);
        return 0;
      }
      type->Set(kTypeCodeError);
      return kErrObjectTypeByInitialValue;
    case 4132: case 4133: case 4207:
      type->code = uint16_t(type->code & ~kDynamicBit);
      return 0;
    case 75: case 121: case 122: case 126: case 127: case 130: case 131:
      type->Set(ansi ? kTypeCodeAnsiText : kTypeCodeWideText);
      return 0;
    case 16: case 110:
      type->Set(kTypeCodeWideText);
      return 0;
    case 139: {
      // The parameter must be read before Set replaces the type. Only a nonzero one leads to a
      // message, though the error type results either way.
      const bool several = type->parameter != 0;
      type->Set(kTypeCodeError);
      return several ? kErrTypeNotDeclarable : 0;
    }
    case 141:
      type->Set(61);
      return 0;
    case 4130: case 36: case 37: case 62: case 111: case 113: case 133: case 135: case 136: case 4128:
      return 0;
    default:
      type->Set(kTypeCodeError);
      return kErrTypeNotDeclarable;
  }
}

namespace {

// Declares the name with the type inferred from a value; answers the new
// variable, or null.
CVariableRecord* pDeclareInferred(CCodeGenerator& generator, int32_t mode, const CNod* name, const CCompiledType& type,
                                  int32_t detail, const CLeaf* position) noexcept {
  // The adjustment works on a copy, so the caller's type can serve for the next name.
  CCompiledType declared = type;
  if (const int32_t refused = nInferDeclaredType(mode, &declared, detail, generator.bEightBitTexts()))
    generator.ReportMessage(refused, position, {});
  const CLeaf* leaf = pNameLeaf(name);
  // The variable is created even after a refusal, with the error type, so the name is still
  // declared.
  return generator.nLocalCode() == 1 ? CreateLocalVariable(generator, leaf, declared, 0, -1)
                                     : CreateGlobalVariable(generator, leaf, declared);
}

void EmitDeclare(CCodeGenerator& generator, uint8_t local, uint8_t global, int32_t index) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpDeclare);
  // Each caller passes both variants of the instruction, and the choice made here must follow the
  // same test that created the variable as local or global.
  code.AppendByte(generator.nLocalCode() == 1 ? local : global);
  code.AppendInt16(uint16_t(index));
}

// The elements of a list of cells (element, next), empty places kept.
std::vector<const CNod*> Elements(const CNod* first, int32_t mode) {
  // The count decides how many cells are copied, so the mode settles whether the list stops at an
  // empty place or runs over it. Allocation may throw, which the caller catches.
  std::vector<const CNod*> elements(nCountCells(first, mode, 1));
  pCopyCellElements(elements.data(), first, uint32_t(elements.size()));
  return elements;
}

// A value typed and compiled whose result nothing takes.
void CompileDropped(CCodeGenerator& generator, const CNod* value) noexcept {
  TypeAndCompileExpression(generator, value, 0);
  // The pop removes the unused result, which would otherwise stay on the machine's stack.
  generator.CodeBuffer().AppendByte(kOpPop);
}

}  // namespace

void DeclareInferredVariable(CCodeGenerator& generator, int32_t mode, const CNod* name, const CCompiledType& type,
                             int32_t detail, const CLeaf* position) noexcept {
  const CVariableRecord* variable = pDeclareInferred(generator, mode, name, type, detail, position);
  // No instruction is written when the variable could not be created, since there is no index to
  // name.
  if (variable)
    EmitDeclare(generator, mode == 1 ? kShareLocal : kStoreLocal, mode == 1 ? kShareGlobal : kStoreGlobal,
                variable->index);
}

void CompileInferredDeclaration(CCodeGenerator& generator, int32_t mode, const CNod* name, const CNod* value,
                                const CLeaf* position) noexcept {
  ExpressionType type;
  // Typing comes before compiling because it writes the typed forms into the operator leaves, and
  // it also supplies the type used below.
  TypeExpression(generator, value, &type);
  CompileExpression(generator, value, 0);
  CCompiledType inferred;
  inferred.Set(uint16_t(type.type));
  DeclareInferredVariable(generator, mode, name, inferred, type.detail, position);
}

void CompileMultipleInferredDeclaration(CCodeGenerator& generator, int32_t mode, const CNod* names, const CNod* values,
                                        const CLeaf* position) noexcept {
  try {
    // Empty names are counted and stay as null entries, which keeps later names at their rank. The
    // values stop at the first empty cell.
    const std::vector<const CNod*> declared = Elements(names, kCountEveryCell);
    const bool list = values && values->nKind() == KIND_VALUE_LIST;
    const std::vector<const CNod*> given = list ? Elements(values, kCountUpToEmptyCell) : std::vector<const CNod*>{values};
    CGrowBuffer& code = generator.CodeBuffer();
    // A list holding a single value is treated like a value written without a list.
    if (given.size() == 1) {
      // One value that gives several results, taken by rank.
      ExpressionType type;
      TypeExpression(generator, given[0], &type);
      CompileExpression(generator, given[0], 0);
      CCompiledType unknown;
      unknown.Set(kTypeCodeError);
      for (size_t i = 0; i < declared.size(); ++i) {
        // A skipped name still uses up its rank: with the second of three names empty, results 0
        // and 2 are taken.
        if (!declared[i]) continue;
        code.AppendByte(kOpResultAt);
        code.AppendByte(uint8_t(i));
        DeclareInferredVariable(generator, mode, declared[i], unknown, type.detail, position);
      }
      // The value itself stays beneath the results taken from it, so it is dropped once, after the
      // last name.
      code.AppendByte(kOpPop);
      return;
    }
    if (declared.size() < given.size()) generator.ReportMessage(kErrMoreValuesThanNames, pPositionLeaf(values), {});
    if (given.size() < declared.size()) generator.ReportMessage(kErrMoreTargetsThanValues, pPositionLeaf(names), {});
    // A mismatch is reported but the common part is still compiled. Three names and two values
    // give two pairs and one name left over.
    const size_t paired = std::min(declared.size(), given.size());
    for (size_t i = 0; i < paired; ++i) {
      if (declared[i]) {
        CompileInferredDeclaration(generator, mode, declared[i], given[i], position);
        continue;
      }
      generator.ReportMessage(kErrMissingName, pPositionLeaf(names), {});
      // The value at an empty name is still compiled, so its own errors are reported and its code
      // runs.
      CompileDropped(generator, given[i]);
    }
    // Names without a value are prepared empty; values without a name
    // are dropped.
    CCompiledType unknown;
    unknown.Set(kTypeCodeError);
    for (size_t i = paired; i < declared.size(); ++i) {
      if (!declared[i]) continue;
      // No value has been compiled for this name, so the plain form of the instruction is used in
      // place of a store.
      if (const CVariableRecord* variable = pDeclareInferred(generator, mode, declared[i], unknown, 0, position))
        EmitDeclare(generator, kDeclarePlain, kDeclarePlain | kDeclareGlobal, variable->index);
    }
    // At most one of these two loops has work, since paired equals the shorter length.
    for (size_t i = paired; i < given.size(); ++i) CompileDropped(generator, given[i]);
  } catch (const std::bad_alloc&) {
    // Nothing more is written for the statement.
  }
}
