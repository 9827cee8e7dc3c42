// Reading JSON: the text parsed by the component, then the destination
// walked and filled from the JSON values; members matched by exact name.
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/arrays/Array.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/instances/ObjectSlot.h"
#include "vm/serialization/InlineAnsiText.h"
#include "vm/serialization/JsonDateText.h"
#include "vm/serialization/JsonSerializer.h"
#include "vm/serialization/SerializerErrors.h"
#include "vm/storage/StorageValues.h"
#include "vm/variables/IVariable.h"
#include "vm/variables/VariableErrors.h"

namespace {

// These codes also pass bIsScalarTarget, so bReadValue sends them to bReadScalar, which takes them
// from a JSON text only.
bool bIsDateCode(uint16_t nCode) {
  return nCode == 24 || nCode == 25 || nCode == 26 || nCode == 128 || nCode == 129;
}

// Codes read from one JSON scalar.
bool bIsScalarTarget(uint16_t nCode) {
  // The caller has already cleared bit 8 of the code. Codes outside these ranges go on to the
  // switch in bReadValue.
  return (nCode >= 1 && nCode <= 14) || nCode == 16 || nCode == 17 || nCode == 19 || (nCode >= 21 && nCode <= 27) ||
         nCode == 81 || nCode == 128 || nCode == 129;
}

// Holds one reference on a JSON interface for a scope.
template <typename T>
class CHeld {
 public:
  // Takes over a reference the caller already has, without adding one. The pointer may be null, so
  // users test get() before going through it.
  explicit CHeld(T* p) noexcept : m_p(p) {}
  ~CHeld() {
    if (m_p) m_p->Release();
  }
  // A copy would release the same reference a second time.
  CHeld(const CHeld&) = delete;
  CHeld& operator=(const CHeld&) = delete;
  T* operator->() const noexcept { return m_p; }
  T* get() const noexcept { return m_p; }

 private:
  T* m_p;
};

// Counts the nesting of one read.
class CDepth {
 public:
  // The count goes up here and down in the destructor, so every return path of bReadValue restores
  // it.
  explicit CDepth(uint32_t& n) noexcept : m_n(++n) {}
  ~CDepth() { --m_n; }
  // The root value has depth 1. Scalars count too: a number inside 64 nested arrays has depth 65
  // and is refused.
  bool bTooDeep() const noexcept { return m_n > CJsonSerializer::kMaxDepth; }

 private:
  uint32_t& m_n;
};

}  // namespace

// Answers the member together with the start of its owner's data, not the member's own address;
// bReadMember adds the rest. A member found in a base at 16, inside a base at 8, gives pData + 24.
// Own members come first, so one of them hides a base member of the same name.
const CVariableEntry* CJsonSerializer::pFindMember(CMemberScope* pScope, const char16_t* pszName, uint8_t* pData,
                                                   CMemberScope** ppOwner, uint8_t** ppData) noexcept {
  const SMemberPlan& plan = MemberPlan(pScope);
  // names and members run in parallel: names[k] belongs to the variable whose index is members[k].
  for (size_t k = 0; k < plan.members.size(); ++k) {
    if (plan.names[k] == pszName) {
      *ppOwner = pScope;
      *ppData = pData;
      return pScope->m_variables[plan.members[k]];
    }
  }
  for (const SBaseLink& link : pScope->m_bases)
    if (const CVariableEntry* pFound = pFindMember(link.pBase, pszName, pData + link.nOffset, ppOwner, ppData))
      return pFound;
  return nullptr;
}

const CVariableEntry* CJsonSerializer::pLookUpMember(CMemberScope* pScope, const char16_t* pszName, uint8_t* pData,
                                                     CMemberScope** ppOwner, uint8_t** ppData) noexcept {
  // Bounds the table for inputs whose names do not share texts.
  constexpr size_t kMaxNamesKept = 4096;
  // The key holds the address of the name, not its characters, so equal names at two addresses
  // simply take two entries.
  const SNameInScope key{pScope, pszName};
  if (const auto it = m_found.find(key); it != m_found.end()) {
    *ppOwner = it->second.pOwner;
    *ppData = pData + it->second.nDataOffset;
    return it->second.pMember;
  }
  // A name that matches nothing is kept as well, with a null member, so an ignored JSON member
  // repeated in many objects is searched for once.
  const CVariableEntry* pMember = pFindMember(pScope, pszName, pData, ppOwner, ppData);
  if (m_found.size() < kMaxNamesKept) {
    try {
      // The owner's data is kept as an offset because the same class is read at many addresses. An
      // owner found 24 bytes into one object is found 24 bytes into the next one too.
      m_found.emplace(key, SFoundMember{pMember, pMember ? *ppOwner : nullptr,
                                        pMember ? uint32_t(*ppData - pData) : 0});
    } catch (...) {
      // Out of memory: the name is looked up again next time.
    }
  }
  return pMember;
}

