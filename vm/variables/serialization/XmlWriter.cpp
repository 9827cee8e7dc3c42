// Writing the XML forms: the document text built while the value is walked,
// then the records (SOAP form), then the closing of the envelope.
#include <charconv>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "common/encoding/Base64.h"
#include "common/errors/CXError.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/memberaccess/MemberVisits.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/serialization/XmlSerializer.h"
#include "vm/variables/serialization/XmlText.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Starts with a space so that results can be strung together right after an element name. The
// value goes in as given: a caller that passes program text must escape it first, as
// bWriteAttributes does.
std::string Attribute(std::string_view name, std::string_view value) {
  std::string out = " ";
  out.append(name).append("=\"").append(value).append("\"");
  return out;
}

// Also used with an empty prefix to print a bare number, as for array sizes. Twelve characters are
// enough for the ten digits of a 32-bit number.
std::string IdText(std::string_view prefix, uint32_t nId) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, nId);
  return std::string(prefix) + std::string(digits, result.ptr);
}

template <typename T>
std::string RealText(T value) {
  // Fixed notation has no exponent, so the largest double needs 309 digits and the smallest ones
  // more than 320 places after the point; 400 characters hold both.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

// The text of a typed value converted to a wide string, in UTF-8.
bool bWideText(const CTypedValue& value, std::string* pText) {
  // The conversion changes the value it is called on, so it runs on a copy and the caller's value
  // keeps its type.
  CTypedValue copy(value);
  const char16_t* pszText = nullptr;
  if (copy.nLowType() != 16 && copy.nConvert(16, 0, nullptr) >= 100) return false;
  if (copy.nGetTextW(&pszText) != 0) return false;
  *pText = Utf16ToUtf8(pszText ? pszText : u"");
  return true;
}

// A text object's text (see pWideTextOf). False when no memory is left.
bool bTextObjectText(const CStringObject& object, std::u16string* pText) {
  CRefString converted;
  const CRefString* pSource = pWideTextOf(object, &converted);
  if (!pSource) return false;
  const uint32_t nCount = pSource->nWideLength();
  // The length comes from the count, not from a terminator, so zero characters inside the text are
  // kept.
  pText->assign(nCount ? pSource->pszGet() : u"", nCount);
  return true;
}

// Reads little-endian units up to nUnits and stops early at a zero unit. An empty date therefore
// yields an empty string, which XmlDateText writes as zeros.
std::u16string Units(const uint8_t* pData, uint32_t nUnits) {
  std::u16string units;
  for (uint32_t i = 0; i < nUnits && LoadU16(pData + 2 * i) != 0; ++i) units += char16_t(LoadU16(pData + 2 * i));
  return units;
}


std::string_view RecordTypeName(ERecordKind nKind) {
  return nKind == kRecordInstance ? "mrv:class" : nKind == kRecordObject ? "mrv:object" : "mrv:structure";
}

}  // namespace

CXmlSerializer::CXmlSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept
    : CSerializer(pContext, pError, nOptions) {}

// The name is converted once, here, with the code page that the options choose. An empty name
// leaves the choice to BeginDocument and its callers.
void CXmlSerializer::SetRootName(std::u16string_view name) noexcept { m_rootName = NameText(name); }

std::string CXmlSerializer::NameText(std::u16string_view name) const {
  // The option covers names only; element texts are written in UTF-8 in either case.
  if (!(nOptions() & kXmlNames1252)) return Utf16ToUtf8(name);
  std::string out;
  for (char16_t c : name) {
    // Preset so that a character for which the conversion stores nothing becomes '?'.
    uint8_t byte = '?';
    bWideCharTo1252(c, &byte);
    out += char(byte);
  }
  return out;
}

bool CXmlSerializer::bRefuse(const CValueType& type) noexcept {
  // The first error wins: a refusal deep inside a structure is not overwritten while the callers
  // above it fail in turn. The result is always false, so callers can return it directly.
  if (!pError()->bIsError()) SetSerializerError(pError(), kErrNotSerializable, uint32_t(type.nCode() & 0xfeff));
  return false;
}

void CXmlSerializer::Indent() { m_out.append(m_nDepth, '\t'); }

