/*
 * Keeps a variant's members as a tree of counted nodes, each with a name, a value and a list of
 * children. An attached node is owned by its parent's list and points back without a count; a
 * detached one, made by looking up a missing name, is in no list and holds a count on its parent
 * instead. Writing or renaming it calls Attach, which links it and the detached nodes above it.
 * Code that edits the child list must keep these two kinds of link apart. nVisitValue and
 * nVisitChildren walk the tree by calling each other.
 */
#include "vm/variables/instancevalues/VariantMember.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/instancevalues/AutomationObjects.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNoMembersParameter = 2048;
constexpr int32_t kElementKindRecord = 7;  // a database record element

// Drops bit 0x0100, the marker GetValue sets, so 0x018F and 0x008F both read as 143.
uint16_t nCodeOf(const CTypedValue& value) noexcept { return value.nType() & 0xfeff; }

}  // namespace

CVariantMember* CVariantMember::pNewRoot() noexcept { return new (std::nothrow) CVariantMember(); }

CVariantMember* CVariantMember::pNewNamed(std::u16string_view name, CVariantMember* pParent,
                                          uint32_t nFlags) noexcept {
  CVariantMember* p = new (std::nothrow) CVariantMember();
  if (!p) return nullptr;
  try {
    p->m_name.assign(name);
  } catch (...) {
    p->Release();
    return nullptr;
  }
  // Stored without a count; a caller passing kVariantDetached must add the parent's reference
  // itself, as pLookup does.
  p->m_pParent = pParent;
  p->m_nFlags = nFlags;
  return p;
}

CVariantMember* CVariantMember::pNewCopy(CVariantMember& other) noexcept {
  CVariantMember* p = pNewNamed(other.m_name, nullptr, 0);
  if (p && !p->bCopyFrom(other)) {
    p->Release();
    return nullptr;
  }
  return p;
}

// Only a detached node owns a count on its parent. Children still held elsewhere outlive this
// node, with their back link cleared by ReleaseChild.
CVariantMember::~CVariantMember() {
  if ((m_nFlags & kVariantDetached) && m_pParent) m_pParent->Release();
  ReleaseChildren();
  if (m_pAutomation) m_pAutomation->Release();
}

void CVariantMember::AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }

int32_t CVariantMember::Release() noexcept {
  // The acquire-release order makes the writes of other holders visible to the thread that
  // deletes; n is a local because the node may be gone by the return.
  const int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0) delete this;
  return n;
}

// The value's data is an interface pointer, read by memcpy. The node comes without a new
// reference, so it is good only as long as something else holds it.
CVariantMember* CVariantMember::pFromValue(const CTypedValue& value) noexcept {
  if (nCodeOf(value) != kVariantTreeCode) return nullptr;
  IValueInterface* pHeld = nullptr;
  std::memcpy(&pHeld, value.pData(), sizeof pHeld);
  if (!pHeld) return nullptr;
  return static_cast<CVariantMember*>(static_cast<CElementValueRef*>(pHeld)->pElement());
}

void CVariantMember::StoreInValue(CTypedValue* pOut) noexcept {
  // This count keeps the node alive during the store even if pOut held its last reference.
  AddRef();
  IValueInterface* pHeld = &m_valueRef;
  pOut->SetType(kVariantTreeCode);
  pOut->nSetRaw(&pHeld);
  Release();  // the value's copy took its own reference
}

// Folds once and keeps the result until bRename clears m_bFolded. If folding throws, the plain
// name is answered and the next call tries again.
const std::u16string& CVariantMember::FoldedName() noexcept {
  if (!m_bFolded) {
    try {
      CFoldedName folded(m_name.c_str(), int32_t(m_name.size()));
      m_folded.assign(folded.psz(), size_t(folded.nLength()));
      m_bFolded = true;
    } catch (...) {
      return m_name;
    }
  }
  return m_folded;
}

