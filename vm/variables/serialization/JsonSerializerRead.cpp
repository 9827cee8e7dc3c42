// Reading JSON: the component tells the text's values in order (after
// checking the whole text) and they go straight into the destination's
// storage; members matched by exact name, arrays shaped once to the count.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/JsonFormSink.h"
#include "vm/variables/serialization/JsonDateText.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/serialization/ReadValueStore.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bIsDateCode(uint16_t nCode) {
  return nCode == 24 || nCode == 25 || nCode == 26 || nCode == 128 || nCode == 129;
}

// Codes read from one JSON scalar.
bool bIsScalarTarget(uint16_t nCode) {
  return (nCode >= 1 && nCode <= 14) || nCode == 16 || nCode == 17 || nCode == 19 || (nCode >= 21 && nCode <= 27) ||
         nCode == 81 || nCode == 128 || nCode == 129;
}

// What a JSON value is, as the reader meets its beginning.
enum class EJson { kScalar, kObject, kArray };

// Gives elements their initial values again. On failure nothing is left to
// free in them.
bool bResetElements(const CValueType& type, uint8_t* pData, uint32_t nCount, CExecContext* pContext,
                    CXError* pError) noexcept {
  FreeElements(type, pData, nCount, pContext);
  if (bInitElements(type, pData, nCount, nullptr, pContext, pError)) return true;
  std::memset(pData, 0, size_t(nCount) * type.nStorageSize());
  return false;
}

}  // namespace

// Follows the events of one text: a stack of the containers being filled,
// each value going where the container it is in says.
class CJsonSerializer::CEventReader final : public IJsonEvents {
 public:
  CEventReader(CJsonSerializer& owner, uint8_t* pRoot, const CValueType& rootType) noexcept
      : m_owner(owner), m_next{pRoot, &rootType} {}

  int32_t nVersion() noexcept override { return 1; }
  int32_t bBeginObject(int32_t) noexcept override { return bValue(EJson::kObject, nullptr, 0); }
  int32_t bBeginArray(int32_t nCount) noexcept override { return bValue(EJson::kArray, nullptr, nCount); }
  int32_t bScalar(CTypedValue* pValue) noexcept override { return bValue(EJson::kScalar, pValue, 0); }
  int32_t bEndObject() noexcept override { return bEnd(); }
  int32_t bEndArray() noexcept override { return bEnd(); }
  int32_t bMemberName(const char16_t* pszName, int32_t nLength) noexcept override;
  ~CEventReader() { ReleaseFrames(); }

 private:
  // Where the next value goes; a null storage skips it. A refilled target
  // is a kept structure element whose old members are still there.
  struct STarget {
    uint8_t* pStorage;
    const CValueType* pType;
    bool bRefill = false;
    CVariantMember* pNode = nullptr;  // a variant tree node instead of storage
  };
  // A container being filled: an object's scope and data, or an array's
  // elements (in an array object, or fixed in place). Kept structure
  // elements are refilled in place rather than reset first: the object's
  // frame records the members it stored and resets the others as it ends,
  // and elements [nRefillFrom, nRefillEnd) of an array still wait for theirs.
  struct SFrame {
    const JsonMembers* pMembers = nullptr;  // null for an array or a tree node
    CVariantMember* pNode = nullptr;        // a tree node receiving members (one reference)
    IOwnJsonForm* pOwnForm = nullptr;       // reads pObject from pNode's members at the end
    CInstance* pObject = nullptr;
    uint8_t* pData = nullptr;               // the scope's data or a fixed array's first element
    const SJsonMember* pCurrent = nullptr;  // the member whose value is being read
    size_t nHint = 0;                       // where the next name is looked for first
    CArray* pArray = nullptr;
    const CValueType* pElementType = nullptr;
    uint32_t nStride = 0;
    uint32_t nCount = 0;
    uint32_t nNext = 0;
    bool bRefill = false;
    uint64_t nStored = 0;     // bit k: member k stored (refilled objects)
    uint64_t nAllStored = 0;  // nStored once every member is stored
    uint32_t nRefillFrom = 0;
    uint32_t nRefillEnd = 0;
  };

