/*
 * Implements the values that stand for an object, or for one of its properties, when language code
 * reads, assigns or steps through it. A node without a property id acts on its family's default
 * property; with an id it acts on that property. Property reads and writes become commands sent
 * through bSend, with conversion between stack entries and typed values around them where needed.
 * A node owns one reference on its target and gives it back in its destructor. Nodes come from
 * pools, one per group of classes, and pWrapByFamily chooses which kind of node a target gets.
 */
#include "vm/builtins/propertynodes/AccessNodes.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/builtins/propertynodes/PropertyReferences.h"
#include "vm/builtins/propertynodes/SeriesNodes.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Declared types whose value type is known without a read.
constexpr uint16_t kWideTextType = 16;
constexpr uint16_t kBufferTextType = 110;
bool bReadsAsWideText(uint16_t nType) noexcept { return nType == 121 || nType == 126 || nType == 130; }
bool bReadsAsBuffer(uint16_t nType) noexcept { return nType == 122 || nType == 127 || nType == 131; }

constexpr uint16_t kTypeAnyValue = 31;
constexpr uint16_t kTypeMultipleValues = 140;
constexpr uint16_t kTypeAutomationObject = 32;
constexpr int32_t kTextProperty = 46;
constexpr uint32_t kNewFeature = 1;      // the kind of report of a property this engine does not know
constexpr uint32_t kUnknownPropertyUel = 130;

bool bIsTextType(uint16_t nLow) noexcept { return nLow == 16 || nLow == 20 || nLow == 81 || nLow == 110; }

// Adds no reference itself: bRead hands one over, either by calling AddRef first or by passing a
// newly created element.
void PutValueObject(CStackEntry* pOut, IVariable* pObject) noexcept {
  pOut->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
}

// Null when the pool has no block. The constructor has not run then, so a target reference among
// the arguments still belongs to the caller.
template <class Node, class... Args>
Node* pMake(uint32_t nPool, Args... args) noexcept {
  void* pBlock = pPoolTake(nPool, sizeof(Node));
  return pBlock ? new (pBlock) Node(args...) : nullptr;
}

}  // namespace

bool bControlTypeWithoutField(uint32_t nType) noexcept {
  return nType == 52 || nType == 53 || nType == 54 || nType == 56 || nType == 66 || nType == 67 || nType == 68;
}

// Takes over a reference on the target without adding one. Creators either hand over their own or
// call AddRef once the node exists.
CAccessNode::CAccessNode(ILanguageTarget* pTarget, int32_t nAccessMode, int32_t nFamily) noexcept
    : m_pTarget(pTarget), m_nAccessMode(nAccessMode), m_nFamily(nFamily) {}

CAccessNode::~CAccessNode() { m_pTarget->Release(); }

// Asked of any object: slot 89 of the others takes a name key, so the node
// is told by its class.
CAccessNode* CAccessNode::pFrom(IVariable* pVariable) noexcept { return dynamic_cast<CAccessNode*>(pVariable); }

void CAccessNode::DeleteThis(bool bFree) noexcept {
  // nPool() is virtual and must be asked before the destructor runs, since the object has no class
  // to answer for it afterwards. With bFree false the node is destroyed but its block is not given
  // back.
  const uint32_t nBlockPool = nPool();
  this->~CAccessNode();
  if (bFree) PoolGive(nBlockPool, this);
}

const char16_t* CAccessNode::pszGetName() noexcept { return m_pTarget->pszGetName(); }

CExecContext* CAccessNode::pGetExecutionContextOf() noexcept { return m_pTarget->pGetExecContext(); }

int32_t CAccessNode::nResolvedId() const noexcept {
  return bHasPropertyId() ? m_nPropertyId : nDefaultProperty(m_nFamily);
}