// An exact match wins over a loose one wherever it stands: with children "Total" and "total",
// asking for "total" remembers the first and returns the second. With bNoLoose the loose one is
// ignored, so the two spellings can coexist. Whatever is returned carries a reference for the
// caller.
CVariantMember* CVariantMember::pLookup(std::u16string_view name, bool bNoLoose, int32_t nMode) noexcept {
  CVariantMember* pLoose = nullptr;
  std::u16string folded;
  try {
    const std::u16string text(name);
    CFoldedName key(text.c_str(), int32_t(text.size()));
    folded.assign(key.psz(), size_t(key.nLength()));
    for (CVariantMember* p : m_children) {
      if (p->m_name == name) {
        p->AddRef();
        return p;
      }
      if (!pLoose && p->FoldedName() == folded) pLoose = p;
    }
  } catch (...) {
    return nullptr;
  }
  if (pLoose && !bNoLoose) {
    pLoose->AddRef();
    return pLoose;
  }
  // The new node is not put into m_children, so a lookup that is never written to leaves no child
  // behind.
  if (nMode == kLookupCreateDetached) {
    CVariantMember* p = pNewNamed(name, this, kVariantDetached);
    if (p) AddRef();  // the detached node keeps its parent alive
    return p;
  }
  if (nMode == kLookupCreateAttached) {
    CVariantMember* p = pNewNamed(name, this, 0);
    if (!p) return nullptr;
    m_nFlags |= kVariantHasMembers;
    p->AddRef();  // one for the children, one for the caller
    if (!bAppendChild(p)) {
      p->Release();
      p->Release();
      return nullptr;
    }
    return p;
  }
  return nullptr;
}

bool CVariantMember::bAppendChild(CVariantMember* pChild) noexcept {
  try {
    m_children.push_back(pChild);
    return true;
  } catch (...) {
    return false;
  }
}

void CVariantMember::ReleaseChild(CVariantMember* pChild) noexcept {
  // An attached child holds no count on its parent, which may go first.
  if (pChild->m_pParent == this) pChild->m_pParent = nullptr;
  pChild->Release();
}

void CVariantMember::TakeOutChild(CVariantMember* pChild) noexcept {
  const auto it = std::find(m_children.begin(), m_children.end(), pChild);
  if (it == m_children.end()) return;
  m_children.erase(it);
  ReleaseChild(pChild);
}

// nInsertAt uses this to refuse a cycle: the walk starts at this node, so inserting a node into
// itself or into one of its descendants is caught.
bool CVariantMember::bIsSelfOrAncestor(const CVariantMember* pNode) const noexcept {
  for (const CVariantMember* p = this; p; p = p->m_pParent)
    if (p == pNode) return true;
  return false;
}

void CVariantMember::ReleaseChildren() noexcept {
  std::vector<CVariantMember*> children;
  // The list is emptied before the first release, so code run by a child's destruction finds no
  // half-released entries.
  children.swap(m_children);
  for (CVariantMember* p : children) ReleaseChild(p);
}

// Turns a detached node into a child: the list takes a new count on the node, and the node gives
// up its count on the parent. The parent attaches itself too: for a missing a.b under a root,
// writing b puts b into a and a into the root. For a root or an attached node nothing happens, and
// if the list cannot grow the node stays detached.
void CVariantMember::Attach() noexcept {
  if (!(m_nFlags & kVariantDetached) || !m_pParent) return;
  AddRef();
  if (!m_pParent->bAppendChild(this)) {
    Release();
    return;
  }
  m_pParent->m_nFlags |= kVariantHasMembers;
  m_pParent->Attach();
  m_nFlags &= ~kVariantDetached;
  m_pParent->Release();  // the reference held since creation
}

