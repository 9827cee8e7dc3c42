/*
 * Runs the steps common to every format, which itself supplies the reading and writing of roots,
 * records and output. A run drops the records of the one before, accepts a root into m_pRoot and
 * m_rootType, writes or reads it, and then works through the records still pending. The variable
 * versions first visit the variable to learn whether its root is plain storage, an object or a
 * collection member. The last functions serve reading: they settle which class a record means,
 * which instance takes its data and how a place receives it.
 */
#include "vm/variables/serialization/Serializer.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/memberaccess/MemberVisits.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/types/variablemodel/IVariable.h"

bool bIsSerializableRoot(uint16_t nCode) noexcept {
  // The mask clears bit 0x100, so a code counts the same with or without it: 0x16F is compared as
  // 0x6F.
  switch (nCode & 0xfeff) {
    case kVtFixedArray: case kVtDynamicArray: case kVtStructure:
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
    case kVtArray: case kVtMemberObject:  // associative arrays; lists, queues and stacks
      return true;
    default:
      return false;
  }
}

bool bShapeArray(CArray* pArray, uint32_t nDimensions, const int32_t* pSizes, CExecContext* pContext,
                 CXError* pError) noexcept {
  // An array with no dimensions yet has to be initialised, keeping its kind; one that already has
  // some is redimensioned.
  if (pArray->nDimensions() == 0)
    return pArray->bInitDimensions(nDimensions, pSizes, pArray->nKind(), nullptr, pContext, pError);
  return pArray->bRedimension(nDimensions, pSizes, pContext, pError);
}

// Answers indexes into m_variables in ascending order, not the members themselves.
std::vector<uint32_t> SerializedMembers(CMemberScope* pScope) noexcept {
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i)
    if (bSerialised(*pScope, i, 0)) members.push_back(i);
  return members;
}

std::u16string SerializedName(const CVariableEntry& member) {
  std::u16string name;
  // An empty display name counts as none, so the attribute cannot leave a member without a name.
  if (member.pAttributes && member.pAttributes->bText(kAttrDisplayName, &name) && !name.empty()) return name;
  return member.name;
}

CSerializer::CSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept
    : m_pContext(pContext), m_pError(pError), m_nOptions(nOptions) {}

CSerializer::~CSerializer() { ReleaseRecords(); }

// Must run before a root is accepted, not after: an object root is held in m_rootObject, which
// this empties.
void CSerializer::ReleaseRecords() noexcept {
  m_references.Clear();
  m_descriptions.ClearPlans();
  StoreObject(m_rootObject, nullptr);
}

// kRootNotSerializable leaves the error for bRefuseRoot to set, while kRootError means it is
// already set here. Null storage skips the instance check and is refused by nKeepRoot.
uint32_t CSerializer::nAcceptRoot(const void* pStorage, const CValueType& type) noexcept {
  m_pRoot = nullptr;
  if (!bIsSerializableRoot(type.nCode())) return kRootNotSerializable;
  if (pStorage && bIsInstanceCode(type.nCode())) {
    // A class instance root must be usable.
    CInstance* pInstance = CObjectSlot(const_cast<void*>(pStorage)).pInstance();
    if (!pInstance) {
      SetSerializerError(m_pError, kErrRootInstanceNull);
      return kRootError;
    }
    if (!bUsable(pInstance)) {
      SetSerializerError(m_pError, kErrRootInstanceReleased);
      m_pError->AddText(u"Classe:VerifieValidite");
      return kRootError;
    }
  }
  return nKeepRoot(pStorage, type);
}

uint32_t CSerializer::nKeepRoot(const void* pStorage, const CValueType& type) noexcept {
  m_pRoot = nullptr;
  if (!pStorage) return kRootNotSerializable;
  // The const is cast away because the same pointer serves reading, which fills the root through
  // it.
  m_pRoot = static_cast<uint8_t*>(const_cast<void*>(pStorage));
  m_rootType = type;
  return kRootStored;
}

uint32_t CSerializer::nAcceptObjectRoot(CInstance* pInstance) noexcept {
  if (!bUsable(pInstance)) return kRootNotSerializable;
  // Holding the object in m_rootObject lets it be passed on as storage and type like other roots,
  // and keeps it until ReleaseRecords.
  StoreObject(m_rootObject, pInstance);
  return nAcceptRoot(m_rootObject, CValueType(kVtNamedType, 0));
}

