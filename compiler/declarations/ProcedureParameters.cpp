#include "compiler/declarations/ProcedureParameters.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/calls/CallEmission.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/ReturnTypes.h"
#include "compiler/types/TypeRequest.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

constexpr int32_t kModeLocal = 385;
constexpr int32_t kModeDefault = 387;
constexpr int32_t kModeByReference = 384;
constexpr int32_t kModeConstant = 386;
constexpr uint32_t kTypeParameterRequest = 130;
constexpr uint16_t kObjectForm = 0x1000;
constexpr int32_t kMaxParameters = 255;

const CNod* pParameter(const CNod* cell) noexcept { return cell ? cell->child[0] : nullptr; }

bool bVariadic(const CNod* parameter) noexcept {
  const CNod* mode = parameter ? parameter->child[2] : nullptr;
  return mode && mode->child[0] && mode->child[0]->nKind() == TK_STAR;
}

const CLeaf* pLeafOf(const CNod* node) noexcept {
  if (!node) return nullptr;
  if (node->leaf) return node->leaf;
  return node->child[0] ? node->child[0]->leaf : nullptr;
}

// The name node of the header's name part: the last cell's child 2.
const CNod* pProcedureName(const CNod* header) noexcept {
  const CNod* cell = header->child[0];
  while (cell && cell->child[1]) cell = cell->child[1];
  return cell ? cell->child[2] : nullptr;
}

uint32_t nModeFlags(CCodeGenerator& generator, const CNod* mode) noexcept {
  uint32_t flags = 0;
  if (!mode) return flags;
  switch (mode->child[0] ? mode->child[0]->nKind() : 0) {
    case kModeLocal: flags |= kParameterLocal; break;
    case kModeDefault:
      flags |= kParameterDefaultMode;
      ++generator.ParameterState().byDefaultMode;
      break;
    default: break;
  }
  switch (mode->child[1] ? mode->child[1]->nKind() : 0) {
    case kModeByReference: flags |= kParameterByReference; break;
    case kModeConstant: flags |= kParameterConstant; break;
    default: break;
  }
  return flags;
}

// The attributes of a parameter without a declared type, checked against
// the type it takes (50); their values go to values.
void CompileUntypedAttributes(CCodeGenerator& generator, CCompiledType& type, const CNod* attributes,
                              std::unique_ptr<AttributeValueArray>& values) noexcept {
  std::unique_ptr<CAttributeList> list;
  if (!CompileAttributeList(generator, list, nullptr, attributes) || !list) return;
  if (list->bCheckVariable(type, &generator)) TakeAttributeValues(values, list.get());
}

// The declared type: 50 without one; a string type with a size is refused.
// The values of its attributes go to values.
CCompiledType DeclaredType(CCodeGenerator& generator, const CLeaf* name, const CNod* typeNode,
                           const CNod* attributes, std::unique_ptr<AttributeValueArray>& values) noexcept {
  CCompiledType type;
  type.Set(kTypeCodeError);
  if (!typeNode || !typeNode->child[0]) {
    CompileUntypedAttributes(generator, type, attributes, values);
    return type;
  }
  CTypeRequest request;
  request.typeNode = typeNode;
  request.attributeNode = attributes;
  request.declaredName = name;
  request.position = pPositionLeaf(typeNode);
  request.flags = kTypeParameterRequest;
  request.output = &type;
  if (CompileTypeRequest(generator, request) == kTypeDone) TakeAttributeValues(values, request.attributes.get());
  switch (type.nMasked()) {
    case kTypeCodeWideText: case kTypeCodeAnsiText: case kTypeCodeBuffer:
      if (type.parameter != 0) generator.ReportMessage(kErrSizedParameterText, request.position, {});
      break;
    case 72: case 137:
      type.code |= kObjectForm;
      break;
    default:
      break;
  }
  return type;
}

}  // namespace

