// Reading the binary form: the header and class table, then the root value
// and the records, members matched by name and converted from their stored
// types.
#include <algorithm>
#include <cstring>
#include <memory>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/BinaryCodes.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/CollectionSlots.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/OwnBinaryForm.h"
#include "vm/variables/serialization/ReadValueStore.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// nRecordLimit divides the remaining input by this to bound how many more records could still
// follow.
constexpr uint32_t kSmallestRecord = 12;  // "CLA1", entry id, "CLA2"

bool bIsArrayCode(uint16_t nCode) { return nCode == kVtFixedArray || nCode == 112 || nCode == kVtDynamicArray; }
// A record that rebuilds an instance, held as a class instance or as an object.
bool bIsInstanceRecord(const SObjectRecord& record) {
  return record.nKind == kRecordUnknown || record.nKind == kRecordInstance || record.nKind == kRecordObject;
}

// A date or time text of the input: its digits (8 for a date, 9 for a time)
// taken from p, widened for the wide codes, and always followed by a
// terminator, whatever byte the input holds where the terminator belongs.
void SetDateTimeText(uint16_t nCode, const uint8_t* p, CTypedValue* pOut) {
  const bool bWide = nCode == kTypeDateText || nCode == kTypeTimeText;
  const bool bDate = nCode == kTypeDateText || nCode == kTypeAnsiDateText;
  // The stored forms hold at least this many bytes, so the loop below stays inside what the
  // callers have taken from the input or checked.
  const uint32_t nDigits = bDate ? 8 : 9;
  pOut->SetType(nCode);
  uint8_t* pData = pOut->pData();
  // Clearing the whole data area supplies the terminator and, for the wide codes, the high byte of
  // each character.
  std::memset(pData, 0, kTypedValueDataSize);
  // In a wide text digit 3 goes to byte 6 and byte 7 stays zero; in an 8-bit text it goes to byte
  // 3.
  for (uint32_t i = 0; i < nDigits; ++i) pData[bWide ? 2 * i : i] = p[i];
}

bool bIsDateTimeText(uint16_t nCode) {
  return nCode == kTypeDateText || nCode == kTypeTimeText || nCode == kTypeAnsiDateText || nCode == kTypeAnsiTimeText;
}

}  // namespace

// Copies the source's bytes into m_input, checks the header and splits the rest into the class
// table and the values. The readers work on m_input, so it must stay unchanged until the root and
// the records have been read.
bool CBinarySerializer::bReadInput(IVariable* pSource) noexcept {
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  if (!pSource || !pSource->bGetBufferEx(&pBytes, &nLength, pError())) return false;
  const auto* p = static_cast<const uint8_t*>(pBytes);
  m_input.assign(p, p + nLength);
  CByteInput header(m_input.data(), nLength);
  const uint8_t* pMagic = header.pTake(4);
  m_nVersion = header.Get32();
  const uint32_t nOldest = header.Get32();
  // This header field is stepped over and has no influence on the reading.
  header.Get32();
  const uint64_t nTable = header.Get32();
  const uint64_t nValues = header.Get32();
  // The length test comes first, so the magic is compared only when its bytes are there; the
  // comparison covers the zero after "MRV" too. Input of a newer version is accepted as long as
  // its oldest permitted reader is not above kFormatVersion. The sizes are added in 64 bits, so
  // two large 32-bit lengths cannot wrap round to a matching total.
  if (nLength < kHeaderSize || std::memcmp(pMagic, "MRV", 4) != 0 || m_nVersion == 0 ||
      nOldest > kFormatVersion || kHeaderSize + nTable + nValues != nLength) {
    SetSerializerError(pError(), kErrBinaryUnrecognised);
    return false;
  }
  // The table lies directly before the values, so these two parts have to be taken in this order.
  CByteInput table = header.Sub(uint32_t(nTable));
  m_in = header.Sub(uint32_t(nValues));
  if (!bReadClassTable(table)) {
    SetSerializerError(pError(), kErrBinaryUnrecognised);
    return false;
  }
  return true;
}

bool CBinarySerializer::bReadClassTable(CByteInput& table) noexcept {
  // Names are UTF-8 string records from version 5 on, code page 1252 texts
  // before; each version added fields at the end of the entries.
  const auto name = [this](CByteInput& in, std::u16string* pOut) {
    return m_nVersion >= kOldestReader ? in.bName(pOut) : in.bName1252(pOut);
  };
  const uint32_t nCount = table.Get32();
  // An entry takes at least the four bytes of its length, so a count above a quarter of the
  // remaining bytes is refused before the loop starts.
  if (nCount > table.nRemaining() / 4) return false;
  m_descriptions.Clear();
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint32_t nBlock = table.Get32();
    // A recorded length includes its own four bytes: a length of 20 leaves 16 bytes of content,
    // and anything below 4 would make the subtraction wrap. The same rule holds for the nested
    // member, base and slot blocks. Reading inside a block of its own also lets fields that this
    // reader doesn't know be passed over.
    if (nBlock < 4) return false;
    CByteInput block = table.Sub(nBlock - 4);
    SClassEntry entry;
    entry.nId = block.Get32();
    name(block, &entry.shortName);
    const uint32_t nMembers = block.Get32();
    if (nMembers > block.nRemaining() / 4) return false;
    for (uint32_t j = 0; j < nMembers; ++j) {
      const uint32_t nMember = block.Get32();
      if (nMember < 4) return false;
      CByteInput member = block.Sub(nMember - 4);
      std::u16string memberName;
      name(member, &memberName);
      const uint16_t nType = member.Get16();
      if (member.bFailed()) return false;
      entry.memberNames.push_back(std::move(memberName));
      entry.memberTypes.push_back(nType);
    }
    // Version 1 entries have no list of bases, so nothing may be read for it there.
    const uint32_t nBases = m_nVersion > 1 ? block.Get32() : 0;
    if (nBases > block.nRemaining() / 4) return false;
    for (uint32_t j = 0; j < nBases; ++j) {
      const uint32_t nBase = block.Get32();
      if (nBase < 4) return false;
      CByteInput base = block.Sub(nBase - 4);
      std::u16string baseName;
      if (!name(base, &baseName)) return false;
      entry.baseNames.push_back(std::move(baseName));
    }
    // The members of an object class (matched by position), then its
    // collection members.
    for (int list = 0; m_nVersion > 2 && list < 2; ++list) {
      const uint32_t nSlots = block.Get32();
      if (nSlots > block.nRemaining() / 4) return false;
      for (uint32_t j = 0; j < nSlots; ++j) {
        const uint32_t nSlot = block.Get32();
        if (nSlot < 4) return false;
        CByteInput slot = block.Sub(nSlot - 4);
        std::u16string slotName;
        name(slot, &slotName);
        // Members of an object class join the same two parallel lists as the named members, which
        // lets bReadObjectMembers walk them by index. Collection slots keep just a name.
        if (list == 0) {
          entry.memberTypes.push_back(slot.Get16());
          entry.memberNames.push_back(std::move(slotName));
        } else {
          entry.collectionNames.push_back(std::move(slotName));
        }
        if (slot.bFailed()) return false;
      }
      // One non-empty list of either kind is enough to mark the entry as an object class.
      entry.bObject = entry.bObject || nSlots != 0;
    }
    if (m_nVersion > 3) name(block, &entry.qualifiedName);
    // Only the part after the last dot is kept, so "A.B.C" becomes "C". An entry without a
    // qualified name then takes this shortened name for both.
    const size_t nDot = entry.shortName.rfind(u'.');
    if (nDot != std::u16string::npos) entry.shortName.erase(0, nDot + 1);
    if (entry.qualifiedName.empty()) entry.qualifiedName = entry.shortName;
    // Failures of the single reads above are gathered in the readers and tested here, before the
    // entry joins the list.
    if (block.bFailed() || table.bFailed()) return false;
    m_descriptions.pAddListed(std::move(entry));
  }
  return !table.bFailed();
}