// Gate nodes pass pSink, so that the result lands directly in a stack entry; the other reads pass
// pValue and convert it themselves. Without a context the target's own is used, and an answer
// below kActionFailed counts as success.
bool CAccessNode::bSend(EPropertyOperation operation, CExecContext* pContext, int32_t nId,
                        const SNodePropertyDescriptor* pDescriptor, CTypedValue* pValue, CStackEntry* pSink,
                        CXError* pError, bool bPassOverFilters) noexcept {
  SNodeCommand command;
  command.target = m_pTarget;
  command.accessMode = m_nAccessMode;
  command.property = nId;
  command.descriptor = pDescriptor;
  command.value = pValue;
  command.sink = pSink;
  command.error = pError;
  if (!pContext) pContext = m_pTarget->pGetExecContext();
  return nSendPropertyCommand(operation, command, pContext, bPassOverFilters) < kActionFailed;
}

// Tries the declared type first because that needs no read: 121, 126 and 130 answer 16, while 122,
// 127 and 131 answer 110. For other types, or an unknown property, the value is really read,
// passing over the filters, and its own type is the answer. A failed read answers 0 and its error
// is dropped.
uint16_t CAccessNode::nGetValueType(CExecContext* pContext, uint32_t) noexcept {
  const int32_t nId = nResolvedId();
  if (const SNodePropertyDescriptor* pDescriptor = pPropertyDescriptor(m_nFamily, nId)) {
    const uint16_t nDeclared = nDeclaredType(*pDescriptor);
    if (bReadsAsWideText(nDeclared)) return kWideTextType;
    if (bReadsAsBuffer(nDeclared)) return kBufferTextType;
  }
  CTypedValue value;
  CXError error;
  if (!bSend(EPropertyOperation::kRead, pContext, nId, nullptr, &value, nullptr, &error, true)) return 0;
  return value.nLowType();
}

// Reads property 46 whatever property the node stands for. A failed read answers false.
bool CAccessNode::bIsEmptyText(CExecContext* pContext) noexcept {
  CTypedValue value;
  CXError error;
  if (!bSend(EPropertyOperation::kRead, pContext, kTextProperty, nullptr, &value, nullptr, &error, true)) return false;
  // Settles two cases at once: a value that is not text answers false, and a null text answers
  // true. Past this line the value is a text that is not null.
  if (!bIsTextType(value.nLowType()) || value.bIsNull()) return bIsTextType(value.nLowType());
  uint32_t nLength = 0;
  // A text whose length cannot be taken counts as empty too.
  return value.nGetLength(&nLength) != 0 || nLength == 0;
}

// Only a gate node over one of the listed control types answers null. No reference is added for
// the caller.
ILanguageTarget* CAccessNode::pGetTargetField() noexcept {
  return bIsGate() && bControlTypeWithoutField(m_pTarget->nGetControlType()) ? nullptr : m_pTarget;
}

bool CAccessNode::bGetSelfRef(IVariable** ppOut) noexcept {
  if (bHasPropertyId()) return false;
  AddRef();
  *ppOut = this;
  return true;
}

// Unlike bGetSelfRef, this adds no reference, so the caller must not release the target and can
// count on it only while the node lives.
bool CAccessNode::bGetTarget(ILanguageTarget** ppOut) const noexcept {
  if (bHasPropertyId()) return false;
  if (ppOut) *ppOut = m_pTarget;
  return true;
}

bool CAccessNode::bIsWholeObjectAccess() const noexcept {
  return !bHasPropertyId() && m_nAccessMode >= 0 && m_nAccessMode <= 2;
}

uint32_t CAccessNode::nGetTargetType() noexcept { return m_pTarget->nGetControlType(); }

IElement* CAccessNode::pGetDescription() noexcept { return m_pTarget->pGetDescription(); }

IPathNode* CAccessNode::pPropertyRefByName(const char16_t* pszName, CXError* pError) noexcept {
  return ::pPropertyRefByName(m_nFamily, pszName, pError);
}

// Works on a clone, so this node keeps its own property. An id the clone already carries is
// replaced, where bBindProperty would refuse. Without memory the answer is null and the error is
// left untouched.
IVariable* CAccessNode::pGetProperty(int32_t nProperty, CXError*) noexcept {
  CAccessNode* pNode = pClone();
  if (pNode) pNode->m_nPropertyId = nProperty;
  return pNode;
}

