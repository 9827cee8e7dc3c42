// Writing JSON: each value through the component's writer, structures and
// instances as objects of their members, one-dimensional arrays as arrays.
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/serialization/JsonFormSink.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// The wide text of the counted string whose handle the storage holds (borrowed).
const char16_t* pszHandleText(const uint8_t* pStorage) {
  char* pHandle = LoadStorage<char*>(pStorage);
  // The reinterpret_cast treats the local copy of the handle as a CRefString without constructing
  // one, so no destructor runs and the count is left alone. The text belongs to the string the
  // storage refers to and has to be used while that storage still holds it.
  return reinterpret_cast<const CRefString*>(&pHandle)->pszGet();
}

// The n bytes of a plain number (1, 2, 4 or 8), each size copied as a whole.
void CopyPlain(uint8_t* pTo, const uint8_t* pFrom, uint32_t n) {
  switch (n) {
    case 1: std::memcpy(pTo, pFrom, 1); break;
    case 2: std::memcpy(pTo, pFrom, 2); break;
    case 4: std::memcpy(pTo, pFrom, 4); break;
    // The default branch copies eight bytes for whatever size is not 1, 2 or 4, so a caller must
    // not pass 0; bWriteScalar calls this only after nPlainScalarSize has given a nonzero size.
    default: std::memcpy(pTo, pFrom, 8); break;
  }
}

// Codes copied into a typed value and written as one JSON value.
bool bIsJsonScalar(uint16_t nCode) {
  return (nCode >= 1 && nCode <= 14) || nCode == 16 || nCode == 17 || nCode == 19 || (nCode >= 24 && nCode <= 27) ||
         nCode == 81 || nCode == 128 || nCode == 129;
}

}  // namespace

// Gives the byte size of the codes whose storage can be copied directly into a typed value. Zero
// means the code needs a real conversion: 5 gives 8 bytes, while 14 gives 0 and goes through
// bTypedValueFromStorage.
uint32_t CJsonSerializer::nPlainScalarSize(uint16_t nCode) noexcept {
  switch (nCode) {
    case 2: case 6: return 1;
    case 3: case 7: return 2;
    case 1: case 4: case 8: case 11: return 4;
    case 5: case 9: case 12: return 8;
    default: return 0;
  }
}

// The factory becomes this object's own and the destructor frees it. No writer exists yet;
// bHaveWriter makes it when the first value is written.
CJsonSerializer::CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions,
                                 IJsonFactory* pFactory) noexcept
    : CSerializer(pContext, pError, nOptions), m_pFactory(pFactory) {}

CJsonSerializer::CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions,
                                 IJsonWriter* pWriter) noexcept
    : CSerializer(pContext, pError, nOptions), m_pWriter(pWriter) {
  // The caller keeps its own reference to the writer; this one is balanced by the Release in the
  // destructor.
  if (m_pWriter) m_pWriter->AddRef();
}

CJsonSerializer::~CJsonSerializer() {
  if (m_pWriter) m_pWriter->Release();
  if (m_pFactory) m_pFactory->Free();
}

// Answers false in every case so that callers can return its result directly. The mask clears bit
// 0x100, so the error names the base code.
bool CJsonSerializer::bRefuseKind(const CValueType& type) noexcept {
  RefuseJsonKind(pError(), type.nCode() & 0xfeff);
  return false;
}

bool CJsonSerializer::bHaveWriter() noexcept {
  if (m_pWriter) return true;
  // The new writer is kept without an AddRef: the reference that comes with it is the one the
  // destructor releases. Later calls find m_pWriter set and go on with the same writer.
  if (m_pFactory) m_pWriter = m_pFactory->pNewWriter(pError());
  if (m_pWriter) return true;
  SetBadInput(pError(), u"Erreur interne");
  return false;
}