// Decodes a value that needs no record and no class: fixed-size codes are copied as they stand,
// the others carry a length or a string record. The result keeps the stored type, and conversion
// to the target is left to the caller.
bool CBinarySerializer::bDecodeSimple(uint16_t nStored, CTypedValue* pOut) noexcept {
  if (const uint32_t nFixed = nFixedBinarySize(nStored)) {
    const uint8_t* p = m_in.pTake(nFixed);
    if (!p) return false;
    if (nStored == 1) {
      // Any non-zero byte becomes true, so the value in memory doesn't depend on which byte was
      // stored.
      pOut->SetBoolean(*p != 0);
    } else if (bIsDateTimeText(nStored)) {
      SetDateTimeText(nStored, p, pOut);  // the stored terminator byte is not trusted
    } else {
      pOut->SetType(nStored);
      std::memcpy(pOut->pData(), p, nFixed);
    }
    return true;
  }
  if (nStored == 28) {
    const uint32_t nBytes = m_in.Get32();
    const uint8_t* p = m_in.pTake(nBytes);
    pOut->SetType(28);
    return p && pOut->nSetContent(p, nBytes) == 0;
  }
  if (nStored == kTypeSharedData) return bDecodeTextObject(pOut);
  if (nStored != 16 && nStored != 17 && nStored != 19 && nStored != 81 && !bIsInlineAnsiCode(nStored)) return false;
  return bDecodeStringRecord(nStored, pOut);
}

// Reads a length, a 16-bit flag and, for flag 0, a string record. An empty text thus has length 2
// and flag 1. The value must end exactly where its length says, and a flag above 1 is refused.
bool CBinarySerializer::bDecodeTextObject(CTypedValue* pOut) noexcept {
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
  const uint32_t nEnd = m_in.nPosition() + nLength;
  // 1: an empty text; 0: a string record follows.
  const uint16_t nEmpty = m_in.Get16();
  pOut->SetType(kTypeString);
  if (nEmpty == 0 && !bDecodeStringRecord(kTypeString, pOut)) return false;
  return !m_in.bFailed() && nEmpty <= 1 && m_in.nPosition() == nEnd;
}

bool CBinarySerializer::bDecodeStringRecord(uint16_t nStored, CTypedValue* pOut) noexcept {
  const uint32_t nFlag = m_in.Get32();
  const uint32_t nCount = m_in.Get32();
  const bool bWide = (nFlag & kWideStringFlag) != 0;
  // The count is in characters and is compared by division, so the multiplication below cannot
  // overflow. With 10 bytes left, a wide text may have at most 5 characters.
  if (nCount > m_in.nRemaining() / (bWide ? 2 : 1)) return false;
  const uint8_t* p = m_in.pTake(nCount * (bWide ? 2 : 1));
  if (!p) return false;
  // A single wide character takes the first one, even when the record holds more. An empty or
  // 8-bit record falls through and becomes a string.
  if (nStored == 81 && bWide && nCount >= 1) {
    pOut->SetType(81);
    std::memcpy(pOut->pData(), p, 2);
    return true;
  }
  // Unlike the wide case, this needs exactly one character; a record of another length is kept as
  // a string.
  if (nStored == 17 && !bWide && nCount == 1) {
    pOut->SetType(17);
    pOut->pData()[0] = p[0];
    return true;
  }
  // The record's own flag decides between wide and 8-bit, not the code the value was stored under.
  pOut->SetType(bWide ? 16 : 19);
  return pOut->nSetContent(p, nCount * (bWide ? 2 : 1)) == 0;
}

bool CBinarySerializer::bDecodeVariantContent(uint16_t nCode, const uint8_t* p, uint32_t n,
                                              CTypedValue* pOut) noexcept {
  if (const uint32_t nFixed = nVariantFixedSize(nCode)) {
    // The sizes here differ from those of plain values: code 1 takes four bytes in a variant and
    // one byte in bDecodeSimple. An exact match is required, which also keeps a null p for empty
    // content from being read.
    if (n != nFixed) return false;
    if (bIsDateTimeText(nCode)) {
      SetDateTimeText(nCode, p, pOut);
    } else {
      pOut->SetType(nCode);
      std::memcpy(pOut->pData(), p, n);
    }
    return true;
  }
  const bool bWide = nCode == 16 || nCode == 110;
  // Wide content is counted in bytes here, so an odd count cannot be a whole number of characters.
  if (bWide && n % 2 != 0) return false;
  // Related codes are merged on the way in: 110 becomes 16, and 18 becomes 19. Empty content
  // leaves the value as just set, with no bytes to copy.
  pOut->SetType(bWide ? 16 : nCode == 28 ? 28 : 19);
  return n == 0 || pOut->nSetContent(p, n) == 0;
}

