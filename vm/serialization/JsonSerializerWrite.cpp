// Writing JSON: each value through the component's writer, structures and
// instances as objects of their members, one-dimensional arrays as arrays.
#include <charconv>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/arrays/Array.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/instances/ObjectSlot.h"
#include "vm/serialization/JsonSerializer.h"
#include "vm/serialization/SerializerErrors.h"
#include "vm/storage/StorageOperations.h"
#include "vm/storage/StorageTypedValue.h"
#include "vm/storage/StorageValues.h"
#include "vm/variables/IVariable.h"

namespace {

// The wide text of the counted string whose handle the storage holds (borrowed).
const char16_t* pszHandleText(const uint8_t* pStorage) {
  // The local handle is viewed in place as a CRefString, so no reference is taken or dropped; the
  // text lasts only while the storage keeps its handle.
  char* pHandle = LoadStorage<char*>(pStorage);
  return reinterpret_cast<const CRefString*>(&pHandle)->pszGet();
}

// The n bytes of a plain number (1, 2, 4 or 8), each size copied as a whole.
void CopyPlain(uint8_t* pTo, const uint8_t* pFrom, uint32_t n) {
  // Sizes come from nPlainScalarSize and the caller skips zero, so the default case stands for 8
  // alone.
  switch (n) {
    case 1: std::memcpy(pTo, pFrom, 1); break;
    case 2: std::memcpy(pTo, pFrom, 2); break;
    case 4: std::memcpy(pTo, pFrom, 4); break;
    default: std::memcpy(pTo, pFrom, 8); break;
  }
}

// Codes copied into a typed value and written as one JSON value.
bool bIsJsonScalar(uint16_t nCode) {
  // Expects a code without the 0x0100 bit. bWriteValue asks this before its own switch, so a code
  // accepted here never reaches that switch, while one in a gap, such as 15 or 18, does.
  return (nCode >= 1 && nCode <= 14) || nCode == 16 || nCode == 17 || nCode == 19 || (nCode >= 24 && nCode <= 27) ||
         nCode == 81 || nCode == 128 || nCode == 129;
}

}  // namespace

// Zero means the value cannot be copied byte for byte and has to go through
// bTypedValueFromStorage. A code that still carries the 0x0100 bit matches no case and gets zero
// too.
uint32_t CJsonSerializer::nPlainScalarSize(uint16_t nCode) noexcept {
  switch (nCode) {
    case 2: case 6: return 1;
    case 3: case 7: return 2;
    case 1: case 4: case 8: case 11: return 4;
    case 5: case 9: case 12: return 8;
    default: return 0;
  }
}

// The factory is kept for bHaveWriter, which makes the writer on first need, and is freed by the
// destructor.
CJsonSerializer::CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions,
                                 IJsonFactory* pFactory) noexcept
    : CSerializer(pContext, pError, nOptions), m_pFactory(pFactory) {}

// Takes a reference of its own, which the destructor gives back; the caller keeps the one it had.
CJsonSerializer::CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions,
                                 IJsonWriter* pWriter) noexcept
    : CSerializer(pContext, pError, nOptions), m_pWriter(pWriter) {
  if (m_pWriter) m_pWriter->AddRef();
}

CJsonSerializer::~CJsonSerializer() {
  if (m_pWriter) m_pWriter->Release();
  if (m_pFactory) m_pFactory->Free();
}

// Returns false in every case, so callers can return its result directly. The mask drops the
// 0x0100 bit: code 275 (0x0113) is reported as "type 19". The largest masked value has five
// digits, so the buffer is large enough.
bool CJsonSerializer::bRefuseKind(const CValueType& type) noexcept {
  // The type's description: its code as text.
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, unsigned(type.nCode() & 0xfeff)).ptr;
  std::u16string description(u"type ");
  description.append(digits, end);
  SetSerializerError(pError(), kErrJsonKindRefused, description.c_str());
  return false;
}