  bool bValue(EJson kind, const CTypedValue* pScalar, int32_t nCount) noexcept;
  bool bEnd() noexcept;
  bool bInto(const STarget& target, EJson kind, const CTypedValue* pScalar, int32_t nCount) noexcept;
  bool bIntoArray(const STarget& target, EJson kind, bool bNull, int32_t nCount) noexcept;
  bool bReshapeForRead(CArray* pArray, int32_t nCount, SFrame* pFrame) noexcept;
  bool bCanRefill(const CArray& array, uint32_t nKept) noexcept;
  bool bIntoInstance(const STarget& target, EJson kind, bool bNull) noexcept;
  bool bIntoStructRef(const STarget& target, EJson kind, bool bNull) noexcept;
  // A JSON object or array into a variant: a variant tree root, or an
  // array of variants; values into a tree node.
  bool bIntoVariant(uint8_t* pStorage, EJson kind, const CTypedValue* pScalar, int32_t nCount) noexcept;
  bool bIntoNode(CVariantMember& node, EJson kind, const CTypedValue* pScalar, int32_t nCount) noexcept;
  bool bOpenNode(CVariantMember* pNode, IOwnJsonForm* pForm = nullptr, CInstance* pObject = nullptr) noexcept;
  bool bIntoOwnForm(const STarget& target, EJson kind) noexcept;
  bool bOpenVariantArray(CArray* pArray, int32_t nCount) noexcept;
  bool bPushFrame(const SFrame& frame) noexcept;
  void ReleaseFrames() noexcept;
  bool bOpenObject(CMemberScope* pScope, uint8_t* pData, bool bRefill) noexcept;
  // The scope's members (cached for arrays of structures), and in
  // *pRefillable whether its elements can be refilled in place.
  const JsonMembers* pScopeMembers(CMemberScope* pScope, bool* pRefillable) noexcept;
  // Resets what a refill left of old content: a refilled object's members
  // not stored, an array's elements not reached.
  bool bResetUnstored(SFrame& frame, CXError* pError) noexcept;
  bool bFail() noexcept;
  // An event that a well-formed text never sends where it came.
  bool bUnexpected() noexcept {
    SetBadInput(m_owner.pError(), u"Erreur interne");
    return bFail();
  }

  CJsonSerializer& m_owner;
  STarget m_next;
  bool m_bRootTaken = false;
  uint32_t m_nSkipped = 0;  // open containers of a value being skipped
  CMemberScope* m_pLastScope = nullptr;
  const JsonMembers* m_pLastMembers = nullptr;
  bool m_bLastRefillable = false;
  std::vector<SFrame> m_frames;
};

int32_t CJsonSerializer::CEventReader::bMemberName(const char16_t* pszName, int32_t nLength) noexcept {
  if (m_nSkipped) return true;
  if (m_frames.empty() || !(m_frames.back().pMembers || m_frames.back().pNode)) return bUnexpected();
  SFrame& frame = m_frames.back();
  if (frame.pNode) {
    // Attached at once, so the node holds it; a repeated name is the same child.
    CVariantMember* pChild = frame.pNode->pLookup(std::u16string_view(pszName, size_t(nLength)), true,
                                                  kLookupCreateAttached);
    if (!pChild) return bUnexpected();
    pChild->Release();
    m_next = {nullptr, nullptr, false, pChild};
    return true;
  }
  const std::u16string_view name(pszName, size_t(nLength));
  const JsonMembers& members = *frame.pMembers;
  // Members mostly come in their declared order: the one after the last
  // found is tried first.
  const auto same = [&name](const SJsonMember& member) { return std::u16string_view(member.name) == name; };
  const SJsonMember* pFound = nullptr;
  if (frame.nHint < members.size() && same(members[frame.nHint])) {
    pFound = &members[frame.nHint];
  } else {
    for (const SJsonMember& member : members)
      if (same(member)) {
        pFound = &member;
        break;
      }
  }
  frame.pCurrent = pFound;
  if (!pFound) {
    m_next = {nullptr, nullptr};  // JSON members that match no member are ignored
    return true;
  }
  frame.nHint = size_t(pFound - members.data()) + 1;
  m_next = {frame.pData + pFound->nStorageOffset, &pFound->pMember->type};
  return true;
}