void CXmlSerializer::StartTag(std::string_view name, std::string_view attributes) {
  Indent();
  m_out.append("<").append(name).append(attributes).append(">").append(kCrLf);
  // Each StartTag needs its EndTag, because m_nDepth is unsigned and would wrap below 0. A write
  // that fails in between leaves the depth raised; BeginDocument sets it back to 0.
  ++m_nDepth;
}

void CXmlSerializer::EndTag(std::string_view name) {
  // Lowered before the indent so that the closing tag lines up with its opening tag.
  --m_nDepth;
  Indent();
  m_out.append("</").append(name).append(">").append(kCrLf);
}

// Tags and text stay on one line, since a line break or tab between them would become part of the
// value when read. An empty typeName writes no type attribute.
bool CXmlSerializer::bWriteTextElement(std::string_view name, std::string_view text, std::string_view typeName,
                                       bool bLineEnd) noexcept {
  Indent();
  m_out.append("<").append(name);
  if (!typeName.empty()) m_out.append(Attribute("type", typeName));
  m_out.append(">");
  uint8_t nBad = 0;
  if (!bAppendEscaped(m_out, text, &nBad)) {
    // The part already appended stays in m_out; the false result makes the callers abandon the
    // whole document.
    SetSerializerError(pError(), kErrXmlBadCharacter, uint32_t(nBad), nBad == 4 ? u" (EOT)" : u"");
    return false;
  }
  m_out.append("</").append(name).append(">");
  if (bLineEnd) m_out.append(kCrLf);
  return true;
}

bool CXmlSerializer::bWriteWideText(std::string_view name, std::u16string_view text, bool bTyped,
                                    bool bLineEnd) noexcept {
  return bWriteTextElement(name, Utf16ToUtf8(text), bTyped ? "string" : "", bLineEnd);
}

bool CXmlSerializer::bWriteTextObject(std::string_view name, const CStringObject* pObject, bool bTyped) noexcept {
  std::u16string text;
  // Only a failed conversion is an error here; a null object skips it and goes on with an empty
  // text.
  if (pObject && !bTextObjectText(*pObject, &text)) {
    SetVmError(pError(), kErrNoMemory);
    return false;
  }
  // A null or empty text object leaves no element, only the line end.
  if (text.empty()) {
    m_out.append(kCrLf);
    return true;
  }
  return bWriteWideText(name, text, bTyped, true);
}

bool CXmlSerializer::bWriteValueSet(std::string_view name, const uint8_t* pStorage, const CValueType& type,
                                    bool bTyped) noexcept {
  // The enumeration value's name, or the combination's names joined with
  // "+"; no line end follows the element.
  std::u16string text;
  if (!bValueSetText(pStorage, type, u"+", u"", &text)) return bRefuse(type);
  return bWriteWideText(name, text, bTyped, false);
}

// Gives the plain text, not yet escaped; bWriteTextElement and bWriteAttributes each escape it in
// their own place. False means that the type has no text form or that a conversion failed, and the
// callers turn that into a refusal.
bool CXmlSerializer::bValueText(const CTypedValue& value, std::string* pText) noexcept {
  const uint8_t* pData = value.pData();
  switch (value.nLowType()) {
    case 1:
      *pText = LoadU32(pData) != 0 ? "1" : "0";
      return true;
    case 11: {
      float f;
      std::memcpy(&f, pData, 4);
      *pText = RealText(f);  // shortest text that reads back to the same real
      return true;
    }
    case 12: {
      double d;
      std::memcpy(&d, pData, 8);
      *pText = RealText(d);
      return true;
    }
    case 24:
      *pText = XmlDateText(Units(pData, 8));
      return true;
    case 25:
      *pText = XmlTimeText(Units(pData, 9));
      return true;
    // The storage holds the day in byte 0, the month in byte 1, the year in bytes 2 and 3 and the
    // milliseconds of the day in bytes 4 to 7. Bytes 05 03 E8 07 are 2024-03-05.
    case 26:
      *pText = XmlDateTimeText(LoadU16(pData + 2), pData[1], pData[0], LoadU32(pData + 4));
      return true;
    case 27:
      *pText = XmlDurationText(int64_t(LoadU64(pData)));
      return true;
    case 28: {
      CTypedValue copy(value);
      uint32_t nBytes = 0;
      const void* pBytes = nullptr;
      // An empty buffer is not asked for its content; the encoder then gets a null pointer with
      // length 0.
      if (copy.nGetContentSize(&nBytes) != 0 || (nBytes && copy.nGetContentPtr(&pBytes) != 0)) return false;
      char* pszText = nullptr;
      uint32_t nLength = 0;
      if (!bBase64Encode(static_cast<const uint8_t*>(pBytes), nBytes, &pszText, &nLength)) return false;
      pText->assign(pszText, nLength);
      // The encoder hands over a buffer that this method owns; the text was copied from it just
      // before.
      std::free(pszText);
      return true;
    }
    // These kinds need no XML form of their own and use the engine's general conversion to a
    // string.
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 14:
    case 16: case 17: case 19: case 21: case 22: case 23: case 81:
      return bWideText(value, pText);
    default:
      return false;
  }
}

