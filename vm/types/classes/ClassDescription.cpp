/*
 * Keeps a class's member look-up caches and layout serial, and reads classes whose block was put
 * aside until first use. A look-up goes through pResolve: the cache first, then the class's own
 * lists, then the bases, then members declared as composed, and what is found is cached under its
 * name. Emptying the caches takes a new serial, so bindings kept under the old one stop matching.
 * bCompleteClassDescription has to succeed before members are used, since a deferred class has
 * none until its block is read.
 */
#include "vm/types/classes/ClassDescription.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassesChanged.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/instances/ComponentClass.h"

namespace {

// Serials start at 1: 0 is never a description's. Every new serial also
// tells kept class look-ups to look again.
uint32_t nNewLayoutSerial() noexcept { return nNoteClassesChanged(); }

}  // namespace

// The first serial is taken here, so making a description also moves the count that
// nClassesChanged reads.
CClassDescription::CClassDescription(CClassCatalog* catalog, IClassReaderContext* context, uint32_t identity,
                                     uint32_t displacement) noexcept
    : m_pCatalog(catalog),
      m_pReaderContext(context),
      m_nIdentity(identity),
      m_nDataDisplacement(displacement),
      m_nLayoutSerial(nNewLayoutSerial()) {}

// FreeStatics can still walk the member entries here, because the scope that holds them is a base
// class and is destroyed only after this body.
CClassDescription::~CClassDescription() {
  ReleaseCaches();
  m_memberTable.Free();
  FreeStatics(nullptr);
}

void CClassDescription::Clear() noexcept {
  FreeStatics(nullptr);  // while the members that say what the block holds remain
  ReleaseCaches();
  m_memberTable.Free();
  CMemberScope::Clear();
}

// Each cached accessor loses the count its cache held; bindings kept
// elsewhere under the old serial no longer match.
void CClassDescription::ReleaseCaches() noexcept {
  // Taken before the first accessor is released, so the number has already moved when accessors
  // start to go.
  m_nLayoutSerial.store(nNewLayoutSerial(), std::memory_order_release);
  for (CAccessorCache* cache : {&m_variableCache, &m_propertyCache, &m_methodCache}) {
    for (auto& [name, accessor] : *cache) accessor->Release();
    cache->clear();
  }
}

const std::u16string& CClassDescription::FullName() noexcept {
  if (m_bFullNameBuilt) return m_fullName;
  try {
    std::u16string text;
    // A library text "Shop" and a class name "Order" give "Shop.Order"; an empty text counts as
    // none, so no name starts with a bare dot.
    if (m_pReaderContext && m_pReaderContext->bCodeElementText(m_nCodeId, text) && !text.empty())
      m_fullName = text + u"." + Name();
    else
      m_fullName = Name();
    m_bFullNameBuilt = true;
  } catch (...) {
    // An exception leaves m_bFullNameBuilt false: this call answers the bare name and the next one
    // tries again.
    return Name();
  }
  return m_fullName;
}

CMemberAccessor* CClassDescription::pFindVariableAccessor(const CNameKey& key) noexcept {
  return pResolve(ECache::kVariables, key.key);
}

CMemberAccessor* CClassDescription::pFindPropertyAccessor(const CNameKey& key) noexcept {
  return pResolve(ECache::kProperties, key.key);
}

CMemberAccessor* CClassDescription::pFindMethodAccessor(const CNameKey& key) noexcept {
  return pResolve(ECache::kMethods, key.key);
}

CAccessorCache& CClassDescription::CacheTable(ECache cache) noexcept {
  switch (cache) {
    case ECache::kVariables: return m_variableCache;
    case ECache::kProperties: return m_propertyCache;
    default: return m_methodCache;
  }
}