void CompileParameterList(CCodeGenerator& generator, const CNod* header) noexcept {
  if (!header) return;
  generator.ParameterState() = {};
  int32_t count = 0;
  for (const CNod* cell = header->child[1]; pParameter(cell); cell = cell->child[1]) {
    if (bVariadic(pParameter(cell))) continue;
    // The module counts the parameters in a byte.
    if (++count > kMaxParameters) {
      generator.ReportMessage(kErrTooManyParameters, pLeafOf(pParameter(cell)->child[0]), {});
      return;
    }
  }
  generator.ParameterState().count = count;
  if (CScopeHeader* scope = generator.pScope()) AllocateParameterEntries(scope->parameters, count);
  const CNod* name = pProcedureName(header);
  generator.RecordLine(pLeafOf(name));
  CompileParameterChain(generator, 0, header->child[1], false);
  if (header->child[2]) CompileReturnTypes(generator, header->child[2], name);
}

void CompileParameterChain(CCodeGenerator& generator, int32_t index, const CNod* cell, bool defaultSeen) noexcept {
  for (; pParameter(cell); cell = cell->child[1], ++index) {
    const CNod* parameter = pParameter(cell);
    if (bVariadic(parameter)) {
      if (pParameter(cell->child[1])) {
        generator.ReportMessage(kErrVariadicNotLast, pLeafOf(parameter->child[2]->child[0]), {});
        return;
      }
      generator.ParameterState().variadic = true;
      return;
    }
    const CNod* tail = parameter->child[3];
    const CNod* value = tail && !bEmptyNode(tail->child[0]) ? tail->child[0] : nullptr;
    const CNod* attributes = tail && !bEmptyNode(tail->child[1]) ? tail->child[1] : nullptr;
    const CLeaf* name = pLeafOf(parameter->child[0]);
    const bool hasDefault =
        bCompileParameter(generator, index, name, parameter->child[1], parameter->child[2], value, attributes);
    if (defaultSeen && !hasDefault) generator.ReportMessage(kErrDefaultMissing, name, {});
    defaultSeen = defaultSeen || hasDefault;
  }
}

bool bCompileParameter(CCodeGenerator& generator, int32_t index, const CLeaf* name, const CNod* typeNode,
                       const CNod* modeNode, const CNod* defaultValue, const CNod* attributes) noexcept {
  CParameterState& state = generator.ParameterState();
  uint32_t flags = nModeFlags(generator, modeNode);
  std::unique_ptr<AttributeValueArray> attributeValues;
  CCompiledType type = DeclaredType(generator, name, typeNode, attributes, attributeValues);
  const CAny* constant = nullptr;
  if (defaultValue) {
    flags |= kParameterHasDefault;
    ++state.optional;
    constant = TypeExpression(generator, defaultValue, nullptr);
  }
  CVariableRecord* variable = CreateLocalVariable(generator, name, type, 0, -1);
  uint32_t blockSize = 0;
  if (variable) {
    variable->parameter = index;
    variable->byReference = !(flags & kParameterLocal);
    if (attributeValues) variable->attributes = std::move(*attributeValues);
    const uint32_t start = generator.CodeBuffer().nLength();
    const uint32_t end = EmitDefaultValueBlock(generator, uint32_t(variable->index), defaultValue);
    blockSize = end ? end - start : 0;
    try {
      state.table.push_back({flags, 0, index, blockSize});
    } catch (...) {
      // The record only describes the parameter: the code stands without it.
    }
  }
  CScopeHeader* scope = generator.pScope();
  if (scope && name && name->text && *name->text && index < scope->parameters.count) {
    CParameterEntry& entry = scope->parameters.entries[index];
    entry.name = name->text;
    entry.type = type;
    entry.flags = flags;
    entry.variable = variable ? variable->index : -1;
    if (!defaultValue) {
      ++scope->parameters.required;
    } else if (constant) {
      entry.defaultValue = const_cast<CAny*>(constant);
      ++entry.defaultValue->nRefCount;
    }
  }
  return defaultValue != nullptr;
}
