#include "compiler/types/TypeRequest.h"

#include <climits>
#include <cstring>
#include <string>

#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/classes/InlineComposites.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/declarations/AssocArrayDeclarations.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/ArrayTypes.h"
#include "compiler/types/IdeographicTypeForms.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeLookup.h"
#include "compiler/types/TypeNames.h"

namespace {

// Head kinds without a token name of their own.
enum : int32_t {
  kHeadStructure = 307,
  kHeadClass = 308,
  kHeadProcedure = 315,
  kHeadComposed = 360,
  kHeadMarkedArray = 362,
  kHeadEnumeration = 578,
  kHeadCombination = 579,
};

constexpr uint16_t kDynamicForm = 0x1000;
constexpr uint16_t kTypeCodeNumeric = 13;
constexpr uint32_t kDefaultDecimals = 6;
constexpr uint32_t kLargestDigits = 38;
constexpr int32_t kLargestWideText = 0x3FFFFF80;
constexpr int32_t kLargestText = 0x7FFFFF00;
constexpr int32_t kLargestPascalText = 255;

const CLeaf* pHeadLeaf(const CTypeRequest& request) noexcept {
  const CNod* head = request.typeNode ? request.typeNode->child[0] : nullptr;
  return head && head->leaf ? head->leaf : request.position;
}

const CNod* pPresent(const CNod* node) noexcept { return node && (node->child[0] || node->leaf) ? node : nullptr; }

const CLeaf* pLeafOf(const CNod* node, const CLeaf* otherwise) noexcept {
  const CLeaf* leaf = node ? pPositionLeaf(node) : nullptr;
  return leaf ? leaf : otherwise;
}

// A size the keyword type does not take: message 108 with the size.
int32_t RefuseSize(CCodeGenerator& generator, const CNod* size, int32_t value) noexcept {
  const std::string digits = std::to_string(value);
  const std::u16string text(digits.begin(), digits.end());
  generator.ReportMessage(kErrBadSize, pLeafOf(size, nullptr), {text.c_str()});
  return kTypeRefused;
}

// The heads whose scalar type needs no size.
int32_t CompileScalarKeywordType(CCodeGenerator& generator, CTypeRequest& request, int32_t head) noexcept {
  switch (head) {
    case TK_334: request.output->Set(7); break;
    case KIND_FIXED_UNSIGNED: request.output->Set(3); break;
    case KW_REAL_55: request.output->Set(11); break;
    case KW_LONG: request.output->Set(8); break;
    case KIND_LONG_UNSIGNED: request.output->Set(4); break;
    case KW_SHORT_FR: request.output->Set(2); break;
    case KW_DOUBLE: request.output->Set(12); break;
    default: generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""}); break;
  }
  return kTypeDone;
}

// The head kind, the plain text head read as the default text type.
int32_t nHeadKind(CCodeGenerator& generator, const CTypeRequest& request) noexcept {
  const CNod* head = request.typeNode ? request.typeNode->child[0] : nullptr;
  const int32_t kind = head ? head->nKind() : 0;
  if (kind != KW_STRING) return kind;
  return generator.bAnsiTexts() ? KW_ANSI : KW_UNICODE;
}

// Two names that form one type ("Source Données"): each a built-in or
// family name, the pair accepted by the combination rule.
bool CompileTwoWordType(CCodeGenerator& generator, CTypeRequest& request, const CTypeNameKey& key,
                        const CNod* modifier) noexcept {
  CCompiledType first;
  CCompiledType second;
  return LookupTypeByName(generator, key, &first, false) == 1 &&
         LookupTypeByNode(generator, modifier->child[1], nullptr, &second) == 1 &&
         CombineTypeNames(generator, first, second, request.output) == 1;
}