// Attaches this node, takes over the value and the content flags, then appends a copy of each
// child, recursively. The detached flag is masked out because it describes a node's link and not
// its content. On failure the children copied so far stay; pNewCopy drops its half-made node.
bool CVariantMember::bCopyFrom(CVariantMember& other) noexcept {
  if (&other == this) return true;
  Attach();
  m_nFlags = other.m_nFlags & ~kVariantDetached;
  m_value = other.m_value;
  try {
    m_children.reserve(m_children.size() + other.m_children.size());
  } catch (...) {
    return false;
  }
  for (CVariantMember* pSource : other.m_children) {
    CVariantMember* p = pNewNamed(pSource->m_name, this, pSource->m_nFlags & ~kVariantDetached);
    if (!p) return false;
    // The creation reference passes to the child list on success; otherwise it is given back here.
    if (!p->bCopyFrom(*pSource) || !bAppendChild(p)) {
      p->Release();
      return false;
    }
  }
  return true;
}

void CVariantMember::Clear() noexcept {
  ReleaseChildren();
  m_value.Destroy();
  m_value.SetType(0);
  m_nFlags &= kVariantDetached;  // detachment is a link, not content
}

// An empty node answers type 0 with the marker bit 0x0100 and not a plain copy of m_value.
void CVariantMember::GetValue(CTypedValue* pOut) const noexcept {
  if (m_value.bIsEmpty()) {
    pOut->Destroy();
    pOut->SetType(0);
    pOut->SetMarkerBits(0x0100);
    return;
  }
  *pOut = m_value;
}

void CVariantMember::SetValue(const CTypedValue& value) noexcept {
  Attach();
  // The value may hold a part of this node's own tree: keep it alive.
  CTypedValue kept(value);
  Clear();
  // A null value is not stored: the node just stays cleared.
  if (!kept.bIsNull()) m_value = kept;
}

bool CVariantMember::bRename(std::u16string_view name, CXError* pError) noexcept {
  if (name.empty()) {
    SetVmError(pError, kErrVariantNoName, kNoMembersParameter);
    return false;
  }
  if (m_pParent) {
    // Only an exact spelling counts as taken, and finding this node itself is no clash, so a
    // rename to its present name succeeds.
    CVariantMember* pSame = m_pParent->pLookup(name, true, kLookupOnly);
    const bool bOther = pSame && pSame != this;
    if (pSame) pSame->Release();
    if (bOther) {
      const std::u16string text(name);
      SetVmError(pError, kErrVariantDuplicate, text.c_str());
      return false;
    }
    Attach();
  }
  try {
    m_name.assign(name);
  } catch (...) {
    return false;
  }
  // The cached folding belongs to the old name; left set, loose lookups would still match that
  // name.
  m_bFolded = false;
  return true;
}

// Gives an empty node a one-dimensional array of typed values with no elements; a node with
// members or a value is answered as it is. The array goes into a temporary first, so m_value
// changes only once every step has worked. The node is answered without a new reference, and null
// means failure.
CVariantMember* CVariantMember::pMakeArray(CExecContext* pContext, CXError* pError) noexcept {
  if ((m_nFlags & kVariantHasMembers) || !m_value.bIsEmpty()) return this;
  CArray* pArray = pNewArray(kArrayTypedValues, CValueType(31, 0));
  const int32_t nNoElements = 0;
  bool bMade = pArray && pArray->bInitDimensions(1, &nNoElements, kArrayTypedValues, nullptr, pContext, pError);
  if (bMade) {
    pArray->SetGrowthMode(kArrayGrowByOne);
    CTypedValue value;
    bMade = CArray::bStoreInTypedValue(pArray, &value, pContext, pError);
    if (bMade) m_value = value;
  }
  if (pArray) pArray->Release(pContext);
  return bMade ? this : nullptr;
}

int32_t CVariantMember::nArrayCount(const CTypedValue& value) noexcept {
  const uint16_t nCode = nCodeOf(value);
  if (nCode != kTypeElementRef && nCode != kVariantArrayCode) return 0;
  const CArray* pArray = CArray::pFromTypedValue(value);
  return pArray ? int32_t(pArray->nCount()) : 0;
}