// Inserts an accessor (whose count the cache now owns) under its name.
CMemberAccessor* CClassDescription::pCache(ECache cache, CMemberAccessor* accessor) noexcept {
  // Null is let through so that callers can pass on a failed allocation or search unchecked.
  // Misses are therefore not remembered, and an unknown name is searched for again at each call.
  if (!accessor) return nullptr;
  try {
    // The key is a view of the accessor's own text, so an entry must not be looked up after its
    // accessor is gone.
    CacheTable(cache).emplace(accessor->pszName(), accessor);
  } catch (...) {
    // The caller has already handed over its count, so a failed insertion has to drop it here or
    // the accessor would leak.
    accessor->Release();
    return nullptr;
  }
  return accessor;
}

namespace {

// The first of several entries with the same name wins; lookup has to be folded the same way as
// lookupName.
template <class Entry>
int32_t nIndexOf(const std::vector<Entry*>& list, const char16_t* lookup) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->lookupName == lookup) return int32_t(i);
  return -1;
}

CMemberAccessor* pNewAccessor(EAccessorKind kind, CMemberEntry* entry, uint32_t value) {
  return new (std::nothrow) CMemberAccessor(kind, entry, value);
}

}  // namespace

// The accessor's value depends on the kind: an instance variable gets the size of the base part, a
// static variable 0, and a property or method its index, so the third method gets 2.
CMemberAccessor* CClassDescription::pResolveOwn(ECache cache, const char16_t* lookup) noexcept {
  int32_t i = -1;
  switch (cache) {
    case ECache::kVariables:
      if ((i = nIndexOf(m_variables, lookup)) < 0) return nullptr;
      if (m_variables[i]->bStatic()) return pNewAccessor(kAccessStaticVariable, m_variables[i], 0);
      return pNewAccessor(kAccessInstanceVariable, m_variables[i], m_nBasePartSize);
    case ECache::kProperties:
      if ((i = nIndexOf(m_properties, lookup)) < 0) return nullptr;
      return pNewAccessor(m_properties[i]->bStatic() ? kAccessStaticProperty : kAccessInstanceProperty,
                          m_properties[i], uint32_t(i));
    default:
      if ((i = nIndexOf(m_methods, lookup)) < 0) return nullptr;
      return pNewAccessor(m_methods[i]->bStatic() ? kAccessStaticMethod : kAccessInstanceMethod, m_methods[i],
                          uint32_t(i));
  }
}

namespace {

// What a composed member of the cache's kind may promote.
bool bPromotable(int cache, EAccessorKind kind) noexcept {
  // The cache arrives as the integer of ECache, so this chain relies on the order kVariables 0,
  // kProperties 1, kMethods 2. Static members are refused, while an already promoted one passes,
  // which lets promotion reach through several levels of composition.
  const EAccessorKind own = cache == 0 ? kAccessInstanceVariable : cache == 1 ? kAccessInstanceProperty
                                                                             : kAccessInstanceMethod;
  return kind == own || kind == kAccessPromoted;
}

// The class of a non-static member declared with the composition attribute
// whose type is an object of a class; null for any other member.
CClassDescription* pComposedClass(const CVariableEntry* entry) noexcept {
  if (entry->bStatic() || (entry->type.nCode() & 0xFF) != 37 || !bHasAttribute(entry->pAttributes, kAttrComposition))
    return nullptr;
  // Object types of compiled classes designate class descriptions.
  return static_cast<CClassDescription*>(static_cast<CMemberScope*>(entry->type.pDescription()));
}

}  // namespace

CMemberAccessor* CClassDescription::pResolve(ECache cache, const char16_t* lookup) noexcept {
  CAccessorCache& table = CacheTable(cache);
  if (auto hit = table.find(lookup); hit != table.end()) return hit->second;
  if (CMemberAccessor* own = pResolveOwn(cache, lookup)) return pCache(cache, own);
  // Own members were searched above, so a re-entered class still answers for those and refuses
  // only the walk outwards. If A and B compose each other and neither has x, A asks B, B asks A
  // again, and this null ends the circle.
  if (m_bResolving) return nullptr;
  m_bResolving = true;
  CMemberAccessor* found = pResolveInherited(cache, lookup);
  m_bResolving = false;
  return found;
}

