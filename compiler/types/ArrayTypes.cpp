/*
 * Compiles the array types of declarations, dynamic and fixed, into a shared descriptor hung on
 * the request's output. Both forms compile the element type first through a nested request,
 * because that request may also bring back the node that holds the dimensions. The chain of
 * dimension cells is then walked and each size is added to the descriptor. Errors in the
 * dimensions are reported as messages and end the walk, but they do not change the result code,
 * which comes from the element type, the attributes and the allocation of the descriptor.
 */
#include "compiler/types/ArrayTypes.h"

#include <memory>
#include <new>

#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeRequest.h"

namespace {

constexpr uint32_t kElementOfDynamicArray = 0x21;
constexpr uint32_t kArrayMarked = 0x1;

const CLeaf* pLeafOf(const CNod* node, const CLeaf* otherwise) noexcept {
  const CLeaf* leaf = node ? pPositionLeaf(node) : nullptr;
  return leaf ? leaf : otherwise;
}

// The leaf of the type's head word, for messages about the array as a whole; the request's
// position stands in when the head has none.
const CLeaf* pHeadLeaf(const CTypeRequest& request) noexcept {
  const CNod* head = request.typeNode->child[0];
  return head && head->leaf ? head->leaf : request.position;
}

// A list whose first cell holds no item counts as empty, just as a null one does.
bool bEmptyList(const CNod* list) noexcept { return !list || !list->child[0]; }

void ReportTooManyDimensions(CCodeGenerator& generator, const CNod* item) noexcept {
  generator.ReportMessage(kErrTooManyDimensions, pLeafOf(item, nullptr), {u"10"});
}

// The element type by a nested request; its result.
int32_t CompileElementType(CCodeGenerator& generator, const CNod* node, uint32_t flags, CCompiledType* element,
                           CTypeRequest& nested) noexcept {
  // The caller owns the nested request and reads its count node and attributes afterwards. Without
  // a node the result is a refusal, and no message is reported here.
  nested.typeNode = node;
  nested.position = pLeafOf(node, nullptr);
  nested.flags = flags;
  nested.output = element;
  return node ? CompileTypeRequest(generator, nested) : kTypeRefused;
}

// Turns a failed allocation into null, since an exception leaving a noexcept function would end
// the program.
std::shared_ptr<CArrayTypeDesc> pNewArray() noexcept {
  try {
    return std::make_shared<CArrayTypeDesc>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

int32_t CompileDynamicArrayType(CCodeGenerator& generator, CTypeRequest& request, int32_t arrayKind) noexcept {
  const CNod* body = request.typeNode->child[1];
  // Only kind 1 reads child 3 of the type node as the dynamic word.
  if (arrayKind == 1 && request.typeNode->child[3]) request.dynamicWord = request.typeNode->child[3]->leaf;
  std::shared_ptr<CArrayTypeDesc> array = pNewArray();
  if (!array) return kTypeRefused;
  // A refused attribute clause only lowers this result; the work goes on, so that errors in the
  // element type and the dimensions are reported in the same pass.
  int32_t result = kTypeDone;
  constexpr int32_t kComposedUnderWay = 1;
  const bool composed = generator.m_compositeState == kComposedUnderWay;
  if (composed) {
    // A composed variable holds no dynamic array: reported, and the
    // compilation goes on.
    generator.ReportMessage(body && body->child[0] ? kErrArrayInComposed : kErrBareArrayInComposed,
                            pHeadLeaf(request), {});
  }
  if (body && body->child[0]) {
    // The clauses written after "tableau" are about the array as a whole,
    // as the declaration's are; those of the element type about its
    // elements.
    if (!CompileAttributeList(generator, request.attributes, &request.firstAttributeColumn, request.typeNode->child[2]))
      result = kTypeRefused;
    CCompiledType element;
    CTypeRequest nested;
    const int32_t elementResult = CompileElementType(generator, body->child[1], kElementOfDynamicArray, &element, nested);
    // Leaves before the output is set, so the caller finds there whatever it had put in before the
    // call.
    if (elementResult != kTypeDone) return elementResult;
    // Dimensions written on the array itself win; the count node found by the element's request
    // serves only when that list is empty.
    const CNod* dimensions = bEmptyList(body->child[0]) && nested.countNode ? nested.countNode : body->child[0];
    CompileArrayDimensions(generator, dimensions, *array, (request.flags & kTypeDimensionsDefaultMinusOne) != 0);
    // An element type with code 0 is not recorded, and its attributes are then not applied either.
    if (element.code) {
      array->SetElementType(element);
      CAttributeList* elements = nested.attributes.get();
      if (elements && !bApplyAttributesToArray(*array, *elements, &generator)) result = kTypeRefused;
    }
  }
  // The message above does not count as a refusal: the result can still be kTypeDone, with the
  // error type as output. The dimensions and the element have been checked by then.
  if (composed && body && body->child[0]) {
    request.output->Set(kTypeCodeError);
    return result;
  }
  // Kind 2 is marked in every case, kind 0 only when the generator's setting asks for it, and kind
  // 1 not at all.
  if (arrayKind == 2 || (arrayKind == 0 && generator.bDynamicArraysMarked())) array->flags |= kArrayMarked;
  request.output->Set(kTypeCodeDynamicArray);
  request.output->array = std::move(array);
  return result;
}

void CompileArrayDimensions(CCodeGenerator& generator, const CNod* list, CArrayTypeDesc& array,
                            bool defaultMinusOne) noexcept {
  // The size recorded for an array written without dimensions: it still gets one dimension, of 0
  // or -1 by the request's flag.
  const int32_t missing = defaultMinusOne ? -1 : 0;
  if (bEmptyList(list)) {
    array.bAddDimension(missing);
    return;
  }
  for (const CNod* cell = list; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* item = cell->child[0];
    // Tested before the item is read, so a list of eleven items keeps its first ten and is
    // reported at the eleventh.
    if (array.dimensionCount == kMaxArrayDimensions) {
      ReportTooManyDimensions(generator, item);
      return;
    }
    int32_t value = 0;
    bool integer = false;
    // Two separate answers: whether the item is an integer at all, and whether its value is
    // already known. An integer variable passes the first and fails the second.
    const bool constant = bConstantInteger(generator, item, &value, &integer);
    if (!integer) {
      generator.ReportMessage(kErrDimensionNotInteger, pLeafOf(item, nullptr), {});
      return;
    }
    if (constant && value < 0) {
      generator.ReportMessage(kErrDimensionNotConstant, pLeafOf(item, nullptr), {});
      return;
    }
    // A composite's array has its size in its description.
    if (!constant && generator.m_compositeState) {
      generator.ReportMessage(kErrDimensionNotInteger, pLeafOf(item, nullptr), {});
      return;
    }
    // When omitted sizes default to -1, a size that is computed at run time is not accepted.
    if (!constant && defaultMinusOne) {
      generator.ReportMessage(kErrDimensionSizeMissing, pLeafOf(item, nullptr), {});
      return;
    }
    // The item goes along with the size, so a computed size keeps its expression. With the list
    // (5, n), the first dimension is added as 5 and the second as 0 with the node of n.
    array.bAddDimension(constant ? value : 0, item);
  }
}

int32_t nCompileConstantDimension(CCodeGenerator& generator, const CNod* item, int32_t* value) noexcept {
  *value = 0;
  bool folded = false;
  if (bConstantInteger(generator, item, value, nullptr, &folded)) return 0;
  *value = 0;
  // The folded flag picks the message: an item that folded but gave no integer is told apart from
  // one that could not be folded.
  generator.ReportMessage(folded ? kErrDimensionNotInteger : kErrDimensionNotConstant, pLeafOf(item, nullptr), {});
  return 1;
}

void CompileFixedDimensions(CCodeGenerator& generator, const CNod* list, CArrayTypeDesc& array,
                            const CLeaf* position) noexcept {
  if (bEmptyList(list)) {
    generator.ReportMessage(kErrFixedDimensionBelowOne, position, {});
    return;
  }
  for (const CNod* cell = list; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* item = cell->child[0];
    if (array.dimensionCount == kMaxArrayDimensions) {
      ReportTooManyDimensions(generator, item);
      return;
    }
    int32_t value = 0;
    // The return value is not needed: an item that cannot be read comes back as 0, which the test
    // for sizes below 1 catches, and the walk ends there.
    nCompileConstantDimension(generator, item, &value);
    array.bAddDimension(value);
    if (value < 1) {
      generator.ReportMessage(kErrFixedDimensionBelowOne, pLeafOf(item, nullptr), {});
      return;
    }
  }
}

int32_t CompileFixedArrayType(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  const CNod* body = request.typeNode->child[1];
  // Set first so that each refusal below leaves the error type in the output.
  request.output->Set(kTypeCodeError);
  if (!body || !body->child[0]) {
    generator.ReportMessage(kErrArrayWithoutDimensions, pLeafOf(body, pHeadLeaf(request)), {});
    return kTypeRefused;
  }
  CCompiledType element;
  CTypeRequest nested;
  const int32_t result = CompileElementType(generator, body->child[1], kTypeFixedArrayElement, &element, nested);
  if (result != kTypeDone) return result;
  std::shared_ptr<CArrayTypeDesc> array = pNewArray();
  if (!array) return kTypeRefused;
  array->SetElementType(element);
  const CNod* dimensions = bEmptyList(body->child[0]) && nested.countNode ? nested.countNode : body->child[0];
  // The head's leaf is passed for the message about an empty list, which has no item of its own to
  // point at.
  CompileFixedDimensions(generator, dimensions, *array, pHeadLeaf(request));
  request.output->Set(kTypeCodeFixedArray);
  request.output->array = std::move(array);
  return result;
}
