// Writing the binary form: the value area while the value is walked, then
// the class table and the header around it.
#include <algorithm>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/serialization/BinaryCodes.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/CollectionSlots.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/InlineAnsiText.h"
#include "vm/variables/serialization/OwnBinaryForm.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The low byte of each wide unit of a date or time text.
void PutLowBytes(CByteOutput& out, const uint8_t* pUnits, uint32_t nUnits) {
  // Units are two bytes wide with the low byte first, so byte 2 * i is the low half of unit i: for
  // 8 units the bytes at 0, 2, ... 14 are written and the high halves are dropped.
  for (uint32_t i = 0; i < nUnits; ++i) out.Put8(pUnits[2 * i]);
}

// Content pointer and byte size of a string or buffer typed value.
bool bContent(const CTypedValue& value, const uint8_t** ppBytes, uint32_t* pnBytes) {
  // The size and content getters are called through a non-const reference, hence the cast.
  CTypedValue& held = const_cast<CTypedValue&>(value);
  const void* p = nullptr;
  if (held.nGetContentSize(pnBytes) != 0) return false;
  // Empty content succeeds with a null pointer, so callers must accept null together with a size
  // of 0.
  if (*pnBytes == 0) return (*ppBytes = nullptr, true);
  if (held.nGetContentPtr(&p) != 0) return false;
  *ppBytes = static_cast<const uint8_t*>(p);
  return true;
}

}  // namespace

uint32_t nNumericValueBytes(uint8_t nPrecision) noexcept {
  // The precision goes into the second byte of the type parameters and the low byte, the scale,
  // stays 0. A precision of 38 gives the parameters 38 << 8 = 9728, and the storage size follows
  // from that type.
  return CValueType(kTypeNumeric, uint32_t(nPrecision) << 8).nStorageSize();
}

bool CBinarySerializer::bRefuse(const CValueType& type) noexcept {
  // The mask 0xfeff clears bit 0x100 of the type code, as bWriteValue does before choosing a case,
  // so 275 is reported as 19. The constant false lets callers write "return bRefuse(type)".
  SetSerializerError(pError(), kErrNotSerializable, uint32_t(type.nCode() & 0xfeff));
  return false;
}

// Writes the bare value without its type code, which the surrounding record must give. A false
// return sets no error here; bWriteSimple turns it into a refusal.
bool CBinarySerializer::bWriteTypedValue(const CTypedValue& value) noexcept {
  const uint16_t nCode = value.nLowType();
  const uint8_t* pData = value.pData();
  // Must come before the fixed-size copy: the value is held in 32 bits but written as one byte, 0
  // or 1. A held 256 is written as 1, where copying its low byte would give 0.
  if (nCode == 1) {
    m_out.Put8(LoadU32(pData) != 0);
    return true;
  }
  // Codes 24 and 25 have a fixed size too, but it counts characters held as wide units. A plain
  // copy would take half of the text with its zero high bytes, so they go through PutLowBytes
  // below.
  if (const uint32_t nFixed = nFixedBinarySize(nCode); nFixed != 0 && nCode != 24 && nCode != 25) {
    m_out.PutBytes(pData, nFixed);
    return true;
  }
  const uint8_t* pBytes = nullptr;
  uint32_t nBytes = 0;
  switch (nCode) {
    case 24: case 25:
      PutLowBytes(m_out, pData, nFixedBinarySize(nCode));
      return true;
    case 17:
      // A single byte takes the layout of a text of code 19: a zero word, a length of 1, then the
      // byte.
      m_out.Put32(0), m_out.Put32(1), m_out.Put8(pData[0]);
      return true;
    case 81:
      // A single wide character is written as a wide text of two units, the character and a zero
      // unit; the count of 2 includes that zero.
      m_out.Put32(kWideStringFlag), m_out.Put32(2), m_out.PutBytes(pData, 2), m_out.Put16(0);
      return true;
    // bContent gives a size in bytes. For the two text codes nGetLength then replaces it with the
    // length in characters, while a buffer (28) keeps its byte size.
    case 16: case 19: case 28:
      if (!bContent(value, &pBytes, &nBytes)) return false;
      // Texts are written without their terminator.
      if (nCode != 28 && (value.nGetLength(&nBytes) != 0 || (pBytes == nullptr && nBytes != 0))) return false;
      if (nCode == 16) {
        // The count is in characters and the data in bytes: a text of 3 characters gives the flag,
        // 3, then 6 bytes. The doubling must therefore come after the count is written.
        m_out.Put32(kWideStringFlag);
        m_out.Put32(nBytes);
        nBytes *= 2;
      } else if (nCode == 19) {
        m_out.Put32(0);
        m_out.Put32(nBytes);
      } else {
        m_out.Put32(nBytes);
      }
      m_out.PutBytes(pBytes, nBytes);
      return true;
    default:
      return false;
  }
}

