/*
 * Turns one step of an access path into a node that reads, writes or descends on behalf of its
 * owner's type. pCreateStepNode asks StepNodeFor for the step's kind, then builds an
 * indexed-member node or a component property node here, or calls the factory installed for that
 * kind. Descending leads back into pCreateStepNode with the type reached so far, so a path grows
 * one node at a time. The factories and the dictionary are shared atomics, and a step that needs
 * one is refused until it is installed. Each node starts with a count of 1, which belongs to the
 * caller.
 */
#include "vm/code/memberpaths/StepNodes.h"

#include <atomic>
#include <new>

#include "common/text/NameKey.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/componenttypes/ComponentPathNodes.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/MemberObjects.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Sizes the factory table, so kComponentProperty has to stay the last kind of EStepNode; a kind
// added after it would have no slot.
constexpr int32_t kStepKinds = int32_t(EStepNode::kComponentProperty) + 1;
std::atomic<PFN_StepNodeFactory> gFactories[kStepKinds];
std::atomic<CLanguageDictionary*> gpDictionary{nullptr};

// The counts and the path fields that every node of this file shares.
template <class Base>
class CCountedNode : public Base {
 public:
  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    // The thread that takes the count from 1 to 0 deletes the node. The acquire-release order
    // makes the other threads' earlier writes visible before the destructor runs; AddRef needs no
    // such order, because its caller already holds a reference.
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 protected:
  virtual ~CCountedNode() = default;

 private:
  std::atomic<int32_t> m_nRefs{1};
};

// A "[i,j]" step on an array value: the element at the 1-based indices.
// The step's value is the array itself while the node is the last one, so
// that reads and writes select the element on its owner; a following step
// gets the element's value.
class CIndexedMemberNode final : public CCountedNode<IPathNode> {
 public:
  // The node keeps its own hold on the owner type, which the destructor gives back, so the
  // caller's CValueType need not outlive it.
  CIndexedMemberNode(const CValueType& owner, std::vector<int32_t> indices) noexcept : m_indices(std::move(indices)) {
    m_owner.Assign(owner);
  }

  IPathNode* pDescend(const std::u16string& name, int32_t, CExecContext* pContext, CXError* pError) noexcept override {
    std::vector<int32_t> indices;
    // A further index list replaces the indices of this same node instead of adding a node: after
    // "[1]", a step "[2,3]" leaves the indices 2 and 3. A negative answer means that the step is
    // no index list and applies to the element.
    if (nParseIndexList(name.c_str(), &indices) >= 0) {
      m_indices = std::move(indices);
      // The caller receives a reference of its own, just as it does with a newly created node, and
      // can release both results alike.
      AddRef();
      return this;
    }
    IValueTypeDescription* pDescription = m_owner.pDescription();
    // An owner without a description or an element type has nothing to descend into, so the step
    // is refused before any node is made.
    const CValueType* pElement = pDescription ? pDescription->pElementType() : nullptr;
    if (!pElement) {
      bRefuseOperation(pError);
      return nullptr;
    }
    return pCreateStepNode(*pElement, name.c_str(), pContext, pError);
  }
  uint32_t nCapabilities() noexcept override { return kPathReadable | kPathWritable; }

