/*
 * Turns the written names of types into compiled types, whether a name stands alone, a family name
 * is followed by "de" and another type, or an element type comes before its container. A
 * CTypeNameKey carries the name, its qualifier and any bracket list from the syntax tree to the
 * lookup, which tries classes before built-in types and families. The compound forms compile their
 * inner type through a nested CTypeRequest, then let the family's sub-kind or the container's code
 * decide what is built. The lookups return 1 or 2 and the other entry points 1 or 0, so a lookup's
 * result must be compared with 1, not tested for truth.
 */
#include "compiler/types/TypeLookup.h"

#include <memory>
#include <new>

#include "common/text/NameKey.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/attributes/AttributeList.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/declarations/AssocArrayDeclarations.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/ArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeRequest.h"
#include "compiler/types/TypeNames.h"

namespace {

// The suffix that Chinese type names may end with.
constexpr char16_t kTypeSuffix = u'\u578B';
constexpr uint32_t kMaxQualifiers = 64;
// The flags of the second part of a "de" form (0x29), of a description (0x39).
constexpr uint32_t kDeFormFlags = 41;
constexpr uint32_t kDeFormDescriptionFlags = 57;
// The flags of the element type written before its container (0x11).
constexpr uint32_t kPostposedElementFlags = 17;

// The kind of a construct is read from the leaf of its first child. Null is accepted at each step,
// so callers can ask about a child without checking it first.
const CLeaf* pHead(const CNod* node) noexcept { return node && node->child[0] ? node->child[0]->leaf : nullptr; }
// Gives 0 when there is no head, which lets a missing node fall through the comparisons with real
// kinds.
int32_t nHeadKind(const CNod* node) noexcept {
  const CLeaf* head = pHead(node);
  return head ? head->kind : 0;
}

// Never null, so the result can be assigned to a string directly.
const char16_t* pszText(const CNod* node) noexcept {
  const char16_t* text = pszNodeText(node);
  return text ? text : u"";
}

bool bFamilyType(CCodeGenerator& generator, const std::u16string& name, CCompiledType* output) noexcept {
  CNameKey key;
  key.source = name.c_str();
  return bTypeByFamilyName(generator, key, output, 0, generator.bAnsiTexts());
}

}  // namespace

int32_t LookupTypeByName(CCodeGenerator& generator, const CTypeNameKey& key, CCompiledType* output, bool report,
                         std::unique_ptr<CAttributeList>* brought) noexcept {
  // Cleared on entry and not filled afterwards, so the caller finds no list left over from an
  // earlier lookup.
  if (brought) brought->reset();
  // The classes of the compilation and of the project, then the built-in
  // types and the families.
  if (key.qualifier.empty() && FindClassByName(generator, key.name, output)) return 1;
  std::u16string shortened = key.name;
  // The full name is tried before the shortened one, so a type whose real name ends in the suffix
  // wins. A name made of the suffix alone shortens to nothing and is not tried again.
  if (!shortened.empty() && shortened.back() == kTypeSuffix) shortened.pop_back();
  if (key.qualifier.empty()) {
    if (bFamilyType(generator, key.name, output)) return 1;
    if (!shortened.empty() && bFamilyType(generator, shortened, output)) return 1;
  }
  if (report) generator.ReportDeclarationMessage(key.name.c_str(), key.namePosition);
  // The output is overwritten even when nothing is reported, so a caller must not count on its
  // former type after a 2.
  output->Set(kTypeCodeError);
  return 2;
}

// Copies texts and can therefore throw std::bad_alloc; LookupTypeByNode catches it, being noexcept
// itself.
void CTypeNameKey::InitFromNodes(const CNod* nameNode, const CNod* qualifierNode) {
  name = pszText(nameNode);
  namePosition = nameNode ? nameNode->leaf : nullptr;
  qualifier = qualifierNode ? pszText(qualifierNode) : u"";
  qualifierPosition = qualifierNode ? qualifierNode->leaf : nullptr;
  // Brackets are found only while a chain is walked, so a key reused here must lose its former
  // list.
  bracketList = nullptr;
}

int32_t LookupTypeByNode(CCodeGenerator& generator, const CNod* name, const CNod* qualifier,
                         CCompiledType* output) noexcept {
  CTypeNameKey key;
  try {
    key.InitFromNodes(name, qualifier);
  } catch (const std::bad_alloc&) {
    // Same result as for a name that is not found, but the output has not been touched.
    return 2;
  }
  // Silent on failure: the caller learns of it from the result and the error type.
  return LookupTypeByName(generator, key, output, false);
}