// A named type followed by "dynamique": the reference form of an object
// type, or a new empty dynamic array.
int32_t CompileDynamicNamedType(CCodeGenerator& generator, CTypeRequest& request, const CTypeNameKey& key) noexcept {
  CCompiledType& output = *request.output;
  if (key.name.empty()) {
    output.Set(kTypeCodeDynamicObject);
    return kTypeDone;
  }
  if (LookupTypeByName(generator, key, &output, true) != 1) return kTypeDone;
  const uint16_t code = output.nMasked();
  switch (code & 0xFF) {
    case 35: case 36: case 37:
      output.code = uint16_t(output.code | kDynamicForm);
      request.dynamicWord = request.typeNode->child[2]->child[0]->leaf;
      return kTypeDone;
    default:
      break;
  }
  switch (code) {
    case kTypeCodeError: case 72: case kTypeCodeClassInstance: case 137:
      return kTypeDone;
    case kTypeCodeDynamicArray:
      if (key.bracketList) {
        generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(key.bracketList), {u""});
        return kTypeRefused;
      }
      output.Set(kTypeCodeDynamicArray);
      output.array = std::make_shared<CArrayTypeDesc>();
      return kTypeDone;
    default:
      generator.ReportMessage(kErrNotDynamic, request.position, {key.name.c_str()});
      return kTypeRefused;
  }
}

// An Automation object of the class whose name the expression gives, or a
// dynamic one when no name is written.
int32_t CompileAutomationType(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  // Reported, and the compilation goes on.
  if (generator.bTargetsSites()) generator.ReportMessage(kErrAutomationOutOfReach, pHeadLeaf(request), {});
  const CNod* className = request.typeNode->child[1];
  if (!className) {
    request.output->Set(kTypeCodeDynamicAutomation);
    return kTypeDone;
  }
  if (!bClassNameText(generator, className)) {
    generator.ReportMessage(kErrClassNameNotText, pLeafOf(className, pHeadLeaf(request)), {});
    request.output->Set(kTypeCodeError);
    return kTypeRefused;
  }
  request.output->Set(kTypeCodeAutomation);
  request.output->className = className;
  return kTypeDone;
}

// A buffer of the size written after "sur" ("Buffer sur 20"): the name
// must be a built-in or family name of the buffer type.
int32_t CompileSizedNamedType(CCodeGenerator& generator, CTypeRequest& request, const CTypeNameKey& key,
                              const CNod* modifier) noexcept {
  CNameKey name;
  name.source = key.name.c_str();
  CCompiledType named;
  if (!bTypeByFamilyName(generator, name, &named, 0, generator.bAnsiTexts()) || named.nMasked() != kTypeCodeBuffer) {
    generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""});
    request.output->Set(kTypeCodeError);
    return kTypeRefused;
  }
  return CompileStringType(generator, request, modifier->child[1], kTypeCodeBuffer);
}

// A named type followed by its own attribute clauses: clauses written
// before the type as well are refused ("<").
int32_t CompileAttributedNamedType(CCodeGenerator& generator, CTypeRequest& request, const CTypeNameKey& key,
                                   const CNod* modifier) noexcept {
  if (LookupTypeByName(generator, key, request.output, true) != 1) return kTypeRefused;
  if (request.attributeNode) {
    generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(request.attributeNode), {u"<"});
    request.attributes.reset();
    return kTypeRefused;
  }
  const bool compiled =
      CompileAttributeList(generator, request.attributes, &request.firstAttributeColumn, modifier->child[1]);
  return compiled ? kTypeDone : kTypeRefused;
}

// A type written as a name, alone or followed by "dynamique", by "sur" and
// a size, or by its attribute clauses.
int32_t CompileNamedType(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  CTypeNameKey key;
  if (!BuildTypeNameKey(generator, request.typeNode, key)) return kTypeRefused;
  if (key.namePosition) request.position = key.namePosition;
  request.bracketList = key.bracketList;
  CCompiledType& output = *request.output;
  const CNod* modifier = request.typeNode->child[2];
  const int32_t form = modifier && modifier->child[0] ? modifier->child[0]->nKind() : 0;
  int32_t result = kTypeDone;
  switch (form) {
    case 0: {
      std::unique_ptr<CAttributeList> brought;
      result = LookupTypeByName(generator, key, &output, true, &brought) == 1 ? kTypeDone : kTypeRefused;
      if (!MergeAttributeList(1, request.attributes, brought.get())) result = kTypeRefused;
      break;
    }
    case KW_DYNAMIC:
      return CompileDynamicNamedType(generator, request, key);
    case KW_ON:
      return CompileSizedNamedType(generator, request, key, modifier);
    case KIND_REFERENCE:
      return CompileAttributedNamedType(generator, request, key, modifier);
    case TK_IDENTIFIER:
      result = CompileTwoWordType(generator, request, key, modifier) ? kTypeDone : kTypeRefused;
      break;
    case KW_OF:
      result = CompileDeFormType(generator, request, key, modifier) == 1 ? kTypeDone : kTypeRefused;
      break;
    default:
      generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""});
      output.Set(kTypeCodeError);
      return kTypeRefused;
  }
  if (result == kTypeRefused && form != 0) {
    generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""});
    output.Set(kTypeCodeError);
  }
  if (result == kTypeDone && output.nMasked() == kTypeCodeAssociative && !output.associative) {
    // Associative arrays are not compiled by this compiler yet.
    generator.ReportMessage(kErrNoCodeGenerator, request.position, {});
    return kTypeRefused;
  }
  return result;
}