// Has to succeed before any of the bWrite methods below runs, since they use m_pWriter without
// testing it. A writer once made is kept for later calls.
bool CJsonSerializer::bHaveWriter() noexcept {
  if (m_pWriter) return true;
  if (m_pFactory) m_pWriter = m_pFactory->pNewWriter(pError());
  if (m_pWriter) return true;
  SetBadInput(pError(), u"Erreur interne");
  return false;
}

// The code is compared here with its 0x0100 bit still in place. A marked value therefore misses
// both the direct cases and the plain sizes and ends at bTypedValueFromStorage.
bool CJsonSerializer::bWriteScalar(const uint8_t* pStorage, const CValueType& type) noexcept {
  // The commonest kinds go to the writer's own operations, with no typed
  // value between (a value with the null mark takes the general road).
  switch (type.nCode()) {
    case kTypeInt32:
      return m_pWriter->bWriteInt32(LoadStorage<int32_t>(pStorage)) != 0;
    case kTypeString:
      // A string kept in some other way than by handle has no CRefString to borrow from, so it
      // leaves the switch for the steps below.
      if (bStorageHoldsHandle(type)) return m_pWriter->bWriteString(pszHandleText(pStorage)) != 0;
      break;
    default:
      break;
  }
  // Plain numbers are copied as they stand into the typed value kept for them.
  if (const uint32_t nSize = nPlainScalarSize(type.nCode())) {
    // m_plain is reused from value to value, so the type must be set each time before the bytes
    // are copied in.
    m_plain.SetType(type.nCode());
    CopyPlain(m_plain.pData(), pStorage, nSize);
    return m_pWriter->bWriteValue(&m_plain) != 0;
  }
  CTypedValue value;
  if (!bTypedValueFromStorage(pStorage, type, &value, kStorageKeepAnsiDates)) return bRefuseKind(type);
  return m_pWriter->bWriteValue(&value) != 0;
}

// On a failed element the array is left open in the writer. That is harmless to bSerialize, which
// stops at the first false and does not go on to bWriteOutput.
bool CJsonSerializer::bWriteElements(const uint8_t* pElements, uint32_t nCount, uint32_t nStride,
                                     const CValueType& elementType) noexcept {
  // The returned state belongs to the enclosing level and must go back through EndArray, which is
  // what lets arrays and objects nest.
  const int32_t nSaved = m_pWriter->nBeginArray();
  for (uint32_t i = 0; i < nCount; ++i) {
    m_pWriter->WriteSeparator();
    // The product is widened first: element 70000 at a stride of 70000 lies at byte 4,900,000,000,
    // which 32 bits cannot hold.
    if (!bWriteValue(pElements + size_t(i) * nStride, elementType)) return false;
  }
  m_pWriter->EndArray(nSaved);
  return true;
}

// The storage holds a pointer to the array, unlike a fixed array, whose elements lie in the
// storage itself. A null pointer is written as a null value, not as an empty array.
bool CJsonSerializer::bWriteArrayObject(const uint8_t* pStorage) noexcept {
  const CArray* pArray = LoadStorage<CArray*>(pStorage);
  if (!pArray) return m_pWriter->bWriteValue(nullptr) != 0;
  if (pArray->nDimensions() > 1) {
    SetSerializerError(pError(), kErrJsonMultiDimension);
    return false;
  }
  return bWriteElements(pArray->pData(), pArray->nCount(), pArray->nElementSize(), pArray->ElementType());
}