int32_t BuildTypeNameKey(CCodeGenerator& generator, const CNod* typeNode, CTypeNameKey& key) noexcept {
  const CNod* designation = typeNode ? typeNode->child[1] : nullptr;
  // No designation counts as success and leaves the key as it was.
  if (!designation) return 1;
  // Peels off the expression around the reference, then a reference that merely holds another one;
  // the name is looked for in what remains.
  if (nHeadKind(designation) == KIND_EXPRESSION) designation = designation->child[1];
  if (nHeadKind(designation) == KIND_REFERENCE && nHeadKind(designation->child[1]) == KIND_REFERENCE)
    designation = designation->child[1];
  const CNod* part = designation ? designation->child[1] : nullptr;
  const int32_t partKind = nHeadKind(part);
  const CNod* name = nullptr;
  // A plain or quoted name sits in the second child of the part, a name with colons in the third.
  if (nHeadKind(designation) == KIND_REFERENCE && (partKind == TK_IDENTIFIER || partKind == TK_QUOTED))
    name = part->child[1];
  else if (nHeadKind(designation) == KIND_REFERENCE && (partKind == TK_COLON_NAME || partKind == TK_DOUBLE_COLON_NAME))
    name = part->child[2];
  if (!name) {
    generator.ReportMessage(kErrInvalidLiteral, pHead(typeNode), {u""});
    return 0;
  }
  key.name = pszText(name);
  // Falls back on a leaf found through the node when the name node has none of its own, so that
  // messages have a place to point at.
  key.namePosition = name->leaf ? name->leaf : pPositionLeaf(name);
  // A name is found only under a reference, so designation is not null here. The rest of the chain
  // may still turn this name into a qualifier.
  return AppendTypeNameQualifiers(generator, designation->child[2], key);
}

int32_t AppendTypeNameQualifiers(CCodeGenerator& generator, const CNod* chain, CTypeNameKey& key) noexcept {
  uint32_t walked = 0;
  for (const CNod* cell = chain; cell && cell->child[0]; cell = cell->child[2]) {
    // Bounds the walk: 64 cells are read, and a 65th ends it with 0 and no message.
    if (++walked > kMaxQualifiers) return 0;
    const CLeaf* element = cell->child[0]->leaf;
    switch (element ? element->kind : 0) {
      case TK_LPAREN:
      case TK_LBRACKET:
        // Brackets end the name. The list is only remembered here; it is read later as an array's
        // dimensions or an associative array's parameters, and a further element after it is
        // refused.
        key.bracketList = cell->child[1];
        if (cell->child[2] && cell->child[2]->child[0]) {
          generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(cell->child[2]), {u""});
          return 0;
        }
        return 1;
      case TK_POINT:
        // Each point moves the current name into the qualifier. From A, the chain .B.C gives
        // qualifier A and name B, then qualifier A.B and name C.
        if (!key.qualifier.empty()) key.qualifier += u'.';
        key.qualifier += key.name;
        key.qualifierPosition = key.namePosition;
        key.name = pszText(cell->child[1]);
        key.namePosition = cell->child[1] ? cell->child[1]->leaf : nullptr;
        break;
      case KIND_MEMBER_MODIFIERS:
        // Accepted only while no qualifier has been gathered, so this form can follow the first
        // name but not a point.
        if (!key.qualifier.empty()) {
          generator.ReportMessage(kErrInvalidLiteral, element, {u":"});
          return 0;
        }
        key.qualifier = key.name;
        key.qualifierPosition = key.namePosition;
        key.name = cell->child[1] ? pszText(cell->child[1]->child[2]) : u"";
        break;
      default:
        generator.ReportMessage(kErrInvalidLiteral, element, {u""});
        return 0;
    }
  }
  return 1;
}