// Reads precision, scale and value bytes into a CDecimal, then converts that into the target's
// type. Of the failures here, only a failed conversion reports its own error; the others just
// return false.
bool CBinarySerializer::bReadNumeric(uint8_t* pStorage, const CValueType& type) noexcept {
  const uint8_t nPrecision = m_in.Get8();
  const uint8_t nScale = m_in.Get8();
  const uint32_t nBytes = nNumericValueBytes(nPrecision);
  // A size of zero means that the precision has no storage form, and the value is refused.
  const uint8_t* p = nBytes ? m_in.pTake(nBytes) : nullptr;
  if (!p || nScale > kDecimalMaxDigits) return false;
  CDecimal number;
  // Precision 0 has a form of its own, which CDecimal loads from the value bytes itself; the scale
  // read above is not applied to it.
  if (nPrecision == 0) {
    if (number.nLoad(p, nBytes) != 0) return false;
  } else {
    // A little-endian two's-complement integer, sign-extended to 16 bytes.
    uint8_t bytes[16];
    std::memcpy(bytes, p, nBytes);
    // The top bit of the last stored byte decides the filling. A stored -2 begins with FE and
    // continues with FF, and the added bytes must be FF too, or it would turn into a large
    // positive number. The copy relies on nBytes being at most 16 for a non-zero precision.
    std::fill(bytes + nBytes, bytes + 16, (bytes[nBytes - 1] & 0x80) ? 0xff : 0);
    std::memcpy(number.m_value, bytes, 16);
    number.m_nPrecision = nPrecision;
    number.m_nScale = nScale;
  }
  // The storage form of a numeric is a pointer to the decimal, so the pointer's bytes are passed
  // and not the number's. The local number has to live until the conversion returns.
  const CDecimal* pNumeric = &number;
  uint8_t data[sizeof pNumeric];
  std::memcpy(data, &pNumeric, sizeof pNumeric);
  if (IsFailure(nConvertIntoStorage(data, kTypeNumeric, pStorage, type, 0))) {
    ReportConversionFailure(pError(), kTypeNumeric, type.nCode());
    return false;
  }
  return true;
}

// Delivers the variant in one of two ways: a plain value goes into pOut, while an object or
// referenced value goes into pPlace and sets *pbPlaced, after which the caller must not store
// pOut. With a null pPlace, as for associative keys, the two reference codes are refused.
bool CBinarySerializer::bReadVariantRecord(CTypedValue* pOut, uint8_t* pPlace, bool* pbPlaced) noexcept {
  if (!m_in.bTag("VAR1")) return false;
  CDepthGuard depth(m_nDepth);
  const uint32_t nLength = m_in.Get32();
  if (depth.bTooDeep(kMaxNesting) || nLength > m_in.nRemaining()) return false;
  // The end is measured from just after the length field, and the final check demands that the
  // content stops exactly there.
  const uint32_t nEnd = m_in.nPosition() + nLength;
  const uint16_t nCode = nVariantStoredCode(m_in.Get16());
  pOut->SetType(0);
  if (bVariantHasContent(nCode)) {
    const uint32_t nContent = m_in.Get32();
    const uint8_t* p = nContent <= m_in.nRemaining() ? m_in.pTake(nContent) : nullptr;
    // Content of zero bytes is valid and may come with a null pointer; only missing bytes are a
    // failure.
    if (!p && nContent != 0) return false;
    if (!bDecodeVariantContent(nCode, p, nContent, pOut)) return false;
  } else if (nCode == 14) {
    pOut->SetType(14);  // written without content: an empty value of its code
  } else if (pPlace && (nCode == kInstanceValueCode || nCode == kTypeElementRef)) {
    // An object or a referenced value goes straight into the variant, which
    // may wait for a record.
    const CValueType variant(kTypeVariant, 0);
    // An object enters by its reference, so its id may leave the variant waiting, whereas a held
    // value is wrapped in a block of its own.
    const bool bRead = nCode == kInstanceValueCode ? bReadObjectReference(pPlace, variant) : bReadHeldValue(pPlace);
    if (!bRead) return false;
    *pbPlaced = true;
  } else if (nCode != 0) {
    return false;  // an unknown inner code is refused
  }
  return !m_in.bFailed() && m_in.nPosition() == nEnd && m_in.bTag("VAR2");
}

// Reads the block of a value that a variant refers to. Arrays are built apart and then put into
// the variant, instances go through the usual reference, and other kinds are skipped by their
// code.
bool CBinarySerializer::bReadHeldValue(uint8_t* pPlace) noexcept {
  if (!m_in.bTag("BAE1")) return false;
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
  const uint32_t nEnd = m_in.nPosition() + nLength;
  const uint16_t nCode = m_in.Get16() & 0xfeff;
  bool bRead = false;
  if (nCode == kVtDynamicArray || nCode == 112) {
    // The slot starts out null so that bReadArray creates the array itself. It is still null
    // afterwards when no array was stored or when the structures were deferred, and in both cases
    // nothing is put into the variant here.
    uint8_t slot[sizeof(CArray*)] = {};
    // An array of structures is put into the variant once its class is read.
    bRead = bReadArray(slot, CValueType(kVtDynamicArray, 0), pPlace) &&
            (!LoadStorage<CArray*>(slot) || bPutArrayInVariant(pPlace, LoadStorage<CArray*>(slot), pContext(), pError()));
    // The slot's own reference is given up on success and on failure alike, including when reading
    // stopped halfway with an array already made.
    if (CArray* pArray = LoadStorage<CArray*>(slot)) pArray->Release(pContext());
  } else if (bIsInstanceCode(nCode)) {
    bRead = bReadReference(nCode, pPlace, CValueType(kTypeVariant, 0));
  } else {
    // Other referenced values are not read back: the variant stays empty.
    bRead = !m_in.bFailed() && bSkipValue(nCode);
  }
  return bRead && !m_in.bFailed() && m_in.nPosition() == nEnd && m_in.bTag("BAE2");
}

