/*
 * Builds the member lists of combination types and the sets their members stand for, both on first
 * use. bResolveMembers turns a type's components into members, resolving linked types on the way.
 * pMemberSet then makes and caches a member's set, and for a composite member it goes through
 * pBuildMemberSet and pPartSet back into pMemberSet for each part. Sets hold references to the
 * types of their members while types hold sets, so ClearCachedSets has to break that ring before a
 * type can go. A type must be resolved before its member list is read.
 */
#include "vm/builtins/combinations/CombinationTypes.h"

#include <mutex>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/TextCompare.h"
#include "vm/builtins/combinations/CombinationTypeRefs.h"
#include "vm/builtins/combinations/CombinationValues.h"

namespace {

constexpr uint32_t kNameComparison = 3;  // case and accents ignored
// Name() answers a reference, so the empty name of a member without description has to outlive the
// call.
const std::u16string kNoName;
// Member lists and members' sets are made on first use, by whichever
// thread comes first; making one may make those of linked types.
std::recursive_mutex gFirstUseLock;

// Compares in the rule's own order only; bCompatible calls it twice with the members swapped.
bool bRuleMatches(const SIncompatibility& rule, const CCombinationItemDesc& a, const CCombinationItemDesc& b) {
  return rule.nOwner1 == a.nOwnerId && rule.nMember1 == a.nMemberId && rule.nOwner2 == b.nOwnerId &&
         rule.nMember2 == b.nMemberId;
}

}  // namespace

// The view need not end in a null character, which the comparison needs, hence the copy.
bool CCombinationItemDesc::bNameEquals(std::u16string_view text) const noexcept {
  const std::u16string other(text);
  return nCompareText(name.c_str(), other.c_str(), kNameComparison) == 0;
}

// A set holding a member of this same type keeps the type alive, so a set still cached here holds
// only members of other types.
CCombinationMember::~CCombinationMember() {
  if (m_pCachedSet)
    m_pCachedSet->Release();
}

const std::u16string& CCombinationMember::Name() const noexcept {
  return m_pDescription ? m_pDescription->name : kNoName;
}

// A placeholder has no description and Name() would be empty, so the error takes the name stored
// in the placeholder itself.
const CCombinationMember* CPlaceholderMember::pValidate(CXError* pError) const noexcept {
  if (pError)
    pError->SetError(VmModuleInfo(), kErrCombinationMemberName, m_name.c_str(), pOwner()->Name().c_str());
  return nullptr;
}

void CCombinationType::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete this;
}

CCombinationType::~CCombinationType() = default;

// The caller needs a reference of its own: each released set may release this type, and the last
// one would delete it in the middle of the loop.
void CCombinationType::ClearCachedSets() noexcept {
  {
    const std::lock_guard<std::recursive_mutex> lock(gFirstUseLock);
    for (const auto& pMember : m_members) {
      CCombinationSet* pSet = pMember->m_pCachedSet;
      // Cleared before the release, so that the member never points to a deleted set.
      pMember->m_pCachedSet = nullptr;
      if (pSet)
        pSet->Release();
    }
  }
  // The list is taken out under the lock and released after it, as destroying a set releases types
  // and should not run while m_keptLock is held.
  std::vector<CCombinationSet*> kept;
  {
    const std::lock_guard<std::mutex> lock(m_keptLock);
    kept.swap(m_keptSets);
  }
  for (CCombinationSet* pSet : kept)
    pSet->Release();
}

// Equality goes by root descriptions, so the set returned may hold other member objects than the
// one passed in. The pointer carries no reference for the caller; it lasts until ClearCachedSets.
CCombinationSet* CCombinationType::pKeptSet(CCombinationSet& set) noexcept {
  CCombinationValue wanted;
  wanted.Share(&set);
  const std::lock_guard<std::mutex> lock(m_keptLock);
  for (CCombinationSet* pKept : m_keptSets) {
    CCombinationValue kept;
    kept.Share(pKept);
    if (bCombinationEqual(kept, wanted))
      return pKept;
  }
  try {
    m_keptSets.push_back(&set);
  } catch (...) {
    return nullptr;
  }
  // Counted only once the list has the pointer, so a failed push_back leaves the count as it was.
  set.AddRef();
  return &set;
}

