/*
 * Pairs the members of two composite values by name, keeps the pairs in a cache and copies one
 * member into its partner. nFindOrBuildLinks searches the cache first; on a miss the resolver
 * fills two mirrored lists, D (destination, source) and S (source, destination), and both go to
 * the cache. The list found or built becomes link.pCurrent and is bound to the execution context
 * before it is answered as ready. Accessors are counted without atomics, which fits a cache that
 * belongs to one thread.
 */
#include "vm/variables/instancevalues/MemberLinks.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/types/dictionary/FoldedName.h"

namespace {

constexpr uint32_t kLinkWriteFlags = 3;

// Type codes whose members links serve.
bool bLinkableCode(uint16_t nCode) noexcept {
  // Codes 14, 15 and 20 fall between the ranges and are not linked. The caller strips bit 0x0100
  // first, so 0x010D is tested as 13.
  return (nCode >= 1 && nCode <= 13) || (nCode >= 16 && nCode <= 19) || (nCode >= 21 && nCode <= 31) ||
         nCode == 110 || nCode == 128 || nCode == 129;
}

// Names compared ignoring case and accents.
bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  try {
    return bSameFoldedName(a.c_str(), b.c_str());
  } catch (...) {
    return false;
  }
}

}  // namespace

CMemberLinkAccessor::CMemberLinkAccessor(ELinkVariant nVariant, ILinkNode* pNode) noexcept
    : m_nVariant(nVariant), m_pNode(pNode) {
  if (m_pNode) m_pNode->AddRef();
}

// A null node is refused here, so the other methods use m_pNode without a test once they have
// ruled out kNameKey, the one variant that has no node.
CMemberLinkAccessor* CMemberLinkAccessor::pNew(ELinkVariant nVariant, ILinkNode* pNode) noexcept {
  return pNode && nVariant != ELinkVariant::kNameKey ? new (std::nothrow) CMemberLinkAccessor(nVariant, pNode)
                                                     : nullptr;
}

CMemberLinkAccessor* CMemberLinkAccessor::pNewNameKey(const std::u16string& name) noexcept {
  auto* p = new (std::nothrow) CMemberLinkAccessor(ELinkVariant::kNameKey, nullptr);
  if (!p) return nullptr;
  try {
    p->m_name = name;
  } catch (...) {
    delete p;
    return nullptr;
  }
  return p;
}

void CMemberLinkAccessor::Release() noexcept {
  if (--m_nRefs == 0) delete this;
}

bool CMemberLinkAccessor::bBind(CLinkContext& link) noexcept {
  if (m_nVariant == ELinkVariant::kNameKey) return true;
  // A repeated call for the same context is answered from the flag. A failed bind leaves m_bBound
  // false, so the next call tries again.
  if (m_bBound && m_pBoundTo == link.pContext) return true;
  m_bBound = m_pNode->bBind(link);
  m_pBoundTo = link.pContext;
  return m_bBound;
}

int32_t CMemberLinkAccessor::nGetElementView(IIndexedCopyElements** ppView, CLinkContext& link) noexcept {
  if (m_nVariant != ELinkVariant::kComposite) return 2;
  *ppView = m_pNode->pElements(link);
  return 1;
}

int32_t CMemberLinkAccessor::nGet(CStackEntry* pOut, CLinkContext& link) noexcept {
  if (m_nVariant == ELinkVariant::kComposite || m_nVariant == ELinkVariant::kNameKey) return 0;
  return m_pNode->bGet(pOut, link) ? kLinkDone : kLinkFailed;
}

int32_t CMemberLinkAccessor::nSet(CMemberLinkAccessor& source, CLinkContext& link) noexcept {
  switch (m_nVariant) {
    case ELinkVariant::kUnchanged: return kLinkDone;
    case ELinkVariant::kValue: {
      CStackEntry value;
      value.SetEmpty();
      // A composite source answers 0 to nGet, so it fails here without reaching bSet; value is
      // cleared on both outcomes.
      const bool b = source.nGet(&value, link) == kLinkDone && m_pNode->bSet(value, kLinkWriteFlags, link);
      value.Clear(link.pContext);
      return b ? kLinkDone : kLinkFailed;
    }
    case ELinkVariant::kNameKey:
      return source.m_nVariant == ELinkVariant::kNameKey && bSameName(m_name, source.m_name)
                 ? kLinkDone
                 : kLinkFailed;
    case ELinkVariant::kComposite: {
      // A member without elements to copy into is no collection here.
      IIndexedCopyElements* pMine = m_pNode->pElements(link);
      if (!pMine) return kLinkNotApplicable;
      return nCopyPairwiseByElementQuery(link, *pMine, [&](bool* pbRefused) -> IIndexedCopyElements* {
        IIndexedCopyElements* pTheirs = nullptr;
        *pbRefused = false;
        return source.nGetElementView(&pTheirs, link) == 1 ? pTheirs : nullptr;
      });
    }
  }
  return kLinkFailed;
}

bool CLinkElementKey::bMatches(const std::u16string& name) const noexcept { return bSameName(m_name, name); }

CLinkList::~CLinkList() {
  for (auto& [pFirst, pSecond] : m_pairs) {
    pFirst->Release();
    if (pSecond) pSecond->Release();
  }
}

bool CLinkList::bAdd(CMemberLinkAccessor* pFirst, CMemberLinkAccessor* pSecond) noexcept {
  try {
    // The pair goes in before the references are taken: if the vector cannot grow, no count has
    // changed.
    m_pairs.emplace_back(pFirst, pSecond);
  } catch (...) {
    return false;
  }
  pFirst->AddRef();
  if (pSecond) pSecond->AddRef();
  return true;
}