// Fills a fixed array in place, or an array object that is taken from the storage or created here.
// pHolder is the variant that will receive the array when it cannot be built yet; without one,
// pStorage is the target.
bool CBinarySerializer::bReadArray(uint8_t* pStorage, const CValueType& type, uint8_t* pHolder) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  // A null array object has no record at all, so nothing is consumed and the storage stays as it
  // was. A fixed array must have its record.
  if (nCode != kVtFixedArray && !m_in.bPeekTag("TAB1")) return true;  // a null array object
  CDepthGuard depth(m_nDepth);
  if (depth.bTooDeep(kMaxNesting) || !m_in.bTag("TAB1")) return false;
  const uint32_t nLength = m_in.Get32();
  if (nLength > m_in.nRemaining()) return false;
  const uint32_t nEnd = m_in.nPosition() + nLength;
  const uint32_t nDimensions = m_in.Get32();
  if (nDimensions > kArrayMaxDimensions) return false;
  int32_t anSizes[kArrayMaxDimensions] = {};
  // No dimensions means no elements. Otherwise the sizes are multiplied, so 3 by 4 gives 12
  // elements, stored one after the other.
  uint64_t nTotal = nDimensions ? 1 : 0;
  for (uint32_t i = 0; i < nDimensions; ++i) {
    const uint32_t nSize = m_in.Get32();
    if (nSize > nLength) return false;
    anSizes[i] = int32_t(nSize);
    nTotal *= nSize;
  }
  const uint16_t nElementCode = m_in.Get16();
  // Every element takes at least one byte of the record.
  if (m_in.bFailed() || nTotal > nEnd - m_in.nPosition()) return false;
  if (nCode == kVtFixedArray) {
    IValueTypeDescription* pDescription = type.pDescription();
    const CValueType* pElement = pDescription ? pDescription->pElementType() : nullptr;
    // A fixed array cannot be resized, so the stored count must equal the declared one and there
    // must be a single dimension.
    if (!pElement || nDimensions != 1 || uint32_t(anSizes[0]) != pDescription->nElementCount()) return false;
    const uint32_t nStride = pElement->nStorageSize();
    for (uint32_t i = 0; i < nTotal; ++i)
      if (!bReadValue(nElementCode, pStorage + size_t(i) * nStride, *pElement)) return false;
  } else {
    CArray* pArray = LoadStorage<CArray*>(pStorage);
    IValueTypeDescription* pDescription = type.pDescription();
    const CValueType* pDeclared = pDescription ? pDescription->pElementType() : nullptr;
    // The element code says "structure" but not of which class, and neither an existing array nor
    // the declared type can tell. The class is known once the first element's record is reached,
    // so the array is postponed.
    if (!pArray && !pDeclared && nElementCode == kVtStructure && nTotal != 0) {
      const SPendingArray target{pHolder ? pHolder : pStorage, pHolder != nullptr,
                                 std::vector<int32_t>(anSizes, anSizes + nDimensions), {}};
      return bDeferStructures(target, uint32_t(nTotal)) && m_in.nPosition() == nEnd && m_in.bTag("TAB2");
    }
    // An existing array keeps its element type. For a new one the declared type comes first, then
    // a variant for an empty array of structures, then the stored code itself.
    if (!pArray) {
      CValueType element(nElementCode, 0);
      if (pDeclared) element = *pDeclared;
      else if (nElementCode == kVtStructure) element = CValueType(kTypeVariant, 0);  // no item names the class
      else if (!bIsSimpleBinaryCode(nElementCode) && !bCompositeElementType(nElementCode, &element)) return false;
      pArray = pNewArray(kArrayInstantiated, element);
      if (!pArray) return false;
      // The new array is put into the storage before any element is read, so after a failure
      // further on it still has an owner.
      StoreStorage(pStorage, pArray);
    }
    if (nDimensions && !bShapeArray(pArray, nDimensions, anSizes, pContext(), pError())) return false;
    InitialiseVariantElements(pArray);
    // Elements are read with the stored code but into the array's own element type, so a change of
    // type is converted on the way.
    for (uint32_t i = 0; i < nTotal; ++i)
      if (!bReadValue(nElementCode, pArray->pElementAtLinear(i), pArray->ElementType())) return false;
  }
  return m_in.nPosition() == nEnd && m_in.bTag("TAB2");
}

// Notes the element ids of an array whose class is still unknown. Nothing is built here;
// bMakePendingArray does that when the first of these records is read.
bool CBinarySerializer::bDeferStructures(const SPendingArray& target, uint32_t nCount) noexcept {
  auto pending = std::make_unique<SPendingArray>(target);
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint32_t nId = m_in.Get32();
    // Each element is the one place of its record.
    if (m_in.bFailed() || nId == kNullRecordId ||
        !m_references.FindOrAddReferenceEntry(nId, kRecordStructure, nullptr, nRecordLimit()))
      return false;
    // The ids are kept in element order, because bMakePendingArray pairs the id at position i with
    // the linear element i.
    pending->ids.push_back(nId);
    m_pendingElements[nId] = pending.get();
  }
  // Ownership moves to the list, but the object stays at its address, so the pointers just entered
  // in m_pendingElements remain valid.
  m_pendingArrays.push_back(std::move(pending));
  return true;
}

// Builds a whole deferred array from the class of the first element record that turns up. Every
// element's record gets its data address and class here, so the later records of this array find
// pObject set and don't come back.
bool CBinarySerializer::bMakePendingArray(const SClassEntry& entry, uint32_t nId) noexcept {
  const auto it = m_pendingElements.find(nId);
  if (it == m_pendingElements.end()) return false;
  const SPendingArray& pending = *it->second;
  CClassDescription* pClass = pClassForEntry(entry, nullptr);
  if (!pClass) return false;
  CValueType element(kVtStructure, 0);
  element.SetDescription(pClass);
  CArray* pArray = pNewArray(kArrayInstantiated, element);
  element.Release();
  if (!pArray || !bShapeArray(pArray, uint32_t(pending.sizes.size()), pending.sizes.data(), pContext(), pError()) ||
      pArray->nCount() != pending.ids.size()) {
    if (pArray) pArray->Release(pContext());
    return false;
  }
  for (size_t i = 0; i < pending.ids.size(); ++i) {
    SObjectRecord& record = m_references[pending.ids[i]];
    // The record holds the bare address of the element's data, so the array must not be reshaped
    // before its records have been read.
    record.pObject = pArray->pElementAtLinear(uint32_t(i));
    record.pDescription = pClass;
  }
  if (!pending.bVariant) {
    StoreStorage(pending.pTarget, pArray);  // the array slot keeps the creation's reference
    return true;
  }
  const bool bStored = bPutArrayInVariant(pending.pTarget, pArray, pContext(), pError());
  // The variant route doesn't need the reference from the creation, so it is released whether or
  // not the array could be stored.
  pArray->Release(pContext());
  return bStored;
}

