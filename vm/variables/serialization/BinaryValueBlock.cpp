/*
 * Encodes one value as a length-framed block: its type code, then a payload whose layout depends
 * on that code. pWrite frames the block and bPayload picks the helper; helpers for members,
 * arrays, containers and instances come back to pWrite for the values they hold, so blocks nest as
 * the data does. Helpers answer with a bool and leave the cause in m_pFailure, which pWrite turns
 * into the error object it returns, null meaning success. The list m_written is shared by the
 * whole recursion and keeps an instance from being written twice.
 */
#include "vm/variables/serialization/BinaryValueBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceBinary.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/BinaryCodes.h"
#include "vm/variables/serialization/InlineAnsiText.h"
#include "vm/variables/serialization/Serializer.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/values/Conversion.h"

namespace {

// Flag in the first word of a text payload: the characters take 16 bits, and the count that
// follows is in characters, not bytes.
constexpr uint32_t kWideText = 0x80000000;

// Bytes of the codes whose payload is their raw data.
uint32_t nRawSize(uint16_t nCode) {
  // Zero means "not a raw code" rather than an empty payload; bPayloadKnown and bPayload both test
  // for it.
  switch (nCode) {
    case 2: case 6: return 1;
    case 3: case 7: return 2;
    case 1: case 4: case 8: case 11: return 4;
    case 5: case 9: case 12: case 26: case 27: return 8;
    case 10: return 10;
    default: return 0;
  }
}

// The content of a string or buffer typed value (no terminator).
bool bContent(CTypedValue& value, const uint8_t** ppBytes, uint32_t* pnBytes) {
  const void* p = nullptr;
  if (value.nGetContentSize(pnBytes) != 0) return false;
  // Empty content succeeds with a null pointer and size 0, without asking for the content's
  // address.
  if (*pnBytes == 0) return (*ppBytes = nullptr, true);
  if (value.nGetContentPtr(&p) != 0) return false;
  *ppBytes = static_cast<const uint8_t*>(p);
  return true;
}

// Codes that have a payload of their own.
bool bPayloadKnown(uint16_t nCode) {
  // Keep this list in step with bPayload. A code handled there but absent here is refused, and a
  // code listed here without a case there is written as text by its default branch.
  if (nRawSize(nCode)) return true;
  switch (nCode) {
    case 13: case 14: case 16: case 17: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 28: case 31: case 35: case 36: case 81: case 128: case 129: case 134:
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: case kVtDynamicArray: case kVtDynamicStructure:
    case 111: case 4207: case 113: case 62: case kVtEnumeration: case kVtCombination:
      return true;
    default:
      return false;
  }
}

}  // namespace

CXError* pWriteValueBlock(CBinaryStream& stream, const void* pStorage, const CValueType& type,
                          CExecContext* pContext, IValueTypeContext* pTypes) noexcept {
  // The record of written instances lasts as long as this writer, so an instance met again in a
  // later call is written in full again.
  CValueBlockWriter writer(stream, pContext, pTypes);
  return writer.pWrite(pStorage, type);
}

// Frees only an error that was never handed out: pWrite clears the member when it gives the error
// to its caller.
CValueBlockWriter::~CValueBlockWriter() { delete m_pFailure; }

bool CValueBlockWriter::bRefuse(const CValueType& type) noexcept {
  // The newest refusal replaces an older error. If the allocation fails the member stays null,
  // which pWrite allows for.
  delete m_pFailure;
  m_pFailure = new (std::nothrow) CXError;
  if (m_pFailure) SetSerializerError(m_pFailure, kErrNotSerializable, uint32_t(type.nCode() & 0xfeff));
  return false;
}

bool CValueBlockWriter::bFail() noexcept {
  // Keeps an error that is already there, since it is more precise than this general one.
  if (!m_pFailure) {
    m_pFailure = new (std::nothrow) CXError;
    if (m_pFailure) SetBadInput(m_pFailure, u"Erreur interne");
  }
  return false;
}