// The member list of one resolution (the caller guards against cycles).
bool bBuildMembers(CCombinationType& type) noexcept;

bool bResolveMembers(CCombinationType& type) noexcept {
  // Pairs with the release store in bBuildMembers: a thread that sees true here also sees the
  // finished member list, without taking the lock.
  if (type.m_bResolved.load(std::memory_order_acquire))
    return true;
  const std::lock_guard<std::recursive_mutex> lock(gFirstUseLock);
  if (type.m_bResolved.load(std::memory_order_relaxed))
    return true;
  // Other threads wait at the lock, so only the thread already building this type gets here. If A
  // links B and B links A, the inner call for A answers false, then B fails, then A, and both stay
  // unresolved.
  if (type.m_bResolving)
    return false;
  type.m_bResolving = true;
  const bool built = bBuildMembers(type);
  type.m_bResolving = false;
  return built;
}

// Works in local lists, so a failed link leaves the type untouched. With item a, composite c and a
// link to a type with x and y, the list becomes a, x, y, c with indexes 0, 1, 2, -1, and the
// simple count is 3.
bool bBuildMembers(CCombinationType& type) noexcept {
  std::vector<std::unique_ptr<CCombinationMember>> simple;
  std::vector<std::unique_ptr<CCombinationMember>> composite;
  for (const SCombinationComponent& component : type.m_components) {
    if (component.nKind == kCombinationComponentItem) {
      // Members borrow the description, which the component keeps owning; the components must stay
      // in place once members exist.
      const CCombinationItemDesc* pItem = component.pItem.get();
      if (pItem->composition.empty())
        simple.push_back(std::make_unique<CCombinationMember>(&type, int32_t(simple.size()), pItem, nullptr));
      else
        composite.push_back(std::make_unique<CCombinationMember>(&type, -1, pItem, nullptr));
      continue;
    }
    CCombinationType* pLinked = type.m_pLibrary ? type.m_pLibrary->pTypeByNumber(component.nLinkedType) : nullptr;
    if (!pLinked || !bResolveMembers(*pLinked))
      return false;
    // Each linked member gets a new member owned by this type, sharing the description and
    // pointing back to its origin. A composite member of the linked type is also listed among the
    // simple ones here.
    for (const auto& pMember : pLinked->Members())
      simple.push_back(std::make_unique<CCombinationMember>(&type, int32_t(simple.size()), pMember->pDescription(),
                                                            pMember.get()));
  }
  type.m_nSimpleCount = int32_t(simple.size());
  type.m_members = std::move(simple);
  for (auto& pMember : composite)
    type.m_members.push_back(std::move(pMember));
  type.m_bResolved.store(true, std::memory_order_release);
  return true;
}

const CCombinationMember* pFindMemberByName(const CCombinationType& type, std::u16string_view name,
                                            bool bSkipLinked) noexcept {
  for (const auto& pMember : type.Members()) {
    if (bSkipLinked && pMember->pOrigin())
      continue;
    if (pMember->pDescription() && pMember->pDescription()->bNameEquals(name))
      return pMember.get();
  }
  return nullptr;
}

bool bCompatible(const CCombinationType& type, const CCombinationMember& a, const CCombinationMember& b,
                 CXError* pError) noexcept {
  const CCombinationItemDesc* pA = a.pDescription();
  const CCombinationItemDesc* pB = b.pDescription();
  // A placeholder has no identity that a rule could name, so it goes with everything.
  if (!pA || !pB)
    return true;
  for (const SIncompatibility& rule : type.Rules()) {
    if (bRuleMatches(rule, *pA, *pB) || bRuleMatches(rule, *pB, *pA)) {
      if (pError)
        pError->SetError(VmModuleInfo(), kErrIncompatibleMembers, a.Name().c_str(), a.pOwner()->Name().c_str(),
                         b.Name().c_str(), b.pOwner()->Name().c_str());
      return false;
    }
  }
  return true;
}

