#include "compiler/declarations/VariableDeclarations.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/text/NameKey.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/classes/ClassInstanceCode.h"
#include "compiler/calls/CallEmission.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/declarations/InitialValues.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameEntrySearch.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/Assignments.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/KindDescriptions.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeRequest.h"

namespace {

enum : uint8_t {
  kOpDeclare = 84,
  kDeclarePlain = 1,
  kDeclareConstructed = 2,
  kDeclareWithValues = 3,
  kDeclareWithoutStorage = 6,
  kDeclareGlobal = 0x80,
  kOpIntegerConstant = 163,
  kOpAutomation = 27,  // an Automation object made into the variable
  kAutomationLocal = 0,
  kAutomationGlobal = 1,
};
constexpr uint16_t kDynamicForm = 0x1000;
constexpr int32_t kKindExternalName = 110;
constexpr int32_t kKindStructure = 47;

const CLeaf* pNameLeaf(const CNod* cell) noexcept {
  const CNod* name = cell ? cell->child[1] : nullptr;
  return name ? name->leaf : nullptr;
}

bool bObjectKind(uint16_t code) noexcept {
  switch (code & 0xFF) {
    case 37: case 72: case 111: case 137: return true;
    default: return false;
  }
}

// The dimension values of an array type, recursively through its element
// type; answers their number.
uint32_t nEmitDimensionValues(CCodeGenerator& generator, const CCompiledType& type) noexcept {
  const CArrayTypeDesc* array = type.array.get();
  if (!array) return 0;
  switch (type.nMasked()) {
    case kTypeCodeFixedArray:
      return nEmitDimensionValues(generator, array->elementType);
    case kTypeCodeDynamicArray: {
      CGrowBuffer& code = generator.CodeBuffer();
      for (uint32_t i = 0; i < array->dimensionCount; ++i) {
        if (array->sizeExpressions[i]) {
          CompileExpression(generator, array->sizeExpressions[i], 0);
        } else {
          code.AppendByte(kOpIntegerConstant);
          code.AppendInt32(uint32_t(array->sizes[i]));
        }
      }
      return array->dimensionCount + nEmitDimensionValues(generator, array->elementType);
    }
    default:
      return 0;
  }
}

void EmitDeclare(CCodeGenerator& generator, uint8_t kind, int32_t index) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpDeclare);
  code.AppendByte(generator.nLocalCode() == 1 ? kind : uint8_t(kind | kDeclareGlobal));
  code.AppendInt16(uint16_t(index));
}

// The variable as the one instruction of a list read for writing: a local
// by its declaration, a global by its name, as the code reaches it.
CInstrList* pVariableList(const CVariableRecord& variable) noexcept {
  auto* list = new (std::nothrow) CInstrList(true, false, false);
  if (!list) return nullptr;
  CInstrRecord& record = variable.declared
                             ? AppendInstruction(*list, IK_LOCAL_VARIABLE, variable.name.c_str(), variable.declared)
                             : AppendInstruction(*list, IK_IMPLICIT_NAME, variable.name.c_str(), nullptr);
  record.ResultType = {variable.type.code, variable.type.parameter};
  if (variable.leaf) record.Span = variable.leaf->span;
  return list;
}

// The initial value assigned to the variable by its form.
void AssignInitialValue(CCodeGenerator& generator, const CVariableRecord& variable, const CNod* value,
                        const InitialValue& initial) noexcept {
  if (CInstrList* target = pVariableList(variable)) CompileStoreInto(generator, target, value, initial.form, initial.position);
}

// The declared variable of the name, when the declaration made one.
const CVariableRecord* pDeclaredFor(CCodeGenerator& generator, const CLeaf* name) noexcept {
  const std::vector<std::unique_ptr<CVariableRecord>>& declared =
      generator.nLocalCode() == 1 ? generator.LocalVariables() : generator.GlobalVariables();
  return !declared.empty() && declared.back()->leaf == name ? declared.back().get() : nullptr;
}