// An element type written before its container ("整数型的列表型").
int32_t CompilePostposedType(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  CTypeNameKey key;
  if (!BuildTypeNameKey(generator, request.typeNode, key)) return kTypeRefused;
  if (key.namePosition) request.position = key.namePosition;
  if (CompilePostposedContainerType(generator, request, key) == 1) return kTypeDone;
  if (request.output->nMasked() != kTypeCodeError) {
    // The container was found: the pair forms no type.
    generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""});
    request.output->Set(kTypeCodeError);
  }
  return kTypeRefused;
}

int32_t Dispatch(CCodeGenerator& generator, CTypeRequest& request, int32_t head) noexcept {
  const CNod* first = request.typeNode->child[1];
  CCompiledType& output = *request.output;
  switch (head) {
    case KW_BOOLEAN: output.Set(kTypeCodeBoolean); return kTypeDone;
    case KW_INT: return CompileIntegerSize(generator, first, &output, false);
    case KIND_SIZED_INTEGER: return CompileIntegerSize(generator, first, &output, true);
    case KW_REAL: return CompileRealSize(generator, first, &output);
    case KW_CURRENCY: output.Set(10); return kTypeDone;
    case KW_FIXED: return CompileStringType(generator, request, first, 22);
    case KW_ASCIIZ: return CompileStringType(generator, request, first, 23);
    case KW_PASCAL: return CompileStringType(generator, request, first, 21);
    case KW_CHARACTER: output.Set(generator.bAnsiTexts() ? 17 : 81); return kTypeDone;
    case KW_ARRAY: return CompileDynamicArrayType(generator, request, request.defaultArrayKind);
    case KIND_DYNAMIC_ARRAY: return CompileDynamicArrayType(generator, request, 1);
    case kHeadMarkedArray: return CompileDynamicArrayType(generator, request, 2);
    case KIND_SIZED_ARRAY: return CompileFixedArrayType(generator, request);
    case KW_ASSOCIATIF: return CompileAssocArrayDeclaration(generator, request);
    case KW_BYTE:
      output.Set(2);
      request.countNode = first;
      return kTypeDone;
    case KW_UNICODE: return CompileStringType(generator, request, first, kTypeCodeWideText);
    case KW_ANSI:
      return CompileStringType(generator, request, first, kTypeCodeAnsiText,
                               request.typeNode->child[0]->nKind() == KW_STRING);
    case KW_SYSTEME: output.Set(14); return kTypeDone;
    case KW_NUMERIC: return CompileNumericPrecision(generator, first, &output);
    case KW_AUTOMATION: return CompileAutomationType(generator, request);
    case TK_541: return CompileStringType(generator, request, first, kTypeCodeBuffer);
    case kHeadProcedure:
      if (!request.typeNode->child[3]) output.Set(61);
      return kTypeDone;
    case KIND_REFERENCE:
      return CompileNamedType(generator, request);
    case KW_IDEO_OF:
      return CompilePostposedType(generator, request);
    case TK_IDENTIFIER:
      return CompileIdentifierTypeForm(generator, request);
    default:
      return CompileScalarKeywordType(generator, request, head);
  }
}

}  // namespace