bool CXmlSerializer::bWriteTypedValue(std::string_view name, const CTypedValue& value, bool bTyped) noexcept {
  const uint16_t nCode = value.nLowType();
  if (nCode == 0) {  // an empty variant
    EmptyElement(name);
    return true;
  }
  // Arrays and instances must be caught before the text conversion at the end, because bValueText
  // has no case for them.
  if (CArray* pArray = CArray::pFromTypedValue(value)) {
    // An array held by the value is written as an array object of its own.
    CDepthGuard depth(m_nNesting);
    // Arrays are written inline even in the SOAP form, so an array whose variant element holds
    // that same array would recurse without end. The count in m_nNesting is shared with the inline
    // objects of bWriteObject.
    if (depth.bTooDeep(kMaxNesting)) return bRefuse(CValueType(kVtDynamicArray, 0));
    // Imitates the storage of a dynamic array variable, which is just the array pointer, so that
    // the array branch of bWriteValue can do the work.
    uint8_t slot[sizeof(CArray*)];
    StoreStorage(slot, pArray);
    return bWriteValue(name, slot, CValueType(kVtDynamicArray, 0), bTyped);
  }
  if (nCode == kInstanceValueCode) {
    CInstance* pInstance = pInstanceFromValue(value);
    // A reference to an instance that can't be used is written like an empty value and is not an
    // error.
    if (!bUsable(pInstance)) {
      EmptyElement(name);
      return true;
    }
    return bWriteObject(name, kRecordObject, pInstance, pInstance->pDescription(), pInstanceData(pInstance), bTyped);
  }
  std::string text;
  if (!bValueText(value, &text)) return bRefuse(CValueType(nCode, 0));
  // The type attribute lets a reader recover the type of a variant; where the declaration already
  // fixes the type, callers pass bTyped as false.
  return bWriteTextElement(name, text, bTyped ? XmlTypeName(nCode) : std::string_view());
}

bool CXmlSerializer::bWriteArray(std::string_view name, uint32_t nDimensions, const int32_t* pSizes,
                                 const CValueType& elementType, const uint8_t* pElements, uint32_t nCount,
                                 uint32_t nStride, bool bTyped) noexcept {
  std::string attributes;
  // Only the SOAP form records the shape. An array of 2 by 3 elements of code 8 gets the array
  // type "int[2,3]", while the simple form shows nothing but the row of elements.
  if (!bSimpleForm()) {
    if (bTyped) attributes += Attribute("type", "mrv:array");
    const std::string_view elementName = XmlTypeName(elementType.nCode());
    // An element type without a name is written as "item", so five such elements give "item[5]".
    std::string arrayType(elementName.empty() ? "item" : elementName);
    arrayType += '[';
    for (uint32_t i = 0; i < nDimensions; ++i) {
      if (i) arrayType += ',';
      arrayType += IdText("", uint32_t(pSizes[i]));
    }
    attributes += Attribute("SOAP_ENC:arrayType", arrayType + "]");
  }
  StartTag(name, attributes);
  std::string itemName = "item";
  const uint16_t nElementCode = elementType.nCode() & 0xfeff;
  // In the simple form, elements that are structures or instances carry their type's name in place
  // of "item".
  if (bSimpleForm() && elementType.pDescription() &&
      (nElementCode == kVtStructure || nElementCode == kVtDynamicStructure || bIsInstanceCode(nElementCode)))
    itemName = NameText(static_cast<CMemberScope*>(elementType.pDescription())->Name());
  // The elements are written as one flat run in storage order, whatever the number of dimensions.
  // They get no type attribute from here, but variants still add their own.
  for (uint32_t i = 0; i < nCount; ++i)
    if (!bWriteValue(itemName, pElements + size_t(i) * nStride, elementType, false)) return false;
  EndTag(name);
  return true;
}