  bool bProduce(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept override {
    // As the last node it leaves the array in *pValue, because bRead and bWrite apply the indices
    // themselves. With a next node the array is replaced by its element; applying the indices in
    // both places would index twice.
    if (!m_pNext) return true;
    return bHoldsArray(*pValue, pError) && pValue->bReadArrayElement(nIndices(), m_indices.data(), pContext, pError);
  }
  bool bRead(CStackEntry* pValue, const SIndexDescriptor* pIndex, CStackEntry* pOut, CExecContext* pContext,
             CXError* pError) noexcept override {
    // An extra index from the caller is refused, and in that case no element is selected, so there
    // is no reference to give back.
    IVariable* pElement = pIndex ? nullptr : pSelect(*pValue, pContext, pError);
    if (!pElement) return pIndex ? bRefuseOperation(pError) : false;
    const bool bDone = pElement->bGetPropriete(pOut, pContext, pError, 0);
    // pSelect handed over one reference on the element; it is released whether or not the read
    // succeeded.
    pElement->Release();
    return bDone;
  }
  bool bWrite(CStackEntry* pValue, const SIndexDescriptor* pIndex, const CStackEntry& source, CExecContext* pContext,
              CXError* pError) noexcept override {
    if (pIndex) return bRefuseOperation(pError);
    return bHoldsArray(*pValue, pError) &&
           pValue->bSetArrayElement(source, nIndices(), m_indices.data(), pContext, pError);
  }

 private:
  ~CIndexedMemberNode() override { m_owner.Release(); }

  uint32_t nIndices() const noexcept { return uint32_t(m_indices.size()); }
  // Whether the value holds an array; refused otherwise.
  static bool bHoldsArray(const CStackEntry& value, CXError* pError) noexcept {
    // Both the type code and the pointer are tested, since a slot can have the array type and
    // still hold a null array.
    return (value.nKind() == kVtDynamicArray && value.Get<CArray*>()) || bRefuseOperation(pError);
  }
  // The element's variable (one reference) on the array the value holds.
  IVariable* pSelect(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
    return bHoldsArray(value, pError) ? value.pGetArrayElement(nIndices(), m_indices.data(), pContext, pError)
                                      : nullptr;
  }

  CValueType m_owner;
  std::vector<int32_t> m_indices;
};

// A property of one of the virtual machine's property tables, or none.
// Its value type leads to the node of a following step; reading and writing
// the property belong to the property accessors.
class CComponentPropertyNode final : public CCountedNode<IPathNode> {
 public:
  explicit CComponentPropertyNode(const CMemberDesc* pProperty) noexcept : m_pProperty(pProperty) {}
  const CMemberDesc* pProperty() const noexcept { return m_pProperty; }

  IPathNode* pDescend(const std::u16string& name, int32_t, CExecContext* pContext, CXError* pError) noexcept override {
    if (!m_pProperty) {
      bRefuseOperation(pError);
      return nullptr;
    }
    return pCreateStepNode(m_pProperty->valueType, name.c_str(), pContext, pError);
  }
  // A node without a property reports no capability at all, in line with its refusal to descend.
  uint32_t nCapabilities() noexcept override { return m_pProperty ? kPathReadable | kPathWritable : 0; }
  bool bProduce(CStackEntry*, CExecContext*, CXError* pError) noexcept override { return bRefuseRead(pError); }
  bool bRead(CStackEntry*, const SIndexDescriptor*, CStackEntry*, CExecContext*, CXError* pError) noexcept override {
    return bRefuseRead(pError);
  }
  bool bWrite(CStackEntry*, const SIndexDescriptor*, const CStackEntry&, CExecContext*,
              CXError* pError) noexcept override {
    return bRefuseOperation(pError);
  }

 private:
  const CMemberDesc* m_pProperty;  // owned by the dictionary
};

// The table's default entry, found by its member index: it needs no name.
const CMemberDesc* pDefaultProperty(CLanguageDictionary& dictionary, int32_t nTable) noexcept {
  // Only the virtual machine's own table has a default entry; for another table the answer is
  // null, and the caller then builds a node without a property.
  if (nTable != kVmPropertyTable) return nullptr;
  struct SDefaultEntry final : IMemberTest {
    bool bTest(const CMemberDesc& member) override {
      if (member.nMemberIndex() != uint32_t(kVmDefaultPropertyEntry)) return false;
      pFound = &member;
      return true;
    }
    const CMemberDesc* pFound = nullptr;
  } entry;
  // The match is handed back through the visitor's pFound, which stays null when no member has the
  // wanted index.
  dictionary.bAnyModuleMember(nTable, entry);
  return entry.pFound;
}

}  // namespace

void SetStepNodeFactory(EStepNode kind, PFN_StepNodeFactory pfnMake) noexcept {
  const auto n = int32_t(kind);
  // A kind outside the table is ignored. The release store pairs with the acquire load in
  // pCreateStepNode, so a thread that sees the factory also sees what was set up before it was
  // installed.
  if (n >= 0 && n < kStepKinds) gFactories[n].store(pfnMake, std::memory_order_release);
}

void SetStepNodeDictionary(CLanguageDictionary* pDictionary) noexcept {
  gpDictionary.store(pDictionary, std::memory_order_release);
}