bool CJsonSerializer::CEventReader::bValue(EJson kind, const CTypedValue* pScalar, int32_t nCount) noexcept {
  if (m_nSkipped) {
    if (kind != EJson::kScalar) ++m_nSkipped;
    return true;
  }
  STarget target = m_next;
  SFrame* pParent = m_frames.empty() ? nullptr : &m_frames.back();
  if (pParent && !pParent->pMembers && !pParent->pNode) {
    SFrame& array = *pParent;
    if (array.nNext >= array.nCount) {
      SetBadInput(m_owner.pError(), u"Parametre incorrect");
      return bFail();
    }
    const uint32_t i = array.nNext++;
    target = {array.pArray ? array.pArray->pElementAtLinear(i) : array.pData + size_t(i) * array.nStride,
              array.pElementType, i < array.nRefillEnd};
    if (!target.pStorage) return bUnexpected();
  } else if (!pParent) {
    if (m_bRootTaken) return bUnexpected();  // a second root
    m_bRootTaken = true;
  }
  if (!target.pStorage && !target.pNode) {
    if (kind != EJson::kScalar) m_nSkipped = 1;
    return true;
  }
  if (m_frames.size() + 1 > kMaxDepth) {
    SetBadInput(m_owner.pError(), u"Parametre incorrect");
    return bFail();
  }
  const size_t nParent = m_frames.size() - 1;  // pParent moves as frames are pushed
  if (!bInto(target, kind, pScalar, nCount)) return bFail();
  if (!pParent) return true;
  SFrame& parent = m_frames[nParent];
  if (target.bRefill) {
    parent.nRefillFrom++;  // the element's own frame now refills it
  } else if (parent.bRefill && parent.pCurrent) {
    parent.nStored |= uint64_t(1) << (parent.nHint - 1);  // the hint follows the member found
  }
  return true;
}

bool CJsonSerializer::CEventReader::bEnd() noexcept {
  if (m_nSkipped) {
    --m_nSkipped;
    return true;
  }
  if (m_frames.empty()) return bUnexpected();
  SFrame& frame = m_frames.back();
  if (frame.bRefill && frame.nStored != frame.nAllStored && !bResetUnstored(frame, m_owner.pError())) return bFail();
  bool bRead = true;
  if (frame.pOwnForm) {
    CFormSink sink(m_owner, frame.pNode);
    bRead = frame.pOwnForm->bReadOwnForm(frame.pObject, &sink, m_owner.pError());
    if (!bRead && !m_owner.pError()->bIsError()) SetBadInput(m_owner.pError(), u"Erreur interne");
  }
  if (frame.pNode) frame.pNode->Release();
  m_frames.pop_back();
  if (!bRead) return bFail();
  return true;
}

bool CJsonSerializer::CEventReader::bResetUnstored(SFrame& frame, CXError* pError) noexcept {
  CExecContext* pContext = m_owner.pContext();
  if (frame.pMembers) {
    for (size_t k = 0; k < frame.pMembers->size(); ++k) {
      const SJsonMember& member = (*frame.pMembers)[k];
      if (!(frame.nStored >> k & 1) &&
          !bResetElements(member.pMember->type, frame.pData + member.nStorageOffset, 1, pContext, pError))
        return false;
    }
    frame.bRefill = false;
    return true;
  }
  const uint32_t nLeft = frame.nRefillEnd - std::min(frame.nRefillFrom, frame.nRefillEnd);
  frame.nRefillEnd = 0;
  return nLeft == 0 || bResetElements(*frame.pElementType, frame.pArray->pElementAtLinear(frame.nRefillFrom), nLeft,
                                      pContext, pError);
}

bool CJsonSerializer::CEventReader::bFail() noexcept {
  // Each member whose value was being read names itself before the error;
  // no old content is left in what was being refilled.
  for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
    if (it->pCurrent)
      PrependMemberFailure(m_owner.pError(), it->pCurrent->pMember->name.c_str(), it->pCurrent->pOwner->Name().c_str());
    CXError ignored;  // the failure's own error stands
    if (it->bRefill || it->nRefillEnd) bResetUnstored(*it, &ignored);
  }
  ReleaseFrames();
  return false;
}

void CJsonSerializer::CEventReader::ReleaseFrames() noexcept {
  for (SFrame& frame : m_frames)
    if (frame.pNode) frame.pNode->Release();
  m_frames.clear();
}