bool CLinkList::bBindAll(CLinkContext& link) noexcept {
  for (auto& [pFirst, pSecond] : m_pairs)
    if (!pFirst->bBind(link) || (pSecond && !pSecond->bBind(link))) return false;
  return true;
}

CLinkCache& LinkCacheOfThread() noexcept {
  thread_local CLinkCache cache;
  return cache;
}

CMemberLinkAccessor* CLinkResolver::pResolveMember(const std::u16string& name, CLinkContext& link) noexcept {
  SLinkMember member;
  if (!m_table.bFindMember(name, &member, link) || !member.pNode) return nullptr;
  CMemberLinkAccessor* p = nullptr;
  if (bLinkableCode(member.nCode & 0xfeff)) {
    // bKeepsValue is tested first, so such a member is left unchanged whatever its shape.
    const ELinkVariant nVariant = member.bKeepsValue ? ELinkVariant::kUnchanged
                                  : member.nShape < 2 ? ELinkVariant::kValue
                                                      : ELinkVariant::kComposite;
    p = CMemberLinkAccessor::pNew(nVariant, member.pNode);
  }
  // The accessor took its own reference; the one from bFindMember goes back whether or not an
  // accessor was made.
  member.pNode->Release();
  return p;
}

bool CLinkResolver::bLinkByNames(CLinkContext& link, ILinkSource& source, CLinkList& d, CLinkList& s,
                                 bool* pbFailed) noexcept {
  std::u16string names;
  try {
    names = m_table.MemberNames();
  } catch (...) {
    return false;
  }
  // For "A\r\nB" (length 4) the first separator is at 1 and start moves to 3; the second search
  // finds none, end becomes 4, and start = 6 ends the loop.
  for (size_t start = 0; start < names.size();) {
    size_t end = names.find(u"\r\n", start);
    if (end == std::u16string::npos) end = names.size();
    std::u16string name;
    try {
      name = names.substr(start, end - start);
    } catch (...) {
      return false;
    }
    start = end + 2;
    if (name.empty()) continue;
    CMemberLinkAccessor* pTheirs = nullptr;
    const int32_t nFound = source.nFindMember(name, &pTheirs, link);
    if (nFound == 2) return *pbFailed = true, false;
    if (nFound != 0 || !pTheirs) continue;
    CMemberLinkAccessor* pMine = pResolveMember(name, link);
    // A name missing on either side is skipped and is no failure, so the lists hold the members
    // common to both.
    const bool bAdded = !pMine || (d.bAdd(pMine, pTheirs) && s.bAdd(pTheirs, pMine));
    if (pMine) pMine->Release();
    pTheirs->Release();
    if (!bAdded) return false;
  }
  return true;
}

// The names are not compared here: the pair is made even when they differ, and nSet gives the
// verdict at copy time.
bool CLinkResolver::bLinkNamedValue(ILinkSource& source, CLinkList& d, CLinkList& s) noexcept {
  CMemberLinkAccessor* pMine = CMemberLinkAccessor::pNewNameKey(m_key.Name());
  CMemberLinkAccessor* pTheirs = CMemberLinkAccessor::pNewNameKey(source.KeyName());
  const bool bAdded = pMine && pTheirs && d.bAdd(pMine, pTheirs) && s.bAdd(pTheirs, pMine);
  if (pMine) pMine->Release();
  if (pTheirs) pTheirs->Release();
  return bAdded;
}

int32_t CLinkResolver::nBuildLinks(CLinkContext& link, CLinkCache& cache, ILinkSource& source) noexcept {
  std::unique_ptr<CLinkList> d, s;
  try {
    d = std::make_unique<CLinkList>(m_key, CLinkElementKey(source.KeyName()));
    s = std::make_unique<CLinkList>(CLinkElementKey(source.KeyName()), m_key);
  } catch (...) {
    return 1;
  }
  bool bFailed = false;
  bool bBuilt = false;
  const bool bSourceFirst = source.nKind() == 1;
  switch (source.nKind()) {
    case 1: bBuilt = source.bMatchMembers(*this, *d, *s, link); break;
    case 2: bBuilt = bLinkByNames(link, source, *d, *s, &bFailed); break;
    default: bBuilt = bLinkNamedValue(source, *d, *s); break;
  }
  if (!bBuilt || bFailed) return 1;
  CLinkList* pCurrent = d.get();
  try {
    // With room for two reserved, neither push_back below can throw, so the cache gets both lists
    // or none.
    cache.m_lists.reserve(cache.m_lists.size() + 2);
  } catch (...) {
    return 1;
  }
  // The order counts when both sides have the same name: both lists then match, and a later search
  // takes the one pushed first.
  if (bSourceFirst) {
    cache.m_lists.push_back(std::move(s));
    cache.m_lists.push_back(std::move(d));
  } else {
    cache.m_lists.push_back(std::move(d));
    cache.m_lists.push_back(std::move(s));
  }
  link.pCurrent = pCurrent;
  return 2;
}

int32_t nFindOrBuildLinks(CLinkCache& cache, CLinkContext& link, ILinkSource& source,
                          CLinkResolver* pResolver) noexcept {
  if (!pResolver) return 0;
  CLinkList* pFound = nullptr;
  // A list serves the direction its First side names. After an assignment from X to Y the cache
  // holds (Y, X) and (X, Y), so a later one from Y to X finds the second without building.
  for (const auto& p : cache.m_lists)
    if (p->First().bMatches(pResolver->Key().Name()) && p->Second().bMatches(source.KeyName())) {
      pFound = p.get();
      break;
    }
  if (!pFound) {
    const int32_t r = pResolver->nBuildLinks(link, cache, source);
    if (r != 2) return r;
    pFound = link.pCurrent;
  }
  link.pCurrent = pFound;
  return pFound->bBindAll(link) ? 2 : 1;
}