// Adds to pAttributes and leaves m_out alone, because the result has to go into an opening tag
// that is not written yet. Base scopes come first, each at its own offset within the data.
bool CXmlSerializer::bWriteAttributes(CMemberScope* pScope, const uint8_t* pData, std::string* pAttributes) noexcept {
  for (const SBaseLink& link : pScope->m_bases)
    if (!bWriteAttributes(link.pBase, pData + link.nOffset, pAttributes)) return false;
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i) {
    // Mode 1 selects the attribute members. bWriteObject asks for the element members with mode 2,
    // and the SOAP records use mode 0, with no attributes split off.
    if (!bSerialised(*pScope, i, 1)) continue;
    const CVariableEntry& member = *pScope->m_variables[i];
    CTypedValue value;
    std::string text, escaped;
    uint8_t nBad = 0;
    if (!bTypedValueFromStorage(pData + pScope->m_nBasePartSize + member.nOffset, member.type, &value, 0) ||
        !bValueText(value, &text))
      return bRefuse(member.type);
    // Attribute inserts values unchanged, so a quote or "&" in the text has to be escaped here or
    // it would break the tag.
    if (!bAppendEscaped(escaped, text, &nBad)) {
      SetSerializerError(pError(), kErrXmlBadCharacter, uint32_t(nBad), nBad == 4 ? u" (EOT)" : u"");
      return false;
    }
    *pAttributes += Attribute(NameText(member.name), escaped);
  }
  return true;
}

bool CXmlSerializer::bWriteMembers(CMemberScope* pScope, const uint8_t* pData, uint32_t nMode) noexcept {
  // Base members come first, flattened into the same element.
  for (const SBaseLink& link : pScope->m_bases)
    if (!bWriteMembers(link.pBase, pData + link.nOffset, nMode)) return false;
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i) {
    if (!bSerialised(*pScope, i, nMode)) continue;
    const CVariableEntry& member = *pScope->m_variables[i];
    // Member offsets count from the end of the base part, hence m_nBasePartSize in the address.
    // Base members were reached through their link offset instead.
    if (!bWriteValue(NameText(member.name), pData + pScope->m_nBasePartSize + member.nOffset, member.type, false))
      return false;
  }
  return true;
}

bool CXmlSerializer::bWriteObject(std::string_view name, ERecordKind nKind, void* pObject, CMemberScope* pScope,
                                  const uint8_t* pData, bool bTyped) noexcept {
  // The SOAP form writes only a reference here and leaves the content to bWritePendingRecords.
  // That is why cycles of objects end in this branch without a nesting limit.
  if (!bSimpleForm()) {
    // FindOrAddWrittenObject gives the same object the same record, so two variables that refer to
    // one instance both write the same href.
    SObjectRecord* pRecord = nKind == kRecordStructure ? m_references.pAddWrittenObject(nKind, pObject, pScope, 0)
                                                       : m_references.FindOrAddWrittenObject(*this, nKind, pObject, pScope, 0);
    if (!pRecord) return bRefuse(CValueType(kVtStructure, 0));
    // The "#" makes this a reference to the record's id attribute: number 3 gives "#id3" here and
    // "id3" on the record.
    std::string attributes = Attribute("href", IdText("#id", pRecord->nId));
    if (bTyped) attributes += Attribute("type", RecordTypeName(nKind));
    Indent();
    m_out.append("<").append(name).append(attributes).append("/>").append(kCrLf);
    return true;
  }
  // Simple form: the object inline, its attribute members as attributes.
  CDepthGuard depth(m_nNesting);
  if (depth.bTooDeep(kMaxNesting)) return bRefuse(CValueType(kVtStructure, 0));  // a cycle of instances
  std::string attributes;
  if (!bWriteAttributes(pScope, pData, &attributes)) return false;
  StartTag(name, attributes);
  if (!bWriteMembers(pScope, pData, 2)) return false;
  // Collection members exist only for objects, so the cast to CInstance is valid just for this
  // kind.
  if (nKind == kRecordObject && !bWriteCollectionMembers(static_cast<CInstance*>(pObject))) return false;
  EndTag(name);
  return true;
}