bool CBinarySerializer::bWriteSimple(const uint8_t* pStorage, const CValueType& type) noexcept {
  CTypedValue value;
  // The conversion may yield a value of another code. Such a value is refused, since its bytes
  // would not match the type code the reader gets from the member or array.
  if (!bTypedValueFromStorage(pStorage, type, &value, kStorageKeepAnsiDates) ||
      value.nLowType() != (type.nCode() & 0xff))
    return bRefuse(type);
  return bWriteTypedValue(value) || bRefuse(type);
}

bool CBinarySerializer::bWriteInlineAnsi(const uint8_t* pStorage, const CValueType& type) noexcept {
  const std::string_view text = InlineAnsiText(pStorage, type);
  // Same layout as code 19 in bWriteTypedValue: a zero word, the byte count, the bytes.
  m_out.Put32(0);
  m_out.Put32(uint32_t(text.size()));
  m_out.PutBytes(text.data(), text.size());
  return true;
}

bool CBinarySerializer::bWriteValueSet(const uint8_t* pStorage, const CValueType& type) noexcept {
  // One text: the enumeration value's name, or the combination's names joined with "+".
  std::u16string text;
  if (!bValueSetText(pStorage, type, u"+", u"", &text)) return bRefuse(type);
  // The first number is the size of what follows it, the 4-byte count plus two bytes per unit. The
  // text "A+B" gives 10, then 3, then 6 bytes.
  m_out.Put32(uint32_t(4 + 2 * text.size()));
  m_out.Put32(uint32_t(text.size()));
  m_out.PutBytes(text.data(), 2 * text.size());
  return true;
}

// A null object and an empty text give the same output, a length block holding the 16-bit marker
// 1, so a reader can't tell them apart. Other texts start with marker 0, then the wide flag, the
// count and the units.
bool CBinarySerializer::bWriteTextObject(const CStringObject* pObject) noexcept {
  // A byte text is read in code page 1252, as the other 8-bit texts.
  CRefString converted;
  // The converted text is declared outside the call so that it is still alive when pText is read
  // further down.
  const CRefString* pText = pObject ? pWideTextOf(*pObject, &converted) : nullptr;
  if (pObject && !pText) {
    SetVmError(pError(), kErrNoMemory);
    return false;
  }
  const uint32_t nCount = pText ? pText->nWideLength() : 0;
  const size_t nLength = m_out.nBeginLength();
  if (nCount == 0) {
    m_out.Put16(1);
  } else {
    m_out.Put16(0);
    m_out.Put32(kWideStringFlag);
    m_out.Put32(nCount);
    m_out.PutBytes(pText->pszGet(), 2 * size_t(nCount));
  }
  m_out.EndLength(nLength);
  return true;
}

// Unlike bWriteTypedValue, every value here is preceded by its size in bytes, fixed-size ones
// included. As there, false is returned without an error and the caller refuses the type.
bool CBinarySerializer::bWriteVariantContent(const CTypedValue& value) noexcept {
  const uint16_t nCode = value.nLowType();
  const uint8_t* pData = value.pData();
  if (const uint32_t nFixed = nVariantFixedSize(nCode)) {
    // For codes 24 and 25 the size is the number of characters, which equals the bytes written
    // because PutLowBytes gives one byte for each.
    m_out.Put32(nFixed);
    if (nCode == 24 || nCode == 25) PutLowBytes(m_out, pData, nFixed);
    else m_out.PutBytes(pData, nFixed);
    return true;
  }
  // Texts and buffers: the bytes without a terminator.
  const uint8_t* pBytes = nullptr;
  uint32_t nBytes = 0, nLength = 0;
  if (!bContent(value, &pBytes, &nBytes)) return false;
  if (nCode != 28) {
    if (value.nGetLength(&nLength) != 0) return false;
    // The content size may count a terminator, so it is cut to the text length in bytes. A wide
    // "abc" with 8 content bytes and a length of 3 gives min(8, 6) = 6.
    nBytes = std::min(nBytes, nLength * (nCode == 16 || nCode == 110 ? 2 : 1));
  }
  m_out.Put32(nBytes);
  m_out.PutBytes(pBytes, nBytes);
  return true;
}