// An id can be bound once: after binding 5, binding 7 fails and the node still stands for 5.
bool CAccessNode::bBindProperty(int32_t nProperty, CXError* pError) noexcept {
  if (bHasPropertyId()) {
    SetVmError(pError, kErrNodeHasProperty);
    return false;
  }
  m_nPropertyId = nProperty;
  return true;
}

// Tries three readings in order: the node itself, when it has no property and the flags hold all
// bits of kReadNodeItself; an element that refers to the object, for the family's object-itself
// property; and otherwise the property's value.
bool CAccessNode::bRead(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept {
  if (!bHasPropertyId() && (nFlags & kReadNodeItself) == kReadNodeItself) {
    AddRef();
    PutValueObject(pOut, this);
    return true;
  }
  const int32_t nId = nResolvedId();
  // The kNoProperty test keeps an unresolved id from matching a family whose object-itself
  // property is kNoProperty as well.
  if (nId != kNoProperty && nId == nObjectItselfProperty(m_nFamily)) {
    CObjectRefElement* pElement = CObjectRefElement::pCreate(m_pTarget);
    if (!pElement) return false;
    PutValueObject(pOut, pElement);
    return true;
  }
  return bReadProperty(nId, pOut, pContext, pError);
}

bool CAccessNode::bReadProperty(int32_t nId, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  // A gate node needs no descriptor: the command writes into pOut directly, and no conversion to a
  // declared type takes place here.
  if (bIsGate()) return bSend(EPropertyOperation::kRead, pContext, nId, nullptr, nullptr, pOut, pError);
  const SNodePropertyDescriptor* pDescriptor = pPropertyDescriptor(m_nFamily, nId);
  if (!pDescriptor) {
    // A property without a descriptor is reported as code too recent for this engine, with the
    // context's code version, or 0 without a context.
    ReportCodeTooRecent(pError, kNewFeature, pContext ? pContext->m_nCodeVersion : 0, kUnknownPropertyUel);
    return false;
  }
  CTypedValue value;
  if (!bSend(EPropertyOperation::kRead, pContext, nId, pDescriptor, &value, nullptr, pError)) return false;
  return bFromTypedValueAs(pOut, value, nDeclaredType(*pDescriptor), pError);
}

uint16_t CAccessNode::nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId, uint16_t nIncoming) noexcept {
  const uint16_t nDeclared = nDeclaredType(descriptor);
  // Only multiple values (140) going into an any-value property (31) make the target choose the
  // type, of which the low 16 bits are kept. The same 140 going into a property declared 16 stays
  // 16.
  if (nIncoming == kTypeMultipleValues && nDeclared == kTypeAnyValue)
    return uint16_t(m_pTarget->nGetAssignType(nId) & 0xffff);
  return nDeclared;
}

bool CAccessNode::bAssign(const CStackEntry& entry, CExecContext* pContext, CXError* pError) noexcept {
  const int32_t nId = nResolvedId();
  // Unlike a read, a write needs the descriptor even on a gate node, because the type to convert
  // to comes from it.
  const SNodePropertyDescriptor* pDescriptor = pPropertyDescriptor(m_nFamily, nId);
  if (!pDescriptor) {
    ReportCodeTooRecent(pError, kNewFeature, pContext ? pContext->m_nCodeVersion : 0, kUnknownPropertyUel);
    return false;
  }
  const uint16_t nType = nGetAssignType(*pDescriptor, nId, entry.nKind());
  CStackEntry source;
  // The conversion gets a writable entry, so it works on a duplicate and the caller's entry stays
  // as it was.
  source.Duplicate(entry);
  CTypedValue value;
  const bool bConverted = bToTypedValueAs(&source, &value, nType, pContext, pError);
  // Cleared before the result is looked at, so the duplicate is released after a failed conversion
  // too.
  source.Clear(pContext);
  // A failed conversion sends no command, and the property keeps its value.
  return bConverted && bSend(EPropertyOperation::kWrite, pContext, nId, pDescriptor, &value, nullptr, pError);
}

