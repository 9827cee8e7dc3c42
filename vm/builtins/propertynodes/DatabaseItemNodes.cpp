/*
 * Nodes for elements of a database, each known by its name, a kind and the engine that serves it.
 * Reads and writes go to the engine by element name and property id, and the type declared in the
 * database family decides how values are converted on the way in and out. An id of -1 marks a node
 * that stands for the whole element; where the engine needs an id, 0 is sent instead. Node blocks
 * come from pools, so a node must be given back to the pool of its own class.
 */
#include "vm/builtins/propertynodes/DatabaseItemNodes.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/componenttypes/RecordService.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/PropertyFamilies.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// This bit differs from kReadNodeItself of the access nodes (0x02 | 0x10), so the two flags are
// not interchangeable.
constexpr uint32_t kReadNodeItselfFlag = 0x1;
constexpr uint16_t kWideText = 16;
constexpr uint32_t kErrPropertyDecrement = 1013;
constexpr uint32_t kErrPropertyIncrement = 1014;

// The declared type of a property of the family, 0 when it has none.
uint16_t nDeclared(int32_t nId) noexcept {
  const SNodePropertyDescriptor* pDescriptor = pPropertyDescriptor(kFamilyDatabase, nId);
  return pDescriptor ? nDeclaredType(*pDescriptor) : 0;
}

// The pool number must be the one Node's nPool() answers, because DeleteThis gives the block back
// there. Null when the pool has no block; no error is set.
template <class Node>
Node* pMakeNode(uint32_t nPool, const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept {
  void* pBlock = pPoolTake(nPool, sizeof(Node));
  if (!pBlock) return nullptr;
  Node* pNode = new (pBlock) Node();
  InitItemNode(*pNode, pszName, nKind, pEngine);
  return pNode;
}

}  // namespace

