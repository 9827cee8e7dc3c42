/*
 * Presents a database item, one of its properties or one of its elements as a variable that can be
 * read, assigned and indexed. A node holds one reference to its binding, plus the names with which
 * a lost binding can be found again. Public reads and assignments call bAvailable first, then go
 * through the binding's operations, and fetch the error from the context when one fails. A date or
 * time part is handled by reading the whole value, changing the part and writing the whole value
 * back. Indexing works on a copy of the node with another element number.
 */
#include "vm/builtins/propertynodes/ItemValueNodes.h"

#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/propertynodes/ItemParts.h"
#include "vm/builtins/propertynodes/PropertyFamilies.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/ElementIndex.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/variables/model/TempEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kReadNodeItselfFlag = 0x1;
constexpr uint32_t kIndexCountParameter = 1024;
// The context's answers when it resolves names again.
constexpr uintptr_t kResolved = 0;
constexpr uintptr_t kResolveReported = 2;

template <class T>
uintptr_t Word(T* p) noexcept {
  return reinterpret_cast<uintptr_t>(p);
}

// The item's type as code sees it: in the 8-bit string modes (1 and 2)
// its 8-bit character and texts show as their wide forms.
uint16_t nDeclaredItemCode(uint32_t nType, CExecContext* pContext) noexcept {
  const uint32_t* pOptions = pGetOperationOptions(pContext);
  // Without options, or in any other mode, the type is passed on as the item declares it.
  if (!pOptions || (pOptions[0] != 1 && pOptions[0] != 2)) return uint16_t(nType);
  switch (nType) {
    case kTypeChar: return kTypeWideChar;
    case kTypeOwnAnsiText: return kTypeOwnWideText;
    case kTypeAnsiString: return kTypeString;
    default: return uint16_t(nType);
  }
}

// The source of an assignment as a typed value.
bool bSourceValue(const CStackEntry& source, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  // The conversion is done on a duplicate, which leaves the caller's entry untouched.
  CTempEntry entry(pContext);
  entry.entry.Duplicate(source);
  return entry.entry.bToTypedValue(pOut, 0, pContext, pError);
}

}  // namespace

// Takes over the caller's reference to the binding in every case: the node keeps it, or it is
// released here when there is no memory for the node. The caller must not release it after either
// outcome.
IVariable* pNewNamedItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext,
                                  const char16_t* pszFile, const char16_t* pszItem) noexcept {
  auto* pNode = new (std::nothrow) CItemValueNode(pBinding, pContext, pszFile, pszItem);
  if (!pNode && pBinding) pBinding->pOperations->Release(pBinding);
  return pNode;
}

// A node made without names cannot find its item again: once the binding is lost, bAvailable
// fails.
IVariable* pNewItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext) noexcept {
  return pNewNamedItemValueNode(pBinding, pContext, nullptr, nullptr);
}

IDatabaseItemFace* const* ppItemNodeBinding(IVariable* pVariable) noexcept {
  // The kind has to be tested before the cast, because static_cast does not check that the
  // variable really is an item node.
  if (!pVariable || pVariable->nGetKind() != kNodeKindItem) return nullptr;
  return static_cast<CItemValueNode*>(pVariable)->ppBinding();
}

CItemValueNode::CItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext, const char16_t* pszFile,
                               const char16_t* pszItem) noexcept
    : m_pBinding(pBinding), m_pContext(pContext) {
  m_file.nAssignWideZ(pszOrEmpty(pszFile));
  m_item.nAssignWideZ(pszOrEmpty(pszItem));
}

CItemValueNode::~CItemValueNode() {
  // Gives back the reference taken over at construction, or the one bAvailable has put in its
  // place since.
  if (m_pBinding) m_pBinding->pOperations->Release(m_pBinding);
}

// Without bFree only the destructor runs, and the memory remains the business of whoever provided
// it.
void CItemValueNode::DeleteThis(bool bFree) noexcept {
  if (bFree) {
    delete this;
  } else {
    this->~CItemValueNode();
  }
}

CItemValueNode* CItemValueNode::pCopy(int32_t nElement) noexcept {
  // The new node takes over a reference, so one is added for it beforehand. If the node cannot be
  // created, the creating function releases that reference and nothing has to be undone here.
  m_pBinding->pOperations->AddRef(m_pBinding);
  auto* pNode = static_cast<CItemValueNode*>(
      pNewNamedItemValueNode(m_pBinding, m_pContext, m_file.pszGet(), m_item.pszGet()));
  if (!pNode) return nullptr;
  // The property goes along with the copy, so indexing a property node gives the same property of
  // another element.
  pNode->m_nProperty = m_nProperty;
  pNode->m_nElement = nElement;
  return pNode;
}

