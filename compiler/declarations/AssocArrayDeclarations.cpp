/*
 * Builds the type descriptor of an associative array from its declaration. The declaration entry
 * separates the two attribute lists and compiles the element type through a nested request; the
 * type builder then fills the descriptor and attaches it to the request's output. Bracketed
 * parameters are taken by position, as constants or as expressions, and one left as an expression
 * makes the builder refuse the type. Refused clauses do not stop the work at once, so the later
 * parts are still compiled and can report their own messages.
 */
#include "compiler/declarations/AssocArrayDeclarations.h"

#include <memory>
#include <new>

#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/attributes/AttributeList.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeRequest.h"

namespace {

constexpr uint16_t kTypeLongInteger = 9;
constexpr uint16_t kTypeNullFlag = 0x0100;

const CLeaf* pLeafOf(const CNod* node) noexcept { return node ? pPositionLeaf(node) : nullptr; }

// The 8-bit twins of the text key types, when texts are 8-bit.
int32_t nKeyTypeForTexts(const CCodeGenerator& generator, int32_t keyType) noexcept {
  // Only the three listed codes change, so with 8-bit texts a key type 20 becomes 134 while 9
  // stays 9.
  if (!generator.bAnsiTexts()) return keyType;
  switch (keyType) {
    case 20: return 134;
    case 24: return 128;
    case 25: return 129;
    default: return keyType;
  }
}

// An allocation failure becomes null here, since an exception leaving a noexcept function would
// end the process.
std::shared_ptr<CAssocArrayTypeDesc> pNewAssociative() noexcept {
  try {
    return std::make_shared<CAssocArrayTypeDesc>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// One parameter: its constant into the descriptor, else its expression.
void CompileParameter(CCodeGenerator& generator, CAssocArrayTypeDesc& array, int32_t index, const CNod* item,
                      bool constantRequired) noexcept {
  ExpressionType type;
  const CAny* constant = TypeExpression(generator, item, &type);
  const CLeaf* position = pLeafOf(item);
  // Typing gives no constant for a value known only at run time.
  if (!constant) {
    if (constantRequired) {
      generator.ReportMessage(kErrAssocParameterNotConstant, position, {});
      return;
    }
    // The order of these slots must match the parameter positions of the switch below. The index
    // stays within 0 to 3 because the calling loop stops at four.
    const CNod** expressions[] = {&array.optionsExpression, &array.defaultExpression, &array.keyTypeExpression,
                                  &array.keySizeExpression};
    *expressions[index] = item;
    // The key type is not known yet, so the default text type must not remain in its place.
    if (index == 2) array.keyType = kTypeCodeError;
    return;
  }
  int32_t value = 0;
  switch (index) {
    case 0:
      // On a refused constant the descriptor keeps the value it had, here and for the key type and
      // key size.
      if (bConstantParameterValue(generator, constant->value, &value, kErrAssocOptionsNotInteger, position))
        array.options = uint32_t(value);
      return;
    case 1:
      array.defaultValue.Assign(constant->value);
      return;
    case 2:
      if (bConstantParameterValue(generator, constant->value, &value, kErrAssocKeyTypeNotInteger, position))
        array.keyType = nKeyTypeForTexts(generator, value);
      return;
    default:
      if (bConstantParameterValue(generator, constant->value, &value, kErrAssocKeySizeNotInteger, position))
        array.keySize = uint32_t(value);
      return;
  }
}

// The first parameter kept as an expression: the machine takes the
// description as it was compiled, so none can wait for the run time.
const CNod* pRunTimeParameter(const CAssocArrayTypeDesc& array) noexcept {
  // The nodes are listed in parameter order, so the message points at the leftmost one.
  for (const CNod* node :
       {array.optionsExpression, array.defaultExpression, array.keyTypeExpression, array.keySizeExpression})
    if (node) return node;
  return nullptr;
}

}  // namespace

bool bConstantParameterValue(CCodeGenerator& generator, const CTypedValue& value, int32_t* out, int32_t message,
                             const CLeaf* position) noexcept {
  if (value.nGetInt32(out) == 0) return true;
  // An 8-byte integer that does not read as 32 bits is cut to its low half without a message:
  // 4294967301 gives 5. A null one gives 0.
  if (value.nLowType() == kTypeLongInteger) {
    int64_t wide = 0;
    value.nGetRaw(&wide);
    *out = (value.nType() & kTypeNullFlag) ? 0 : int32_t(uint64_t(wide) & 0xFFFFFFFFu);
    return true;
  }
  generator.ReportMessage(message, position, {});
  return false;
}

void CompileAssocArrayParameters(CCodeGenerator& generator, CAssocArrayTypeDesc& array, const CNod* list,
                                 bool constantRequired) noexcept {
  int32_t index = 0;
  // The walk ends at the first cell without an item, and cells after the fourth are not read.
  for (const CNod* cell = list; cell && cell->child[0] && index < 4; cell = cell->child[1], ++index)
    CompileParameter(generator, array, index, cell->child[0], constantRequired);
}

bool CompileAssocArrayType(CCodeGenerator& generator, CTypeRequest& request, CTypeRequest& element,
                           CAttributeList* attributes, const CNod* parameters) noexcept {
  std::shared_ptr<CAssocArrayTypeDesc> array = pNewAssociative();
  if (!array) return false;
  array->elementType = *element.output;
  // This key type holds unless the third parameter replaces it.
  array->keyType = generator.bAnsiTexts() ? kTypeCodeAnsiText : kTypeCodeWideText;
  bool accepted = true;
  if (attributes) {
    // A refusal is only remembered: the parameters are still compiled and the type is still built,
    // but the attribute values are not taken over.
    accepted = attributes->bCheckVariable(array->elementType, &generator);
    if (accepted) TakeAttributeValues(array->attributeValues, attributes);
  }
  // No composite declaration is compiled by this compiler: a parameter
  // that is not constant waits for the run time.
  CompileAssocArrayParameters(generator, *array, parameters, generator.m_compositeState != 0);
  // Where constants were required, no expression has been kept, so a parameter already refused is
  // not reported a second time here.
  if (const CNod* later = pRunTimeParameter(*array)) {
    generator.ReportMessage(kErrNoCodeGenerator, pLeafOf(later), {});
    request.output->Set(kTypeCodeError);
    return false;
  }
  request.output->Set(kTypeCodeAssociative);
  request.output->associative = std::move(array);
  return accepted;
}

int32_t CompileAssocArrayDeclaration(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  const CNod* body = request.typeNode->child[1];
  // The error type is set first so that the early returns below leave the output defined.
  request.output->Set(kTypeCodeError);
  if (!body || !body->child[1]) return kTypeRefused;
  // The declaration's clauses are about the elements, the array's own
  // about the array.
  std::unique_ptr<CAttributeList> declared = std::move(request.attributes);
  const CNod* clauses = body->child[2];
  // Moving the list away has emptied request.attributes, so the array's own clauses are compiled
  // into a fresh list. Their result is checked only at the end.
  const bool ownAccepted = !clauses || CompileAttributeList(generator, request.attributes, nullptr, clauses);
  CCompiledType elementType;
  CTypeRequest element;
  // The nested request has its own output, so compiling the element type does not touch the output
  // of the array.
  element.typeNode = body->child[1];
  element.position = pLeafOf(body->child[1]);
  element.output = &elementType;
  const int32_t result = CompileTypeRequest(generator, element);
  // The nested result goes back unchanged, so the caller sees the same code as for the element
  // type alone.
  if (result != kTypeDone) return result;
  if (!CompileAssocArrayType(generator, request, element, declared.get(), body->child[0])) return kTypeRefused;
  return ownAccepted ? kTypeDone : kTypeRefused;
}