CXError* CValueBlockWriter::pWrite(const void* pStorage, const CValueType& type) noexcept {
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  const auto* p = static_cast<const uint8_t*>(pStorage);
  // The mask clears bit 0x100 of the code, so 0x0113 is handled and stored as 0x0013 (19).
  const uint16_t nCode = type.nCode() & 0xfeff;
  // A code without a block form is refused: a block of code 0 would read
  // back as a value silently lost.
  const bool bKnown = p && bPayloadKnown(nCode);
  m_stream.WriteInt32(nCode);
  const bool bDone = bKnown ? bPayload(p, type) : bRefuse(type);
  // The block is closed after a failure too, which keeps begin and end calls paired for the
  // enclosing blocks. Bytes already written stay in the stream; only the returned error tells that
  // they are incomplete.
  m_stream.nEndSizedBlock(nBlock);
  if (bDone) return nullptr;
  // A helper may fail without a cause, for instance when a stream write or a conversion fails; the
  // general error then stands in. Ownership passes to the caller, so the member is cleared before
  // the return.
  if (!m_pFailure) bFail();
  CXError* pFailure = m_pFailure;
  m_pFailure = nullptr;
  return pFailure ? pFailure : new (std::nothrow) CXError;
}

bool CValueBlockWriter::bWriteValueWrapped(const void* pStorage, const CValueType& type) noexcept {
  // Puts a second length around the complete value block and keeps the error in m_pFailure,
  // because the container visitor that calls this can only pass on a bool.
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  CXError* pFailure = pWrite(pStorage, type);
  m_stream.nEndSizedBlock(nBlock);
  if (!pFailure) return true;
  delete m_pFailure;
  m_pFailure = pFailure;
  return false;
}

bool CValueBlockWriter::bWriteText(const uint8_t* p, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  const uint32_t nFixed = nFixedLength(type);
  switch (nCode) {
    case 17:
      // A single character uses the same layout as a text: flag, count 1, then its one byte, or
      // its two bytes for code 81.
      return m_stream.WriteInt32(0) && m_stream.WriteInt32(1) && m_stream.WriteByte(p[0]);
    case 81:
      return m_stream.WriteInt32(kWideText) && m_stream.WriteInt32(1) && m_stream.WriteBytes(p, 2);
    case 21: case 22: case 23: {
      const std::string_view text = InlineAnsiText(p, type);
      return m_stream.WriteInt32(0) && m_stream.WriteInt32(uint32_t(text.size())) &&
             m_stream.WriteBytes(text.data(), uint32_t(text.size()));
    }
    default:
      break;
  }
  // 16, 19, 20, 28 and 134: the declared room of a fixed form, else the content.
  const bool bWide = nCode == 16 || nCode == 20;
  const uint8_t* pBytes = p;
  // The declared length counts characters: 10 wide ones are 20 bytes here, and the final write
  // turns them back into a count of 10.
  uint32_t nBytes = nFixed * (bWide ? 2 : 1);
  // Declared outside the branch because pBytes may point into its content until the last write.
  CTypedValue value;
  // Codes 20 and 134 are converted even when they have a declared length. Only 16, 19 and 28 with
  // such a length are written straight from storage, over their whole room.
  if (nCode == 20 || nCode == 134 || nFixed == 0) {
    if (ConvertStorageToTypedValue(p, type, &value) != 0 || !bContent(value, &pBytes, &nBytes)) return false;
    // Texts are written without their terminator.
    uint32_t nLength = 0;
    // Limits the size to the text's own length: if 3 wide characters were reported as 8 bytes,
    // min(8, 6) keeps 6. Code 28 is left out, so all of its content bytes are kept.
    if (nCode != 28 && value.nGetLength(&nLength) == 0) nBytes = std::min(nBytes, nLength * (bWide ? 2 : 1));
  }
  // Code 28 has no flag word; its payload starts with the byte count.
  const bool bHeader = nCode == 28 ? true : m_stream.WriteInt32(bWide ? kWideText : 0);
  return bHeader && m_stream.WriteInt32(bWide ? nBytes / 2 : nBytes) && m_stream.WriteBytes(pBytes, nBytes);
}