// pData is the start of this scope's part of the object. Each base is found at its link's offset,
// and own members are counted from the end of the base part: with a base part of 24 bytes, a
// member at offset 8 is read at pData + 32.
bool CJsonSerializer::bWriteMembers(CMemberScope* pScope, const uint8_t* pData) noexcept {
  // Base members go into the same object, before the class's own.
  for (const SBaseLink& link : pScope->m_bases)
    if (!bWriteMembers(link.pBase, pData + link.nOffset)) return false;
  // The reference is held while bWriteValue may add plans for other classes, so m_plans has to
  // keep its elements in place as it grows.
  const SMemberPlan& plan = MemberPlan(pScope);
  for (size_t k = 0; k < plan.members.size(); ++k) {
    const CVariableEntry& member = *pScope->m_variables[plan.members[k]];
    m_pWriter->WriteName(plan.names[k].c_str());
    if (!bWriteValue(pData + pScope->m_nBasePartSize + member.nOffset, member.type)) return false;
  }
  return true;
}

bool CJsonSerializer::bWriteObject(CMemberScope* pScope, const uint8_t* pData) noexcept {
  const int32_t nSaved = m_pWriter->nBeginObject();
  if (!bWriteMembers(pScope, pData)) return false;
  m_pWriter->EndObject(nSaved);
  return true;
}

// Destroyed instances and placeholders are written as null, just like an empty slot, and get no
// record.
bool CJsonSerializer::bWriteInstance(const uint8_t* pStorage) noexcept {
  CInstance* pInstance = CObjectSlot(const_cast<uint8_t*>(pStorage)).pInstance();
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)))
    return m_pWriter->bWriteValue(nullptr) != 0;
  // JSON has no references: an instance met a second time fails the run.
  CClassDescription* pClass = pInstance->pDescription();
  // A null result means the instance is already recorded and repeats are not allowed. This ends
  // cycles, which would otherwise recurse without limit, but also refuses two members that merely
  // share one instance.
  if (!pFindOrAddRecord(kRecordInstance, pInstance, pClass)) {
    SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  return bWriteObject(pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
}

// The masked code only chooses the branch; the full type is passed on, so bWriteScalar still sees
// the null mark.
bool CJsonSerializer::bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  if (bIsJsonScalar(nCode)) return bWriteScalar(pStorage, type);
  switch (nCode) {
    case kTypeVariant: {
      const CHeldTypedValue variant(pStorage);
      const CTypedValue& held = variant.Value();
      // Low type 0, an empty variant, is left to the writer. A variant holding anything but a
      // scalar is refused under the held code, not the variant's own.
      if (held.nLowType() != 0 && !bIsJsonScalar(held.nLowType())) return bRefuseKind(CValueType(held.nLowType(), 0));
      return m_pWriter->bWriteValue(&held) != 0;
    }
    case kVtFixedArray: {
      IValueTypeDescription* pDescription = type.pDescription();
      const CValueType* pElement = pDescription ? pDescription->pElementType() : nullptr;
      if (!pElement) return bRefuseKind(type);
      return bWriteElements(pStorage, pDescription->nElementCount(), pElement->nStorageSize(), *pElement);
    }
    case 112: case kVtDynamicArray:
      return bWriteArrayObject(pStorage);
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      return pScope ? bWriteObject(pScope, pStorage) : bRefuseKind(type);
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bWriteInstance(pStorage);
    default:
      return bRefuseKind(type);
  }
}

bool CJsonSerializer::bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept {
  return bHaveWriter() && bWriteValue(pStorage, type);
}

// Writes one value without the root check of bSerialize, so scalars are accepted. Records are not
// cleared here either: an instance written by one call is still known to the next.
bool CJsonSerializer::bWriteInto(const void* pStorage, const CValueType& type) noexcept {
  if (!bHaveWriter()) return false;
  if (!pStorage) return m_pWriter->bWriteValue(nullptr) != 0;
  return bWriteValue(static_cast<const uint8_t*>(pStorage), type);
}

bool CJsonSerializer::bWriteOutput(IVariable* pDestination) noexcept {
  CRefString text;
  if (!m_pWriter || !pDestination || !m_pWriter->pGetText(&text)) {
    SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  // The length is given in bytes, not in characters.
  return pDestination->bSetBytes(text.pBytes(), text.nByteLength(), u"JSON", pError());
}