bool CJsonSerializer::bReadInput(IVariable* pSource) noexcept {
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  if (!m_pFactory || !pSource) {
    SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  if (!pSource->bGetBytes(&pBytes, &nLength, u"JSON", pError())) return false;
  const char* pText = static_cast<const char*>(pBytes);
  // The parser reads up to a zero byte: one inside the text would hide the rest.
  if (nLength && std::memchr(pText, 0, nLength)) {
    SetBadInput(pError(), u"Parametre incorrect");
    return false;
  }
  // The copy supplies the closing zero byte the parser reads up to; the source gives only a
  // length.
  std::string text(pText ? pText : "", nLength);
  // The keys are addresses of texts in the previous tree. Once that tree is released, a new name
  // could lie at an old address and find the wrong member.
  m_found.clear();
  if (m_pRoot) m_pRoot->Release();
  m_pRoot = m_pFactory->pParse(text.c_str(), pError());
  return m_pRoot != nullptr;
}

// Needs a successful bReadInput first, since bReadValue uses m_pRoot without a null test.
bool CJsonSerializer::bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept {
  return bReadValue(m_pRoot, pStorage, type);
}

bool CJsonSerializer::bStoreScalar(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept {
  // A plain number of the member's own type is copied as it stands.
  if (value.nType() == type.nCode()) {
    // A size of 0 means the storage is not a plain copy of the value's data, so even equal types
    // go on to the conversion below.
    if (const uint32_t nSize = nPlainScalarSize(type.nCode())) {
      std::memcpy(pStorage, value.pData(), nSize);
      return true;
    }
  }
  const uint16_t nCode = type.nCode() & 0xfeff;
  // Codes 21 to 23 are written by bStoreInlineAnsi, the others by the general conversion into
  // storage.
  const bool bStored = nCode >= 21 && nCode <= 23
                           ? bStoreInlineAnsi(value, pStorage, type)
                           : !IsFailure(nConvertIntoStorage(value.pData(), value.nType(), pStorage, type, 0));
  if (!bStored) {
    ReportConversionFailure(pError(), value.nType(), nCode);
    return false;
  }
  return true;
}

bool CJsonSerializer::bReadScalar(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  // A JSON null, an object and an array all end in the same error here: null does not reset a
  // scalar member, it fails the read.
  const CTypedValue* pScalar = pValue->bIsNull() ? nullptr : pValue->pScalar();
  if (!pScalar) {
    SetSerializerError(pError(), kErrJsonNoValue);
    return false;
  }
  if (!bIsDateCode(nCode)) return bStoreScalar(*pScalar, pStorage, type);
  // Conversion changes the value in place, so it works on a copy and leaves the scalar in the
  // parsed tree as it was.
  CTypedValue value(*pScalar);
  const char16_t* pszText = nullptr;
  CTypedValue date;
  // The order matters: only texts are converted, and the wide text is fetched after the
  // conversion. pszText belongs to value, which therefore has to stay unchanged until the date is
  // parsed.
  const bool bText = (value.nLowType() == kTypeString || value.nLowType() == kTypeAnsiString) &&
                     value.nConvert(kTypeString, 0, nullptr) < 100 && value.nGetTextW(&pszText) == 0;
  if (!bText || !bParseJsonDateText(pszText ? pszText : u"", &date)) {
    ReportConversionFailure(pError(), value.nType(), nCode);
    return false;
  }
  // The parsed date still passes through bStoreScalar, which brings it into the particular date
  // code of the member.
  return bStoreScalar(date, pStorage, type);
}

bool CJsonSerializer::bReadArray(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  IValueTypeDescription* pDescription = type.pDescription();
  const CValueType* pDeclared = pDescription ? pDescription->pElementType() : nullptr;
  // A fixed array has its elements directly in pStorage, while the other kinds store a pointer to
  // an array object there. Loading a pointer from a fixed array would misread element bytes.
  CArray* pArray = nCode == kVtFixedArray ? nullptr : LoadStorage<CArray*>(pStorage);
  if (nCode != kVtFixedArray && pValue->bIsNull()) {
    // A JSON null leaves no array object.
    if (pArray) pArray->Release(pContext());
    StoreStorage<CArray*>(pStorage, nullptr);
    return true;
  }
  if (pArray && pArray->nDimensions() > 1) {
    SetSerializerError(pError(), kErrJsonMultiDimension);
    return false;
  }
  CHeld<IJsonArray> elements(pValue->pArray());
  if (!elements.get()) {
    SetSerializerError(pError(), kErrJsonNotArray);
    return false;
  }
  const int32_t nCount = elements->nCount();
  if (nCode == kVtFixedArray) {
    // Fewer elements than declared are accepted. Three JSON elements for a fixed array of five
    // fill places 0 to 2 and leave 3 and 4 with their old values; six are refused before anything
    // is written.
    if (!pDeclared || nCount < 0 || uint32_t(nCount) > pDescription->nElementCount()) {
      SetBadInput(pError(), u"Parametre incorrect");
      return false;
    }
    for (int32_t i = 0; i < nCount; ++i) {
      CHeld<IJsonValue> element(elements->pElementAt(i));
      // Elements lie one storage size apart: with 4-byte elements, number 2 is at byte 8. The
      // index is widened first so that the product is not cut to 32 bits.
      if (!element.get() || !bReadValue(element.get(), pStorage + size_t(i) * pDeclared->nStorageSize(), *pDeclared))
        return false;
    }
    return true;
  }
  if (!pArray) {
    // The declared element type is needed only to make a missing array; an existing one brings its
    // own.
    if (!pDeclared) return bRefuseKind(type);
    if (!(pArray = pNewArray(kArrayInstantiated, *pDeclared))) {
      SetBadInput(pError(), u"Erreur interne");
      return false;
    }
    // The slot holds the new array from here on, so a failure further down leaves it there with
    // the elements read so far.
    StoreStorage(pStorage, pArray);
  }
  // The old elements go; the array takes the JSON element count.
  const int32_t nNone = 0;
  // Passing through a count of 0 matters for instances: bReadInstance fills an object it finds in
  // a slot, so leftover elements would be written into instead of replaced.
  if (!bShapeArray(pArray, 1, &nNone, pContext(), pError()) || !bShapeArray(pArray, 1, &nCount, pContext(), pError()))
    return false;
  for (int32_t i = 0; i < nCount; ++i) {
    CHeld<IJsonValue> element(elements->pElementAt(i));
    if (!element.get() || !bReadValue(element.get(), pArray->pElementAtLinear(uint32_t(i)), pArray->ElementType()))
      return false;
  }
  return true;
}

bool CJsonSerializer::bReadMember(IJsonValue* pValue, CMemberScope* pScope, const CVariableEntry& member,
                                  uint8_t* pData) noexcept {
  // pData is the start of the owner's data. With a base part of 8 bytes and a member offset of 4,
  // the value is stored at pData + 12.
  if (bReadValue(pValue, pData + pScope->m_nBasePartSize + member.nOffset, member.type)) return true;
  // Every enclosing member adds its name as the failure returns through it, so an error deep
  // inside carries the path that leads to it.
  PrependMemberFailure(pError(), member.name.c_str(), pScope->Name().c_str());
  return false;
}

bool CJsonSerializer::bReadObject(IJsonValue* pValue, CMemberScope* pScope, uint8_t* pData) noexcept {
  // The members are walked in place: each name and value borrowed, never
  // held or copied.
  class CMembers final : public IJsonVisitor {
   public:
    CMembers(CJsonSerializer& reader, CMemberScope* pScope, uint8_t* pData) noexcept
        : m_reader(reader), m_pScope(pScope), m_pData(pData) {}
    int32_t nVersion() noexcept override { return 1; }
    // Only the member walk is used with this visitor, so the callbacks for other kinds of value
    // answer failure.
    int32_t nScalar(CTypedValue*) noexcept override { return kJsonFailed; }
    int32_t nObject(IJsonObject*) noexcept override { return kJsonFailed; }
    int32_t nArray(IJsonArray*) noexcept override { return kJsonFailed; }
    int32_t nElement(IJsonValue*) noexcept override { return kJsonFailed; }
    int32_t nMember(JsonNameKey* pName, IJsonValue* pMemberValue) noexcept override {
      CMemberScope* pOwner = nullptr;
      uint8_t* pOwnerData = nullptr;
      const CVariableEntry* pMember = m_reader.pLookUpMember(m_pScope, pName->name, m_pData, &pOwner, &pOwnerData);
      if (!pMember) return kJsonDone;  // JSON members that match no member are ignored
      // A member that cannot be read stops the walk. Members stored before it keep their new
      // values; nothing is rolled back.
      return m_reader.bReadMember(pMemberValue, pOwner, *pMember, pOwnerData) ? kJsonDone : kJsonStop;
    }

   private:
    CJsonSerializer& m_reader;
    CMemberScope* m_pScope;
    uint8_t* m_pData;
  };
  CHeld<IJsonObject> members(pValue->pObject());
  if (!members.get()) {
    SetSerializerError(pError(), kErrJsonNotObject);
    return false;
  }
  // Only members named in the JSON object are written, so the rest of the destination keeps what
  // it had.
  CMembers reader(*this, pScope, pData);
  return members->nVisitMembers(&reader) == kJsonDone;
}

bool CJsonSerializer::bReadInstance(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept {
  CObjectSlot slot(pStorage);
  if (pValue->bIsNull()) return slot.bAssignUnchecked(nullptr, nullptr, pContext());
  auto* pDeclared = static_cast<CClassDescription*>(type.pDescription());
  // Tested before the slot is touched: a JSON value of the wrong kind then neither creates an
  // instance nor replaces the one held.
  CHeld<IJsonObject> probe(pValue->pObject());
  if (!probe.get()) {
    SetSerializerError(pError(), kErrJsonNotObject);
    return false;
  }
  CInstance* pInstance = slot.pInstance();
  // A usable instance is filled in place, so whoever else refers to it sees the new values too. An
  // empty slot, or one with a destroyed or placeholder instance, gets a new object.
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) {
    // A new instance of the declared class: the input names no class.
    if (!pDeclared) return bRefuseKind(type);
    pInstance = CInstance::pCreate(pDeclared, pContext(), pDeclared->Name().c_str(), pError());
    if (!pInstance) return false;
    const bool bStored = slot.bAssign(pDeclared, nullptr, pInstance, pContext(), pError());
    // Gives up the count from pCreate whether or not the slot accepted the instance. After a
    // successful bAssign the slot keeps its own, and the pointer is read from it again below.
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    if (!bStored) return false;
    pInstance = slot.pInstance();
  }
  // The class comes from the instance, not from the declaration, so members of a derived class are
  // matched as well.
  CClassDescription* pClass = pInstance->pDescription();
  return bReadObject(pValue, pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
}

// Chooses the reader by type code. The array, object and instance readers call back into this
// method for their elements and members, so the depth test here bounds the whole recursion.
bool CJsonSerializer::bReadValue(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept {
  CDepth depth(m_nDepth);
  if (depth.bTooDeep()) {
    SetBadInput(pError(), u"Parametre incorrect");
    return false;
  }
  const uint16_t nCode = type.nCode() & 0xfeff;
  if (bIsScalarTarget(nCode)) return bReadScalar(pValue, pStorage, type);
  switch (nCode) {
    case kTypeVariant: {
      const CTypedValue* pScalar = pValue->bIsNull() ? nullptr : pValue->pScalar();
      // A variant takes a scalar or null; JSON objects and arrays are refused because nothing
      // tells which type to build.
      if (!pScalar && !pValue->bIsNull()) return bRefuseKind(type);
      // The variant's storage is one whole typed value.
      alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
      // The value's bytes are moved into an aligned buffer, assigned there and moved back, so
      // pStorage itself needs no alignment. Assign works on the old content, and the buffer is not
      // destroyed afterwards, since the bytes copied back now own what it held.
      std::memcpy(held, pStorage, sizeof held);
      reinterpret_cast<CTypedValue*>(held)->Assign(pScalar ? *pScalar : CTypedValue());
      std::memcpy(pStorage, held, sizeof held);
      return true;
    }
    case kVtFixedArray: case 112: case kVtDynamicArray:
      return bReadArray(pValue, pStorage, type);
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      // A structure lies directly in its place, so pStorage already is the start of its data.
      return pScope ? bReadObject(pValue, pScope, pStorage) : bRefuseKind(type);
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bReadInstance(pValue, pStorage, type);
    default:
      return bRefuseKind(type);
  }
}