void CXmlSerializer::EmptyElement(std::string_view name) {
  Indent();
  m_out.append("<").append(name).append("/>").append(kCrLf);
}

bool CXmlSerializer::bWriteContainer(std::string_view name, const uint8_t* pStorage) noexcept {
  auto* pContainer = LoadStorage<CSequenceContainer*>(pStorage);
  if (!pContainer) {
    EmptyElement(name);
    return true;
  }
  StartTag(name, "");
  // The container walks its own items in order, each an element "item".
  const auto pfnItem = +[](void* pUser, void* pItem, const CValueType& type) noexcept -> bool {
    // The visitor is a plain function pointer and can't capture anything, so the serializer
    // travels through pUser.
    return static_cast<CXmlSerializer*>(pUser)->bWriteValue("item", static_cast<uint8_t*>(pItem), type, false);
  };
  if (!pContainer->bVisit(pfnItem, this)) return false;
  EndTag(name);
  return true;
}

bool CXmlSerializer::bWriteAssociative(std::string_view name, const uint8_t* pStorage) noexcept {
  CAssociativeArray* pArray = pStoredAssociativeArray(pStorage);
  if (!pArray) {
    EmptyElement(name);
    return true;
  }
  StartTag(name, "");
  // Each element in insertion order: its key as a variant, then its value.
  for (int32_t i = pArray->nFirst(); i >= 0; i = int32_t(pArray->pEntry(i)->nOrderNext) - 1) {
    // nOrderNext holds the next index plus one, with 0 for the last entry. A stored 4 leads to
    // entry 3, and 0 becomes -1, which ends the loop.
    SAssocEntry* pEntry = pArray->pEntry(i);
    StartTag("item", "");
    // A key may be of different types within one array, so the SOAP form types it, whereas the
    // value follows the array's element type.
    if (!bWriteTypedValue("key", *pEntry->pGivenKey(), !bSimpleForm()) ||
        !bWriteValue("value", pEntry->pSlot(), pArray->ElementType(), false))
      return false;
    EndTag("item");
  }
  EndTag(name);
  return true;
}

