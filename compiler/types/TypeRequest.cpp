#include "compiler/types/TypeRequest.h"

#include <string>

#include "common/values/CTypedValue.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/ArrayTypes.h"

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

// The first leaf under the node that holds a text (a name), or null.
const CLeaf* pNamedLeaf(const CNod* node, uint32_t depth = 0) noexcept {
  if (!node || depth > 16) return nullptr;
  if (node->leaf && node->leaf->text && *node->leaf->text) return node->leaf;
  for (const CNod* child : node->child)
    if (const CLeaf* named = pNamedLeaf(child, depth + 1)) return named;
  return nullptr;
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
    case KW_BYTE:
      output.Set(2);
      request.countNode = first;
      return kTypeDone;
    case KW_UNICODE: return CompileStringType(generator, request, first, kTypeCodeWideText);
    case KW_ANSI: return CompileStringType(generator, request, first, kTypeCodeAnsiText);
    case KW_SYSTEME: output.Set(14); return kTypeDone;
    case TK_541: return CompileStringType(generator, request, first, kTypeCodeBuffer);
    case kHeadProcedure:
      if (!request.typeNode->child[3]) output.Set(61);
      return kTypeDone;
    case KIND_REFERENCE: {
      // A type named by a name: no project type or class is known to
      // this compiler.
      const CLeaf* name = pNamedLeaf(first);
      generator.ReportDeclarationMessage(name ? name->text : u"", name ? name : pHeadLeaf(request));
      return kTypeRefused;
    }
    default:
      return CompileScalarKeywordType(generator, request, head);
  }
}

}  // namespace

bool bConstantInteger(CCodeGenerator& generator, const CNod* node, int32_t* value, bool* integer) noexcept {
  ExpressionType type;
  const CAny* constant = TypeExpression(generator, node, &type);
  const int low = type.type & 0xFF;
  const bool isInteger = (low >= 2 && low <= 9) || low == 14;
  if (integer) *integer = isInteger || type.type == kTypeNotTyped || type.type == kTypeUnknown;
  return constant && isInteger && constant->value.nGetInt32(value) == 0;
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

int32_t CompileStringType(CCodeGenerator& generator, CTypeRequest& request, const CNod* size, uint16_t c) noexcept {
  const CLeaf* at = pHeadLeaf(request);
  int32_t limit = kLargestText;
  int32_t message = kErrTextSizeOutOfRange;
  switch (c) {
    case kTypeCodeWideText: limit = kLargestWideText; break;
    case kTypeCodeAnsiText: case kTypeCodeBuffer: break;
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

int32_t CompileTypeRequest(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  if (!request.typeNode || !request.output) return kTypeHandedOver;
  bool attributesCompiled = true;
  if (request.attributeNode) {
    // Attribute clauses are not compiled by this compiler yet.
    generator.ReportMessage(kErrNoCodeGenerator, pLeafOf(request.attributeNode, pHeadLeaf(request)), {});
    attributesCompiled = false;
  }
  const int32_t head = nHeadKind(generator, request);
  switch (head) {
    case kHeadClass:
      generator.ReportMessageAt(pHeadLeaf(request));
      return kTypeHandedOver;
    case kHeadStructure:
    case kHeadComposed:
      generator.ReportMessage(kErrNoCodeGenerator, pHeadLeaf(request), {});
      return kTypeHandedOver;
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