// Expects a constructed node and leaves it without a property. A null name is stored as an empty
// one.
void InitItemNode(CItemNode& node, const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept {
  node.m_nPropertyId = -1;
  node.m_pEngine = pEngine;
  node.m_name.nAssignWideZ(pszName ? pszName : u"");
  node.m_nKind = nKind;
}

CItemNode* pNewItemNode(const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept {
  return pMakeNode<CItemNode>(kPooledItemNode, pszName, nKind, pEngine);
}

CItemNode* pNewFileItemNode(const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept {
  return pMakeNode<CFileItemNode>(kPooledFileItemNode, pszName, nKind, pEngine);
}

uint32_t CItemNode::nPool() const noexcept { return kPooledItemNode; }
uint32_t CFileItemNode::nPool() const noexcept { return kPooledFileItemNode; }

// The pool number is read before the destructor runs, since a virtual call on a destroyed object
// is not valid. Without bFree the object is destroyed but its block stays with the caller.
void CItemNode::DeleteThis(bool bFree) noexcept {
  const uint32_t nBlockPool = nPool();
  this->~CItemNode();
  if (bFree) PoolGive(nBlockPool, this);
}

CItemNode* CItemNode::pClone() noexcept {
  CItemNode* pNode = pNewItemNode(pszElementName(), m_nKind, m_pEngine);
  if (pNode) pNode->m_nPropertyId = m_nPropertyId;
  return pNode;
}

// A fresh node has id -1, so binding cannot be refused here and the null error pointer is not
// used.
CItemNode* CFileItemNode::pClone() noexcept {
  CItemNode* pNode = pNewFileItemNode(pszElementName(), m_nKind, m_pEngine);
  if (pNode) pNode->bBindProperty(m_nPropertyId, nullptr);
  return pNode;
}

// These three kinds accept a record variable as a whole and can have members looked up; the other
// kinds are refused or handled apart.
bool CItemNode::bIsRecordHolding() const noexcept {
  return m_nKind == kDatabaseElementFile || m_nKind == kDatabaseElementView || m_nKind == kDatabaseElementQuery;
}

// An error the engine has already set is kept; the general one, with the element's name, is added
// only when the engine failed silently or there is no engine.
bool CItemNode::bReadValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  const int32_t nId = bHasPropertyId() ? m_nPropertyId : 0;
  if (m_pEngine && m_pEngine->bReadElementProperty(pszElementName(), nId, pOut, pContext, pError)) return true;
  if (pError && !pError->bIsError()) SetVmError(pError, kErrElementProperty, pszElementName());
  return false;
}

bool CItemNode::bWriteValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept {
  const int32_t nId = bHasPropertyId() ? m_nPropertyId : 0;
  if (m_pEngine && m_pEngine->bWriteElementProperty(pszElementName(), nId, value, pContext, pError)) return true;
  if (pError && !pError->bIsError()) SetVmError(pError, kErrElementProperty, pszElementName());
  return false;
}

// A whole element answers a fixed code by kind without asking the engine. For a property, a
// declared text type is answered first; otherwise the value is really read to learn its type, so
// the call can cost an engine access. The error of that read stays in a local object: a failure
// answers 0 and the caller sees no report.
uint16_t CItemNode::nGetValueType(CExecContext* pContext) noexcept {
  if (!bHasPropertyId()) {
    switch (m_nKind) {
      case kDatabaseElementFile:
      case kDatabaseElementView:
      case kDatabaseElementQuery:
        return 47;
      case kDatabaseElementLink:
        return 56;
      case 6:
      case 7:
        return 69;
      default:
        return 0;
    }
  }
  if (const uint16_t nText = nDeclaredTextCode(kFamilyDatabase, m_nPropertyId)) return nText;
  CTypedValue value;
  CXError error;
  return bReadValue(&value, pContext, &error) ? value.nLowType() : 0;
}

bool CItemNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept {
  if (nFlags & kReadNodeItselfFlag) {
    // The slot receives a pointer to this node, so a reference is taken for it first; without it,
    // releasing the slot would drop a count someone else holds.
    AddRef();
    IVariable* pSelf = this;
    pOut->SetRaw(kSlotValueObject, &pSelf, sizeof pSelf, 1);
    return true;
  }
  CTypedValue value;
  if (!bReadValue(&value, pContext, pError)) return false;
  const uint16_t nType = nDeclared(bHasPropertyId() ? m_nPropertyId : 0);
  // With no declared type (0) the value keeps the type the engine gave it.
  return nType ? bFromTypedValueAs(pOut, value, nType, pError) : pOut->bFromTypedValue(value, pError);
}

// Without a property, or with property 0, the value is the element's name as wide text, answered
// from the node without the engine. A request for the node itself takes precedence and goes to the
// base method, as do all other ids.
bool CFileItemNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept {
  if (!(nFlags & kReadNodeItselfFlag) && (m_nPropertyId == -1 || m_nPropertyId == 0)) {
    pOut->SetString(m_name, kWideText);
    return true;
  }
  return CItemNode::bGetPropriete(pOut, pContext, pError, nFlags);
}

// A whole file, view or query takes only a record variable. Whole elements of other kinds fall
// through to the conversion below and are written as property 0.
bool CItemNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  if (!bHasPropertyId() && bIsRecordHolding()) {
    // A record variable becomes the file's current record; other whole
    // records are assigned by the record copier of the window code, which
    // this machine does not have.
    if (void* pRecord = pRecordVariableObject(source))
      return bStoreRecordIntoFile(pRecord, pszElementName(), pContext, pError);
    SetVmError(pError, kErrWholeElementAssign);
    return false;
  }
  const uint16_t nType = nDeclared(bHasPropertyId() ? m_nPropertyId : 0);
  CStackEntry entry;
  // Conversion works on a duplicate because the source is const. The duplicate is cleared before
  // the result is tested, so a failed conversion releases it too.
  entry.Duplicate(source);
  CTypedValue value;
  const bool bConverted = nType ? bToTypedValueAs(&entry, &value, nType, pContext, pError)
                                : entry.bToTypedValue(&value, 0, pContext, pError);
  entry.Clear(pContext);
  return bConverted && bWriteValue(value, pContext, pError);
}

// Reads the value, changes it in memory and writes it back: a property holding 5 is read as 5,
// becomes 6 and is written as 6. A nonzero answer from the value's own step means it cannot be
// changed; error 1014 (up) or 1013 (down) is then set and nothing is written.
bool CItemNode::bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue value;
  if (!bReadValue(&value, pContext, pError)) return false;
  if ((bUp ? value.nIncrement() : value.nDecrement()) != 0) {
    SetVmError(pError, bUp ? kErrPropertyIncrement : kErrPropertyDecrement);
    if (pError && bUp) pError->AddText(u"Incrementation d'une propriete d'un element ND");
    return false;
  }
  return bWriteValue(value, pContext, pError);
}