bool CJsonSerializer::CEventReader::bPushFrame(const SFrame& frame) noexcept {
  try {
    m_frames.push_back(frame);
    return true;
  } catch (...) {
    SetBadInput(m_owner.pError(), u"Erreur interne");
    return false;
  }
}

bool CJsonSerializer::CEventReader::bInto(const STarget& target, EJson kind, const CTypedValue* pScalar,
                                          int32_t nCount) noexcept {
  if (target.pNode) return bIntoNode(*target.pNode, kind, pScalar, nCount);
  const CValueType& type = *target.pType;
  const uint16_t nCode = type.nCode() & 0xfeff;
  const bool bNull = kind == EJson::kScalar && pScalar->bIsNull();
  if (bIsScalarTarget(nCode)) {
    if (kind != EJson::kScalar || bNull) {
      SetSerializerError(m_owner.pError(), kErrJsonNoValue);
      return false;
    }
    return m_owner.bReadScalar(*pScalar, target.pStorage, type);
  }
  switch (nCode) {
    case kTypeVariant:
      return bIntoVariant(target.pStorage, kind, bNull ? nullptr : pScalar, nCount);
    case kVtFixedArray: case 112: case kVtDynamicArray:
      return bIntoArray(target, kind, bNull, nCount);
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      if (!pScope) return m_owner.bRefuseKind(type);
      if (kind != EJson::kObject) {
        SetSerializerError(m_owner.pError(), kErrJsonNotObject);
        return false;
      }
      return bOpenObject(pScope, target.pStorage, target.bRefill);
    }
    case kVtDynamicStructure:
      return bIntoStructRef(target, kind, bNull);
    case kVtNamedType:
      return bIntoOwnForm(target, kind);
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bIntoInstance(target, kind, bNull);
    default:
      return m_owner.bRefuseKind(type);
  }
}

bool CJsonSerializer::CEventReader::bIntoVariant(uint8_t* pStorage, EJson kind, const CTypedValue* pScalar,
                                                 int32_t nCount) noexcept {
  CTypedValue value;
  CArray* pArray = nullptr;
  CVariantMember* pRoot = nullptr;
  if (kind == EJson::kObject) {
    if (!(pRoot = CVariantMember::pNewRoot())) return bUnexpected();
    pRoot->MarkAsObject();
    pRoot->StoreInValue(&value);
  } else if (kind == EJson::kArray) {
    const int32_t nNone = 0;
    pArray = pNewArray(kArrayTypedValues, CValueType(kTypeVariant, 0));
    if (!pArray || !pArray->bInitDimensions(1, &nNone, kArrayTypedValues, nullptr, m_owner.pContext(), m_owner.pError()) ||
        !CArray::bStoreInTypedValue(pArray, &value, m_owner.pContext(), m_owner.pError())) {
      if (pArray) pArray->Release(m_owner.pContext());
      return m_owner.pError()->bIsError() ? false : bUnexpected();
    }
    pArray->Release(m_owner.pContext());  // the variant's value holds it
  } else if (pScalar) {
    value = *pScalar;
  }
  StoreInVariant(pStorage, value);
  if (pRoot) return bOpenNode(pRoot);
  return !pArray || bOpenVariantArray(pArray, nCount);
}

bool CJsonSerializer::CEventReader::bIntoNode(CVariantMember& node, EJson kind, const CTypedValue* pScalar,
                                              int32_t nCount) noexcept {
  node.Clear();
  if (kind == EJson::kScalar) {
    node.SetValue(*pScalar);  // a JSON null leaves the node empty
    return true;
  }
  if (kind == EJson::kObject) {
    node.MarkAsObject();
    node.AddRef();
    return bOpenNode(&node);
  }
  if (!node.pMakeArray(m_owner.pContext(), m_owner.pError())) return false;
  CArray* pArray = CArray::pFromTypedValue(node.Value());
  return pArray ? bOpenVariantArray(pArray, nCount) : bUnexpected();
}