bool CValueBlockWriter::bWriteVariant(const uint8_t* p) noexcept {
  CTypedValue value(CHeldTypedValue(p).Value());
  const uint16_t nCode = value.nType() & 0xfeff;
  // The inner code takes 16 bits here, against 32 in pWrite. An empty value is thus 6 bytes: the
  // code and a zero size.
  if (!m_stream.WriteInt16(nCode)) return false;
  if (value.bIsEmpty()) return m_stream.WriteInt32(0);
  const uint8_t* pBytes = nullptr;
  uint32_t nBytes = 0;
  // A value whose data size cannot be obtained ends the block after its code.
  if (!bContent(value, &pBytes, &nBytes)) return true;
  return m_stream.WriteInt32(nBytes) && m_stream.WriteBytes(pBytes, nBytes);
}

bool CValueBlockWriter::bWriteMembers(CMemberScope* pScope, const uint8_t* pData) noexcept {
  // Base parts come first, recursively, each at its own offset. Neither bases nor members are
  // counted in the stream, so callers must enclose this call in a sized block that marks the end.
  for (const SBaseLink& link : pScope->m_bases)
    if (!bWriteMembers(link.pBase, pData + link.nOffset)) return false;
  for (uint32_t i : SerializedMembers(pScope)) {
    const CVariableEntry& member = *pScope->m_variables[i];
    if (!m_stream.WriteStringRecord(member.name)) return false;
    // Member offsets start after the base part: with a base part of 16 bytes and an offset of 8,
    // the value lies at pData + 24.
    if (CXError* pFailure = pWrite(pData + pScope->m_nBasePartSize + member.nOffset, member.type)) {
      delete m_pFailure;
      // The nested pWrite has given up its error, so it is stored again for the enclosing pWrite
      // to return. The innermost cause thereby reaches the first caller.
      m_pFailure = pFailure;
      return false;
    }
  }
  return true;
}

bool CValueBlockWriter::bWriteClassRecord(CClassDescription* pClass) noexcept {
  IClassReaderContext* pReader = pClass->pReaderContext();
  IValueTypeContext* pTypes = pReader ? pReader->pValueTypeContext() : pDefaultTypeContext();
  if (!pTypes)  // the same record, the class named by its own full name
    return m_stream.WriteInt16(kVtClassInstance) && m_stream.WriteStringRecord(pClass->FullName());
  CValueType described(kVtClassInstance, 0);
  described.SetDescription(pClass);
  // The result is held back so that the type is released whether or not the write succeeded.
  const bool bDone = described.Write(m_stream, 16, pTypes);
  described.Release();
  return bDone;
}

bool CValueBlockWriter::bWriteInstance(const uint8_t* p) noexcept {
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  CInstance* pInstance = CObjectSlot(const_cast<uint8_t*>(p)).pInstance();
  bool bDone = true;
  // Missing, released or already written: an empty block.
  if (pInstance && !(pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)) &&
      std::find(m_written.begin(), m_written.end(), pInstance) == m_written.end()) {
    // Must come before the members are written: an instance with a member referring back to itself
    // then finds itself listed, writes an empty block there, and the recursion ends. A second
    // plain reference to the same instance also gives an empty block.
    m_written.push_back(pInstance);
    CClassDescription* pClass = pInstance->pDescription();
    bDone = bWriteClassRecord(pClass) && bWriteMembers(pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
  }
  m_stream.nEndSizedBlock(nBlock);
  return bDone;
}

