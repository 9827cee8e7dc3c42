// Member bindings of component types and the mappings built from them.
#include "vm/types/componenttypes/ComponentBindings.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/componenttypes/MappingServices.h"
#include "vm/types/dictionary/LanguageDictionary.h"

CComponentBinding::CComponentBinding(const char16_t* pszName) noexcept : m_name(pszName ? pszName : u"") {
  m_key.source = m_name.c_str();
  UpdateNameKey(m_key);
}

int32_t CComponentPropertyBinding::nRead(const SComponentContext& context, IComponentObject* pObject,
                                         CStackEntry* pOut, CXError* pError) noexcept {
  return bCallPropertyGetter(context, pObject, m_entry, -1, pOut, pError) ? 1 : 3;
}

int32_t CComponentPropertyBinding::nWrite(const SComponentContext& context, IComponentObject* pObject,
                                          const CStackEntry& value, CXError* pError) noexcept {
  return bCallPropertySetter(context, pObject, m_entry, -1, value, pError) ? 1 : 3;
}

int32_t CComponentItemBinding::nAccessThroughDynamicItem(IComponentObject* pObject, IDynamicMember** ppMember,
                                                         CXError* pError) noexcept {
  if (!pObject) return kMemberFailed;
  CXError local;
  *ppMember = nullptr;
  int32_t level = pObject->nFindNamedMember(m_item, Key(), ppMember, &local);
  if (level == kMemberFound) return *ppMember ? kMemberFound : kMemberFailed;
  if (level == kMemberFailed) {
    if (pError) pError->CopyFrom(local);
    return kMemberFailed;
  }
  return kMemberNotFound;
}

int32_t CComponentItemBinding::nQuery(IComponentObject* pObject, void* pArgument, CXError* pError) noexcept {
  IDynamicMember* member = nullptr;
  switch (nAccessThroughDynamicItem(pObject, &member, pError)) {
    case kMemberFound: {
      int32_t answer = member->nVisit(pArgument);
      member->Release();
      return answer;
    }
    case kMemberNotFound: return 2;
    default: return 0;
  }
}

int32_t CComponentItemBinding::nRead(const SComponentContext& context, IComponentObject* pObject, CStackEntry* pOut,
                                     CXError* pError) noexcept {
  IDynamicMember* member = nullptr;
  int32_t found = nAccessThroughDynamicItem(pObject, &member, pError);
  if (found == kMemberFound) {
    bool ok = member->bRead(pOut, pError);
    member->Release();
    return ok ? 1 : 3;
  }
  if (found == kMemberNotFound && m_pFallback)
    return bCallPropertyGetter(context, pObject, *m_pFallback, -1, pOut, pError) ? 1 : 3;
  return found == kMemberNotFound ? 2 : 3;
}

int32_t CComponentItemBinding::nWrite(const SComponentContext& context, IComponentObject* pObject,
                                      const CStackEntry& value, CXError* pError) noexcept {
  IDynamicMember* member = nullptr;
  int32_t found = nAccessThroughDynamicItem(pObject, &member, pError);
  if (found == kMemberFound) {
    INestedObjectMapper* nested = pNestedObjectMapper();
    int32_t mapped = nested ? nested->nMapNested(*member, value, pError) : kNestedNoSubObject;
    bool ok = mapped == kNestedNoSubObject ? member->bWrite(value, pError) : mapped == kNestedMapped;
    member->Release();
    return ok ? 1 : 3;
  }
  if (found == kMemberNotFound && m_pFallback)
    return bCallPropertySetter(context, pObject, *m_pFallback, -1, value, pError) ? 1 : 3;
  return found == kMemberNotFound ? 2 : 3;
}

bool bHasAttribute(const SAttributeList& attributes, int32_t nKind) noexcept {
  for (int32_t i = 0; i < attributes.count; ++i)
    if (attributes.kinds[i] == nKind) return true;
  return false;
}

namespace {

bool bMarkupType(const CComponentType& type) noexcept {
  return type.component == kMarkupComponent && (type.typeIndex == 11 || type.typeIndex == 15);
}

CComponentBinding* pNewBinding(const SComponentContext& context, CComponentType& type, const CNameKey& key,
                               const SAttributeList& attributes) noexcept {
  if (bMarkupType(type) && bHasAttribute(attributes, kMappedAttributeKind)) {
    CComponentOperationEntry* item = pFindOperationOfKind(type, 11);
    return item ? new (std::nothrow) CComponentItemBinding(key.source, *item) : nullptr;
  }
  CComponentPropertyEntry* property = pFindComponentProperty(context, type, key);
  if (CComponentOperationEntry* item = pFindOperationOfKind(type, 6))
    return new (std::nothrow) CComponentDynamicBinding(key.source, *item, property);
  return property ? new (std::nothrow) CComponentPropertyBinding(*property) : nullptr;
}

}  // namespace