bool CJsonSerializer::CEventReader::bIntoOwnForm(const STarget& target, EJson kind) noexcept {
  // Anything but a JSON object is passed over and the read goes on.
  if (kind != EJson::kObject) {
    if (kind == EJson::kArray) m_nSkipped = 1;
    return true;
  }
  CInstance* pObject = LoadStorage<CInstance*>(target.pStorage);
  IOwnJsonForm* pForm = pObject ? pOwnJsonForm(pObject->pDescription()) : nullptr;
  if (!pForm) return m_owner.bRefuseKind(*target.pType);
  // The members are gathered as a tree, handed to the object at the end.
  CVariantMember* pMembers = CVariantMember::pNewRoot();
  return pMembers ? bOpenNode(pMembers, pForm, pObject) : bUnexpected();
}

bool CJsonSerializer::CEventReader::bOpenNode(CVariantMember* pNode, IOwnJsonForm* pForm, CInstance* pObject) noexcept {
  SFrame frame;
  frame.pNode = pNode;
  frame.pOwnForm = pForm;
  frame.pObject = pObject;
  if (bPushFrame(frame)) return true;
  pNode->Release();
  return false;
}

bool CJsonSerializer::CEventReader::bOpenVariantArray(CArray* pArray, int32_t nCount) noexcept {
  SFrame frame;
  frame.nCount = uint32_t(nCount);
  if (nCount < 0 || !bReshapeForRead(pArray, nCount, &frame)) return false;
  frame.pArray = pArray;
  frame.pElementType = &pArray->ElementType();
  return bPushFrame(frame);
}

bool CJsonSerializer::CEventReader::bIntoArray(const STarget& target, EJson kind, bool bNull,
                                               int32_t nCount) noexcept {
  const CValueType& type = *target.pType;
  const bool bFixed = (type.nCode() & 0xfeff) == kVtFixedArray;
  IValueTypeDescription* pDescription = type.pDescription();
  const CValueType* pDeclared = pDescription ? pDescription->pElementType() : nullptr;
  CArray* pArray = bFixed ? nullptr : LoadStorage<CArray*>(target.pStorage);
  if (!bFixed && bNull) {
    // A JSON null leaves no array object.
    if (pArray) pArray->Release(m_owner.pContext());
    StoreStorage<CArray*>(target.pStorage, nullptr);
    return true;
  }
  if (pArray && pArray->nDimensions() > 1) {
    SetSerializerError(m_owner.pError(), kErrJsonMultiDimension);
    return false;
  }
  if (kind != EJson::kArray) {
    SetSerializerError(m_owner.pError(), kErrJsonNotArray);
    return false;
  }
  SFrame frame;
  frame.nCount = uint32_t(nCount);
  if (nCount < 0 || (bFixed && (!pDeclared || uint32_t(nCount) > pDescription->nElementCount()))) {
    SetBadInput(m_owner.pError(), u"Parametre incorrect");
    return false;
  }
  if (bFixed) {
    frame.pData = target.pStorage;
    frame.pElementType = pDeclared;
    frame.nStride = pDeclared->nStorageSize();
  } else {
    if (!pArray) {
      if (!pDeclared) return m_owner.bRefuseKind(type);
      if (!(pArray = pNewArray(kArrayInstantiated, *pDeclared))) {
        SetBadInput(m_owner.pError(), u"Erreur interne");
        return false;
      }
      StoreStorage(target.pStorage, pArray);
    }
    if (!bReshapeForRead(pArray, nCount, &frame)) return false;
    frame.pArray = pArray;
    frame.pElementType = &pArray->ElementType();
  }
  return bPushFrame(frame);
}

bool CJsonSerializer::CEventReader::bReshapeForRead(CArray* pArray, int32_t nCount, SFrame* pFrame) noexcept {
  // The array takes the JSON element count; elements it keeps get their
  // initial values again, so nothing of the old content survives the read.
  const uint32_t nOld = pArray->nDimensions() ? pArray->nCount() : 0;
  if ((nOld != uint32_t(nCount) || pArray->nDimensions() == 0) &&
      !bShapeArray(pArray, 1, &nCount, m_owner.pContext(), m_owner.pError()))
    return false;
  const uint32_t nKept = std::min(nOld, uint32_t(nCount));
  if (nKept == 0) return true;
  if (bCanRefill(*pArray, nKept)) {
    pFrame->nRefillEnd = nKept;
    return true;
  }
  return bResetElements(pArray->ElementType(), pArray->pData(), nKept, m_owner.pContext(), m_owner.pError());
}