// Refills an associative array that the storage must already hold, since none is created here. The
// stored key and value are read pair by pair, with the keys brought into the form of the current
// array.
bool CBinarySerializer::bReadAssociative(uint8_t* pStorage, const CValueType& type) noexcept {
  if (!m_in.bTag("ASS1")) return false;
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
  const uint32_t nEnd = m_in.nPosition() + nLength;
  // The header: the stored key type and options are not applied; the
  // element type code says how the values were written.
  const uint32_t nHeader = m_in.Get32();
  if (m_in.bFailed() || nHeader > m_in.nRemaining()) return false;
  const uint32_t nAfterHeader = m_in.nPosition() + nHeader;
  m_in.Get16(), m_in.Get32();
  m_in.Get32();  // the type block's length
  m_in.Get8();
  const uint16_t nStored = m_in.Get16();
  // The seek uses the header's recorded length, so the count is found even when the header is
  // longer than the fields read above.
  const uint32_t nCount = m_in.bSeek(nAfterHeader) ? m_in.Get32() : 0;
  CAssociativeArray* pArray = LoadStorage<CAssociativeArray*>(pStorage);
  if (m_in.bFailed() || !pArray || nCount > m_in.nRemaining() / 4 || !pArray->ResetToSize(nCount)) return false;
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint32_t nElement = m_in.Get32();
    if (m_in.bFailed() || nElement > m_in.nRemaining()) return false;
    const uint32_t nElementEnd = m_in.nPosition() + nElement;
    CTypedValue given;
    bool bPlaced = false;
    if (!bReadVariantRecord(&given, nullptr, &bPlaced)) return false;
    // The copy is normalised for the lookup, while the key as it was written is passed along with
    // it.
    CTypedValue key(given);
    if (!pArray->bNormaliseKey(&key, pError())) return false;
    CVariable* pElement = nullptr;
    // An array that allows duplicates gets a new element for each stored pair; otherwise the
    // element is set by its key.
    if (pArray->bAllowsDuplicates()) pArray->bAddElement(&pElement, key, given, false, pContext(), pError());
    else pElement = pArray->pSetElement(key, given, pContext(), pError());
    if (!pElement) return false;
    const bool bRead = pElement->pGetData() && bReadValue(nStored, static_cast<uint8_t*>(pElement->pGetData()),
                                                          pArray->ElementType());
    // The reference is dropped before the result is tested, so a failed value cannot leave it
    // behind.
    pElement->Release();
    // Each element ends where its recorded length says.
    if (!bRead || m_in.nPosition() > nElementEnd || !m_in.bSeek(nElementEnd)) return false;
  }
  return m_in.nPosition() == nEnd && m_in.bTag("ASS2");
}

namespace {

// Hands the stored items to a container that appends them: no type code is
// stored per item, each is read in the container's element type.
class CStoredItems final : public ISequenceSource {
 public:
  using ReadFn = bool (*)(void* pReader, void* pStorage, const CValueType& type) noexcept;
  // The container pulls the items: it asks bHasItem, has the current item written by bWriteItem
  // and moves on with Next. The source keeps no position in the input, so a second bWriteItem
  // without Next would already read the following bytes.
  CStoredItems(uint32_t nCount, ReadFn pfnRead, void* pReader) noexcept
      : m_nLeft(nCount), m_pfnRead(pfnRead), m_pReader(pReader) {}
  bool bHasItem() noexcept override { return m_nLeft > 0; }
  bool bWriteItem(void* pStorage, const CValueType& type) noexcept override {
    return m_pfnRead(m_pReader, pStorage, type);
  }
  // The count is unsigned, so Next may only be called while bHasItem is true; from 0 it would wrap
  // to a huge number.
  void Next() noexcept override { --m_nLeft; }

 private:
  uint32_t m_nLeft;
  ReadFn m_pfnRead;
  void* m_pReader;
};

}  // namespace

// Clears the container that the storage already holds and refills it from the input. A container
// that stopped early, or an item of another size, shows up in the end position check.
bool CBinarySerializer::bReadSequence(uint8_t* pStorage) noexcept {
  if (!m_in.bTag("C001")) return false;
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
  const uint32_t nEnd = m_in.nPosition() + nLength;
  const uint32_t nHeader = m_in.Get32();
  if (m_in.bFailed() || !m_in.pTake(nHeader)) return false;  // the stored header is skipped
  const uint32_t nCount = m_in.Get32();
  CSequenceContainer* pSequence = LoadStorage<CSequenceContainer*>(pStorage);
  // An item takes at least one byte, which bounds the count before the existing content is thrown
  // away.
  if (m_in.bFailed() || !pSequence || nCount > m_in.nRemaining() || !pSequence->bClearLocked(pError())) return false;
  auto read = [](void* pReader, void* pItem, const CValueType& type) noexcept {
    return static_cast<CBinarySerializer*>(pReader)->bReadValue(type.nCode(), static_cast<uint8_t*>(pItem), type);
  };
  // The lambda captures nothing, so it fits the plain function pointer, and the serializer travels
  // as the untyped reader argument. The stored code it passes is the element type's own.
  CStoredItems items(nCount, read, this);
  if (!pSequence->bFillFromSource(items)) return false;
  return m_in.nPosition() == nEnd && m_in.bTag("C002");
}

// Consumes just the id; the content follows in a record of its own. A structure's record is
// pointed at the storage, while an instance place is filled or made to wait.
bool CBinarySerializer::bReadReference(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  const uint32_t nId = m_in.Get32();
  if (m_in.bFailed()) return false;
  const uint32_t nLimit = nRecordLimit();
  if (nStored == kVtStructure && nCode == kVtStructure) {
    // One structure held by value has one place: its own data.
    SObjectRecord* pRecord =
        nId == kNullRecordId ? nullptr : m_references.FindOrAddReferenceEntry(nId, kRecordStructure, nullptr, nLimit);
    if (!pRecord) return false;
    pRecord->pObject = pStorage;
    pRecord->pDescription = static_cast<CMemberScope*>(type.pDescription());
    // The class is needed later to lay out the members, so a structure type without a description
    // is refused now.
    return pRecord->pDescription != nullptr;
  }
  // An instance may be read into an instance place or a variant; a structure and an instance
  // cannot stand in for one another.
  if (!bIsInstanceCode(nStored) || !(bIsInstanceCode(nCode) || nCode == kTypeVariant)) return false;
  SWaitingPlace place{pStorage, type};
  if (nId == kNullRecordId) return bFillPlace(place, nullptr);
  // The same instance may also be held as an object: one record serves both.
  return m_references.FindOrAddReference(*this, place, nId, kRecordInstance, nullptr, nLimit) != nullptr;
}

// The highest number of records the input can still justify: those known, those that fit into the
// remaining bytes, and one more. With 5 known and 120 bytes left that is 5 + 10 + 1 = 16. It stops
// made-up ids from growing the table without limit.
uint32_t CBinarySerializer::nRecordLimit() const noexcept {
  return uint32_t(m_references.nCount() + m_in.nRemaining() / kSmallestRecord + 1);
}