bool CSerializer::bSerialize(const void* pStorage, const CValueType& type, IVariable* pDestination) noexcept {
  ReleaseRecords();
  if (const uint32_t nAnswer = nAcceptRoot(pStorage, type); nAnswer != kRootStored) return bRefuseRoot(nAnswer);
  // The root goes first because writing it is what brings up the pending records. A failure at any
  // step skips the output. The records stay after the return, until the next run or the
  // destructor.
  return bWriteRoot(m_pRoot, m_rootType) && bWritePendingRecords() && bWriteOutput(pDestination);
}

bool CSerializer::bDeserialize(IVariable* pSource, void* pStorage, const CValueType& type) noexcept {
  // The input is read before anything else, so a source that cannot be read leaves the root
  // untouched.
  if (!bReadInput(pSource)) return false;
  ReleaseRecords();
  if (const uint32_t nAnswer = nAcceptRoot(pStorage, type); nAnswer != kRootStored) return bRefuseRoot(nAnswer);
  // The result is kept aside so that the records are released after a failure as well as after
  // success.
  const bool bDone = bReadRoot(m_pRoot, m_rootType) && bResolvePending();
  ReleaseRecords();
  return bDone;
}

namespace {

// Takes the root a variable hands over through its own visit operation: a
// plain value by its storage and type, an object (an instance as a
// variable), or a collection member of one instance (code 109).
class CRootVisitor final : public IVariableVisitor {
 public:
  explicit CRootVisitor(CSerializer& serializer) noexcept : m_serializer(serializer) {}
  bool bVisitValue(const char16_t*, IVariable* pValue, void*) noexcept override {
    // The instance test goes first, so an instance is taken as an object even when it also has a
    // type record. A null value, or one with no type, keeps the initial kRootNotSerializable.
    const CValueType* pType = pValue ? pValue->pGetValueTypeRecord() : nullptr;
    if (pValue && pValue->nGetKind() == kVariableKindInstance)
      m_nAnswer = m_serializer.nAcceptObjectRoot(static_cast<CInstance*>(pValue));
    else if (pType)
      m_nAnswer = m_serializer.nAcceptRoot(pValue->pGetData(), *pType);
    m_bStored = m_nAnswer == kRootStored;
    return m_bStored;
  }
  // Keeps the address of ref, which the caller uses after bVisit returns, so the variable must
  // keep ref alive for the whole run. m_nAnswer is not changed here, so success has to be read
  // from bStored.
  int32_t nVisitMemberRef(CCollectionMemberRef& ref, void*) noexcept override {
    if (!bUsable(ref.pInstance())) return kVisitorStop;
    m_pMemberRef = &ref;
    m_bStored = true;
    return kVisitorDone;
  }
  bool bStored() const noexcept { return m_bStored; }
  uint32_t nAnswer() const noexcept { return m_nAnswer; }
  CCollectionMemberRef* pMemberRef() const noexcept { return m_pMemberRef; }

 private:
  CSerializer& m_serializer;
  bool m_bStored = false;
  uint32_t m_nAnswer = kRootNotSerializable;
  CCollectionMemberRef* m_pMemberRef = nullptr;
};

}  // namespace

bool CSerializer::bRefuseRoot(uint32_t nAnswer) noexcept {
  // A root refused with an error of its own (an unusable instance) keeps it.
  if (nAnswer != kRootError) SetSerializerError(m_pError, kErrSerializeBadRoot);
  return false;
}

// Refuses any collection member with the same error as a root of an unsuitable type.
bool CSerializer::bWriteMemberRoot(CInstance*, const CCollectionMember&) noexcept {
  SetSerializerError(m_pError, kErrSerializeBadRoot);
  return false;
}

bool CSerializer::bReadMemberRoot(CInstance*, const CCollectionMember&) noexcept {
  SetSerializerError(m_pError, kErrSerializeBadRoot);
  return false;
}

bool CSerializer::bSerializeVariable(IVariable* pRoot, IVariable* pDestination) noexcept {
  ReleaseRecords();
  CRootVisitor root(*this);
  if (!pRoot || !pRoot->bVisit(&root, nullptr) || !root.bStored()) return bRefuseRoot(root.nAnswer());
  const CCollectionMemberRef* pRef = root.pMemberRef();
  const bool bWritten = pRef ? bWriteMemberRoot(pRef->pInstance(), *pRef->pMember()) : bWriteRoot(m_pRoot, m_rootType);
  return bWritten && bWritePendingRecords() && bWriteOutput(pDestination);
}