bool CValueBlockWriter::bWriteArray(const uint8_t* p) noexcept {
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  const CArray* pArray = LoadStorage<CArray*>(p);
  bool bDone = true;
  // A null array succeeds with an empty block, which differs from an array without elements: that
  // one still has its kind and shape.
  if (pArray) {
    bDone = m_stream.WriteInt32(uint32_t(pArray->nKind()));
    // The shape has a block of its own: number of dimensions, each size, then the element type. No
    // separate element count is written.
    const uint32_t nShape = m_stream.nBeginSizedBlock();
    bDone = bDone && m_stream.WriteInt32(pArray->nDimensions());
    for (uint32_t i = 0; bDone && i < pArray->nDimensions(); ++i) bDone = m_stream.WriteInt32(uint32_t(pArray->nSize(i)));
    bDone = bDone && pArray->ElementType().Write(m_stream, 16, m_pTypes);
    m_stream.nEndSizedBlock(nShape);
    // An element that fails leaves the following ones unwritten.
    for (uint32_t i = 0; bDone && i < pArray->nCount(); ++i) {
      // Widening the index first avoids a 32-bit wrap where size_t has 64 bits: element 70000 of
      // 70000 bytes each starts at 4,900,000,000. Every element is a full block with its own code.
      CXError* pFailure = pWrite(pArray->pData() + size_t(i) * pArray->nElementSize(), pArray->ElementType());
      if (pFailure) {
        delete m_pFailure;
        m_pFailure = pFailure;
        bDone = false;
      }
    }
  }
  m_stream.nEndSizedBlock(nBlock);
  return bDone;
}

bool CValueBlockWriter::bWriteSequence(const uint8_t* p) noexcept {
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  // The header block holds a single zero and is written even when there is no container, so a null
  // one gives the header alone.
  const uint32_t nHeader = m_stream.nBeginSizedBlock();
  bool bDone = m_stream.WriteInt32(0);
  m_stream.nEndSizedBlock(nHeader);
  // The container walks its elements under its lock, one wrapped block each.
  if (CSequenceContainer* pSequence = LoadStorage<CSequenceContainer*>(p); bDone && pSequence) {
    // The lambda captures nothing and gets the writer through pUser, the "this" passed to bVisit.
    auto visit = [](void* pUser, void* pStorage, const CValueType& type) noexcept {
      return static_cast<CValueBlockWriter*>(pUser)->bWriteValueWrapped(pStorage, type);
    };
    bDone = pSequence->bVisit(visit, this);
  }
  m_stream.nEndSizedBlock(nBlock);
  return bDone;
}

bool CValueBlockWriter::bWriteAssociative(const uint8_t* p) noexcept {
  const uint32_t nBlock = m_stream.nBeginSizedBlock();
  CAssociativeArray* pArray = LoadStorage<CAssociativeArray*>(p);
  bool bDone = true;
  if (pArray) {
    CTypedValue keyType;
    pArray->GetInfo(kAssocInfoKeyType, &keyType, m_pContext);
    int32_t nKeyType = 0;
    keyType.nGetInt32(&nKeyType);
    const uint32_t nHeader = m_stream.nBeginSizedBlock();
    // The header carries key type, duplicate-key option and element type, in that order, ahead of
    // the count.
    bDone = m_stream.WriteInt32(uint32_t(nKeyType)) &&
            m_stream.WriteInt32(pArray->bAllowsDuplicates() ? kAssocDuplicateKeys : 0) &&
            pArray->ElementType().Write(m_stream, 16, m_pTypes);
    m_stream.nEndSizedBlock(nHeader);
    // Count and loop use this same list, so the number written matches the elements that follow.
    const std::vector<int32_t> order = pArray->LiveEntriesInOrder();
    bDone = bDone && m_stream.WriteInt32(uint32_t(order.size()));
    // Each element: its key as the program gave it, then its value block.
    for (size_t i = 0; bDone && i < order.size(); ++i) {
      SAssocEntry* pEntry = pArray->pEntry(order[i]);
      const uint32_t nElement = m_stream.nBeginSizedBlock();
      // The key writes itself directly, without a block from pWrite. If it fails no cause is
      // recorded, and the enclosing pWrite supplies the general error.
      bDone = pEntry->pGivenKey()->WriteToStream(m_stream);
      if (bDone) {
        if (CXError* pFailure = pWrite(pEntry->pSlot(), pArray->ElementType())) {
          delete m_pFailure;
          m_pFailure = pFailure;
          bDone = false;
        }
      }
      m_stream.nEndSizedBlock(nElement);
    }
  }
  m_stream.nEndSizedBlock(nBlock);
  return bDone;
}