bool CBinarySerializer::bReadObjectReference(uint8_t* pStorage, const CValueType& type) noexcept {
  const uint32_t nId = m_in.Get32();
  if (m_in.bFailed()) return false;
  const SWaitingPlace place{pStorage, type};
  // Both special ids are handled before the table is searched, so neither can become a record.
  if (nId == kOwnFormId) return bReadOwnForm(place);
  if (nId == kNullRecordId) return bFillPlace(place, nullptr);
  SObjectRecord* pRecord = m_references.FindOrAddReferenceEntry(nId, kRecordObject, nullptr, nRecordLimit());
  if (!pRecord) return false;
  // The object is already known, from an earlier record or a lent member, so this place is filled
  // at once and doesn't wait.
  if (pRecord->pObject) return bFillPlace(place, static_cast<CInstance*>(pRecord->pObject));
  // A member that holds an object lends it to the record, which is read
  // into it later; else the place waits for the object the record makes.
  if (CInstance* pHeld = bIsVariantPlace(place) ? nullptr : LoadStorage<CInstance*>(pStorage);
      bUsable(pHeld) && pRecord->places.empty()) {
    if (!pObjectClass(u"", type.pNamedType(), pHeld)) return false;
    // The record gets a reference of its own, next to the one that the member keeps.
    pHeld->AddRef();
    pRecord->pObject = pHeld;
    pRecord->pDescription = pHeld->pDescription();
    pRecord->bHeld = true;
    return true;
  }
  pRecord->places.push_back(place);
  return true;
}

// Reads an object whose class has its own binary form, which stands in place and not in a later
// record. The place is filled only after the form has been read completely.
bool CBinarySerializer::bReadOwnForm(const SWaitingPlace& place) noexcept {
  if (!m_in.bTag("D102")) return false;
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
  CByteInput block = m_in.Sub(nLength);
  // Two version headers of the common stream format; extra header bytes are skipped.
  for (int i = 0; i < 2; ++i) {
    // The recorded size counts these twelve bytes as well, so a header of size 16 has four extra
    // bytes to skip.
    const uint32_t nSize = block.Get32(), nVersion = block.Get32(), nOldest = block.Get32();
    if (block.bFailed() || nSize < kOwnFormHeaderSize || nVersion < 1 || nOldest > 1 ||
        (nSize > kOwnFormHeaderSize && !block.pTake(nSize - kOwnFormHeaderSize)))
      return false;
  }
  const uint32_t nBytes = block.nRemaining();
  const uint8_t* pBytes = nBytes ? block.pTake(nBytes) : nullptr;
  // The object the place holds when its class has an own form, else a new
  // one of the place's declared object type.
  CInstance* pObject = pHeldObject(place);
  if (bUsable(pObject) && pOwnBinaryForm(pObject->pDescription())) {
    // This matches the reference that a newly created object comes with, so that the single
    // Release at the end is right for both branches.
    pObject->AddRef();
  } else {
    // A variant declares no object type, so nothing can be created for it; it must already hold a
    // suitable object.
    INamedType* pType = bIsVariantPlace(place) ? nullptr : place.type.pNamedType();
    const char16_t* pszName = pType ? pType->pszName(0) : nullptr;
    CClassDescription* pClass = pszName && *pszName ? pObjectClass(pszName, pType, nullptr) : nullptr;
    pObject = pClass ? CInstance::pCreate(pClass, pContext(), pClass->Name().c_str(), pError()) : nullptr;
    if (!pObject) return false;
  }
  IOwnBinaryForm* pForm = pOwnBinaryForm(pObject->pDescription());
  const bool bDone = pForm && pForm->bReadOwnForm(pObject, pBytes, nBytes, pError()) && bFillPlace(place, pObject);
  CInstance::Release(pObject, 0, nullptr, nullptr);
  return bDone;
}