IVariable* CItemValueNode::pDuplicate() noexcept { return pCopy(m_nElement); }

// Any number is accepted as it is; no check is made and no error is set here.
bool CItemValueNode::bBindProperty(int32_t nProperty, CXError*) noexcept {
  m_nProperty = nProperty;
  return true;
}

// A binding whose file or item went away is resolved again from the names.
bool CItemValueNode::bAvailable(CXError* pError) noexcept {
  if (m_pBinding->pOperations->bStillAvailable(m_pBinding)) return true;
  IDatabaseItemFace* pFound = nullptr;
  // Without a context or a file name nothing can be asked. The answer 1 stands for that case: it
  // matches neither constant tested below and so ends in the lost-item error.
  const uintptr_t nAnswer =
      m_pContext && m_file.nWideLength() > 0
          ? nCallContext(m_pContext, kOpGetItem, Word(m_file.pszGet()), Word(m_item.pszGet()), Word(&pFound))
          : 1;
  // The face found comes with a reference that the node now owns, so none is added. The old
  // binding is released only at this point; after a failed search the node still holds it, and its
  // destructor can release it.
  if (nAnswer == kResolved && pFound) {
    m_pBinding->pOperations->Release(m_pBinding);
    m_pBinding = pFound;
    return true;
  }
  // With this answer the context has an error of its own, which is taken over in place of the
  // general one.
  if (nAnswer == kResolveReported) return bTakeContextError(m_pContext, pError);
  SetVmError(pError, kErrItemLost, pszOrEmpty(m_file.pszGet()), pszOrEmpty(m_item.pszGet()));
  if (pError) pError->AddText(u"Recuperation d'un ItemData apres bStillAvailable()==FALSE");
  return false;
}

// Uses the binding as it stands, so a caller must have gone through bAvailable before. An answer
// of 0 is a failure whose error is fetched from the context. The write and property helpers below
// follow the same rule.
bool CItemValueNode::bRead(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pBinding->pOperations->nRead(m_pBinding, pOut, m_nElement) || bTakeContextError(m_pContext, pError);
}

bool CItemValueNode::bWrite(const CTypedValue& value, CXError* pError) noexcept {
  return m_pBinding->pOperations->nWrite(m_pBinding, &value, m_nElement) || bTakeContextError(m_pContext, pError);
}

bool CItemValueNode::bReadEntry(CStackEntry* pOut, CXError* pError) noexcept {
  CTypedValue value;
  return bRead(&value, pError) && pOut->bFromTypedValue(value, pError);
}

// The part routines choose by the entry's kind, so the value is first brought to the form that
// belongs to the binding's storage kind.
bool CItemValueNode::bReadPartForm(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  return bReadEntry(pOut, pError) &&
         bToPartForm(*pOut, m_pBinding->pOperations->nStorageKind(m_pBinding), pContext, pError);
}

// The conversion comes first, so a value that cannot be converted does not reach the item.
bool CItemValueNode::bWriteEntry(CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue typed;
  return value.bToTypedValue(&typed, 0, pContext, pError) && bWrite(typed, pError);
}

bool CItemValueNode::bReadProperty(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pBinding->pOperations->nReadProperty(m_pBinding, pOut, m_nElement, m_nProperty) ||
         bTakeContextError(m_pContext, pError);
}

bool CItemValueNode::bWriteProperty(const CTypedValue& value, CXError* pError) noexcept {
  return m_pBinding->pOperations->nWriteProperty(m_pBinding, &value, m_nElement, m_nProperty) ||
         bTakeContextError(m_pContext, pError);
}

uint16_t CItemValueNode::nGetTypeCode(CExecContext* pContext) noexcept {
  if (m_nProperty == kWholeItem) return nDeclaredItemCode(m_pBinding->pOperations->nValueType(m_pBinding), pContext);
  if (bIsItemPart(m_nProperty)) return nItemPartCode(m_nProperty);
  // Properties with a declared text type are answered without touching the data.
  if (const uint16_t nText = nDeclaredTextCode(kFamilyDatabase, m_nProperty)) return nText;
  // For the remaining properties the type is known only from a value, so the property is read. A
  // failure gives type 0, and its error stays in the local variable, unseen by the caller.
  CTypedValue value;
  CXError error;
  return bReadProperty(&value, &error) ? value.nLowType() : 0;
}