IElement* CVariantMember::pGetValueElement() noexcept {
  AddRef();
  return this;
}

// The void pointer must be the CVariantMember address itself, since pFromElement casts it straight
// back.
void* CVariantMember::pQuery52() noexcept {
  AddRef();
  return this;
}

// The address of this array is the type's identity: pFromObject compares pointers, not text.
const void* CVariantMember::pTypeInfo() noexcept {
  static const char16_t kDescriptor[] = u"+:000:9:VM:MembreVariant";
  return kDescriptor;
}

// The cast picks the IObjectBase part of the node, whose address can differ from that of the whole
// object; through void* the receiver could not correct it.
void* CVariantMember::pQuery11() noexcept {
  AddRef();
  return static_cast<IObjectBase*>(this);
}

CVariantMember* CVariantMember::pFromObject(IObjectBase* pObject) noexcept {
  if (!pObject || pObject->pGetStaticTypeInfo() != pTypeInfo()) return nullptr;
  return static_cast<CVariantMember*>(pObject);
}

void* CVariantMember::pAutomationObject() noexcept {
  if (m_pOuter) return m_pOuter;
  // Made once: an outer object cleared later gives the same one back.
  if (!m_pAutomation) {
    PFN_CreateAutomationObject pfnCreate = pAutomationObjectFactory();
    // Without an installed factory this stays null, and a later call asks again.
    m_pAutomation = pfnCreate ? pfnCreate(this) : nullptr;
  }
  if (m_pAutomation) m_pOuter = m_pAutomation->pGetInterface();
  return m_pOuter;
}

bool CVariantMember::bCopyContent(IObjectBase* pOther) noexcept {
  CVariantMember* pNode = pFromObject(pOther);
  return pNode && bCopyFrom(*pNode);
}

CVariantMember* CVariantMember::pFromElement(IElement* pElement) noexcept {
  if (!pElement || pElement->nGetElementKind() != kElementKindInstance) return nullptr;
  return static_cast<CVariantMember*>(pElement->pQuery52());
}

// A node holding a plain value refuses members; an empty one can still become either.
bool CVariantMember::bAcceptsMembers() const noexcept {
  return (m_nFlags & kVariantHasMembers) || m_value.bIsEmpty();
}

// The index is read before the insertion, when the count is the new child's position: with 3
// children it is 3. *pnIndex is written on success only.
uint32_t CVariantMember::nAppend(IElement* pMember, int32_t* pnIndex, CXError* pError) noexcept {
  const int32_t nIndex = nChildCount();
  const uint32_t r = nInsertAt(nIndex, pMember, pError);
  if (r == 0 && pnIndex) *pnIndex = nIndex;
  return r;
}

// Moves the element's node under this one. The refusals and the reserve come before the first
// change, so a failed call leaves both trees as they were.
uint32_t CVariantMember::nInsertAt(int32_t nIndex, IElement* pMember, CXError* pError) noexcept {
  if (!bAcceptsMembers()) {
    SetVmError(pError, kErrVariantNoMembers, kNoMembersParameter);
    return 0x80000001;
  }
  CVariantMember* pNode = pFromElement(pMember);  // with a reference
  if (!pNode || pNode->m_name.empty() || bIsSelfOrAncestor(pNode)) {
    SetVmError(pError, kErrVariantNoName, kNoMembersParameter);
    if (pNode) pNode->Release();
    return 0x80000001;
  }
  if (CVariantMember* pSame = pLookup(pNode->m_name, true, kLookupOnly)) {
    SetVmError(pError, kErrVariantDuplicate, pNode->m_name.c_str());
    pSame->Release();
    pNode->Release();
    return 0x80000001;
  }
  try {
    m_children.reserve(m_children.size() + 1);  // the insert below cannot fail
  } catch (...) {
    pNode->Release();
    return 0x80000001;
  }
  // A detached node gives back its count on the old parent; an attached one leaves the old list,
  // which drops that list's count. The reference taken above keeps the node alive through both.
  if ((pNode->m_nFlags & kVariantDetached) && pNode->m_pParent) pNode->m_pParent->Release();
  else if (pNode->m_pParent) pNode->m_pParent->TakeOutChild(pNode);
  // A negative or too large index appends.
  if (nIndex < 0 || nIndex > nChildCount()) nIndex = nChildCount();
  m_children.insert(m_children.begin() + nIndex, pNode);  // keeps the reference taken above
  pNode->m_nFlags &= ~kVariantDetached;
  pNode->m_pParent = this;
  m_nFlags |= kVariantHasMembers;
  return 0;
}