bool CBinarySerializer::bWriteHeldArray(const CArray* pArray) noexcept {
  // The referenced value: its type code, then the array's own record.
  CDepthGuard depth(m_nDepth);
  // An array can hold variants that hold arrays, so the recursion passes through here again.
  // Beyond kMaxNesting the array is refused instead of using up the stack.
  if (depth.bTooDeep(kMaxNesting)) return bRefuse(CValueType(kVtDynamicArray, 0));
  m_out.PutTag("BAE1");
  const size_t nLength = m_out.nBeginLength();
  m_out.Put16(kVtDynamicArray);
  // bWriteValue takes the address of a variable's storage, and that of a dynamic array holds a
  // pointer. The local slot plays that variable so the normal array case can be used.
  uint8_t slot[sizeof(CArray*)];
  StoreStorage(slot, pArray);
  // A failure leaves the tag and the length open. Like the other failure returns in this class it
  // has to end the whole write, because what is already in the stream can't be read back.
  if (!bWriteValue(slot, CValueType(kVtDynamicArray, 0))) return false;
  m_out.EndLength(nLength);
  m_out.PutTag("BAE2");
  return true;
}

bool CBinarySerializer::bWriteVariant(const CTypedValue& value) noexcept {
  m_out.PutTag("VAR1");
  const size_t nLength = m_out.nBeginLength();
  const uint16_t nCode = value.nLowType();
  // Arrays are recognised by the value itself, ahead of any test on its code, and are stored under
  // kTypeElementRef with the array's own type code inside.
  if (const CArray* pArray = CArray::pFromTypedValue(value)) {
    m_out.Put16(kTypeElementRef);
    if (!bWriteHeldArray(pArray)) return false;
  } else if (nCode == kInstanceValueCode) {
    m_out.Put16(kInstanceValueCode);
    if (!bWriteObjectReference(pInstanceFromValue(value))) return false;
  } else {
    // The code written may differ from the value's own, but the tests and the content below go on
    // using the original nCode. Codes 0 and 14 have no content: the type code is the whole record.
    m_out.Put16(nVariantStoredCode(nCode));
    if (nCode != 0 && nCode != 14 && (!bVariantHasContent(nCode) || !bWriteVariantContent(value)))
      return bRefuse(CValueType(nCode, 0));
  }
  m_out.EndLength(nLength);
  m_out.PutTag("VAR2");
  return true;
}

// Shared by fixed arrays, whose elements lie in the variable itself, and by array objects. The
// stride is the distance in bytes between two elements in memory and isn't written.
bool CBinarySerializer::bWriteArray(uint32_t nDimensions, const int32_t* pSizes, const CValueType& elementType,
                                    const uint8_t* pElements, uint32_t nCount, uint32_t nStride) noexcept {
  m_out.PutTag("TAB1");
  const size_t nLength = m_out.nBeginLength();
  m_out.Put32(nDimensions);
  for (uint32_t i = 0; i < nDimensions; ++i) m_out.Put32(uint32_t(pSizes[i]));
  // The element code is written once for the whole array, so the elements follow in storage order
  // without codes of their own.
  m_out.Put16(elementType.nCode() & 0xfeff);
  for (uint32_t i = 0; i < nCount; ++i)
    if (!bWriteValue(pElements + size_t(i) * nStride, elementType)) return false;
  m_out.EndLength(nLength);
  m_out.PutTag("TAB2");
  return true;
}