bool bConstantInteger(CCodeGenerator& generator, const CNod* node, int32_t* value, bool* integer,
                      bool* folded) noexcept {
  ExpressionType type;
  const CAny* constant = TypeExpression(generator, node, &type);
  if (folded) *folded = constant != nullptr;
  const int low = type.type & 0xFF;
  const bool isInteger = (low >= 2 && low <= 9) || low == 14;
  if (integer) *integer = isInteger || type.type == kTypeNotTyped || type.type == kTypeUnknown;
  if (!constant || !isInteger) return false;
  if (constant->value.nGetInt32(value) == 0) return true;
  // A large literal is typed as an 8-byte integer: its value is taken when
  // it fits in 4 bytes.
  if (constant->value.nLowType() != kTypeInt64) return false;
  int64_t wide = 0;
  std::memcpy(&wide, constant->value.pData(), sizeof wide);
  if (wide < INT32_MIN || wide > INT32_MAX) return false;
  *value = int32_t(wide);
  return true;
}

bool bClassNameText(CCodeGenerator& generator, const CNod* node) noexcept {
  ExpressionType type;
  TypeExpression(generator, node, &type);
  const int32_t low = type.type & 0xFF;
  const bool text = (low >= 16 && low <= 23) || low == 81 || low == 110 || low == 134;
  return text || type.type == kTypeUnknown;
}

bool GetConstructType(CCodeGenerator& generator, int32_t kind, uint16_t* code, uint32_t* detail) noexcept {
  constexpr uint32_t kMarkerTextDetail = 6;
  switch (kind) {
    case TK_MARKER_AT:
    case TK_MARKER_DOLLAR:
      *code = generator.bAnsiTexts() ? kTypeCodeAnsiText : kTypeCodeWideText;
      *detail = kMarkerTextDetail;
      return true;
    case TK_MARKER_QUESTION:
      *code = 92;
      *detail = 0;
      return true;
    case TK_MARKER_X:
      *code = kTypeCodeError;
      *detail = 0;
      return true;
    default:
      return false;
  }
}

int32_t nCompileSizeValue(CCodeGenerator& generator, const CNod* size) noexcept {
  if (!pPresent(size)) return 0;
  int32_t value = 0;
  if (bConstantInteger(generator, size, &value)) return value;
  const CLeaf* leaf = pLeafOf(size, nullptr);
  generator.ReportMessage(kErrBadSize, leaf, {leaf && leaf->text ? leaf->text : u""});
  return 0;
}

int32_t CompileIntegerSize(CCodeGenerator& generator, const CNod* node, CCompiledType* type, bool isSigned) noexcept {
  const CNod* size = pPresent(node) ? node : nullptr;
  const int32_t bytes = nCompileSizeValue(generator, size);
  switch (bytes) {
    case 0: case 4: type->Set(isSigned ? 8 : 4); return kTypeDone;
    case 1: type->Set(isSigned ? 6 : 2); return kTypeDone;
    case 2: type->Set(isSigned ? 7 : 3); return kTypeDone;
    case 8: type->Set(isSigned ? 9 : 5); return kTypeDone;
    default: return RefuseSize(generator, size, bytes);
  }
}

int32_t CompileRealSize(CCodeGenerator& generator, const CNod* node, CCompiledType* type) noexcept {
  const CNod* size = pPresent(node) ? node : nullptr;
  const int32_t bytes = nCompileSizeValue(generator, size);
  switch (bytes) {
    case 0: case 8: type->Set(kTypeCodeReal); return kTypeDone;
    case 4: type->Set(11); return kTypeDone;
    default: return RefuseSize(generator, size, bytes);
  }
}

int32_t CompileStringType(CCodeGenerator& generator, CTypeRequest& request, const CNod* size, uint16_t c,
                          bool defaultText) noexcept {
  const CLeaf* at = pHeadLeaf(request);
  int32_t limit = kLargestText;
  int32_t message = kErrTextSizeOutOfRange;
  switch (c) {
    case kTypeCodeWideText: limit = kLargestWideText; break;
    case kTypeCodeAnsiText:
      if (generator.bAnsiTexts() && generator.bTargetsEightBitDevices() && !defaultText) {
        generator.ReportMessage(kErrAnsiTextForTarget, request.declaredName ? request.declaredName : at, {});
        return kTypeRefused;
      }
      break;
    case kTypeCodeBuffer: break;
    case 21: limit = kLargestPascalText; message = kErrPascalTextSize; break;
    case 22: message = kErrFixedTextSize; break;
    case 23: message = kErrZeroEndedTextSize; break;
    default:
      generator.ReportMessage(kErrInvalidLiteral, at, {u""});
      return kTypeRefused;
  }
  const bool sized = c == 21 || c == 22 || c == 23;
  if (!pPresent(size)) {
    if (sized) {
      generator.ReportMessage(kErrTextSizeMissing, at, {});
      return kTypeRefused;
    }
    request.output->Set(c);
    return kTypeDone;
  }
  int32_t value = 0;
  const CLeaf* sizeLeaf = pLeafOf(size, at);
  if (!bConstantInteger(generator, size, &value)) {
    generator.ReportMessage(kErrTextSizeMissing, sizeLeaf, {});
    return kTypeRefused;
  }
  if (value <= 0 || value > limit) {
    const std::string digits = std::to_string(limit);
    const std::u16string text(digits.begin(), digits.end());
    generator.ReportMessage(message, sizeLeaf, {text.c_str()});
    return kTypeRefused;
  }
  request.output->Set(c, uint32_t(value));
  return kTypeDone;
}