bool CItemNode::bIncrement(CExecContext* pContext, CXError* pError) noexcept { return bChangeByOne(true, pContext, pError); }
bool CItemNode::bDecrement(CExecContext* pContext, CXError* pError) noexcept { return bChangeByOne(false, pContext, pError); }

// The id is set directly on the copy, so this works even when the node already has one: a node
// with id 3 asked for 7 yields a new node with 7 and keeps its own 3. Null when no block can be
// had, with no error set.
IVariable* CItemNode::pGetProperty(int32_t nProperty, CXError*) noexcept {
  CItemNode* pNode = pClone();
  if (pNode) pNode->m_nPropertyId = nProperty;
  return pNode;
}

// A node that has an id refuses another, even the same one: with id 3, binding 7 or 3 fails.
// Binding -1 is accepted in either state and leaves the node without a property.
bool CItemNode::bBindProperty(int32_t nProperty, CXError* pError) noexcept {
  if (bHasPropertyId() && nProperty != -1) {
    SetVmError(pError, kErrAlreadyProperty);
    return false;
  }
  m_nPropertyId = nProperty;
  return true;
}

// Changes and returns this same node, without taking a further reference.
IVariable* CItemNode::UnbindProperty() noexcept {
  m_nPropertyId = -1;
  return this;
}

// Only a node with a property can be subscripted, by the general rule of the base class. A whole
// element answers null, with an error chosen by its kind.
IVariable* CItemNode::pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept {
  if (bHasPropertyId()) return CVariableObject::pGetSubElement(member, pContext, pError);
  const uint32_t nError = bIsRecordHolding()                  ? kErrIndexOfFile
                          : m_nKind == kDatabaseElementLink ? kErrIndexOfLink
                                                              : kErrIndexOfElement;
  SetVmError(pError, nError, pszElementName());
  return nullptr;
}

IVariable* CItemNode::pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
  const char16_t* pszMember = pszName ? pszName : u"";
  // Links are tested first because they would also fail the record test below and then get the
  // less specific error.
  if (m_nKind == kDatabaseElementLink) {
    SetVmError(pError, kErrMemberOfLink, pszElementName(), pszMember);
    return nullptr;
  }
  if (!bIsRecordHolding() || !m_pEngine) {
    SetVmError(pError, kErrMemberOfElement, pszElementName(), pszMember);
    return nullptr;
  }
  IVariable* pMember = nullptr;
  const int32_t nAnswer = m_pEngine->nFindMember(pszElementName(), pszMember, &pMember, pContext, pError);
  if (nAnswer == kMemberFound && pMember) return pMember;
  // kMemberReported means the engine has set its own error, which must not be overwritten. Other
  // answers, including kMemberFound with a null member, get the general error here.
  if (nAnswer != kMemberReported) {
    SetVmError(pError, kErrMemberOfElement, pszElementName(), pszMember);
    if (pError) pError->AddText(u"Recuperation d'un ItemData a partir d'un fichier connu");
  }
  return nullptr;
}