// A null array still gets a complete record, with key type 0, no options, a default element type
// and a count of 0, so the reader has one layout to handle.
bool CBinarySerializer::bWriteAssociative(const CAssociativeArray* pArray) noexcept {
  m_out.PutTag("ASS1");
  const size_t nLength = m_out.nBeginLength();
  // Three lengths are nested here: the record, its header and the element type block. They are
  // closed from the innermost outwards.
  const size_t nHeader = m_out.nBeginLength();
  CTypedValue keyType;
  int32_t nKeyType = 0;
  if (pArray) {
    const_cast<CAssociativeArray*>(pArray)->GetInfo(kAssocInfoKeyType, &keyType, pContext());
    keyType.nGetInt32(&nKeyType);
  }
  m_out.Put16(uint16_t(nKeyType));
  m_out.Put32(pArray && pArray->bAllowsDuplicates() ? kAssocDuplicateKeys : 0);
  const CValueType elementType = pArray ? pArray->ElementType() : CValueType();
  const uint16_t nElementCode = elementType.nCode() & 0xfeff;
  const size_t nTypeBlock = m_out.nBeginLength();
  m_out.Put8(1);
  m_out.Put16(nElementCode);
  // Structures and classes are named, so a reader can find them.
  if (auto* pScope = static_cast<CMemberScope*>(elementType.pDescription());
      pScope && (nElementCode == kVtStructure || nElementCode == kVtDynamicStructure ||
                 nElementCode == kVtClassInstance || nElementCode == kVtClassReference)) {
    // The description is used as a scope only after the code test has shown that the element is a
    // structure or class. The name's length is in UTF-8 bytes, not characters.
    const std::string name = Utf16ToUtf8(pScope->Name());
    m_out.Put32(uint32_t(name.size()));
    m_out.PutBytes(name.data(), name.size());
  }
  m_out.EndLength(nTypeBlock);
  m_out.EndLength(nHeader);
  // The count and the loop use the same list, so the number written matches the elements that
  // follow.
  const std::vector<int32_t> order = pArray ? pArray->LiveEntriesInOrder() : std::vector<int32_t>();
  m_out.Put32(uint32_t(order.size()));
  for (int32_t nIndex : order) {
    SAssocEntry* pEntry = pArray->pEntry(nIndex);
    const size_t nElement = m_out.nBeginLength();
    // The key is written as a variant, which carries its own type; the value has none, as its type
    // is in the header.
    if (!bWriteVariant(*pEntry->pGivenKey()) || !bWriteValue(pEntry->pSlot(), elementType)) return false;
    m_out.EndLength(nElement);
  }
  m_out.EndLength(nLength);
  m_out.PutTag("ASS2");
  return true;
}

bool CBinarySerializer::bWriteSequence(CSequenceContainer* pSequence) noexcept {
  m_out.PutTag("C001");
  const size_t nLength = m_out.nBeginLength();
  m_out.Put32(0);  // the container's own header: none
  // The position is kept as an offset, not a pointer, because the buffer can move while the items
  // are written.
  const size_t nCountAt = m_out.Bytes().size();
  m_out.Put32(0);
  // The items are counted as they are written, under the container's lock.
  struct SWalk {
    CBinarySerializer* pSelf;
    uint32_t nCount;
  } walk{this, 0};
  // The lambda captures nothing; the serializer and the counter reach it through pUser.
  auto visit = [](void* pUser, void* pStorage, const CValueType& type) noexcept {
    auto* pWalk = static_cast<SWalk*>(pUser);
    ++pWalk->nCount;
    return pWalk->pSelf->bWriteValue(static_cast<const uint8_t*>(pStorage), type);
  };
  // A null sequence skips the walk and keeps the count of 0.
  if (pSequence && !pSequence->bVisit(visit, &walk)) return false;
  // The buffer's address is taken only now, after the last item, and the placeholder count is
  // overwritten in place.
  StoreU32(m_out.Bytes().data() + nCountAt, walk.nCount);
  m_out.EndLength(nLength);
  m_out.PutTag("C002");
  return true;
}