bool CValueBlockWriter::bPayload(const uint8_t* p, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  // Raw codes end here; the switch sees only the others, and text codes reach its default branch.
  if (const uint32_t nRaw = nRawSize(nCode)) return m_stream.WriteBytes(p, nRaw);
  switch (nCode) {
    case 13: {
      SValueData value{};
      uint16_t nValueCode = 0;
      bool bOwned = false;
      if (!bReadStorageValue(p, type, &value, &nValueCode, &bOwned) || nValueCode != 13) return false;
      uint8_t serialized[kDecimalSerializedSize];
      CDecimal* pNumeric = LoadStorage<CDecimal*>(value.bytes);
      // Works on a copy, so that raising the precision for a type without declared digits leaves
      // the stored number unchanged. The copy also lets an owned value be released before the
      // bytes are written.
      CDecimal unpacked = *pNumeric;
      if (type.nDigits() == 0) unpacked.m_nPrecision = kDecimalMaxDigits;
      unpacked.Serialize(serialized);
      if (bOwned) ReleaseConverted(value.bytes, 13);
      return m_stream.WriteBytes(serialized, sizeof serialized);
    }
    case 14:
      // Unlike the raw codes, this one has its size, 4, in front of its bytes.
      return m_stream.WriteInt32(4) && m_stream.WriteBytes(p, 4);
    case 24: case 25: {  // the low byte of each wide digit
      // Storage holds 16-bit units, low byte first: the digit "2" is 32 00 in hexadecimal and only
      // 32 is written. Code 24 thus shrinks from 16 bytes to 8, code 25 from 18 to 9.
      const uint32_t nUnits = nCode == 24 ? 8 : 9;
      for (uint32_t i = 0; i < nUnits; ++i)
        if (!m_stream.WriteByte(p[2 * i])) return false;
      return true;
    }
    case 128: case 129:
      // Copied straight from storage, with the same payload lengths as codes 24 and 25.
      return m_stream.WriteBytes(p, nCode == 128 ? 8 : 9);
    case 31:
      return bWriteVariant(p);
    case 35: case 36: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      const uint32_t nBlock = m_stream.nBeginSizedBlock();
      // A type without a description is not an error: it gives an empty block.
      const bool bDone = !pScope || bWriteMembers(pScope, p);
      m_stream.nEndSizedBlock(nBlock);
      return bDone;
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bWriteInstance(p);
    case kVtDynamicArray:
      return bWriteArray(p);
    case 113:
      return bWriteSequence(p);
    case 62:
      return bWriteAssociative(p);
    case 111: case 4207: {
      // The instance's own binary form; an empty block without a usable one.
      CInstance* pInstance = CObjectSlot(const_cast<uint8_t*>(p)).pInstance();
      // A destroyed or placeholder instance is treated as if there were none.
      if (pInstance && (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) pInstance = nullptr;
      WriteInstanceBinary(m_stream, pInstance);
      return true;
    }
    case kVtEnumeration: case kVtCombination: {
      // One string record: the value's name, or the combination's terms
      // joined with " + " (a term without a name written as "0"). A value
      // that cannot be named is refused rather than lost.
      std::u16string text;
      // The text is built before the inner block is opened, so a refusal leaves only the block of
      // pWrite to close.
      if (!bValueSetText(p, type, u" + ", u"0", &text)) return bRefuse(type);
      const uint32_t nBlock = m_stream.nBeginSizedBlock();
      const bool bDone = m_stream.WriteStringRecord(text);
      m_stream.nEndSizedBlock(nBlock);
      return bDone;
    }
    case kVtDynamicStructure: {
      // The referenced structure's members; an empty block without one.
      const CStructInstance* pStructure = LoadStorage<CStructInstance*>(p);
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      const uint32_t nBlock = m_stream.nBeginSizedBlock();
      // The null test on the structure must stay ahead of the pData call. A missing structure,
      // data or description each counts as success with an empty block.
      const bool bDone = !pStructure || !pStructure->pData() || !pScope || bWriteMembers(pScope, pStructure->pData());
      m_stream.nEndSizedBlock(nBlock);
      return bDone;
    }
    default:
      return bWriteText(p, type);
  }
}