// Chooses the reader by the stored code, while the target type decides what is acceptable and how
// the value is converted. Codes with a layout of their own are tested first, and what is left is
// decoded into a temporary value and stored by bStoreReadValue.
bool CBinarySerializer::bReadValue(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept {
  nStored &= 0xfeff;
  if (bIsObjectCode(nStored)) return bIsObjectCode(type.nCode()) && bReadObjectReference(pStorage, type);
  if (nStored == kVtStructure || bIsInstanceCode(nStored)) return bReadReference(nStored, pStorage, type);
  if (bIsArrayCode(nStored)) return bIsArrayCode(type.nCode() & 0xfeff) && bReadArray(pStorage, type);
  if (nStored == kTypeNumeric) return bReadNumeric(pStorage, type);
  if (nStored == kVtAssociative) return (type.nCode() & 0xfeff) == kVtAssociative && bReadAssociative(pStorage, type);
  if (nStored == kVtSequence) return (type.nCode() & 0xfeff) == kVtSequence && bReadSequence(pStorage);
  // Tested on both sides and before the plain codes, because a value set is never converted: a
  // number stored for what is now an enumeration must lead to the default.
  if (bIsValueSetCode(nStored) || bIsValueSetCode(type.nCode() & 0xfeff)) return bReadValueSet(nStored, pStorage, type);
  CTypedValue value;
  if (nStored == kTypeVariant) {
    bool bPlaced = false;
    // Only a variant target can take an object or referenced value out of the record; for other
    // targets such content is refused.
    uint8_t* pPlace = (type.nCode() & 0xfeff) == kTypeVariant ? pStorage : nullptr;
    if (!bReadVariantRecord(&value, pPlace, &bPlaced)) return false;
    if (bPlaced) return true;
  } else if ((!bIsSimpleBinaryCode(nStored) && !bIsInlineAnsiCode(nStored) && nStored != kTypeSharedData) ||
             !bDecodeSimple(nStored, &value)) {
    return false;  // an unknown code is refused, never read as nothing
  }
  return bStoreReadValue(value, pStorage, type, pContext(), pError());
}

bool CBinarySerializer::bReadValueSet(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  const SValueSetServices* pServices = pValueSetServices();
  if (nStored != nCode) {
    // Read back only into its own code: a stored value of another code is
    // skipped, and a target enumeration or combination takes its default.
    if (!bSkipValue(nStored)) return false;
    // A stored value set whose target is no longer one is dropped: the target keeps its value and
    // the read counts as successful.
    if (!bIsValueSetCode(nCode)) return true;
    return pServices && pServices->bAssignDefault && pServices->bAssignDefault(pStorage, type);
  }
  CByteInput content = m_in.Sub(m_in.Get32());
  const uint32_t nCount = content.Get32();
  // The count is in 16-bit characters and is checked before the string is allocated.
  if (content.bFailed() || nCount > content.nRemaining() / 2) return false;
  std::u16string text(nCount, u'\0');
  if (nCount) std::memcpy(text.data(), content.pTake(2 * nCount), 2 * nCount);
  return pServices && pServices->bAssignFromText && pServices->bAssignFromText(pStorage, type, text, kValueTextSkipUnknown);
}

// Moves past one value without storing it and has to consume the same bytes as bReadValue, because
// bReadPart computes the member positions with it. Ids passed over here are not entered in the
// reference table.
bool CBinarySerializer::bSkipValue(uint16_t nStored) noexcept {
  nStored &= 0xfeff;
  if (bIsValueSetCode(nStored) || nStored == kTypeSharedData) return m_in.pTake(m_in.Get32()) != nullptr;
  if (nStored == kVtStructure || bIsInstanceCode(nStored)) return (m_in.Get32(), !m_in.bFailed());
  if (bIsObjectCode(nStored)) {
    // An ordinary object reference is just its id; the own form has its whole content behind it,
    // which must be skipped too.
    if (m_in.Get32() != kOwnFormId) return !m_in.bFailed();
    return m_in.bTag("D102") && m_in.pTake(m_in.Get32()) != nullptr;
  }
  if (nStored == kVtAssociative || nStored == kVtSequence) {
    const bool bAssociative = nStored == kVtAssociative;
    if (!m_in.bTag(bAssociative ? "ASS1" : "C001")) return false;
    const uint32_t nLength = m_in.Get32();
    return m_in.pTake(nLength) && m_in.bTag(bAssociative ? "ASS2" : "C002");
  }
  if (bIsArrayCode(nStored) || nStored == kTypeVariant) {
    const char* pszOpen = nStored == kTypeVariant ? "VAR1" : "TAB1";
    const char* pszClose = nStored == kTypeVariant ? "VAR2" : "TAB2";
    // A null array object was written as nothing, so there is nothing to skip.
    if (nStored != kVtFixedArray && nStored != kTypeVariant && !m_in.bPeekTag("TAB1")) return true;
    if (!m_in.bTag(pszOpen)) return false;
    const uint32_t nLength = m_in.Get32();
    return m_in.pTake(nLength) && m_in.bTag(pszClose);
  }
  if (nStored == kTypeNumeric) {
    const uint8_t nPrecision = m_in.Get8();
    m_in.Get8();  // the scale
    const uint32_t nBytes = nNumericValueBytes(nPrecision);
    return nBytes && m_in.pTake(nBytes) != nullptr;
  }
  CTypedValue ignored;
  // Plain values have no common length field, so they are decoded into a value that is thrown
  // away.
  return (bIsSimpleBinaryCode(nStored) || bIsInlineAnsiCode(nStored)) && bDecodeSimple(nStored, &ignored);
}

// Reads the base parts and then the members of one class, each base by recursion at its offset in
// the data. With a null scope the same bytes are consumed but nothing is stored, as for a record
// without a place.
bool CBinarySerializer::bReadPart(const SClassEntry& entry, CMemberScope* pScope, uint8_t* pData) noexcept {
  CDepthGuard depth(m_nDepth);
  if (depth.bTooDeep(kMaxNesting)) return false;
  for (const std::u16string& baseName : entry.baseNames) {
    if (!m_in.bTag("CLB1")) return false;
    const uint32_t nLength = m_in.Get32();
    if (nLength > m_in.nRemaining()) return false;
    const uint32_t nEnd = m_in.nPosition() + nLength;
    const SClassEntry* pBaseEntry = m_descriptions.pEntryByName(baseName);
    if (!pBaseEntry) return false;
    const SBaseLink* pLink = nullptr;
    if (pScope)
      for (const SBaseLink& link : pScope->m_bases)
        if (link.pBase->Name() == baseName) pLink = &link;
    // A base that the current class no longer has is jumped over as a whole by its recorded
    // length.
    const bool bDone = pLink ? bReadPart(*pBaseEntry, pLink->pBase, pData + pLink->nOffset) : m_in.bSeek(nEnd);
    if (!bDone || m_in.nPosition() != nEnd || !m_in.bTag("CLB2")) return false;
  }
  // Where each stored member lies, then each current member read from its
  // stored counterpart; members absent from the input keep their values.
  std::vector<uint32_t> positions;
  // One pass over the stored types finds the start of each member. Codes 3 and 4 at position 100
  // take 2 and 4 bytes, giving the positions 100 and 102 and the end 106.
  for (uint16_t nType : entry.memberTypes) {
    positions.push_back(m_in.nPosition());
    if (!bSkipValue(nType)) return false;
  }
  const uint32_t nAfter = m_in.nPosition();
  if (pScope) {
    for (uint32_t i : SerializedMembers(pScope)) {
      const CVariableEntry& member = *pScope->m_variables[i];
      for (size_t j = 0; j < entry.memberNames.size(); ++j) {
        // Names decide, not positions, so members may have been reordered since the writing. The
        // first stored member of that name is used.
        if (entry.memberNames[j] != member.name) continue;
        if (!m_in.bSeek(positions[j]) ||
            !bReadValue(entry.memberTypes[j], pData + pScope->m_nBasePartSize + member.nOffset, member.type))
          return false;
        break;
      }
    }
  }
  // The reads above jumped about in the input, so the position is set back to the end of the
  // members for whatever follows.
  return m_in.bSeek(nAfter);
}

// Reads an object's members by position, then its collections. A null instance stores nothing: the
// member list is empty and no collection is found, so the content is skipped.
bool CBinarySerializer::bReadObjectMembers(const SClassEntry& entry, CInstance* pInstance) noexcept {
  const std::vector<SFlatMember> members = pInstance ? FlatMembers(pInstance->pDescription()) : std::vector<SFlatMember>();
  uint8_t* pData = pInstance ? pInstanceData(pInstance) : nullptr;
  // Stored member i goes to current member i; the rest are skipped.
  for (size_t i = 0; i < entry.memberTypes.size(); ++i) {
    // With three stored and two current members the third is skipped; in the opposite case the
    // extra current member keeps its value.
    const bool bRead = i < members.size()
                           ? bReadValue(entry.memberTypes[i], pData + members[i].nOffset, members[i].pMember->type)
                           : bSkipValue(entry.memberTypes[i]);
    if (!bRead) return false;
  }
  const CCollectionMemberTable* pTable = pInstance ? pCollectionMembersOf(pInstance) : nullptr;
  for (size_t j = 0; j < entry.collectionNames.size(); ++j) {
    if (entry.collectionNames[j].empty()) continue;  // a slot that is not written
    const uint32_t nLength = m_in.Get32();
    if (m_in.bFailed() || nLength > m_in.nRemaining()) return false;
    const uint32_t nEnd = m_in.nPosition() + nLength;
    const CCollectionMember* pMember = pTable && j < pTable->m_members.size() ? pTable->m_members[j] : nullptr;
    // Collections need the same slot and the same name, and must still be of a kind that is
    // carried; otherwise the block is jumped over by its length.
    if (pMember && (!bCarriedCollection(*pMember) || pMember->m_name != entry.collectionNames[j])) pMember = nullptr;
    if (!(pMember ? bReadCollectionIds(pInstance, pMember) : m_in.bSeek(nEnd)) || m_in.nPosition() != nEnd)
      return false;
  }
  return true;
}

// Adds one new element per stored id and ties its object to that id, so the record read later
// fills this very object.
bool CBinarySerializer::bReadCollectionIds(CInstance* pInstance, const CCollectionMember* pMember) noexcept {
  const uint32_t nCount = m_in.Get32();
  if (m_in.bFailed()) return false;
  if (nCount & 0x80000000u) return true;  // no objects stored
  if (nCount > m_in.nRemaining() / 4) return false;
  CCollectionFiller filler(pInstance, *pMember, pContext(), pError());
  if (!filler.bBegin()) return false;
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint32_t nId = m_in.Get32();
    // A null id makes no element, so the collection can end up shorter than the stored count.
    if (nId == kNullRecordId) continue;
    SObjectRecord* pRecord = m_references.FindOrAddReferenceEntry(nId, kRecordObject, nullptr, nRecordLimit());
    // The new element's object becomes the record's; a record that already
    // has an object cannot take a second one.
    if (!pRecord || pRecord->pObject || pRecord->nKind != kRecordObject) return false;
    CInstance* pItem = filler.pAddNew();
    if (!bUsable(pItem)) return false;
    // The collection owns its element, so the record takes a reference of its own before the
    // object is entered.
    pItem->AddRef();
    if (!m_references.bResolveEntry(*this, *pRecord, pItem, pItem->pDescription())) return false;
  }
  return !m_in.bFailed();
}