// Central dispatch, reached again for array elements, members, sequence items and associative
// values. Structures and instances add only a record id here; their contents are written later by
// bWritePendingRecords, which lets instances refer to each other in a circle without endless
// recursion.
bool CBinarySerializer::bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  switch (nCode) {
    case kTypeVariant:
      return bWriteVariant(CHeldTypedValue(pStorage).Value());
    case kVtFixedArray: {
      IValueTypeDescription* pDescription = type.pDescription();
      const CValueType* pElement = pDescription ? pDescription->pElementType() : nullptr;
      if (!pElement) return bRefuse(type);
      // A fixed array is written as one dimension. The size is put in a local because bWriteArray
      // takes the address of a list of sizes.
      const int32_t nSize = int32_t(pDescription->nElementCount());
      return bWriteArray(1, &nSize, *pElement, pStorage, uint32_t(nSize), pElement->nStorageSize());
    }
    case 112: case kVtDynamicArray: {
      const CArray* pArray = LoadStorage<CArray*>(pStorage);
      if (!pArray) return true;  // a null array object writes nothing
      // Room for kArrayMaxDimensions sizes; the loop relies on the array having no more dimensions
      // than that.
      int32_t anSizes[kArrayMaxDimensions];
      for (uint32_t i = 0; i < pArray->nDimensions(); ++i) anSizes[i] = pArray->nSize(i);
      return bWriteArray(pArray->nDimensions(), anSizes, pArray->ElementType(), pArray->pData(), pArray->nCount(),
                         pArray->nElementSize());
    }
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      if (!pScope) return bRefuse(type);
      // A structure has no object of its own, so the address of its storage identifies it in the
      // reference list.
      SObjectRecord* pRecord = m_references.FindOrAddWrittenObject(*this, kRecordStructure, const_cast<uint8_t*>(pStorage), pScope, 0);
      if (!pRecord) return bRefuse(type);
      m_out.Put32(pRecord->nId);
      return true;
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      CInstance* pInstance = CObjectSlot(const_cast<uint8_t*>(pStorage)).pInstance();
      // A destroyed instance or a placeholder is written like a null reference, so its data isn't
      // visited.
      if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) {
        m_out.Put32(kNullRecordId);
        return true;
      }
      SObjectRecord* pRecord = m_references.FindOrAddWrittenObject(*this, kRecordInstance, pInstance, pInstance->pDescription(), 0);
      if (!pRecord) return bRefuse(type);
      m_out.Put32(pRecord->nId);
      return true;
    }
    case kVtNamedType: case kVtHiddenReference: case kVtNamedTypeVariant:
      return bWriteObjectReference(LoadStorage<CInstance*>(pStorage));
    case kVtAssociative:
      return bWriteAssociative(LoadStorage<const CAssociativeArray*>(pStorage));
    case kVtSequence:
      return bWriteSequence(LoadStorage<CSequenceContainer*>(pStorage));
    case kTypeNumeric: {
      // Precision, scale, then the packed value as stored.
      m_out.Put8(type.nDigits());
      m_out.Put8(uint8_t(type.nParameters() & 0xff));
      m_out.PutBytes(pStorage, nNumericValueBytes(type.nDigits()));
      return true;
    }
    case 21: case 22: case 23:
      return bWriteInlineAnsi(pStorage, type);
    case kVtEnumeration: case kVtCombination:
      return bWriteValueSet(pStorage, type);
    case kTypeSharedData:
      return bWriteTextObject(LoadStorage<const CStringObject*>(pStorage));
    default:
      // The codes without a case above must be on the list of simple codes; everything else is
      // refused before any conversion is tried.
      if (!bIsSimpleBinaryCode(nCode)) return bRefuse(type);
      return bWriteSimple(pStorage, type);
  }
}

// Writes one class level: first each base in its own CLB1/CLB2 frame, by recursion, then the
// members declared at this level. For a base only the scope is known, so pClass is null there.
bool CBinarySerializer::bWritePart(CMemberScope* pScope, CClassDescription* pClass, const uint8_t* pData) noexcept {
  m_descriptions.FindOrAddClassEntry(pScope, pClass);
  for (const SBaseLink& link : pScope->m_bases) {
    m_out.PutTag("CLB1");
    const size_t nLength = m_out.nBeginLength();
    // The base's data starts nOffset bytes into the derived data, and the recursive call works
    // from that address.
    if (!bWritePart(link.pBase, nullptr, pData + link.nOffset)) return false;
    m_out.EndLength(nLength);
    m_out.PutTag("CLB2");
  }
  for (uint32_t i : SerializedMembers(pScope)) {
    const CVariableEntry& member = *pScope->m_variables[i];
    // Member offsets count from the end of the base part. With a base part of 16 bytes and a
    // member offset of 8, the value lies at pData + 24.
    if (!bWriteValue(pData + pScope->m_nBasePartSize + member.nOffset, member.type)) return false;
  }
  return true;
}