int32_t CompileNumericPrecision(CCodeGenerator& generator, const CNod* node, CCompiledType* type) noexcept {
  type->Set(kTypeCodeNumeric);
  if (!node || !node->child[0]) {
    type->parameter = kDefaultDecimals | kLargestDigits << 8;
    return kTypeDone;
  }
  const CAny* digits = pNodeConstant(node->child[0]);
  const CAny* decimals = pNodeConstant(node->child[1]);
  int32_t a = 0;
  int32_t b = 0;
  const bool hasDigits = digits && digits->value.nGetInt32(&a) == 0;
  const bool hasDecimals = decimals && decimals->value.nGetInt32(&b) == 0;
  if (hasDigits && hasDecimals) {
    if (a < 0 || b < 0 || int64_t(a) + b > kLargestDigits) {
      generator.ReportMessage(kErrBadPrecision, pLeafOf(node, nullptr), {});
      return kTypeDone;
    }
    type->parameter = uint32_t(b) | uint32_t(a + b) << 8;
  } else if (hasDigits) {
    if (uint32_t(a) > kLargestDigits) {
      generator.ReportMessage(kErrBadPrecision, pLeafOf(node, nullptr), {});
      return kTypeDone;
    }
    type->parameter = uint32_t(a) << 8;
  }
  return kTypeDone;
}

int32_t CompileTypeRequest(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  if (!request.typeNode || !request.output) return kTypeHandedOver;
  const bool attributesCompiled = CompileAttributeList(generator, request.attributes, &request.firstAttributeColumn,
                                                      request.attributeNode);
  const int32_t head = nHeadKind(generator, request);
  switch (head) {
    case kHeadClass:
      return CompileClassDeclaration(generator, request);
    case kHeadStructure:
      CompileInlineStructure(generator, request.declaredName, request.typeNode);
      return kTypeHandedOver;
    case kHeadComposed:
      CompileComposedVariable(generator, request.declaredName, request.typeNode, request.output);
      return kTypeDone;
    case kHeadEnumeration:
    case kHeadCombination:
      return kTypeHandedOver;
    default:
      break;
  }
  int32_t result = Dispatch(generator, request, head);
  if (result == kTypeDone && !(request.flags & kTypeAcceptNameFamily) && request.output->nMasked() == 52) {
    generator.ReportMessage(kErrInvalidLiteral, pHeadLeaf(request), {u""});
    result = kTypeRefused;
  }
  if (result == kTypeDone && !(request.flags & kTypeSkipAttributeCheck) && request.attributes &&
      !request.attributes->bCheckVariable(*request.output, &generator))
    result = kTypeRefused;
  if (!attributesCompiled) result = kTypeRefused;
  if (result == kTypeRefused) request.output->Set(kTypeCodeError);
  return result;
}

int32_t CompileTypeExpression(CCodeGenerator& generator, const CNod* typeNode, CCompiledType* output,
                              const CLeaf* declaredName, uint32_t flags, const CNod** brackets) noexcept {
  CTypeRequest request;
  request.typeNode = typeNode;
  request.declaredName = declaredName;
  request.position = typeNode ? pPositionLeaf(typeNode) : nullptr;
  request.flags = flags;
  request.output = output;
  const int32_t result = CompileTypeRequest(generator, request);
  if (brackets) *brackets = request.bracketList;
  return result;
}