bool CJsonSerializer::bWriteScalar(const uint8_t* pStorage, const CValueType& type) noexcept {
  // The commonest kinds go to the writer's own operations, with no typed
  // value between (a value with the null mark takes the general road).
  switch (type.nCode()) {
    case kTypeInt32:
      return m_pWriter->bWriteInt32(LoadStorage<int32_t>(pStorage)) != 0;
    case kTypeString:
      if (bStorageHoldsHandle(type)) return m_pWriter->bWriteString(pszHandleText(pStorage)) != 0;
      break;
    default:
      break;
  }
  // Plain numbers are copied as they stand into the typed value kept for them.
  if (const uint32_t nSize = nPlainScalarSize(type.nCode())) {
    m_plain.SetType(type.nCode());
    CopyPlain(m_plain.pData(), pStorage, nSize);
    return m_pWriter->bWriteValue(&m_plain) != 0;
  }
  CTypedValue value;
  if (!bTypedValueFromStorage(pStorage, type, &value, kStorageKeepAnsiDates)) return bRefuseKind(type);
  return m_pWriter->bWriteValue(&value) != 0;
}

// Used for inline fixed arrays and for CArray data alike. An element may itself be an array or
// object, since each goes back through bWriteValue. With nCount 0 the array is opened and closed
// at once. On a failed element EndArray is not called, so the text is unfinished and the false
// answer must reach the caller.
bool CJsonSerializer::bWriteElements(const uint8_t* pElements, uint32_t nCount, uint32_t nStride,
                                     const CValueType& elementType) noexcept {
  const int32_t nSaved = m_pWriter->nBeginArray();
  for (uint32_t i = 0; i < nCount; ++i) {
    m_pWriter->WriteSeparator();
    // The index is widened before the multiplication: with 64-bit sizes, element 70000 at a stride
    // of 70000 lies at 4900000000, which a 32-bit product could not hold.
    if (!bWriteValue(pElements + size_t(i) * nStride, elementType)) return false;
  }
  m_pWriter->EndArray(nSaved);
  return true;
}

bool CJsonSerializer::bWriteArray(const CArray& array) noexcept {
  // Checked before the writer is touched, so a refused array leaves no opening bracket behind.
  if (array.nDimensions() > 1) {
    SetSerializerError(pError(), kErrJsonMultiDimension);
    return false;
  }
  return bWriteElements(array.pData(), array.nCount(), array.nElementSize(), array.ElementType());
}

bool CJsonSerializer::bWriteArrayObject(const uint8_t* pStorage) noexcept {
  const CArray* pArray = LoadStorage<CArray*>(pStorage);
  return pArray ? bWriteArray(*pArray) : m_pWriter->bWriteValue(nullptr) != 0;
}

// Writes names and values only; bWriteObject opens and closes the object around it. That is why
// the recursion into the bases yields one flat object and not nested ones.
bool CJsonSerializer::bWriteMembers(CMemberScope* pScope, const uint8_t* pData) noexcept {
  // Base members go into the same object, before the class's own.
  for (const SBaseLink& link : pScope->m_bases)
    if (!bWriteMembers(link.pBase, pData + link.nOffset)) return false;
  // The plan's members are indexes into m_variables, and names runs parallel to them. The
  // reference is held while nested values ask MemberPlan about other scopes, so it has to survive
  // those calls.
  const SMemberPlan& plan = m_descriptions.MemberPlan(pScope);
  for (size_t k = 0; k < plan.members.size(); ++k) {
    const CVariableEntry& member = *pScope->m_variables[plan.members[k]];
    m_pWriter->WriteName(plan.names[k].c_str());
    // A member's offset counts from the end of the base part: with a base part of 16 bytes and an
    // offset of 8, the value is read at pData + 24.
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

// Common ending when m_references does not accept an object: no link to an earlier object is
// written, the whole write fails.
bool CJsonSerializer::bRepeatedRecord() noexcept {
  SetBadInput(pError(), u"Erreur interne");
  return false;
}

bool CJsonSerializer::bWriteInstance(CInstance* pInstance) noexcept {
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)))
    return m_pWriter->bWriteValue(nullptr) != 0;
  CClassDescription* pClass = pInstance->pDescription();
  // The instance is handed to m_references before its members are walked, so one that leads back
  // to itself has already been recorded when it is met again.
  if (!m_references.FindOrAddWrittenObject(*this, kRecordInstance, pInstance, pClass, 0)) return bRepeatedRecord();
  return bWriteObject(pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
}