bool CJsonSerializer::CEventReader::bCanRefill(const CArray& array, uint32_t nKept) noexcept {
  // A reference into an element takes the old block over when it is reset:
  // then the elements are reset as usual.
  const CValueType& type = array.ElementType();
  bool bRefillable = false;
  return (type.nCode() & 0xfeff) == kVtStructure && type.pDescription() &&
         pScopeMembers(static_cast<CMemberScope*>(type.pDescription()), &bRefillable) && bRefillable &&
         !CStructRef::bAnyReferenceInto(array.pData(), size_t(nKept) * array.nElementSize());
}

bool CJsonSerializer::CEventReader::bIntoInstance(const STarget& target, EJson kind, bool bNull) noexcept {
  CObjectSlot slot(target.pStorage);
  if (bNull) return slot.bAssignUnchecked(nullptr, nullptr, m_owner.pContext());
  if (kind != EJson::kObject) {
    SetSerializerError(m_owner.pError(), kErrJsonNotObject);
    return false;
  }
  auto* pDeclared = static_cast<CClassDescription*>(target.pType->pDescription());
  CInstance* pInstance = slot.pInstance();
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) {
    // A new instance of the declared class: the input names no class.
    if (!pDeclared) return m_owner.bRefuseKind(*target.pType);
    pInstance = CInstance::pCreate(pDeclared, m_owner.pContext(), pDeclared->Name().c_str(), m_owner.pError());
    if (!pInstance) return false;
    const bool bStored = slot.bAssign(pDeclared, nullptr, pInstance, m_owner.pContext(), m_owner.pError());
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    if (!bStored) return false;
    pInstance = slot.pInstance();
  }
  CClassDescription* pClass = pInstance->pDescription();
  return bOpenObject(pClass, pInstance->pDataBase() + pClass->nDataDisplacement(), false);
}

bool CJsonSerializer::CEventReader::bIntoStructRef(const STarget& target, EJson kind, bool bNull) noexcept {
  auto* pStructure = LoadStorage<CStructInstance*>(target.pStorage);
  if (bNull) {
    // A JSON null leaves a null reference.
    ReleaseStructureInstance(pStructure, m_owner.pContext());
    StoreStorage<CStructInstance*>(target.pStorage, nullptr);
    return true;
  }
  if (kind != EJson::kObject) {
    SetSerializerError(m_owner.pError(), kErrJsonNotObject);
    return false;
  }
  if (!pStructure || !pStructure->pData()) {
    // A new structure of the declared description.
    auto* pDeclared = static_cast<CClassDescription*>(target.pType->pDescription());
    if (!pDeclared) return m_owner.bRefuseKind(*target.pType);
    pStructure = pStoreNewStructure(target.pStorage, pDeclared, m_owner.pContext(), m_owner.pError());
    if (!pStructure) return false;
  }
  return bOpenObject(pStructure->pDescription(), pStructure->pData(), false);
}

const CJsonSerializer::JsonMembers* CJsonSerializer::CEventReader::pScopeMembers(CMemberScope* pScope,
                                                                                 bool* pRefillable) noexcept {
  // Arrays of structures open one scope over and over.
  if (pScope != m_pLastScope) {
    m_pLastMembers = m_owner.pMembersOf(pScope);
    m_pLastScope = m_pLastMembers ? pScope : nullptr;
    // Refilled in place when every member of the storage is read from one
    // scalar that overwrites it whole (and fits the stored-member bits).
    size_t nMembers = 0;
    bForEachStructureMember(pScope, [&nMembers](CVariableEntry&, uint32_t) { return ++nMembers, true; });
    m_bLastRefillable = m_pLastMembers && nMembers == m_pLastMembers->size() && nMembers <= 64 &&
                        std::all_of(m_pLastMembers->begin(), m_pLastMembers->end(), [](const SJsonMember& member) {
                          return bIsScalarTarget(member.pMember->type.nCode() & 0xfeff);
                        });
  }
  *pRefillable = m_bLastRefillable;
  return m_pLastMembers;
}

bool CJsonSerializer::CEventReader::bOpenObject(CMemberScope* pScope, uint8_t* pData, bool bRefill) noexcept {
  bool bRefillable = false;
  SFrame frame;
  frame.pMembers = pScopeMembers(pScope, &bRefillable);
  frame.pData = pData;
  frame.bRefill = bRefill;
  if (bRefill && frame.pMembers && !frame.pMembers->empty())
    frame.nAllStored = ~uint64_t(0) >> (64 - frame.pMembers->size());
  if (frame.pMembers) return bPushFrame(frame);
  SetBadInput(m_owner.pError(), u"Erreur interne");
  return false;
}