bool CSerializer::bDeserializeVariable(IVariable* pSource, IVariable* pRoot) noexcept {
  // A variable that refuses changes is turned away before the source is even read.
  if (!pRoot || pRoot->bRefuseChange(m_pError) || !bReadInput(pSource)) return false;
  ReleaseRecords();
  CRootVisitor root(*this);
  if (!pRoot->bVisit(&root, nullptr) || !root.bStored()) return bRefuseRoot(root.nAnswer());
  const CCollectionMemberRef* pRef = root.pMemberRef();
  const bool bDone = (pRef ? bReadMemberRoot(pRef->pInstance(), *pRef->pMember()) : bReadRoot(m_pRoot, m_rootType)) &&
                     bResolvePending();
  ReleaseRecords();
  return bDone;
}

// The declared class is tried first, and either of its names is enough; the resolver is asked only
// when neither matches. An inheritance depth of 0 means the class found is unrelated to the
// declared one. Without a declared class, whatever the resolver finds is accepted.
CClassDescription* CSerializer::pClassForEntry(const SClassEntry& entry, CClassDescription* pDeclared) noexcept {
  CClassDescription* pFound = nullptr;
  if (pDeclared && (entry.shortName == pDeclared->Name() || entry.qualifiedName == pDeclared->FullName()))
    pFound = pDeclared;
  else if (m_pResolver)
    pFound = m_pResolver->pFindClass(entry.shortName.c_str(), entry.qualifiedName.c_str(), m_pError);
  // Only the declared class or one derived from it may be rebuilt.
  if (!pFound || (pDeclared && pFound->nInheritanceDepth(pDeclared) == 0)) {
    SetBadInput(m_pError, u"Classe incompatible");
    return nullptr;
  }
  return pFound;
}

bool CSerializer::bFillPlace(const SWaitingPlace& place, CInstance* pInstance) noexcept {
  if (bIsInstancePlace(place)) {
    CObjectSlot slot(place.pStorage);
    // Null empties the slot, and with no object there is no class to check.
    if (!pInstance) return slot.bAssignUnchecked(nullptr, nullptr, m_pContext);
    return slot.bAssign(pDeclaredClass(place), nullptr, pInstance, m_pContext, m_pError);
  }
  if (bIsVariantPlace(place)) {
    CTypedValue value;
    if (!bStoreInstanceInValue(pInstance, &value)) {
      SetBadInput(m_pError, u"Erreur interne");
      return false;
    }
    StoreInVariant(place.pStorage, value);
    return true;
  }
  // An object place takes only an object of its declared type.
  INamedType* pType = pDeclaredObjectType(place);
  // A null object, or a place with no declared type, has nothing to compare and goes straight to
  // the store.
  if (pInstance && pType && !bIsOfNamedType(pInstance->pDescription(), pType)) {
    SetBadInput(m_pError, u"Classe incompatible");
    return false;
  }
  StoreObject(place.pStorage, pInstance);
  return true;
}

// The held object's class wins when the name is empty or matches. With a Circle held, an empty
// name gives Circle, while "Square" goes to the resolver. With no name and no usable object the
// answer is null, and no error is set here.
CClassDescription* CSerializer::pObjectClass(std::u16string_view name, INamedType* pType, CInstance* pHeld) noexcept {
  CClassDescription* pClass = nullptr;
  if (bUsable(pHeld) &&
      (name.empty() || bSameName(pHeld->pDescription()->Name().c_str(), std::u16string(name).c_str())))
    pClass = pHeld->pDescription();
  else if (!name.empty()) {
    SClassEntry entry;
    // Only one name is known, so it serves as both the short and the qualified one. No declared
    // class is passed; the check against pType below takes its place.
    entry.shortName = entry.qualifiedName = std::u16string(name);
    pClass = pClassForEntry(entry, nullptr);
  }
  if (!pClass) return nullptr;
  if (pType && !bIsOfNamedType(pClass, pType)) {
    SetBadInput(pError(), u"Classe incompatible");
    return nullptr;
  }
  return pClass;
}

// Reuses the held object only when its class is exactly pClass; one of a derived class is not
// enough. Reuse keeps the object's identity, so others that refer to it see the values read.
CInstance* CSerializer::pInstanceForPlace(CInstance* pHeld, CClassDescription* pClass) noexcept {
  if (bUsable(pHeld) && pHeld->pDescription() == pClass) {
    // Gives the caller a count of its own, apart from the one the place already holds.
    pHeld->AddRef();
    return pHeld;
  }
  return CInstance::pCreate(pClass, m_pContext, pClass->Name().c_str(), m_pError);
}