bool CJsonSerializer::bWriteStructRef(const uint8_t* pStorage, const CValueType& type) noexcept {
  const CStructInstance* pStructure = LoadStorage<CStructInstance*>(pStorage);
  if (!pStructure || !pStructure->pData()) return m_pWriter->bWriteValue(nullptr) != 0;
  CMemberScope* pScope = pStructure->pDescription();
  // The structure's own description comes first; the declared type's serves only when the
  // structure has none.
  if (!pScope) pScope = static_cast<CMemberScope*>(type.pDescription());
  if (!pScope) return bRefuseKind(type);
  // The record is keyed by the data address, not by the CStructInstance, so two of these over the
  // same data count as one object.
  if (!m_references.FindOrAddWrittenObject(*this, kRecordStructRef, pStructure->pData(), pScope, 0)) return bRepeatedRecord();
  return bWriteObject(pScope, pStructure->pData());
}

bool CJsonSerializer::bWriteOwnForm(CInstance* pObject, const CValueType& type) noexcept {
  if (!pObject || (pObject->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)))
    return m_pWriter->bWriteValue(nullptr) != 0;
  IOwnJsonForm* pForm = pOwnJsonForm(pObject->pDescription());
  if (!pForm) return bRefuseKind(type);
  if (!m_references.FindOrAddWrittenObject(*this, kRecordObject, pObject, pObject->pDescription(), 0)) return bRepeatedRecord();
  CFormSink sink(*this);
  // The object is opened here and closed below, so the form supplies just what goes between. The
  // search for a form comes earlier, so that a type without one is refused before anything is
  // written.
  const int32_t nSaved = m_pWriter->nBeginObject();
  const uint32_t nAnswer = pForm->nWriteOwnForm(pObject, &sink, sink.pTable(), pError());
  if (nAnswer == kOwnFormNotDone) return bRefuseKind(type);
  if (nAnswer != kOwnFormWritten) {
    // An error already set by the form is kept; the general one is set only if the form failed
    // without saying why.
    if (!pError()->bIsError()) SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  m_pWriter->EndObject(nSaved);
  return true;
}

// Writes each child of a variant tree node as a named member: the filter
// writes the child whole and has the walk skip it.
class CJsonSerializer::CNodeWriter final : public IVariantVisitor {
 public:
  explicit CNodeWriter(CJsonSerializer& owner) noexcept : m_owner(owner) {}
  bool bVisitValue(const char16_t*, IVariable*, void*) noexcept override { return false; }
  int32_t nFilterChild(CVariantMember& child) noexcept override {
    m_owner.m_pWriter->WriteName(child.Name().c_str());
    return m_owner.bWriteNode(child) ? 1 : 0;
  }
  // The filter lets a child through only when writing it failed, so a visit that gets here reports
  // failure.
  int32_t nVisitValue(const CTypedValue&) noexcept override { return kVisitorFailed; }

 private:
  CJsonSerializer& m_owner;
};

// A node without members is written as its plain value. One with members recurses through
// nVisitChildren and nFilterChild back to here, and m_nNodeDepth limits that nesting: a node at
// depth kMaxDepth is still written, the next level is refused.
bool CJsonSerializer::bWriteNode(CVariantMember& node) noexcept {
  if (!(node.nFlags() & kVariantHasMembers)) return bWriteHeld(node.Value());
  if (++m_nNodeDepth > kMaxDepth) {
    SetBadInput(pError(), u"Parametre incorrect");
    return false;
  }
  CNodeWriter writer(*this);
  const int32_t nSaved = m_pWriter->nBeginObject();
  const bool bDone = node.nVisitChildren(writer) == kVisitDone;
  // Going back down keeps siblings from adding up: under a root at depth 1, three branches in turn
  // each reach 2, not 2, 3 and 4.
  --m_nNodeDepth;
  if (bDone) m_pWriter->EndObject(nSaved);
  return bDone;
}