namespace {

// Collects the bytes an object writes as its own form.
class CBytesSink final : public IOwnFormSink {
 public:
  explicit CBytesSink(uint32_t nOptions) noexcept : m_nOptions(nOptions) {}
  uint32_t nLevel() noexcept override { return 2; }
  uint32_t nFormatId() noexcept override { return kFormatBinary; }
  void* pSlot2(const void* pData, uint32_t nLength) noexcept override {
    // The method is noexcept, so an exception from the vector's growth would end the program. It
    // is caught and kept in bFailed, which nWriteOwnForm checks, as the null return says nothing
    // about success.
    try {
      const auto* p = static_cast<const uint8_t*>(pData);
      if (nLength) bytes.insert(bytes.end(), p, p + nLength);
    } catch (...) {
      bFailed = true;
    }
    return nullptr;
  }
  void* pSlot3(void*, void*) noexcept override { return nullptr; }
  void* pWriter() noexcept override { return nullptr; }
  void* pMembersRead() noexcept override { return nullptr; }
  uint32_t nOptions() noexcept override { return m_nOptions; }

  std::vector<uint8_t> bytes;
  bool bFailed = false;

 private:
  uint32_t m_nOptions;
};

}  // namespace

// The form writes into a sink of its own, so m_out is untouched if it answers kOwnFormNotDone and
// the caller can still write an ordinary reference.
uint32_t CBinarySerializer::nWriteOwnForm(IOwnBinaryForm& form, CInstance* pInstance) noexcept {
  CBytesSink sink(nOptions());
  const uint32_t nAnswer = form.nWriteOwnForm(pInstance, &sink, pError());
  if (nAnswer == kOwnFormNotDone) return nAnswer;
  if (nAnswer != kOwnFormWritten || sink.bFailed) {
    // An error the form has already set is kept; the general one is used only when there is none,
    // so a failure doesn't go unexplained.
    if (!pError()->bIsError()) bFail();
    return kOwnFormFailed;
  }
  // kOwnFormId stands where a record id would, and the content follows at once instead of in a
  // later record.
  m_out.Put32(kOwnFormId);
  m_out.PutTag("D102");
  const size_t nLength = m_out.nBeginLength();
  // Two equal headers of three 32-bit numbers, 24 bytes in all, come before the form's bytes.
  for (int i = 0; i < 2; ++i) m_out.Put32(kOwnFormHeaderSize), m_out.Put32(1), m_out.Put32(1);
  m_out.PutBytes(sink.bytes.data(), sink.bytes.size());
  m_out.EndLength(nLength);
  return kOwnFormWritten;
}

bool CBinarySerializer::bWriteObjectReference(CInstance* pInstance) noexcept {
  if (!bUsable(pInstance) || !pInstance->pDescription()) {
    m_out.Put32(kNullRecordId);
    return true;
  }
  // The own form is tried before the reference list. An object written this way gets no record, so
  // its content is repeated at each place that refers to it.
  if (IOwnBinaryForm* pForm = pOwnBinaryForm(pInstance->pDescription())) {
    const uint32_t nAnswer = nWriteOwnForm(*pForm, pInstance);
    // On a failure the error is already set, so false is passed on without a refusal.
    if (nAnswer != kOwnFormNotDone) return nAnswer == kOwnFormWritten;
  }
  SObjectRecord* pRecord = m_references.FindOrAddWrittenObject(*this, kRecordObject, pInstance, pInstance->pDescription(), 0);
  if (!pRecord) return bRefuse(CValueType(kVtNamedType, 0));
  m_out.Put32(pRecord->nId);
  return true;
}

// Turns a class entry into the description of an object. bObject marks the work as done, so later
// objects of the same class reuse the entry and its id.
SClassEntry* CBinarySerializer::pObjectEntry(CClassDescription* pClass) noexcept {
  SClassEntry* pEntry = m_descriptions.FindOrAddClassEntry(pClass, pClass);
  if (pEntry->bObject) return pEntry;
  // Objects are read by position: the members of the bases come first, and
  // no base part is written.
  pEntry->bObject = true;
  // The lists may already hold the members of this level alone; they are rebuilt from the
  // flattened members.
  pEntry->memberNames.clear(), pEntry->memberTypes.clear(), pEntry->baseNames.clear();
  // bWriteObjectRecord walks the same FlatMembers list to write the values. The two orders must
  // stay equal, since the record holds no member names.
  for (const SFlatMember& member : FlatMembers(pClass)) {
    pEntry->memberNames.push_back(member.pMember->name);
    pEntry->memberTypes.push_back(member.pMember->type.nCode());
  }
  // A collection that isn't carried keeps its place with an empty name, while bWriteObjectRecord
  // writes no ids for it.
  if (const CCollectionMemberTable* pTable = pCollectionMembersOf(pClass))
    for (const CCollectionMember* pMember : pTable->m_members)
      pEntry->collectionNames.push_back(bCarriedCollection(*pMember) ? pMember->m_name : std::u16string());
  return pEntry;
}