namespace {

// The low byte of a family's parameter. Other types give 0, which is no sub-kind, so they match
// none of the comparisons.
uint8_t nSubKind(const CCompiledType& type) noexcept {
  return type.nMasked() == kTypeCodeNameFamily ? uint8_t(type.parameter & 0xFF) : 0;
}

enum : uint8_t {
  kFamilySource = 1,
  kFamilyData = 2,
  kFamilyDataEnglish = 3,
  kFamilyDescription = 4,
  kFamilyFile = 7,
};

// The type a description of the element's type is: of a data file (the
// family "File" or a data file's type), of an item, of a link.
bool bDescriptionOf(const CCompiledType& element, CCompiledType* output) noexcept {
  if (nSubKind(element) == kFamilyFile) {
    output->Set(53);
    return true;
  }
  switch (element.nMasked()) {
    case 53: case 54: case 55:
      // Takes the masked code, so the bits that nMasked drops from the element do not reach the
      // output.
      output->Set(element.nMasked());
      return true;
    default:
      return false;
  }
}

// A stack (family sub-kinds 5, 6), queue (7, 8) or list (9, 10) of the
// element type; false for another sub-kind or when memory is short.
bool bContainerOf(uint8_t subKind, const CCompiledType& element, CCompiledType* output) noexcept {
  if (subKind < 5 || subKind > 10) return false;
  try {
    // Built before the output is touched, so that short memory leaves the output with its former
    // type.
    auto container = std::make_shared<CContainerTypeDesc>();
    container->kind = subKind <= 6 ? CContainerTypeDesc::kStack
                      : subKind <= 8 ? CContainerTypeDesc::kQueue
                                     : CContainerTypeDesc::kList;
    container->elementType = element;
    output->Set(kTypeCodeContainer);
    output->container = std::move(container);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// A container over the element type: the attribute clauses written with
// the container's name become the declaration's; those written after the
// whole type are checked against the element type and go to the container.
bool bContainerWithAttributes(CCodeGenerator& generator, CTypeRequest& request, uint8_t subKind,
                              CCompiledType& element, const CNod* clauses) noexcept {
  // Moved out first, because the container's own clauses are compiled into the same field just
  // below; otherwise the two sets would mix.
  std::unique_ptr<CAttributeList> forElements = std::move(request.attributes);
  if (clauses && clauses->child[0] &&
      !CompileAttributeList(generator, request.attributes, &request.firstAttributeColumn, clauses))
    return false;
  if (!bContainerOf(subKind, element, request.output)) return false;
  if (!forElements || !forElements->bHasAttributes()) return true;
  // The check is made against the element type, not the container, since each element takes these
  // values.
  if (!forElements->bCheckVariable(element, &generator)) return false;
  TakeAttributeValues(request.output->container->attributeValues, forElements.get());
  return true;
}

// An array of the container's code over the element type, its dimensions
// from the bracket list written after the container's name: a fixed
// array needs them (message 113 at the name otherwise).
bool bArrayOf(CCodeGenerator& generator, const CTypeRequest& request, const CTypeNameKey& key,
              const CCompiledType& element) noexcept {
  // The output arrives holding the type that the array's name gave. Its code is read now, before
  // the output is set again.
  const uint16_t code = request.output->nMasked();
  const bool fixed = code == kTypeCodeFixedArray;
  // Empty brackets count as no dimensions, the same as no brackets at all.
  const bool dimensions = key.bracketList && key.bracketList->child[0];
  if (fixed && !dimensions) {
    generator.ReportMessage(kErrArrayWithoutDimensions, key.namePosition, {});
    request.output->Set(kTypeCodeError);
    return false;
  }
  std::shared_ptr<CArrayTypeDesc> array;
  try {
    array = std::make_shared<CArrayTypeDesc>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Also stores the element's size, which the array's byte size is multiplied from.
  array->SetElementType(element);
  if (fixed)
    CompileFixedDimensions(generator, key.bracketList, *array, key.namePosition);
  else
    CompileArrayDimensions(generator, dimensions ? key.bracketList : nullptr, *array,
                           (request.flags & kTypeDimensionsDefaultMinusOne) != 0);
  request.output->Set(code);
  request.output->array = std::move(array);
  return true;
}

// "Enregistrement de Client": the class instance, with an attribute that
// records the name written after "de"; -1 when that is not a name.
int32_t CompileNamingForm(CCodeGenerator& generator, CTypeRequest& request, const CCompiledType& classType,
                          const CNod* part, uint32_t attribute) noexcept {
  const CLeaf* position = pPositionLeaf(part);
  // The dynamic word is refused here, as this form yields the class instance itself.
  if (nHeadKind(part->child[2]) == KW_DYNAMIC) {
    generator.ReportMessage(kErrInvalidLiteral, position, {u""});
    return 0;
  }
  CTypeNameKey key;
  try {
    // Tells the caller to go on and read the part as an ordinary type, whereas 0 ends the whole
    // form.
    if (!BuildTypeNameKey(generator, part, key)) return -1;
    // Qualifier A and name B are recorded as A.B, a bare B as B.
    const std::u16string text = key.qualifier.empty() ? key.name : key.qualifier + u"." + key.name;
    if (!AddAttributeById(request.attributes, attribute, text.c_str(), position)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  *request.output = classType;
  return 1;
}

}  // namespace

int32_t CombineTypeNames(CCodeGenerator& generator, const CCompiledType& first, const CCompiledType& second,
                         CCompiledType* output) noexcept {
  const uint8_t firstKind = nSubKind(first);
  const uint8_t secondKind = nSubKind(second);
  // The code depends on whether the compilation uses ANSI texts; CompileDeFormType makes the same
  // choice and must stay in step.
  const uint16_t dataSource = generator.bAnsiTexts() ? 134 : 20;
  // The order of the words matters: sub-kinds 1 then 2, or 3 then 1, are accepted, while 2 then 1
  // and 1 then 3 give 0.
  if ((firstKind == kFamilySource && secondKind == kFamilyData) ||
      (firstKind == kFamilyDataEnglish && secondKind == kFamilySource)) {
    output->Set(dataSource);
    return 1;
  }
  // Past this point the second name is a description, and the first decides what it describes.
  if (secondKind != kFamilyDescription) return 0;
  if (firstKind == kFamilyFile) {
    output->Set(53);
    return 1;
  }
  switch (first.nMasked()) {
    case 54: case 55:
      output->Set(first.nMasked());
      return 1;
    default:
      // The procedure type named "PROCEDURE" and the descriptions of
      // classes need types that no name of this compiler gives.
      return 0;
  }
}

int32_t CompileDeFormType(CCodeGenerator& generator, CTypeRequest& request, const CTypeNameKey& family,
                          const CNod* node) noexcept {
  CCompiledType familyType;
  if (!bFamilyType(generator, family.name, &familyType)) return 0;
  const CNod* part = node ? node->child[1] : nullptr;
  if (!part) return 0;
  // Tried before the part is compiled as a type, because here the words after "de" are a name to
  // record. Only -1 goes on to the forms below.
  if (const uint32_t attribute = nNamingFormAttribute(generator, familyType)) {
    const int32_t named = CompileNamingForm(generator, request, familyType, part, attribute);
    if (named >= 0) return named;
  }
  const uint8_t subKind = nSubKind(familyType);
  // The element is compiled into a local, so the request's output is not touched until the element
  // has been accepted.
  CCompiledType element;
  CTypeRequest nested;
  nested.typeNode = part;
  nested.position = pPositionLeaf(part);
  // A description has its own flags for the part, so the sub-kind must be known before the nested
  // request is made.
  nested.flags = subKind == kFamilyDescription ? kDeFormDescriptionFlags : kDeFormFlags;
  nested.output = &element;
  if (CompileTypeRequest(generator, nested) != kTypeDone || familyType.nMasked() != kTypeCodeNameFamily) return 0;
  switch (subKind) {
    case kFamilySource: {
      const uint8_t data = nSubKind(element);
      // Either data sub-kind will do here, unlike in CombineTypeNames, where each goes with one
      // word order.
      if (data != kFamilyData && data != kFamilyDataEnglish) return 0;
      request.output->Set(generator.bAnsiTexts() ? 134 : 20);
      return 1;
    }
    case kFamilyDescription:
      return bDescriptionOf(element, request.output) ? 1 : 0;
    case 5: case 6: case 7: case 8: case 9: case 10:
      // The third child of the node holds the clauses written with the container's name; those of
      // the whole type are already in the request.
      return bContainerWithAttributes(generator, request, subKind, element, node->child[2]) ? 1 : 0;
    default:
      return 0;
  }
}

int32_t CompilePostposedContainerType(CCodeGenerator& generator, CTypeRequest& request,
                                      const CTypeNameKey& container) noexcept {
  // Comes first because the code found for the container selects the branch below. A failed lookup
  // gives 2, hence the comparison with 1.
  if (LookupTypeByName(generator, container, request.output, true) != 1) return 0;
  const CNod* elementNode = request.typeNode->child[2];
  CCompiledType element;
  CTypeRequest nested;
  nested.typeNode = elementNode;
  nested.position = pPositionLeaf(elementNode);
  nested.flags = kPostposedElementFlags;
  nested.output = &element;
  if (!elementNode || CompileTypeRequest(generator, nested) != kTypeDone) {
    // The output already holds the container's type from the lookup, so it is replaced to keep a
    // half-built type from passing as a result.
    request.output->Set(kTypeCodeError);  // the element's refusal was reported
    return 0;
  }
  switch (request.output->nMasked()) {
    case kTypeCodeFixedArray:
    case kTypeCodeDynamicArray:
      return bArrayOf(generator, request, container, element) ? 1 : 0;
    case kTypeCodeNameFamily: {
      // Read out before the calls below, which overwrite the output it comes from.
      const uint8_t subKind = nSubKind(*request.output);
      if (subKind == kFamilyDescription) return bDescriptionOf(element, request.output) ? 1 : 0;
      return bContainerOf(subKind, element, request.output) ? 1 : 0;
    }
    // The whole nested request is passed on, not just the element; its output points to the local
    // element, which lives until this function returns.
    case kTypeCodeAssociative:
      // Its parameters are written in brackets after its name, as an
      // array's dimensions are.
      return CompileAssocArrayType(generator, request, nested, request.attributes.get(), container.bracketList) ? 1
                                                                                                               : 0;
    default:
      // The descriptions of classes and of procedures are not written in
      // this form by this compiler.
      return 0;
  }
}