bool CItemValueNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                   uint32_t nFlags) noexcept {
  // The entry receives a counted pointer to this node, hence the AddRef before it is stored. The
  // item itself is not touched, so this works even when its binding is no longer available.
  if (nFlags & kReadNodeItselfFlag) {
    AddRef();
    IVariable* pSelf = this;
    pOut->SetRaw(kSlotValueObject, &pSelf, sizeof pSelf, 1);
    return true;
  }
  if (!bAvailable(pError)) return false;
  if (m_nProperty == kWholeItem) return bReadEntry(pOut, pError);
  // The binding is not asked for a part as a property: the whole value is read into a temporary
  // and the part is picked from it.
  if (bIsItemPart(m_nProperty)) {
    CTempEntry value(pContext);
    return bReadPartForm(&value.entry, pContext, pError) && bReadItemPart(m_nProperty, value.entry, pOut, pError);
  }
  CTypedValue property;
  return bReadProperty(&property, pError) && pOut->bFromTypedValue(property, pError);
}

bool CItemValueNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                   uint32_t) noexcept {
  CTypedValue given;
  // The source is converted before anything is read or written, so an unusable source ends the
  // assignment for all three cases.
  if (!bAvailable(pError) || !bSourceValue(source, &given, pContext, pError)) return false;
  if (m_nProperty == kWholeItem) return bWrite(given, pError);
  if (!bIsItemPart(m_nProperty)) return bWriteProperty(given, pError);
  // Setting the month, property 74, reads the whole date, replaces its month and writes the whole
  // date. The steps stop at the first failure and the write is last, so a month out of range
  // leaves the item unchanged. `plain` holds the source as an entry again, the form
  // bAssignItemPart takes.
  CTempEntry value(pContext), plain(pContext);
  return plain.entry.bFromTypedValue(given, pError) && bReadPartForm(&value.entry, pContext, pError) &&
         bAssignItemPart(m_nProperty, value.entry, plain.entry, pError) && bWriteEntry(value.entry, pContext, pError);
}

IVariable* CItemValueNode::pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                                  CXError* pError) noexcept {
  // The general resolution serves nodes already bound to a property, descriptors without a name
  // and members whose property number is known. What remains is a bare name on a whole item,
  // looked up in the item's own list of names.
  const auto* pMember = static_cast<const SMemberDescriptor*>(pDescriptor);
  // The compiled code names the item's properties; the node knows them.
  if (bIsProperty() || !pMember || !pMember->pszName || nDescribedPropertyNumber(*pMember, nGetAccessKind()) != -1)
    return pResolveMemberDescriptor(this, pDescriptor, pContext, pError);
  const int32_t nProperty = nItemPropertyOfName(pMember->pszName);
  if (nProperty < 0) {
    SetVmError(pError, kErrMemberNotFound, pMember->pszName);
    return nullptr;
  }
  return pGetProperty(nProperty, pError);
}

// The node of the one element the indexes give: a single index, else 1043.
CItemValueNode* CItemValueNode::pIndexed(const CStackEntry& indexes, CExecContext* pContext,
                                         CXError* pError) noexcept {
  // Several indexes arrive as a list and are refused before any of them is read.
  if (indexes.nKind() == kSlotList) {
    SetVmError(pError, kErrItemIndexCount, kIndexCountParameter);
    return nullptr;
  }
  int32_t nIndex = 0;
  if (!bReadElementIndex(indexes, &nIndex, pContext, pError)) return nullptr;
  // The index replaces the node's element number, it does not add to it: indexing the node of
  // element 2 with 5 gives element 5. The caller owns the new node and must release it.
  CItemValueNode* pElement = pCopy(nIndex);
  if (!pElement) SetVmError(pError, kErrNoMemory, uint32_t(sizeof(CItemValueNode)));
  return pElement;
}

IVariable* CItemValueNode::pGetSubElement(const CStackEntry& member, CExecContext* pContext,
                                          CXError* pError) noexcept {
  // A property node leaves its sub-elements to the base class; only the whole item is indexed
  // here.
  if (bIsProperty()) return CVariableObject::pGetSubElement(member, pContext, pError);
  return pIndexed(member, pContext, pError);
}

// With indexes the value or the property of that element is read or
// assigned, once.
bool CItemValueNode::bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                                CXError* pError) noexcept {
  // A null answer has its error set already, so it only has to be passed on as false.
  CItemValueNode* pElement = pIndexed(member, pContext, pError);
  // Flags of 0 ask for the value; with the node flag the entry would receive the element node
  // instead.
  const bool bDone = pElement && pElement->bGetPropriete(pOut, pContext, pError, 0);
  // The element node serves this one access, so it is released after success and failure alike.
  if (pElement) pElement->Release();
  return bDone;
}

bool CItemValueNode::bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                                CXError* pError) noexcept {
  // The copy has its own binding reference and element number. If it has to find the item again,
  // only the copy's binding changes, and this node does the same for itself at its next use.
  CItemValueNode* pElement = pIndexed(member, pContext, pError);
  const bool bDone = pElement && pElement->bSetPropriete(value, pContext, pError, 0);
  if (pElement) pElement->Release();
  return bDone;
}