// A child with other holders survives the removal, without a parent.
uint32_t CVariantMember::nRemoveAt(int32_t nIndex) noexcept {
  if (nIndex < 0 || nIndex >= nChildCount()) return 0x80000001;
  CVariantMember* p = m_children[size_t(nIndex)];
  m_children.erase(m_children.begin() + nIndex);
  ReleaseChild(p);
  return 0;
}

// kVariantHasMembers stays set, so an emptied node still accepts members and is still visited as a
// node.
uint32_t CVariantMember::nRemoveAll() noexcept {
  ReleaseChildren();
  return 0;
}

uint32_t CVariantMember::nSwap(int32_t nA, int32_t nB) noexcept {
  if (nA < 0 || nB < 0 || nA >= nChildCount() || nB >= nChildCount()) return 0x80000001;
  std::swap(m_children[size_t(nA)], m_children[size_t(nB)]);
  return 0;
}

// Rotates the range between the two positions, so the others keep their order: in A B C, moving 0
// to 2 gives B C A, and 2 to 0 gives C A B.
uint32_t CVariantMember::nMove(int32_t nFrom, int32_t nTo) noexcept {
  if (nFrom < 0 || nTo < 0 || nFrom >= nChildCount() || nTo >= nChildCount()) return 0x80000001;
  auto first = m_children.begin();
  if (nFrom < nTo)
    std::rotate(first + nFrom, first + nFrom + 1, first + nTo + 1);
  else
    std::rotate(first + nTo, first + nFrom, first + nFrom + 1);
  return 0;
}

IElement* CVariantMember::pGetAt(int32_t nIndex) noexcept {
  if (nIndex < 0 || nIndex >= nChildCount()) return nullptr;
  return m_children[size_t(nIndex)]->pGetValueElement();
}

IMemberList* CVariantMember::pGetList() noexcept {
  AddRef();
  return this;
}

IElement* CVariantMember::pLookupMember(std::u16string_view name, int32_t nMode, CXError* pError) noexcept {
  if (!bAcceptsMembers()) {
    SetVmError(pError, kErrVariantNoMembers, kNoMembersParameter);
    return nullptr;
  }
  // Mode 0 makes a missing member as a detached node; the other modes only look. A loose match is
  // accepted in each mode.
  CVariantMember* p = pLookup(name, false, nMode == 0 ? kLookupCreateDetached : kLookupOnly);
  if (p) {
    m_nFlags |= kVariantHasMembers;
    return p;  // the lookup's reference goes to the caller
  }
  // Mode 2 is the quiet lookup: a missing member gives null and no error.
  if (nMode != 2) {
    try {
      const std::u16string text(name);
      SetVmError(pError, kErrVariantNotFound, text.c_str());
    } catch (...) {
    }
  }
  return nullptr;
}

// Looks at the list and not at kVariantHasMembers, which nRemoveAll leaves set.
uint32_t CVariantMember::nHasMembers(bool* pbHas) noexcept {
  *pbHas = !m_children.empty();
  return 0;
}

uint32_t CVariantMember::nEnumerate(IMemberCallback& callback) noexcept {
  // A copy of the list, so that a callback that edits the node is safe.
  std::vector<CVariantMember*> children;
  try {
    children = m_children;
  } catch (...) {
    return 0x80000001;
  }
  // The counts are taken before the first callback, as a callback may remove a child that has not
  // had its turn.
  for (CVariantMember* p : children) p->AddRef();
  for (CVariantMember* p : children) callback.bChild(p->m_name.c_str(), p);
  for (CVariantMember* p : children) p->Release();
  return 0;
}