namespace {

// Composite members made inside one another on this thread: a composition
// that comes back to a member being made is refused at this depth instead
// of recursing without end.
constexpr int kDeepestComposition = 32;
// Counted per thread because sets are built without the lock, so builds on other threads do not
// add to the depth.
thread_local int gnCompositionDepth = 0;

struct SCompositionLevel {
  SCompositionLevel() noexcept { ++gnCompositionDepth; }
  ~SCompositionLevel() { --gnCompositionDepth; }
};

// Index 7 in a type of 5 members reports 5; index -2 reports -2.
CCombinationSet* pRefuseIndex(int32_t nIndex, int32_t nCount, CXError* pError) noexcept {
  if (pError)
    pError->SetError(VmModuleInfo(), kErrCombinationIndex, nIndex < 0 ? nIndex : nCount);
  return nullptr;
}

// The set of one part of a composite member: the member of a type the
// library refers to by that number, or, when the library has no such
// reference, of its own type of that number. Error 1004 when neither
// holds the member.
CCombinationSet* pPartSet(const SCombinationPart& part, ICombinationLibrary* pOwnerTable, CXError* pError) noexcept {
  // A reference of that number decides alone: if it fails, the library's own types are not tried.
  if (CCombinationTypeRef* pRef = pOwnerTable ? pOwnerTable->pTypeRefByNumber(part.nTypeNumber) : nullptr)
    return pMemberByIndex(*pRef, part.nMemberIndex, pError);
  CCombinationType* pType = pOwnerTable ? pOwnerTable->pTypeByNumber(part.nTypeNumber) : nullptr;
  // A type that cannot be resolved counts as having no members, so the index is refused below.
  if (pType && !bResolveMembers(*pType))
    pType = nullptr;
  const int32_t nCount = pType ? int32_t(pType->Members().size()) : 0;
  if (part.nMemberIndex < 0 || part.nMemberIndex >= nCount)
    return pRefuseIndex(part.nMemberIndex, nCount, pError);
  return pMemberSet(*pType->Members()[size_t(part.nMemberIndex)], pType->pLibrary(), pError);
}

// The set a member stands for, made anew.
CCombinationSet* pBuildMemberSet(const CCombinationMember& member, ICombinationLibrary* pOwnerTable,
                                 CXError* pError) noexcept {
  CCombinationValue built(new (std::nothrow) CCombinationSet());
  if (!built.pSet())
    return nullptr;
  const CCombinationItemDesc* pItem = member.pDescription();
  // A simple member or a placeholder stands for a set of just itself.
  if (!pItem || pItem->composition.empty())
    return built.pSet()->bInsert(&member) ? built.pDetach() : nullptr;
  if (gnCompositionDepth >= kDeepestComposition)
    return pRefuseIndex(member.nIndex(), 0, pError);
  const SCompositionLevel level;
  for (const SCombinationPart& part : pItem->composition) {
    CCombinationSet* pPart = pPartSet(part, pOwnerTable, pError);
    if (!pPart)
      return nullptr;
    // No type is passed, so incompatibility rules are not applied between parts; a member found in
    // several parts goes in once.
    const bool added = bAddAll(*built.pSet(), *pPart, nullptr, pError);
    pPart->Release();
    if (!added)
      return nullptr;
  }
  return built.pDetach();
}

}  // namespace

CCombinationSet* pMemberSet(const CCombinationMember& member, ICombinationLibrary* pOwnerTable,
                            CXError* pError) noexcept {
  {
    const std::lock_guard<std::recursive_mutex> lock(gFirstUseLock);
    if (member.m_pCachedSet) {
      member.m_pCachedSet->AddRef();
      return member.m_pCachedSet;
    }
  }
  // Made without the lock, as the parts may be found through other
  // libraries; the first thread to finish gives the member its set.
  CCombinationValue built(pBuildMemberSet(member, pOwnerTable, pError));
  if (!built.pSet())
    return nullptr;
  // Another thread may have cached a set meanwhile. Then that one is returned and this one stays
  // in built, which is declared before the lock and so goes after it is released.
  const std::lock_guard<std::recursive_mutex> lock(gFirstUseLock);
  if (!member.m_pCachedSet)
    member.m_pCachedSet = built.pDetach();
  // One reference stays with the cache and one goes to the caller. The count above 1 makes
  // pWritable copy the set instead of changing the cached one.
  member.m_pCachedSet->AddRef();
  return member.m_pCachedSet;
}