// Reads the value, steps it in its own type and writes it back. No descriptor is looked up, so
// nothing is converted to a declared type as in bAssign. If the value cannot be stepped, nothing
// is written and the error names its type.
bool CAccessNode::bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept {
  const int32_t nId = nResolvedId();
  CTypedValue value;
  if (!bSend(EPropertyOperation::kRead, pContext, nId, nullptr, &value, nullptr, pError)) return false;
  if ((bUp ? value.nIncrement() : value.nDecrement()) != 0) {
    if (pError) {
      SetVmError(pError, bUp ? kErrPropertyIncrement : kErrPropertyDecrement);
      pError->AddFormattedText(bUp ? u"Incrementation d'une propriete d'un champ OBJ (%d)"
                                   : u"Decrementation d'une propriete d'un champ OBJ (%d)",
                               int(value.nLowType()));
    }
    return false;
  }
  return bSend(EPropertyOperation::kWrite, pContext, nId, nullptr, &value, nullptr, pError);
}

bool CAccessNode::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bChangeByOne(true, pContext, pError);
}
bool CAccessNode::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bChangeByOne(false, pContext, pError);
}

bool CAccessNode::bIsNull(bool* pOut, CExecContext* pContext, CXError*) noexcept {
  CStackEntry scratch;
  // Gives Clear a valid entry to work on even when the read below leaves it unfilled.
  scratch.SetEmpty();
  // A failed read counts as not null. Its error stays in this local object, and the method itself
  // still answers true.
  CXError error;
  *pOut = bRead(&scratch, pContext, &error, 0) && scratch.bIsNull();
  scratch.Clear(pContext);
  return true;
}

IVariable* CAccessNode::pMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept {
  ILanguageTarget* pChild = pFindChildByName(m_pTarget, pszName, kFindChildExactThenWide);
  if (!pChild) {
    SetVmError(pError, kErrChildNotFound, pszName ? pszName : u"", m_pTarget->pszGetName());
    return nullptr;
  }
  // The child's reference goes along: pWrapByFamily hands it to the new node or releases it, so it
  // must not be released here.
  return pWrapByFamily(pChild, pError);
}

ILanguageTarget* pFindChildByName(ILanguageTarget* pObject, const char16_t* pszName, int32_t nKind) noexcept {
  switch (nKind) {
    case kFindChildExactThenWide:
      // The exact search comes first, so that a wide match cannot hide a child with exactly this
      // name.
      if (ILanguageTarget* pChild = pObject->pChildNamed(pszName, kChildByNameExact)) return pChild;
      return pObject->pChildNamed(pszName, kChildByNameWide);
    case kFindChildSecond:
      return pObject->pChildNamed(pszName, kChildByNameSecond);
    default:
      return nullptr;
  }
}

// ---- creation -------------------------------------------------------------

uint32_t CObjectNode::nPool() const noexcept { return kPooledObjectNode; }
uint32_t CControlNode::nPool() const noexcept { return kPooledControlNode; }
uint32_t CWindowNode::nPool() const noexcept { return kPooledWindowNode; }

// Every node of a pool has the block size of that pool.
static_assert(sizeof(CObjectNode5) == sizeof(CObjectNode) && sizeof(CContextObjectNode) == sizeof(CObjectNode));
// DeleteThis gives a block back by pool number alone, so classes that share a pool must share one
// size. A field added to just one of them stops the build here.
static_assert(sizeof(CControlNode17) == sizeof(CControlNode) && sizeof(CControlNode19) == sizeof(CControlNode) &&
              sizeof(CControlNode26) == sizeof(CControlNode) && sizeof(CControlNode56) == sizeof(CControlNode));

CAccessNode* pNewObjectNode(ILanguageTarget* pTarget, int32_t) noexcept {
  constexpr uint32_t kTypeFiveObject = 5;
  CAccessNode* pNode = pTarget->nGetControlType() == kTypeFiveObject
                           ? static_cast<CAccessNode*>(pMake<CObjectNode5>(kPooledObjectNode, pTarget))
                           : pMake<CObjectNode>(kPooledObjectNode, pTarget);
  // The caller's reference is used up either way: the node owns it, or it is released here.
  if (!pNode) pTarget->Release();
  return pNode;
}