// Chooses the form by type code and is called again for every member, element and item, so nested
// values take the same path as the root. A null array, container or reference becomes an empty
// element.
bool CXmlSerializer::bWriteValue(std::string_view name, const uint8_t* pStorage, const CValueType& type,
                                 bool bTyped) noexcept {
  // Bit 0x100 does not affect the form, so it is removed before the cases are compared.
  const uint16_t nCode = type.nCode() & 0xfeff;
  switch (nCode) {
    case kTypeVariant:
      // The held value under the same name, typed in the SOAP form.
      return bWriteTypedValue(name, CHeldTypedValue(pStorage).Value(), !bSimpleForm());
    // The elements lie directly in the variable's storage, so pStorage itself is the first element
    // and the size comes from the type description.
    case kVtFixedArray: {
      IValueTypeDescription* pDescription = type.pDescription();
      const CValueType* pElement = pDescription ? pDescription->pElementType() : nullptr;
      if (!pElement) return bRefuse(type);
      const int32_t nSize = int32_t(pDescription->nElementCount());
      return bWriteArray(name, 1, &nSize, *pElement, pStorage, uint32_t(nSize), pElement->nStorageSize(), bTyped);
    }
    // Here the storage holds a pointer to the array object, which knows its own sizes and element
    // type.
    case 112: case kVtDynamicArray: {
      const CArray* pArray = LoadStorage<CArray*>(pStorage);
      if (!pArray) {
        EmptyElement(name);
        return true;
      }
      // Relies on the array having no more than kArrayMaxDimensions dimensions.
      int32_t anSizes[kArrayMaxDimensions];
      for (uint32_t i = 0; i < pArray->nDimensions(); ++i) anSizes[i] = pArray->nSize(i);
      return bWriteArray(name, pArray->nDimensions(), anSizes, pArray->ElementType(), pArray->pData(),
                         pArray->nCount(), pArray->nElementSize(), bTyped);
    }
    case kVtArray:
      return bWriteAssociative(name, pStorage);
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      if (!pScope) return bRefuse(type);
      // The structure's storage address stands for the object itself, as there is no separate
      // instance behind it.
      return bWriteObject(name, kRecordStructure, const_cast<uint8_t*>(pStorage), pScope, pStorage, bTyped);
    }
    case kVtDynamicStructure: {
      // A structure reference: a record of the referenced data, one per structure.
      const CStructInstance* pStructure = LoadStorage<CStructInstance*>(pStorage);
      if (!pStructure || !pStructure->pData()) {
        EmptyElement(name);
        return true;
      }
      // The structure's own description goes before the declared type, which serves only when the
      // structure has none.
      CMemberScope* pScope = pStructure->pDescription();
      if (!pScope) pScope = static_cast<CMemberScope*>(type.pDescription());
      if (!pScope) return bRefuse(type);
      // The data address is the identity of the record, so several references to one structure
      // lead to one record.
      return bWriteObject(name, kRecordStructRef, pStructure->pData(), pScope, pStructure->pData(), bTyped);
    }
    case kTypeSharedData:
      return bWriteTextObject(name, LoadStorage<const CStringObject*>(pStorage), bTyped);
    case kVtEnumeration: case kVtCombination:
      return bWriteValueSet(name, pStorage, type, bTyped);
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      CInstance* pInstance = CObjectSlot(const_cast<uint8_t*>(pStorage)).pInstance();
      if (!bUsable(pInstance)) {
        EmptyElement(name);
        return true;
      }
      return bWriteObject(name, kRecordInstance, pInstance, pInstance->pDescription(), pInstanceData(pInstance),
                          bTyped);
    }
    // These kinds store the instance pointer directly, unlike the class kinds above, which go
    // through an object slot. Their record kind also brings in the collection members.
    case kVtNamedType: case kVtHiddenReference: case kVtNamedTypeVariant: {
      CInstance* pInstance = LoadStorage<CInstance*>(pStorage);
      if (!bUsable(pInstance)) {
        EmptyElement(name);
        return true;
      }
      return bWriteObject(name, kRecordObject, pInstance, pInstance->pDescription(), pInstanceData(pInstance),
                          bTyped);
    }
    case kVtMemberObject:
      return bWriteContainer(name, pStorage);
    default: {
      if (!bIsXmlSimpleCode(nCode)) return true;  // a kind without XML form writes nothing
      CTypedValue value;
      // Simple kinds become a typed value first, so a variable and a variant with the same content
      // share one text conversion.
      if (!bTypedValueFromStorage(pStorage, type, &value, 0)) return bRefuse(type);
      return bWriteTypedValue(name, value, bTyped);
    }
  }
}

uint32_t CXmlSerializer::nAcceptRoot(const void* pStorage, const CValueType& type) noexcept {
  // Only object codes are decided here; all other roots follow the rules of the base class.
  if (!bIsObjectCode(type.nCode())) return CSerializer::nAcceptRoot(pStorage, type);
  return bSimpleForm() ? kRootNotSerializable : nKeepRoot(pStorage, type);
}

std::string CXmlSerializer::BeginDocument() {
  // Text and depth start afresh, so nothing from an earlier or failed write gets into this
  // document.
  m_out.clear();
  m_out.reserve(32768);
  m_out.append("<?xml version=\"1.0\"?>").append(kCrLf);
  m_nDepth = 0;
  // May be empty in the simple form, and the caller must then supply a name: bWriteRoot takes it
  // from the type, bWriteMemberRoot from the member.
  if (bSimpleForm()) return m_rootName;
  // Leaves the envelope open so that the root and its records are indented one level inside it;
  // bWriteOutput closes it.
  StartTag("DOCUMENT", Attribute("xmlns:SOAP_ENC", "http://schemas.xmlsoap.org/soap/encoding/"));
  return m_rootName.empty() ? std::string("value") : m_rootName;
}