bool CBinarySerializer::bWriteCollectionIds(CInstance* pInstance, const CCollectionMember& member) noexcept {
  IElementReader* pReader = pQueryElementReader(pInstance, &member, pContext(), pError());
  // An error set by the query is kept; otherwise the general one is set, so that false comes with
  // an error.
  if (!pReader) return pError()->bIsError() ? false : bFail();
  const size_t nLength = m_out.nBeginLength();
  // A negative count is written as 0 and the loop doesn't run.
  const int32_t nCount = std::max(pReader->nCount(), 0);
  m_out.Put32(uint32_t(nCount));
  // The loop stops through bDone instead of returning, so that the current element and the reader
  // are released on failure too.
  bool bDone = true;
  for (int32_t i = 0; i < nCount && bDone; ++i) {
    // A null element with no error is written as a null reference, which keeps the ids in step
    // with the count already written.
    IElement* pElement = pReader->pElementAt(i, pContext(), pError());
    if (!pElement && pError()->bIsError()) bDone = false;
    else bDone = bWriteObjectReference(pElement ? pElementInstance(pElement) : nullptr);
    // The element is released only after its instance has been used for the reference.
    if (pElement) pElement->Release();
  }
  pReader->Release();
  m_out.EndLength(nLength);
  return bDone;
}

bool CBinarySerializer::bWriteObjectRecord(CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance->pDescription();
  m_out.PutTag("D101");
  // The class entry is completed before the values, so the record starts with the id under which
  // ClassTable will describe it.
  m_out.Put32(pObjectEntry(pClass)->nId);
  const uint8_t* pData = pInstanceData(pInstance);
  for (const SFlatMember& member : FlatMembers(pClass))
    if (!bWriteValue(pData + member.nOffset, member.pMember->type)) return false;
  if (const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance))
    for (const CCollectionMember* pMember : pTable->m_members)
      if (bCarriedCollection(*pMember) && !bWriteCollectionIds(pInstance, *pMember)) return false;
  // An object record opens with D101 but closes with CLA2, the same closing tag as in bVisitData.
  m_out.PutTag("CLA2");
  return true;
}

uint32_t CBinarySerializer::nAcceptRoot(const void* pStorage, const CValueType& type) noexcept {
  // Object codes are kept as the root directly; the base class decides on all other types.
  return bIsObjectCode(type.nCode()) ? nKeepRoot(pStorage, type) : CSerializer::nAcceptRoot(pStorage, type);
}

bool CBinarySerializer::bBeginValues() noexcept {
  // The older form is refused before the output is cleared or anything is written.
  if (nOptions() & kOptionOlderForm) {
    SetBadInput(pError(), u"Format compatible 16 non disponible");
    return false;
  }
  // Emptying the buffer lets a serializer be used for another write without the previous values in
  // front.
  m_out.Bytes().clear();
  m_out.Bytes().reserve(32768);
  return true;
}

bool CBinarySerializer::bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept {
  return bBeginValues() && bWriteValue(pStorage, type);
}

bool CBinarySerializer::bWriteMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept {
  // The root here is a bare list of references, without a record around it; the objects themselves
  // follow as pending records.
  if (!bCarriedCollection(member)) return bRefuse(CValueType(kCollectionMemberRefCode, 0));
  return bBeginValues() && bWriteCollectionIds(pInstance, member);
}

bool CBinarySerializer::bVisitData(const SObjectRecord& record, CClassDescription* pClass,
                                   const uint8_t* pData) noexcept {
  m_out.PutTag("CLA1");
  // The id is written before the values. bWritePart then asks for an entry for the same scope and
  // class and, for the bases, adds further entries to the table.
  m_out.Put32(m_descriptions.FindOrAddClassEntry(record.pDescription, pClass)->nId);
  if (!bWritePart(record.pDescription, pClass, pData)) return false;
  m_out.PutTag("CLA2");
  return true;
}