void CJsonSerializer::AddMembers(CMemberScope* pScope, uint32_t nDataOffset, JsonMembers* pMembers) {
  const SMemberPlan& plan = m_descriptions.MemberPlan(pScope);
  for (size_t k = 0; k < plan.members.size(); ++k) {
    const std::u16string& name = plan.names[k];
    bool bShadowed = false;
    for (const SJsonMember& earlier : *pMembers) bShadowed |= earlier.name == name;
    if (bShadowed) continue;
    const CVariableEntry* pMember = pScope->m_variables[plan.members[k]];
    pMembers->push_back({name, pMember, pScope, nDataOffset + pScope->m_nBasePartSize + pMember->nOffset});
  }
  for (const SBaseLink& link : pScope->m_bases) AddMembers(link.pBase, nDataOffset + link.nOffset, pMembers);
}

const CJsonSerializer::JsonMembers* CJsonSerializer::pMembersOf(CMemberScope* pScope) noexcept {
  try {
    const auto [it, bNew] = m_members.try_emplace(pScope);
    if (bNew) AddMembers(pScope, 0, &it->second);
    return &it->second;
  } catch (...) {
    m_members.erase(pScope);
    return nullptr;
  }
}

bool CJsonSerializer::bReadInput(IVariable* pSource) noexcept {
  if (!pSource || !bCanStream()) {
    if (!pSource) SetBadInput(pError(), u"Erreur interne");
    return false;
  }
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  return pSource->bGetBytes(&pBytes, &nLength, u"JSON", pError()) &&
         bTakeInput(static_cast<const char*>(pBytes), nLength);
}

bool CJsonSerializer::bCanStream() noexcept {
  if (m_pFactory && m_pFactory->nVersion() >= 2) return true;
  SetBadInput(pError(), u"Erreur interne");
  return false;
}

bool CJsonSerializer::bTakeInput(const char* pText, uint32_t nLength) noexcept {
  m_pInput = pText;
  m_nInput = m_pInput ? nLength : 0;
  // A zero byte would end the text for other readers: refused as before.
  if (m_nInput && std::memchr(m_pInput, 0, m_nInput)) {
    SetBadInput(pError(), u"Parametre incorrect");
    return false;
  }
  return true;
}

bool CJsonSerializer::bReadFrom(const char* pText, uint32_t nLength, uint8_t* pStorage,
                                const CValueType& type) noexcept {
  return bCanStream() && bTakeInput(pText, nLength) && bReadRoot(pStorage, type);
}

bool CJsonSerializer::bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept {
  m_members.clear();
  CEventReader reader(*this, pStorage, type);
  const bool bDone = m_pFactory->nReadEvents(m_pInput, m_nInput, &reader, pError()) == kJsonEventsDone;
  m_members.clear();
  return bDone;
}

bool CJsonSerializer::bStoreScalar(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept {
  // A plain number of the member's own type is copied as it stands.
  if (value.nType() == type.nCode()) {
    if (const uint32_t nSize = nPlainScalarSize(type.nCode())) {
      std::memcpy(pStorage, value.pData(), nSize);
      return true;
    }
  }
  return bStoreReadValue(value, pStorage, type, pContext(), pError());
}

bool CJsonSerializer::bReadScalar(const CTypedValue& scalar, uint8_t* pStorage, const CValueType& type) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  if (!bIsDateCode(nCode)) return bStoreScalar(scalar, pStorage, type);
  CTypedValue value(scalar);
  const char16_t* pszText = nullptr;
  CTypedValue date;
  const bool bText = (value.nLowType() == kTypeString || value.nLowType() == kTypeAnsiString) &&
                     value.nConvert(kTypeString, 0, nullptr) < 100 && value.nGetTextW(&pszText) == 0;
  if (!bText || !bParseJsonDateText(pszText ? pszText : u"", &date)) {
    ReportConversionFailure(pError(), value.nType(), nCode);
    return false;
  }
  return bStoreScalar(date, pStorage, type);
}