bool CJsonSerializer::bWriteHeld(const CTypedValue& value) noexcept {
  const uint16_t nCode = value.nLowType();
  // Code 0 is not in bIsJsonScalar; it is let through to the writer here, for held values.
  if (nCode == 0 || bIsJsonScalar(nCode)) return m_pWriter->bWriteValue(&value) != 0;
  if (const CArray* pArray = CArray::pFromTypedValue(value)) return bWriteArray(*pArray);
  switch (nCode) {
    case kVariantTreeCode: {
      CVariantMember* pNode = CVariantMember::pFromValue(value);
      return pNode ? bWriteNode(*pNode) : m_pWriter->bWriteValue(nullptr) != 0;
    }
    case kVariantArrayCode:  // a node whose array is gone
      return m_pWriter->bWriteValue(nullptr) != 0;
    case kInstanceValueCode: {
      CInstance* pInstance = pInstanceFromValue(value);
      // The own form is tried first, as bWriteInstance would write the object's members instead.
      // The type built here serves only to name the kind if bWriteOwnForm refuses.
      if (pInstance && pOwnJsonForm(pInstance->pDescription()))
        return bWriteOwnForm(pInstance, CValueType(kVtNamedType, 0));
      return bWriteInstance(pInstance);
    }
    default:
      return bRefuseKind(CValueType(nCode, 0));
  }
}

// Central dispatch by declared type; elements and members come back here, so nesting of any mix is
// handled by recursion.
bool CJsonSerializer::bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  if (bIsJsonScalar(nCode)) return bWriteScalar(pStorage, type);
  switch (nCode) {
    case kTypeVariant:
      // The temporary CHeldTypedValue lives until the end of the full expression, so the value
      // stays usable throughout bWriteHeld.
      return bWriteHeld(CHeldTypedValue(pStorage).Value());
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
      // An inline structure is part of its owner's bytes and cannot contain itself, so it is not
      // recorded in m_references.
      return pScope ? bWriteObject(pScope, pStorage) : bRefuseKind(type);
    }
    case kVtDynamicStructure:
      return bWriteStructRef(pStorage, type);
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bWriteInstance(CObjectSlot(const_cast<uint8_t*>(pStorage)).pInstance());
    case kVtNamedType:
      return bWriteOwnForm(LoadStorage<CInstance*>(pStorage), type);
    default:
      return bRefuseKind(type);
  }
}

// An object with its own JSON form is kept as root here; everything else, null storage and null
// objects included, is left to the base class's decision.
uint32_t CJsonSerializer::nAcceptRoot(const void* pStorage, const CValueType& type) noexcept {
  if ((type.nCode() & 0xfeff) == kVtNamedType && pStorage) {
    const CInstance* pObject = LoadStorage<CInstance*>(static_cast<const uint8_t*>(pStorage));
    if (pObject && pOwnJsonForm(pObject->pDescription())) return nKeepRoot(pStorage, type);
  }
  return CSerializer::nAcceptRoot(pStorage, type);
}

bool CJsonSerializer::bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept {
  return bHaveWriter() && bWriteValue(pStorage, type);
}

bool CJsonSerializer::bWriteInto(const void* pStorage, const CValueType& type) noexcept {
  if (!bHaveWriter()) return false;
  // Missing storage becomes a JSON null, not an error.
  if (!pStorage) return m_pWriter->bWriteValue(nullptr) != 0;
  return bWriteValue(static_cast<const uint8_t*>(pStorage), type);
}

// Has to follow a write: it does not create a writer, so without one it fails. The length passed
// on is in bytes, not characters.
bool CJsonSerializer::bWriteOutput(IVariable* pDestination) noexcept {
  CRefString text;
  if (!m_pWriter || !pDestination || !m_pWriter->pGetText(&text)) {
    SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  return pDestination->bSetBytes(text.pBytes(), text.nByteLength(), u"JSON", pError());
}