CAccessNode* pNewContextObjectNode(ILanguageTarget* pTarget) noexcept {
  CAccessNode* pNode = pMake<CContextObjectNode>(kPooledObjectNode, pTarget);
  // The caller keeps its own reference here, unlike in pNewObjectNode, so the node needs one more.
  // It is added only once the node exists, which leaves nothing to undo on failure.
  if (pNode) pTarget->AddRef();
  return pNode;
}

namespace {

// A null name has no bracket and answers false.
bool bNameHasBracket(const char16_t* pszName) noexcept {
  for (; pszName && *pszName; ++pszName)
    if (*pszName == u'[') return true;
  return false;
}

}  // namespace

CAccessNode* pNewControlNode(ILanguageTarget* pTarget, int32_t) noexcept {
  CAccessNode* pNode;
  switch (pTarget->nGetControlType()) {
    case 17:
      pNode = pMake<CControlNode17>(kPooledControlNode, pTarget);
      break;
    case 19:
      pNode = pMake<CControlNode19>(kPooledControlNode, pTarget);
      break;
    case 26:
    case 92:
      pNode = pMake<CControlNode26>(kPooledControlNode, pTarget);
      break;
    case 56:
      // Type 56 gets its special class only when the name holds a bracket: "A[2]" becomes a
      // CControlNode56, "A" a plain CControlNode.
      pNode = bNameHasBracket(pTarget->pszGetName())
                  ? static_cast<CAccessNode*>(pMake<CControlNode56>(kPooledControlNode, pTarget))
                  : pMake<CControlNode>(kPooledControlNode, pTarget);
      break;
    default:
      pNode = pMake<CControlNode>(kPooledControlNode, pTarget);
  }
  if (!pNode) pTarget->Release();
  return pNode;
}

CAccessNode* pNewWindowNode(IWindowRecord* pRecord) noexcept {
  ILanguageTarget* pTarget = pRecord->pWindowTarget();
  CAccessNode* pNode = pMake<CWindowNode>(kPooledWindowNode, pTarget, pRecord);
  // As with pNewContextObjectNode, the node adds its own reference and takes none from the caller.
  if (pNode) pTarget->AddRef();
  return pNode;
}

// Uses up the caller's reference on the target on each path, failures included, so the caller must
// not touch the target afterwards unless it holds another reference.
IVariable* pWrapByFamily(ILanguageTarget* pTarget, CXError* pError) noexcept {
  int32_t nArgument = 0;
  switch (pTarget->nGetFamily(&nArgument)) {
    case kTargetFamilyControl:
      return pNewControlNode(pTarget, nArgument);
    case kTargetFamilyOwnProperties:
      return pNewObjectNode(pTarget, nArgument);
    case kTargetFamilyChartSeries: {
      // The series is fetched while the target is still held. The node is built on the series, so
      // the target can be released in both outcomes.
      ISeriesTarget* pSeries = pTarget->pGetSeries();
      pTarget->Release();
      if (pSeries) return CSeriesNode::pCreate(pSeries);
      SetVmError(pError, kErrIndexKindUnknown);
      return nullptr;
    }
    default:
      SetVmError(pError, kErrIndexKindUnknown);
      pTarget->Release();
      return nullptr;
  }
}

// Clones: the same class and property id, one more reference on the target.
namespace {

// Hands on only the target and the property id; the rest comes from the class's own constructor.
// The new node has no id yet, so the binding is not refused and needs no error object.
template <class Node>
CAccessNode* pCloneOf(ILanguageTarget* pTarget, uint32_t nPool, int32_t nId) noexcept {
  Node* pNode = pMake<Node>(nPool, pTarget);
  if (!pNode) return nullptr;
  pTarget->AddRef();
  pNode->bBindProperty(nId, nullptr);
  return pNode;
}

}  // namespace