IPathNode* pCreateStepNode(const CValueType& owner, const char16_t* pszStep, CExecContext* pContext,
                           CXError* pError) noexcept {
  const EStepNode kind = StepNodeFor(owner.nCode(), pszStep);
  // Building the index vector may throw, and this function is noexcept; the catch turns that into
  // an error for the caller instead of ending the program.
  try {
    switch (kind) {
      case EStepNode::kNone:
        bRefuseOperation(pError);
        return nullptr;
      case EStepNode::kIndexedMember: {
        std::vector<int32_t> indices;
        nParseIndexList(pszStep, &indices);
        IPathNode* pNode = new (std::nothrow) CIndexedMemberNode(owner, std::move(indices));
        if (!pNode) SetVmError(pError, kErrNoMemory);
        return pNode;
      }
      case EStepNode::kComponentProperty:
        // An installed factory takes precedence for component properties. The node of this file is
        // the fallback, looked up in the shared dictionary.
        if (!gFactories[int32_t(kind)].load(std::memory_order_acquire))
          return pCreateComponentPropertyNode(gpDictionary.load(std::memory_order_acquire), pszStep,
                                              kVmPropertyTable, pError);
        break;
      default:
        break;
    }
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  PFN_StepNodeFactory pfnMake = gFactories[int32_t(kind)].load(std::memory_order_acquire);
  if (!pfnMake) {
    bRefuseOperation(pError);
    return nullptr;
  }
  return pfnMake(owner, pszStep, pContext, pError);
}

IPathNode* pCreateComponentPropertyNode(CLanguageDictionary* pDictionary, const char16_t* pszStep, int32_t nTable,
                                        CXError* pError) noexcept {
  const bool bNamed = pszStep && *pszStep;
  const CMemberDesc* pProperty = nullptr;
  // The range test guards members[nTable] below. With a null dictionary or a bad table the
  // property stays null: a named step then fails, while an unnamed one still yields a node.
  if (pDictionary && nTable >= 0 && nTable < kModuleSlotCount) {
    if (!bNamed) {
      pProperty = pDefaultProperty(*pDictionary, nTable);
    } else if (nTable == kVmPropertyTable) {
      pProperty = pDictionary->pVmProperty(pszStep, nullptr);
    } else if (CMemberName* pName = pDictionary->pFindMemberName(pszStep)) {
      pProperty = pName->members[nTable];
    }
  }
  // Only a named step fails here. An unnamed step without a default entry goes on to a node that
  // holds null, for which nComponentPropertyIndex answers -1.
  if (bNamed && !pProperty) {
    SetVmError(pError, kErrUnknownComponentProperty, pszStep);
    return nullptr;
  }
  IPathNode* pNode = new (std::nothrow) CComponentPropertyNode(pProperty);
  if (!pNode) SetVmError(pError, kErrNoMemory);
  return pNode;
}

int32_t nComponentPropertyIndex(IPathNode* pNode) noexcept {
  auto* pProperty = dynamic_cast<CComponentPropertyNode*>(pNode);
  return pProperty && pProperty->pProperty() ? int32_t(pProperty->pProperty()->nMemberIndex()) : -1;
}

bool bCallMemberByName(INamedMember& member, const char16_t* pszName, int32_t nIndex, CStackEntry* pValue,
                       CExecContext* pContext, CXError* pError) noexcept {
  try {
    CNameKey wanted, own;
    wanted.source = pszName ? pszName : u"";
    own.source = member.pszName() ? member.pszName() : u"";
    UpdateNameKey(wanted);
    UpdateNameKey(own);
    // A different name answers false without setting an error, so a caller can try one member
    // after another; a failed call also answers false.
    if (std::u16string_view(wanted.key) != std::u16string_view(own.key)) return false;
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  CStackEntry produced;
  produced.SetEmpty();
  bool bDone = member.bCall(nIndex, &produced, pContext, pError);
  // Kind 0 in *pValue means that no type is asked for. Otherwise the type is read from *pValue
  // before it is overwritten, and the result is converted only when the two kinds differ.
  if (bDone && pValue->nKind() != 0 && pValue->nKind() != produced.nKind()) {
    CStackEntry converted;
    converted.SetEmpty();
    bDone = bConvertSlotToCode(produced, &converted, pValue->nKind(), 0, nullptr, pContext, pError);
    produced.Clear(pContext);
    produced.Move(converted);
  }
  // *pValue is replaced only after both the call and the conversion succeeded; on failure it keeps
  // its former content.
  if (bDone) {
    pValue->Clear(pContext);
    pValue->Move(produced);
  }
  produced.Clear(pContext);
  return bDone;
}