bool CXmlSerializer::bWriteMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept {
  std::string name = BeginDocument();
  // The member's own name is used only in the simple form without a root name, since the SOAP form
  // falls back to "value".
  return bWriteCollectionMember(pInstance, member, name.empty() ? NameText(member.m_name) : name);
}

bool CXmlSerializer::bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept {
  std::string name = BeginDocument();
  if (name.empty()) {
    const uint16_t nCode = type.nCode() & 0xfeff;
    // An instance gives the name of its actual class, which may differ from the declared one. The
    // slot is read only for instance codes, as other storage has no such layout.
    CInstance* pInstance = bIsInstanceCode(nCode) ? CObjectSlot(const_cast<uint8_t*>(pStorage)).pInstance() : nullptr;
    if (pInstance)
      name = NameText(pInstance->pDescription()->Name());
    else if (nCode == kVtStructure && type.pDescription())
      name = NameText(static_cast<CMemberScope*>(type.pDescription())->Name());
    else
      name = "item";
  }
  return bWriteValue(name, pStorage, type, false);
}

bool CXmlSerializer::bWritePendingRecords() noexcept {
  // Must run after the root is written, because it is the root's references that fill the list of
  // records.
  if (bSimpleForm()) return true;  // everything was written inline
  // Records registered while one is written are appended and written in turn.
  for (size_t i = 0; i < m_references.nCount(); ++i) {
    SObjectRecord& record = m_references[i];
    CClassDescription* pClass = nullptr;
    const uint8_t* pData = static_cast<const uint8_t*>(record.pObject);
    // For these two kinds pObject is the instance and its data must be looked up; for structures
    // pObject already is the data, and pClass stays null.
    if (record.nKind == kRecordInstance || record.nKind == kRecordObject) {
      auto* pInstance = static_cast<CInstance*>(record.pObject);
      pClass = pInstance->pDescription();
      pData = pInstanceData(pInstance);
    }
    const SClassEntry* pEntry = m_descriptions.FindOrAddClassEntry(record.pDescription, pClass);
    if (!pEntry) return bRefuse(CValueType(kVtStructure, 0));
    const std::string name = NameText(pEntry->shortName);
    std::string attributes = Attribute("id", IdText("id", record.nId));
    const size_t nDot = pEntry->qualifiedName.rfind(u'.');
    // The part before the last dot becomes the ctx attribute: "A.B.C" gives ctx "A.B". A name with
    // no dot, or with its only dot at the start, gets none, and neither do objects.
    if (record.nKind != kRecordObject && nDot != std::u16string::npos && nDot != 0) {
      std::string owner;
      uint8_t nBad = 0;
      if (!bAppendEscaped(owner, NameText(pEntry->qualifiedName.substr(0, nDot)), &nBad))
        return bRefuse(CValueType(kVtStructure, 0));
      attributes += Attribute("ctx", owner);
    }
    StartTag(name, attributes);
    // Writing the members may register further records. The loop asks for nCount() on each turn,
    // so those are reached too, and an object already known adds nothing, which lets cycles come
    // to an end.
    if (!bWriteMembers(record.pDescription, pData, 0)) return false;
    if (record.nKind == kRecordObject && !bWriteCollectionMembers(static_cast<CInstance*>(record.pObject)))
      return false;
    EndTag(name);
  }
  return true;
}

bool CXmlSerializer::bWriteOutput(IVariable* pDestination) noexcept {
  // The envelope may only close once the root and all records are in m_out; this brings the depth
  // back to 0.
  if (!bSimpleForm()) EndTag("DOCUMENT");
  if (!pDestination) return bFail();
  // The document is handed over as bytes with their count, so the destination does not depend on a
  // terminator.
  return pDestination->bSetBytes(m_out.data(), uint32_t(m_out.size()), u"XML", pError());
}

bool CXmlSerializer::bFail() noexcept {
  SetBadInput(pError(), u"Erreur interne");
  return false;
}
