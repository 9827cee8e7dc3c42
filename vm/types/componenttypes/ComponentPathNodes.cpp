// Member-path nodes of component types and the factory that picks them.
#include "vm/types/componenttypes/ComponentPathNodes.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/componenttypes/DeclaredCodes.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/MemberObjects.h"
#include "vm/types/dictionary/VMPropertyAccessor.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr int32_t kMaxIndices = 9;

void SetError(CXError* error, uint32_t number, const char16_t* text = u"") noexcept {
  if (error) error->SetError(VmModuleInfo(), number, text ? text : u"");
}

// The node of an element on the value type of a member, when that type is a
// component type.
CComponentPathNode* pNodeOnType(const SComponentContext& context, const CValueType& type, const char16_t* element,
                                int32_t kind, CXError* error) noexcept {
  CComponentType* next = pComponentTypeOf(type);
  return next ? pGetComponentTypeMemberPath(context, *next, element, kind, error) : nullptr;
}

// The machine's property node of a name (its own value for an empty name).
CComponentPathNode* pVmPropertyNode(const SComponentContext& context, const char16_t* name, CXError* error) noexcept {
  CVMPropertyAccessor* accessor = nullptr;
  if (!name || !*name) {
    accessor = CVMPropertyAccessor::pForValue();
  } else if (!context.dictionary) {
    SetError(error, kErrNoInstanceItem, name);
  } else {
    CVMPropertyAccessor::bCreate(*context.dictionary, name, &accessor, error);
  }
  if (!accessor) return nullptr;
  auto* node = new (std::nothrow) CComponentVmPropertyPathNode(accessor);
  if (!node) accessor->Release();
  return node;
}

CValueType TypeOf(const CVMPropertyAccessor* accessor) noexcept {
  const CMemberDesc* member = accessor ? accessor->pMember() : nullptr;
  return member ? member->valueType : CValueType();
}

}  // namespace

CComponentPathNode::~CComponentPathNode() {
  if (m_pNext && m_pNext != this) m_pNext->Release();
  m_type.Release();
}

void CComponentPathNode::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

CValueType CComponentPathNode::ValueType(bool) const noexcept { return m_type; }

CComponentPathNode* CComponentPathNode::pExtend(const SComponentContext& context, const char16_t* pszElement,
                                                int32_t nKind, CXError* pError) noexcept {
  CComponentPathNode* next = pMakeNext(context, pszElement, nKind, pError);
  if (next == this) return this;
  if (m_pNext) m_pNext->Release();
  m_pNext = next;
  return next;
}

CComponentPathNode* CComponentPathNode::pMakeNext(const SComponentContext& context, const char16_t* pszElement,
                                                  int32_t nKind, CXError* pError) noexcept {
  return pNodeOnType(context, m_type, pszElement, nKind, pError);
}

// ---- property node ----

CValueType CComponentPropertyPathNode::ValueType(bool bWide) const noexcept {
  CValueType type = m_type;
  type.SetCode(nMapDeclaredCode(type.nCode(), bWide));
  return type;
}

bool CComponentPropertyPathNode::bRead(const SComponentContext& context, IComponentObject* pHolder,
                                       CStackEntry* pOut, CXError* pError) noexcept {
  return pHolder && bCallPropertyGetter(context, pHolder, m_entry, -1, pOut, pError);
}

bool CComponentPropertyPathNode::bWrite(const SComponentContext& context, IComponentObject* pHolder,
                                        const CStackEntry& value, CXError* pError) noexcept {
  return pHolder && bCallPropertySetter(context, pHolder, m_entry, -1, value, pError);
}

IComponentObject* CComponentPropertyPathNode::pResolve(const SComponentContext& context, IComponentObject* pHolder,
                                                       CXError* pError) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!bRead(context, pHolder, &value, pError)) return nullptr;
  IComponentObject* object = pComponentObjectOf(value);
  if (object) object->AddRef();
  value.Clear(nullptr);
  return object;
}

// ---- operation node ----

CComponentOperationPathNode::CComponentOperationPathNode(CComponentOperationEntry& entry,
                                                         const char16_t* pszName) noexcept
    : CComponentPathNode(entry.valueType), m_entry(entry), m_name(pszName ? pszName : u"") {
  m_key.source = m_name.c_str();
  UpdateNameKey(m_key);
}

IDynamicMember* CComponentOperationPathNode::pResolve(IComponentObject* pHolder, CXError* pError) noexcept {
  IDynamicMember* member = nullptr;
  if (!pHolder) return nullptr;
  int32_t answer = pHolder->nFindNamedMember(m_entry, m_key, &member, pError);
  if (answer == kMemberFound) return member;
  if (answer == kMemberNotFound) SetError(pError, kErrNoInstanceItem, m_name.c_str());
  return nullptr;
}

bool CComponentOperationPathNode::bRead(const SComponentContext&, IComponentObject* pHolder, CStackEntry* pOut,
                                        CXError* pError) noexcept {
  IDynamicMember* member = pResolve(pHolder, pError);
  if (!member) return false;
  bool ok = member->bRead(pOut, pError);
  member->Release();
  return ok;
}

bool CComponentOperationPathNode::bWrite(const SComponentContext&, IComponentObject* pHolder,
                                         const CStackEntry& value, CXError* pError) noexcept {
  IDynamicMember* member = pResolve(pHolder, pError);
  if (!member) return false;
  bool ok = member->bWrite(value, pError);
  member->Release();
  return ok;
}