bool CBinarySerializer::bVisitObject(const SObjectRecord&, CInstance* pObject) noexcept {
  return bWriteObjectRecord(pObject);
}

// Must run after the root value, which registers the first records. The count is read again on
// each turn: if record 0 refers to two new objects, they become records 1 and 2 and the loop goes
// on to them.
bool CBinarySerializer::bWritePendingRecords() noexcept {
  // Records registered while one is written are appended and written in turn.
  for (size_t i = 0; i < m_references.nCount(); ++i)
    if (!VisitReference(*this, m_references[i])) return false;
  return true;
}

// Call it once all records are written, because writing them adds entries and fills in the object
// ones.
std::vector<uint8_t> CBinarySerializer::ClassTable() noexcept {
  CByteOutput table;
  table.Put32(uint32_t(m_descriptions.Entries().size()));
  for (const auto& entry : m_descriptions.Entries()) {
    const size_t nBlock = table.nBeginBlock();
    table.Put32(entry->nId);
    table.PutName(entry->shortName);
    // Each entry has two member lists, and one of them is empty: an object entry writes 0 here and
    // puts its members in the list after the bases, the others do the reverse.
    table.Put32(entry->bObject ? 0 : uint32_t(entry->memberNames.size()));
    for (size_t i = 0; !entry->bObject && i < entry->memberNames.size(); ++i) {
      const size_t nMember = table.nBeginBlock();
      table.PutName(entry->memberNames[i]);
      table.Put16(nStoredTypeCode(entry->memberTypes[i]));
      table.EndBlock(nMember);
    }
    // pObjectEntry clears the base names, as an object's inherited members are already in its
    // flattened list.
    table.Put32(uint32_t(entry->baseNames.size()));
    for (const std::u16string& base : entry->baseNames) {
      const size_t nBase = table.nBeginBlock();
      table.PutName(base);
      table.EndBlock(nBase);
    }
    // The members of an object class; a class instance or structure has none.
    table.Put32(entry->bObject ? uint32_t(entry->memberNames.size()) : 0);
    for (size_t i = 0; entry->bObject && i < entry->memberNames.size(); ++i) {
      const size_t nMember = table.nBeginBlock();
      table.PutName(entry->memberNames[i]);
      table.Put16(nStoredTypeCode(entry->memberTypes[i]));
      table.EndBlock(nMember);
    }
    table.Put32(uint32_t(entry->collectionNames.size()));
    for (const std::u16string& name : entry->collectionNames) {
      const size_t nSlot = table.nBeginBlock();
      table.PutName(name);
      table.EndBlock(nSlot);
    }
    table.PutName(entry->qualifiedName);
    table.EndBlock(nBlock);
  }
  // Bytes() gives access to a buffer inside the local table, so the move hands it over instead of
  // copying it.
  return std::move(table.Bytes());
}

bool CBinarySerializer::bWriteOutput(IVariable* pDestination) noexcept {
  const std::vector<uint8_t> table = ClassTable();
  const std::vector<uint8_t>& values = m_out.Bytes();
  CByteOutput whole;
  // The size of 4 takes in the string's terminating zero, which is part of the signature.
  whole.PutBytes("MRV", 4);
  whole.Put32(kFormatVersion);
  whole.Put32(kOldestReader);
  whole.Put32(0);
  // Both sizes come before both areas. The header takes 4 + 5 * 4 = 24 bytes, so with a class
  // table of 100 bytes the values start at 124.
  whole.Put32(uint32_t(table.size()));
  whole.Put32(uint32_t(values.size()));
  whole.PutBytes(table.data(), table.size());
  whole.PutBytes(values.data(), values.size());
  // Without a destination the write fails with the general error.
  if (!pDestination) return bFail();
  return pDestination->bSetBufferEx(whole.Bytes().data(), uint32_t(whole.Bytes().size()), pError());
}

bool CBinarySerializer::bFail() noexcept {
  // General error for failures that brought no explanation of their own; it replaces nothing in
  // nWriteOwnForm and bWriteCollectionIds, which look for an existing error first.
  SetBadInput(pError(), u"Erreur interne");
  return false;
}