namespace {

// Answers 1 and 2 both let the visit go on, 0 is a failure, and anything else stops it.
int32_t nFromVisitor(int32_t nAnswer) noexcept {
  if (nAnswer == 1 || nAnswer == 2) return kVisitDone;
  return nAnswer == 0 ? kVisitFailed : kVisitStop;
}

}  // namespace

// Visits the children in order; the first result other than kVisitDone ends the walk. nFilterChild
// decides for each child: 0 fails, 1 skips, 2 visits, any other answer stops.
int32_t CVariantMember::nVisitChildren(IVariantVisitor& visitor) noexcept {
  for (int32_t i = 0; i < nChildCount(); ++i) {
    CVariantMember& child = *m_children[size_t(i)];
    const int32_t nFilter = visitor.nFilterChild(child);
    if (nFilter == 0) return kVisitFailed;
    if (nFilter == 1) continue;
    if (nFilter != 2) return kVisitStop;
    int32_t r;
    if (child.m_nFlags & kVariantHasMembers) {
      // Here both going-on answers lead to the children, while nEnterValueNode walks them only for
      // kVisitorNotHandled.
      r = nFromVisitor(visitor.nEnterNode(child));
      if (r == kVisitDone) r = child.nVisitChildren(visitor);
    } else {
      r = nVisitValue(child.m_value, visitor);
    }
    if (r != kVisitDone) return r;
  }
  return kVisitDone;
}

namespace {

// Enters a node; its children are visited when the visitor asks for them (2).
int32_t nEnterValueNode(CVariantMember& node, IVariantVisitor& visitor) noexcept {
  const int32_t nAnswer = visitor.nEnterNode(node);
  if (nAnswer == kVisitorNotHandled) return node.nVisitChildren(visitor);
  return nFromVisitor(nAnswer);
}

// Slot 4 for a database record, slot 3 for an array; 2 when neither applies
// or the visitor does not take it.
int32_t nVisitHeldElement(const CTypedValue& value, IVariantVisitor& visitor) noexcept {
  if (CArray* pArray = CArray::pFromTypedValue(value)) return visitor.nVisitArray(*pArray, nullptr);
  IElement* pElement = pElementInTypedValue(value, kTypeElementRef);
  if (pElement && pElement->nGetElementKind() == kElementKindRecord) return visitor.nVisitRecord(*pElement);
  return kVisitorNotHandled;
}

}  // namespace

// Chooses the visitor's call by the value's code. What the special cases leave falls through to
// the visitor's nVisitValue: a tree value with a null pointer, an array or record the visitor does
// not take, an instance without a shared tree, and plain values.
int32_t CVariantMember::nVisitValue(const CTypedValue& value, IVariantVisitor& visitor) noexcept {
  const uint16_t nCode = nCodeOf(value);
  if (nCode == kVariantTreeCode) {
    if (CVariantMember* pNode = pFromValue(value)) return nEnterValueNode(*pNode, visitor);
  } else if (nCode == kVariantArrayCode || nCode == kTypeElementRef) {
    const int32_t nAnswer = nVisitHeldElement(value, visitor);
    if (nAnswer != kVisitorNotHandled) return nFromVisitor(nAnswer);
  } else if (nCode == kInstanceValueCode) {
    CInstance* pInstance = pInstanceFromValue(value);
    if (CVariantMember* pTree = pInstance ? pSharedValueState(pInstance) : nullptr) {
      const int32_t r = nEnterValueNode(*pTree, visitor);
      // pSharedValueState gave a reference, which must last until the walk is over.
      pTree->Release();
      return r;
    }
  }
  return nFromVisitor(visitor.nVisitValue(value));
}