// Each class clones itself as its own type. An inherited pClone would make a base node and lose
// overrides such as the special reading of CControlNode17.
CAccessNode* CObjectNode::pClone() noexcept { return pCloneOf<CObjectNode>(m_pTarget, kPooledObjectNode, m_nPropertyId); }
CAccessNode* CObjectNode5::pClone() noexcept { return pCloneOf<CObjectNode5>(m_pTarget, kPooledObjectNode, m_nPropertyId); }
CAccessNode* CContextObjectNode::pClone() noexcept {
  return pCloneOf<CContextObjectNode>(m_pTarget, kPooledObjectNode, m_nPropertyId);
}
CAccessNode* CControlNode::pClone() noexcept { return pCloneOf<CControlNode>(m_pTarget, kPooledControlNode, m_nPropertyId); }
CAccessNode* CControlNode17::pClone() noexcept {
  return pCloneOf<CControlNode17>(m_pTarget, kPooledControlNode, m_nPropertyId);
}
CAccessNode* CControlNode19::pClone() noexcept {
  return pCloneOf<CControlNode19>(m_pTarget, kPooledControlNode, m_nPropertyId);
}
CAccessNode* CControlNode26::pClone() noexcept {
  return pCloneOf<CControlNode26>(m_pTarget, kPooledControlNode, m_nPropertyId);
}
CAccessNode* CControlNode56::pClone() noexcept {
  return pCloneOf<CControlNode56>(m_pTarget, kPooledControlNode, m_nPropertyId);
}
CAccessNode* CWindowNode::pClone() noexcept {
  // The constructor also needs the window record, which pCloneOf does not pass, so the same steps
  // are written out here.
  CWindowNode* pNode = pMake<CWindowNode>(kPooledWindowNode, m_pTarget, m_pWindowRecord);
  if (!pNode) return nullptr;
  m_pTarget->AddRef();
  pNode->m_nPropertyId = m_nPropertyId;
  return pNode;
}

// ---- class differences ----------------------------------------------------

uint16_t CObjectNode5::nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId, uint16_t nIncoming) noexcept {
  // Component 0 takes kTypeObjectAssign whatever its declared type is; the other components follow
  // the common rule. CControlNode26 does the same for component 1.
  return descriptor.componentId == 0 ? kTypeObjectAssign : CAccessNode::nGetAssignType(descriptor, nId, nIncoming);
}

uint16_t CControlNode26::nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId,
                                        uint16_t nIncoming) noexcept {
  return descriptor.componentId == 1 ? kTypeObjectAssign : CAccessNode::nGetAssignType(descriptor, nId, nIncoming);
}

bool CControlNode17::bReadProperty(int32_t nId, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  // With a property id this is an ordinary read. Without one the value is the automation object
  // itself, not the family's default property.
  if (bHasPropertyId()) return CAccessNode::bReadProperty(nId, pOut, pContext, pError);
  // The call answers with a reference, as the Release in bIsNull shows; here it passes to the
  // stack entry.
  IValueInterface* pAutomation = m_pTarget->pGetAutomationObject();
  pOut->SetRaw(kTypeAutomationObject, &pAutomation, sizeof pAutomation, 1);
  return true;
}

bool CControlNode17::bIsNull(bool* pOut, CExecContext*, CXError*) noexcept {
  IValueInterface* pAutomation = m_pTarget->pGetAutomationObject();
  *pOut = pAutomation == nullptr;
  // Only the object's presence matters here, so the reference is given back at once.
  if (pAutomation) pAutomation->Release();
  return true;
}

// ---- the object-itself element --------------------------------------------

CObjectRefElement::CObjectRefElement(ILanguageTarget* pTarget) noexcept : m_pTarget(pTarget) { m_pTarget->AddRef(); }
// Gives back the reference the constructor added. The element holds its own, so it can outlive the
// node that created it.
CObjectRefElement::~CObjectRefElement() { m_pTarget->Release(); }

CObjectRefElement* CObjectRefElement::pCreate(ILanguageTarget* pTarget) noexcept {
  return new (std::nothrow) CObjectRefElement(pTarget);
}

void CObjectRefElement::DeleteThis(bool bFree) noexcept {
  this->~CObjectRefElement();
  // The element comes from plain new, not from a node pool, so its block goes back to operator
  // delete once the destructor has run.
  if (bFree) ::operator delete(this);
}