// "a, b est un entier = (1, 2)": each name declared with the hold of its
// value, then every value assigned to its name.
void DeclareWithValues(CCodeGenerator& generator, const CNod* names, const CCompiledType& type,
                       const CTypeRequest& request, const CNod* typePart, uint32_t flags,
                       const InitialValue& initial) noexcept {
  try {
    std::vector<const CNod*> values(initial.count);
    pCopyCellElements(values.data(), initial.value, initial.count);
    std::vector<CInstrList*> targets;
    size_t declaredNames = 0;
    for (const CNod* cell = names; pNameLeaf(cell); cell = cell->child[2], ++declaredNames) {
      const CNod* value = declaredNames < values.size() ? values[declaredNames] : nullptr;
      ExpressionType valueType;
      if (value) TypeExpression(generator, value, &valueType);
      const int32_t hold = value && valueType.detail == IK_NULL_CONSTANT ? 2 : initial.form == kInitialShare ? 1 : 0;
      flags = hold == 0 ? flags | kDeclareConstruct : flags & ~kDeclareConstruct;
      const int32_t answer = DeclareVariable(generator, pNameLeaf(cell), type, request, typePart, flags);
      const CVariableRecord* variable = pDeclaredFor(generator, pNameLeaf(cell));
      const bool takesValue = variable && !(answer == 1 && hold == 2);
      targets.push_back(takesValue ? pVariableList(*variable) : nullptr);
    }
    if (declaredNames > values.size())
      generator.ReportMessage(kErrMoreTargetsThanValues, pPositionLeaf(names), {});
    CompileStoresInto(generator, targets, values, initial.form, initial.position);
    if (values.size() > declaredNames)
      generator.ReportMessage(kErrMoreValuesThanNames, pPositionLeaf(initial.value), {});
  } catch (const std::bad_alloc&) {
    // Nothing more is written for the declaration.
  }
}

}  // namespace

void DeclareVariables(CCodeGenerator& generator, const CNod* names, const CNod* typePart) noexcept {
  if (!names || !typePart) return;
  CCompiledType type;
  CTypeRequest request;
  request.typeNode = typePart->child[0];
  request.attributeNode = typePart->child[3] ? typePart->child[3]->child[0] : nullptr;
  request.declaredName = pNameLeaf(names);
  request.position = request.typeNode ? pPositionLeaf(request.typeNode) : nullptr;
  request.flags = kTypeVariableDeclaration;
  request.output = &type;
  const int32_t result = CompileTypeRequest(generator, request);
  if (result == kTypeHandedOver) {
    if (const CLeaf* second = pNameLeaf(names->child[2])) generator.ReportMessage(kErrSeveralNamesForAType, second, {});
    return;
  }
  uint32_t flags = result == kTypeRefused ? uint32_t(kDeclareTypeFailed) : 0u;
  const CNod* head = request.typeNode ? request.typeNode->child[0] : nullptr;
  if (request.firstAttributeColumn == -1 && head && head->leaf) {
    request.firstAttributeColumn = head->leaf->span.lastColumn + 1;
    request.attributeFlags = 0;
  } else if (request.firstAttributeColumn != -1) {
    request.attributeFlags = 1;
  }
  InitialValue initial = nInitialValueForm(typePart);
  const CNod* value = initial.value;
  if (initial.form == kInitialCopy && (type.code & kDynamicForm) && type.nMasked() != kTypeCodeFixedArray)
    generator.ReportMessage(kErrCopyInitialisationOfReference, initial.position, {});
  initial.form = nStoreFormFor(type, initial.form);
  if (initial.count > 1) {
    DeclareWithValues(generator, names, type, request, typePart, flags, initial);
    return;
  }
  ExpressionType valueType;
  if (value) TypeExpression(generator, value, &valueType);
  const int32_t hold = value && valueType.detail == IK_NULL_CONSTANT ? 2 : initial.form == kInitialShare ? 1 : 0;
  int32_t answer = 0;
  const CNod* last = nullptr;
  for (const CNod* cell = names; pNameLeaf(cell); cell = cell->child[2]) {
    const bool isLast = !pNameLeaf(cell->child[2]);
    flags = hold == 0 || !isLast ? flags | kDeclareConstruct : flags & ~kDeclareConstruct;
    answer = DeclareVariable(generator, pNameLeaf(cell), type, request, typePart, flags);
    last = cell;
  }
  if (!value || (answer == 1 && hold == 2) || !last) return;
  const std::vector<std::unique_ptr<CVariableRecord>>& declared =
      generator.nLocalCode() == 1 ? generator.LocalVariables() : generator.GlobalVariables();
  // A refused last name takes no value.
  if (!declared.empty() && declared.back()->leaf == pNameLeaf(last))
    AssignInitialValue(generator, *declared.back(), value, initial);
}