// Steps after the own list: the bases, then the composed members.
CMemberAccessor* CClassDescription::pResolveInherited(ECache cache, const char16_t* lookup) noexcept {
  CMemberAccessor* promoted = nullptr;  // the first one found in a base
  for (const SBaseLink& link : m_bases) {
    // Bases of class descriptions are class descriptions (the reader links only those).
    auto* base = static_cast<CClassDescription*>(link.pBase);
    CMemberAccessor* found = base->pResolve(cache, lookup);
    if (!found) continue;
    // A promoted hit is only a candidate: a later base that has the member unpromoted still wins,
    // and so does a composed member of this class.
    if (found->nKind() == kAccessPromoted) {
      if (!promoted)
        promoted = new (std::nothrow) CMemberAccessor(found->pEntry(), link.nOffset + found->nOffset(), found->pInner());
      continue;
    }
    if (promoted) promoted->Release();
    // A base's variable needs its own accessor because the offset is relative to that base: with
    // the base at 16 and an offset of 8 inside it, the derived class gets 24.
    if (found->nKind() == kAccessInstanceVariable)
      return pCache(cache, pNewAccessor(kAccessInstanceVariable, found->pEntry(), link.nOffset + found->nOffset()));
    // Both caches release the accessor when emptied, so each needs a count of its own.
    found->AddRef();
    return pCache(cache, found);
  }
  for (CVariableEntry* entry : m_variables) {
    CClassDescription* composed = pComposedClass(entry);
    if (!composed) continue;
    CMemberAccessor* inner = composed->pResolve(cache, lookup);
    if (!inner || !bPromotable(int(cache), inner->nKind())) continue;
    if (promoted) promoted->Release();
    return pCache(cache, new (std::nothrow) CMemberAccessor(entry, m_nBasePartSize, inner));
  }
  return pCache(cache, promoted);
}

CDeferredClassDescription::CDeferredClassDescription(CClassCatalog* catalog, IClassReaderContext* context,
                                                     std::u16string registeredName, uint32_t identity,
                                                     uint32_t displacement) noexcept
    : CClassDescription(catalog, context, identity, displacement), m_registeredName(std::move(registeredName)) {}

bool CDeferredClassDescription::bLoad() noexcept {
  if (m_bLoading) return true;
  m_bLoading = true;
  const uint32_t format = pReaderContext() ? pReaderContext()->nFormatNumber() : 0;
  // Rewinding lets a block kept after a failed read be read again from its start.
  m_block.bSetPosition(0);
  const bool ok = bRead(m_block, (format == 1 || format == 2) ? kClassReadNarrowTexts : 0);
  m_bLoading = false;
  // bComplete takes an empty block as loaded, so clearing it prevents a second read. After a
  // failure the block stays and the next bComplete tries again.
  if (ok) m_block.Clear();
  return ok;
}

bool CDeferredClassDescription::bWriteClassReference(CBinaryStream& stream) const noexcept {
  if (!m_registeredName.empty()) return stream.WriteInt32(2) && stream.WriteUtf8Z(m_registeredName);
  return stream.WriteInt32(1) && stream.WriteStringRecord(Name());
}

bool CDeferredClassDescription::bWriteRegisteredName(CBinaryStream& stream) const noexcept {
  return stream.WriteInt32(1) && stream.WriteStringRecord(m_registeredName);
}

// The component's machinery goes first when there is one. Only that path receives the error
// object; a failed block read is told by the result alone.
bool bCompleteClassDescription(CClassDescription* description, CXError* error) noexcept {
  if (!description) return false;
  if (IComponentClass* cls = description->m_pComponentClass) return cls->bComplete(error);
  return description->bComplete();
}