// ---- index node ----

bool CComponentIndexPathNode::bRead(const SComponentContext&, IComponentObject* pHolder, CStackEntry* pOut,
                                    CXError* pError) noexcept {
  return pHolder && pHolder->bCallIndexer(m_entry, m_indices.data(), int32_t(m_indices.size()), pOut, pError);
}

bool CComponentIndexPathNode::bWrite(const SComponentContext&, IComponentObject* pHolder, const CStackEntry& value,
                                     CXError* pError) noexcept {
  // The indexer gives the element's place; writing goes through the same call.
  if (!pHolder) return false;
  CStackEntry in = value;
  return pHolder->bCallIndexer(m_entry, m_indices.data(), int32_t(m_indices.size()), &in, pError);
}

CComponentPathNode* CComponentIndexPathNode::pMakeNext(const SComponentContext& context, const char16_t* pszElement,
                                                       int32_t nKind, CXError* pError) noexcept {
  std::vector<int32_t> indices;
  if (nParseIndexList(pszElement, &indices) >= 0) {
    m_indices = std::move(indices);
    return this;
  }
  return m_indices.empty() ? nullptr : pNodeOnType(context, m_type, pszElement, nKind, pError);
}

// ---- property of the machine ----

CComponentVmPropertyPathNode::CComponentVmPropertyPathNode(CVMPropertyAccessor* pAccessor) noexcept
    : CComponentPathNode(TypeOf(pAccessor)), m_pAccessor(pAccessor) {}

CComponentVmPropertyPathNode::~CComponentVmPropertyPathNode() { m_pAccessor->Release(); }

IVariable* CComponentVmPropertyPathNode::pElement(IComponentObject* pHolder, CXError* pError) const noexcept {
  IVariable* element = pHolder ? pHolder->pElementVariable() : nullptr;
  if (!element) {
    const CMemberDesc* member = m_pAccessor->pMember();
    const char16_t* name = member && member->name ? member->name->key : u"";
    SetError(pError, kErrNoInstanceItem, name);
  }
  return element;
}

bool CComponentVmPropertyPathNode::bRead(const SComponentContext&, IComponentObject* pHolder, CStackEntry* pOut,
                                         CXError* pError) noexcept {
  IVariable* element = pElement(pHolder, pError);
  if (!element) return false;
  const bool ok = m_pAccessor->bRead(element, pOut, nullptr, pError);
  element->Release();
  return ok;
}

bool CComponentVmPropertyPathNode::bWrite(const SComponentContext&, IComponentObject* pHolder,
                                          const CStackEntry& value, CXError* pError) noexcept {
  IVariable* element = pElement(pHolder, pError);
  if (!element) return false;
  const bool ok = m_pAccessor->bWrite(element, value, nullptr, pError);
  element->Release();
  return ok;
}

// ---- factory ----

int32_t nParseIndexList(const char16_t* pszText, std::vector<int32_t>* pIndices) noexcept {
  if (!pszText || *pszText != u'[') return -1;
  pIndices->clear();
  const char16_t* p = pszText + 1;
  while (int32_t(pIndices->size()) < kMaxIndices && *p >= u'0' && *p <= u'9') {
    int64_t value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
      if (value <= INT32_MAX) value = value * 10 + (*p - u'0');
    pIndices->push_back(value > INT32_MAX ? INT32_MAX : int32_t(value));
    if (*p != u',') break;
    ++p;
  }
  return int32_t(pIndices->size());
}

CComponentPathNode* pGetComponentTypeMemberPath(const SComponentContext& context, CComponentType& type,
                                                const char16_t* pszElement, int32_t nKind,
                                                CXError* pError) noexcept {
  if (!pszElement || !*pszElement) return pVmPropertyNode(context, pszElement, pError);
  if (nKind == kElementNamed) {
    if (CComponentOperationEntry* item = pFindOperationOfKind(type, 6))
      return new (std::nothrow) CComponentOperationPathNode(*item, pszElement);
  } else if (nKind == kElementInstance) {
    if (CComponentOperationEntry* item = pFindOperationOfKind(type, 11))
      return new (std::nothrow) CComponentOperationPathNode(*item, pszElement);
    SetError(pError, kErrNoInstanceItem, pszElement);
    return nullptr;
  } else if (nKind == kElementIndexed) {
    std::vector<int32_t> indices;
    int32_t count = nParseIndexList(pszElement, &indices);
    CComponentOperationEntry* indexer = count == 1   ? pFindOneIndexOperation(type, true)
                                        : count == 2 ? pFindTwoIndexOperation(type)
                                                     : nullptr;
    if (!indexer) {
      SetError(pError, kErrNoIndexer, pszElement);
      return nullptr;
    }
    return new (std::nothrow) CComponentIndexPathNode(*indexer, std::move(indices));
  }
  CNameKey key;
  key.source = pszElement;
  UpdateNameKey(key);
  if (CComponentPropertyEntry* property = pFindComponentProperty(context, type, key))
    return new (std::nothrow) CComponentPropertyPathNode(*property);
  if (CComponentOperationEntry* item = pFindNamedItem(context, type, key))
    return new (std::nothrow) CComponentIndexPathNode(*item, {});
  return pVmPropertyNode(context, pszElement, pError);
}