// Settles which object a "D101" record belongs to and then reads the members into it: none, one
// made for the first waiting place, or one the record already has.
bool CBinarySerializer::bReadObjectRecord(const SClassEntry& entry, SObjectRecord& record) noexcept {
  if (!bIsInstanceRecord(record) || (!record.pObject && record.places.empty()))
    return bReadObjectMembers(entry, nullptr);  // no place refers to it
  if (!record.pObject) {
    // The first place speaks for the others: its declared type guides the choice of class, and the
    // object it holds may be reused.
    const SWaitingPlace& first = record.places.front();
    CClassDescription* pClass = pObjectClass(entry.shortName, pDeclaredObjectType(first), nullptr);
    CInstance* pInstance = pClass ? pInstanceForPlace(pHeldObject(first), pClass) : nullptr;
    // The object enters its record before its members are read, so a member that refers back to
    // the same id finds it. The last line of the method relies on record.pObject being set by
    // this.
    if (!pInstance || !m_references.bResolveEntry(*this, record, pInstance, pClass)) return false;
  } else if (!bSameName(record.pDescription->Name().c_str(), entry.shortName.c_str())) {
    SetBadInput(pError(), u"Classe incompatible");  // a lent object of another class
    return false;
  } else if (!m_references.bResolveEntry(*this, record, static_cast<CInstance*>(record.pObject),
                                         record.pDescription)) {
    return false;
  }
  return bReadObjectMembers(entry, static_cast<CInstance*>(record.pObject));
}

// Reads the record of one id in either form: "D101" holds members by position, "CLA1" holds named
// parts, and both end with "CLA2". The class id that follows the tag must be in the class table.
bool CBinarySerializer::bCheckEntry(SObjectRecord& record) noexcept {
  if (m_in.bPeekTag("D101")) {
    m_in.bTag("D101");
    const SClassEntry* pEntry = m_descriptions.pEntryById(m_in.Get32());
    return pEntry && bReadObjectRecord(*pEntry, record) && m_in.bTag("CLA2");
  }
  if (!m_in.bTag("CLA1")) return false;
  const SClassEntry* pEntry = m_descriptions.pEntryById(m_in.Get32());
  if (!pEntry) return false;
  bool bDone = false;
  if (record.nKind == kRecordStructure) {
    // A structure held by value got its address when its reference was read. If there is none, it
    // must be an element of a deferred array, which is built now.
    if (!record.pObject && !bMakePendingArray(*pEntry, record.nId)) return false;
    bDone = bReadPart(*pEntry, record.pDescription, static_cast<uint8_t*>(record.pObject));
  } else if (bIsInstanceRecord(record) && (record.pObject || !record.places.empty())) {
    auto* pInstance = static_cast<CInstance*>(record.pObject);
    if (!pInstance) {
      CClassDescription* pClass = pClassForEntry(*pEntry, pDeclaredClass(record.places[0]));
      if (!pClass || !(pInstance = pInstanceForPlace(pHeldObject(record.places[0]), pClass))) return false;
    } else if (!bSameName(pInstance->pDescription()->Name().c_str(), pEntry->shortName.c_str())) {
      SetBadInput(pError(), u"Classe incompatible");  // a lent object of another class
      return false;
    }
    CClassDescription* pClass = pInstance->pDescription();
    // The record is settled before its content is read, so that references to this id from inside
    // the content meet the instance.
    if (!m_references.bResolveEntry(*this, record, pInstance, pClass)) return false;
    bDone = bReadPart(*pEntry, pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
  } else {
    // The content is still walked through, because the next record begins right after it.
    bDone = bReadPart(*pEntry, nullptr, nullptr);  // a record no place refers to
  }
  return bDone && m_in.bTag("CLA2");
}

// Reads a root that is a collection member of an object: one length, then the ids. A collection of
// a kind that is not carried gets its own error before any input is consumed.
bool CBinarySerializer::bReadMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept {
  if (!bCarriedCollection(member)) {
    SetSerializerError(pError(), kErrSerializeBadRoot);
    return false;
  }
  const uint32_t nLength = m_in.Get32();
  if (m_in.bFailed() || nLength > m_in.nRemaining()) return bFail();
  const uint32_t nEnd = m_in.nPosition() + nLength;
  return (bReadCollectionIds(pInstance, &member) && m_in.nPosition() == nEnd) || bFail();
}

// The input has no type code for the root, so the caller's type also serves as the stored one and
// must match what was written.
bool CBinarySerializer::bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept {
  return bReadValue(type.nCode(), pStorage, type) || bFail();
}

bool CBinarySerializer::bResolvePending() noexcept {
  // Must follow the reading of the root, which enters the first ids; the records read here can add
  // further ones, so the check below waits until they are done.
  if (!m_references.ResolveReferences(*this)) return bFail();
  // Every id referred to must have had its record.
  for (size_t i = 0; i < m_references.nCount(); ++i)
    if (m_references[i].nKind == kRecordUnknown || !m_references[i].pObject) return bFail();
  return true;
}