namespace {

// Each name of the declaration gets its own copy of the attributes
// written; false when memory is short.
bool bTakeAttributes(CVariableRecord& variable, const CTypeRequest& request) noexcept {
  const AttributeValueArray* values = request.attributes ? request.attributes->Values().get() : nullptr;
  if (!values) return true;
  try {
    for (const auto& value : *values) variable.attributes.push_back(value->pClone());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int32_t DeclareVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type,
                        const CTypeRequest& request, const CNod* /*typePart*/, uint32_t flags) noexcept {
  CVariableRecord* variable = nullptr;
  switch (generator.nLocalCode()) {
    case 0: variable = CreateGlobalVariable(generator, name, type); break;
    case 1: variable = CreateLocalVariable(generator, name, type, request.attributeFlags, request.firstAttributeColumn); break;
    default: return 0;
  }
  if (!variable) return 0;
  if (!bTakeAttributes(*variable, request)) return 0;
  EmitVariableDeclaration(generator, *variable, request.bracketList, flags, request.position);
  return bObjectKind(type.code) ? 1 : 0;
}

CVariableRecord* CreateGlobalVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type) noexcept {
  if (!name || !name->text || !*name->text) return nullptr;
  try {
    auto variable = std::make_unique<CVariableRecord>();
    variable->name = name->text;
    variable->type = type;
    variable->leaf = name;
    variable->index = int32_t(generator.GlobalVariables().size());
    generator.GlobalVariables().push_back(std::move(variable));
    return generator.GlobalVariables().back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CVariableRecord* CreateLocalVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type,
                                     uint32_t attributeFlags, int32_t attributeColumn) noexcept {
  CNameTable* table = generator.pLocalNames();
  if (!name || !name->text || !*name->text || !table) return nullptr;
  CNameKey key;
  key.source = name->text;
  if (!bCheckNameConflict(generator, key, 0, IK_LOCAL_VARIABLE, name) ||
      !bCheckTypeSelfName(generator, name->text, type, name))
    return nullptr;
  try {
    auto variable = std::make_unique<CVariableRecord>();
    variable->name = name->text;
    variable->type = type;
    variable->leaf = name;
    variable->attributeFlags = attributeFlags;
    variable->attributeColumn = attributeColumn;
    variable->index = int32_t(generator.LocalVariables().size());
    variable->declared = table->pAddDeclaration({name->text, {type.code, type.parameter}, type.typeName}, IK_LOCAL_VARIABLE);
    if (!variable->declared) return nullptr;
    variable->declared->slot = variable->index;
    generator.m_localStorage += nStorageSize(type);
    generator.LocalVariables().push_back(std::move(variable));
    return generator.LocalVariables().back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void EmitVariableDeclaration(CCodeGenerator& generator, const CVariableRecord& variable, const CNod* brackets,
                             uint32_t flags, const CLeaf* position) noexcept {
  const CCompiledType& type = variable.type;
  switch (type.nMasked()) {
    case kTypeCodeAutomation: {
      if (type.className) TypeAndCompileExpression(generator, type.className, 0);
      CGrowBuffer& code = generator.CodeBuffer();
      code.AppendByte(kOpAutomation);
      code.AppendByte(generator.nLocalCode() == 1 ? kAutomationLocal : kAutomationGlobal);
      code.AppendInt16(uint16_t(variable.index));
      return;
    }
    case kTypeCodeFixedArray:
    case kTypeCodeDynamicArray: {
      if (!type.array || type.array->dimensionCount == 0) break;
      const uint32_t count = nEmitDimensionValues(generator, type);
      EmitDeclare(generator, kDeclareWithValues, variable.index);
      generator.CodeBuffer().AppendByte(uint8_t(count));
      return;
    }
    case kTypeCodeObject:
      if (!(flags & kDeclareConstruct)) {
        EmitDeclare(generator, kDeclareWithoutStorage, variable.index);
        return;
      }
    {
      CheckClassInstantiable(generator, type.typeName, position);
      // The instance is made as the variable is prepared; the constructors
      // of its bases run first, with no argument, then its own with the
      // arguments written after the class's name.
      const std::vector<uint32_t> bases =
          generator.nLocalCode() == 1 ? BaseConstructorParts(generator, type.typeName) : std::vector<uint32_t>{};
      const bool own = bClassHasConstructor(generator, type.typeName);
      if (!own && brackets && brackets->child[0]) {
        generator.ReportMessage(kErrTakesNoArguments, pPositionLeaf(brackets), {type.typeName.c_str()});
        return;
      }
      if (bases.empty() && !own) break;
      if (!bases.empty()) {
        EmitDeclare(generator, kDeclarePlain, variable.index);
        EmitBaseConstructions(generator, uint16_t(variable.index), bases);
        if (!own) return;
      }
      nCompileArguments(generator, brackets);
      EmitPlainArguments(generator, brackets);
      EmitDeclare(generator, kDeclareConstructed, variable.index);
      return;
    }
    case kTypeCodeClassInstance:
      if (!(flags & kDeclareConstruct)) {
        EmitDeclare(generator, kDeclareWithoutStorage, variable.index);
        return;
      }
      break;
    default:
      break;
  }
  EmitDeclare(generator, kDeclarePlain, variable.index);
}

bool bCheckNameConflict(CCodeGenerator& generator, CNameKey& key, int32_t column, int32_t kind,
                        const CLeaf* position) noexcept {
  CNameTable* table = generator.pLocalNames();
  if (!table) return true;
  // A loop's own variable is no longer in force after its loop.
  CNameEntry* found = pFindNameEntry(*table, generator.Environment(), key, position ? position->span.firstLine : -1,
                                     kNamesInForce);
  // Columns 0 to 2 conflict with a declaration, column 7 with a class or
  // structure; the other pairs do not conflict.
  const bool conflict = found ? column <= 2 : (table->pFindCountedItem(key) != nullptr && column == 7);
  if (!conflict) return true;
  if (found && kind == kKindExternalName && found->value == kKindExternalName) return true;
  std::u16string declared;
  std::u16string existing;
  const int32_t language = nMessageLanguageColumn();
  DescribeKindDefinite(kind, declared, language);
  DescribeKindIndefinite(found ? found->value : kKindStructure, existing, language);
  generator.ReportMessage(kErrNameAlreadyDeclared, position, {key.source, declared.c_str(), existing.c_str()});
  return false;
}

bool bCheckTypeSelfName(CCodeGenerator& /*generator*/, const char16_t* /*name*/, const CCompiledType& /*type*/,
                        const CLeaf* /*position*/) noexcept {
  // Only a class instance may be refused for its name, and no class type
  // is known to this compiler.
  return true;
}

void DeclareExternalName(CCodeGenerator& generator, const CNod* declaration) noexcept {
  const CLeaf* name = declaration ? declaration->leaf : nullptr;
  CNameTable* table = generator.pLocalNames();
  if (!name || !name->text || !*name->text || !table) return;
  CNameKey key;
  key.source = name->text;
  if (!bCheckNameConflict(generator, key, 0, kKindExternalName, name)) return;
  table->pAddDeclaration({name->text, {0, 0}, u""}, kKindExternalName);
}

void SetDeclarationSection(CCodeGenerator& generator, bool local, const CLeaf* position) noexcept {
  if (local) {
    generator.SetLocalCode(1);
    return;
  }
  if (generator.nMode() != kGenerateElement) {
    generator.ReportMessage(kErrGlobalOutsideElement, position, {});
    return;
  }
  generator.SetLocalCode(0);
}

int32_t nCompileDimensionList(CCodeGenerator& generator, const CNod* chain) noexcept {
  int32_t count = 0;
  for (const CNod* cell = chain; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* item = cell->child[0];
    if (count == int32_t(kMaxArrayDimensions)) {
      generator.ReportMessage(kErrTooManyDimensions, pPositionLeaf(item), {u"10"});
      return 0;
    }
    ExpressionType type;
    TypeExpression(generator, item, &type);
    CompileExpression(generator, item, 0);
    const uint16_t masked = uint16_t(type.type) & 0xFEFF;
    const uint16_t low = masked & 0xFF;
    if (masked != kTypeNotTyped && masked != kTypeUnknown && !(low >= 2 && low <= 9) && low != 14) {
      generator.ReportMessage(kErrDimensionNotInteger, pPositionLeaf(item), {});
      return 0;
    }
    ++count;
  }
  return count;
}