int32_t nFindComponentMember(const SComponentContext& context, CComponentType& type, const CNameKey& key,
                             IMappedMember** ppHolder, const SAttributeList& attributes) noexcept {
  if (*ppHolder) (*ppHolder)->Release();
  *ppHolder = pNewBinding(context, type, key, attributes);
  return *ppHolder ? 0 : 1;
}

int32_t CComponentMappingSide::nFindMappedMember(const CNameKey& key, IMappedMember** ppMember) noexcept {
  *ppMember = nullptr;
  return nFindComponentMember(m_context, m_type, key, ppMember, {});
}

bool bBuildComponentMapping(const SComponentContext& context, CComponentType& source, IMappingSide& target,
                            const void* pTargetKey, SMapping* pOut) noexcept {
  try {
    if (context.dictionary) context.dictionary->EnsureComponentTypeMembers(source);
    SMapping mapping;
    mapping.pSourceFirst = std::make_unique<CPairList>(&source, pTargetKey);
    mapping.pTargetFirst = std::make_unique<CPairList>(pTargetKey, &source);
    for (CComponentPropertyEntry* entry : source.propertyTable[0]) {
      if (!entry) continue;
      CNameKey key;
      key.source = entry->name.c_str();
      UpdateNameKey(key);
      IMappedMember* other = nullptr;
      int32_t answer = target.nFindMappedMember(key, &other);
      if (answer == 1) continue;
      if (answer != 0 || !other) return false;
      auto* own = new (std::nothrow) CComponentPropertyBinding(*entry);
      bool added = own && mapping.pSourceFirst->bAdd(own, other);
      if (!added) {
        if (own) own->Release();
        other->Release();
        return false;
      }
      own->AddRef();
      other->AddRef();
      if (!mapping.pTargetFirst->bAdd(other, own)) {
        own->Release();
        other->Release();
        return false;
      }
    }
    *pOut = std::move(mapping);
    return true;
  } catch (...) {
    return false;
  }
}

namespace {

// Keeps both lists with this type's first as the result: 2, or 1 on failure.
int32_t nStore(SMapping& mapping, bool selfIsSource, SMappingResult* result) noexcept {
  try {
    CPairList* selfFirst = selfIsSource ? mapping.pSourceFirst.get() : mapping.pTargetFirst.get();
    result->lists.push_back(std::move(mapping.pSourceFirst));
    result->lists.push_back(std::move(mapping.pTargetFirst));
    result->result = selfFirst;
    return 2;
  } catch (...) {
    return 1;
  }
}

}  // namespace

int32_t nMapWithComponentType(const SComponentContext& context, CComponentType& self, CComponentType& other,
                              CXError* pError, SMappingResult* pResult) noexcept {
  bool selfDynamic = pFindOperationOfKind(self, 6) != nullptr;
  bool otherDynamic = pFindOperationOfKind(other, 6) != nullptr;
  if (selfDynamic && otherDynamic) {
    if (pError) pError->SetError(VmModuleInfo(), kErrBothDynamic, self.name.c_str(), other.name.c_str());
    return 1;
  }
  // The side with a number-6 item is the target: its members are found by name.
  CComponentType& source = selfDynamic ? other : self;
  CComponentType& target = selfDynamic ? self : other;
  CComponentMappingSide side(context, target);
  SMapping mapping;
  if (!bBuildComponentMapping(context, source, side, &target, &mapping)) return 1;
  return nStore(mapping, &source == &self, pResult);
}

int32_t nMapWithClass(const SComponentContext& context, CComponentType& self, CClassDescription* pOther,
                      IMappingRequest& request, SMappingResult* pResult) noexcept {
  CComponentMappingSide side(context, self);
  SMapping mapping;
  if (!pOther || !bBuildMapping(pOther, side, &self, request, &mapping)) return 1;
  return nStore(mapping, false, pResult);
}

int32_t nMapWithNamedSide(CComponentType& self, const char16_t* pszName, CXError* pError,
                          SMappingResult* pResult) noexcept {
  IOutsideDescriptionMapper* mapper = pOutsideDescriptionMapper();
  if (!mapper) return 1;
  try {
    auto name = std::make_unique<std::u16string>(pszName ? pszName : u"");
    SMapping mapping;
    if (!mapper->bMapOutsideDescription(name->c_str(), name.get(), self, &mapping, pError) ||
        !mapping.pSourceFirst || !mapping.pTargetFirst)
      return 1;
    // Either list may come first: the result is the one keyed by this type.
    const bool selfFirst = mapping.pSourceFirst->pFirstSide() == &self;
    pResult->namedSides.push_back(std::move(name));
    return nStore(mapping, selfFirst, pResult);
  } catch (...) {
    return 1;
  }
}
