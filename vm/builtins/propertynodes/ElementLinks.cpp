/*
 * Properties of one element are tied to properties of partner elements, and values are copied
 * across in either direction. A bound link object loads descriptions and resolves each into a pair
 * of entries: one in its own list, the other in a bare link object made for the partner. Pulls
 * read the partner side and write the own side, pushes do the reverse, and the main operations use
 * the one pair kept in m_pMain. A transfer resolves the descriptions itself when no binding is in
 * force. Deleting either side of a pair goes through DropLinks, which removes both.
 */
#include "vm/builtins/propertynodes/ElementLinks.h"

#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/builtins/propertynodes/PropertyFamilies.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/startup/components/TypeServices.h"
#include "vm/types/componenttypes/ComponentPathNodes.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Shared by the link objects of the whole process. While it is null no partner can be found, so a
// binding that has descriptions but no given partner fails.
std::atomic<PFN_LinkPartnerFinder> gpfnFindPartner{nullptr};

class CElementLink;

// One side of a link; entries are made in pairs, one in each link object.
struct SLinkEntry {
  // Defined after CElementLink, because releasing pOwner needs the complete class.
  ~SLinkEntry();

  CElementLink* pOwner = nullptr;
  // A partner entry holds a reference on its link object; an entry of the
  // object that made the pair does not, so that a bound object is not kept
  // alive by its own links.
  bool bCounted = false;
  // Both entries point at each other before they enter their lists, and DropLinks deletes them
  // together. The transfer code relies on this when it follows pPartner without a null test.
  SLinkEntry* pPartner = nullptr;
  // One reference, given back by the destructor.
  IPathNode* pReference = nullptr;
  int32_t nProperty = kNoProperty;
  // The child to use when a transfer gives no index; -1 stands for the element itself.
  int32_t nSubscript = -1;
  uint32_t nFlags = 0;
};

// An element held for the length of one operation.
class CHeld {
 public:
  // Takes over a reference the caller already has, without adding one. Null is accepted, and
  // copying is ruled out because two holders would release the same reference twice.
  explicit CHeld(IVariable* pElement) noexcept : m_p(pElement) {}
  CHeld(const CHeld&) = delete;
  CHeld& operator=(const CHeld&) = delete;
  ~CHeld() {
    if (m_p) m_p->Release();
  }
  IVariable* get() const noexcept { return m_p; }

 private:
  IVariable* m_p;
};

// The external interface hands out its element uncounted, so a reference is added here for the
// CHeld that will release it. A null answer makes the transfers fall back on the elements the link
// objects keep.
IVariable* pFromExternal(IElementExternal* pExternal) noexcept {
  IVariable* pElement = pExternal ? pExternal->pElement() : nullptr;
  if (pElement) pElement->AddRef();
  return pElement;
}

IVariable* pNodeOf(ILanguageTarget* pTarget, bool bControl) noexcept {
  if (!pTarget) return nullptr;
  pTarget->AddRef();  // the node takes it over, and gives it back on failure
  return bControl ? pNewControlNode(pTarget, 0) : pNewObjectNode(pTarget, 0);
}

// Where the property begins in a found partner's path: at its last name
// (subscripts after it belong to the property); the names before it name
// the element. A path of one name is the element alone.
size_t nPartnerPropertyStart(const SPathSegments& path) noexcept {
  // Names A, B, C give 2, so A and B name the element and C the property. Names A, B with a
  // bracket after them give 1, and the bracket stays with B. A single name gives 1, which leaves
  // no name for the property.
  size_t nLast = path.nCount();
  while (nLast > 0 && path.kinds[nLast - 1] == kSegmentBracket) --nLast;
  return nLast > 1 ? nLast - 1 : nLast;
}

// The property a path's segments end with (from the first segment given):
// its last name, and the subscript of a "[" segment after it.
void PropertyOfPath(const SPathSegments& path, size_t nFirst, const char16_t** ppszName, int32_t* pnSubscript) noexcept {
  *ppszName = u"";
  *pnSubscript = -1;
  // A later name replaces the earlier one and clears its subscript, so A, [4], B ends as B with
  // -1, while A, [4] ends as A with 4. When nFirst is at the end of the path the name stays empty.
  for (size_t i = nFirst; i < path.nCount(); ++i) {
    const char16_t* pszName = path.names[i].pszGet();
    if (!pszName) continue;
    if (path.kinds[i] != kSegmentBracket) {
      *ppszName = pszName;
      *pnSubscript = -1;
    } else {
      // The first index of the list is the one used: a list parsed as 2 and 5 gives 2. Text that
      // yields no index gives -1.
      std::vector<int32_t> indices;
      *pnSubscript = nParseIndexList(pszName, &indices) > 0 ? indices[0] : -1;
    }
  }
}

class CElementLink final : public IElementLink {
 public:
  // The source is kept as a plain pointer with no reference taken. It is told of the object here
  // and again in the destructor. The partner objects made by bResolveOne have no source and skip
  // both calls.
  CElementLink(IElementLinkSource* pSource, bool bBare) noexcept : m_pSource(pSource), m_bBare(bBare) {
    if (m_pSource) m_pSource->LinkObjectMade(this);
  }

  int32_t AddRef() noexcept override { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The acquire-release order lets the thread that deletes the object see what other threads wrote
  // before they gave up their references.
  int32_t Release() noexcept override {
    const int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0) delete this;
    return n;
  }
  int32_t nQuery6() noexcept override { return m_bBare ? 1 : 10; }

  // With a null or empty name the descriptions loaded earlier are resolved again. bFailBinding
  // answers false after dropping the pairs made so far, so a failure at the second of three
  // descriptions does not leave the first one linked.
  bool bBind(const char16_t* pszName, int32_t* pnSingle, CXError* pError) noexcept override {
    if (m_bBare) return false;
    if (pszName && *pszName && !bLoad(nullptr, pszName, pError)) return bFailBinding();
    return bResolve(nullptr, pnSingle, pError) || bFailBinding();
  }
  bool bBindWithPartner(IElementExternal* pPartner, const char16_t* pszPrefix, const char16_t* pszName,
                        int32_t* pnSingle, CXError* pError) noexcept override {
    if (m_bBare) return false;
    if (pszName && *pszName && !bLoad(pszPrefix, pszName, pError)) return bFailBinding();
    CHeld partner(pFromExternal(pPartner));
    return bResolve(partner.get(), pnSingle, pError) || bFailBinding();
  }
  // The descriptions stay loaded, so a later transfer on a bound object would resolve them again.
  // The pairs of a bare object hold references on it, so the caller must have its own reference
  // for the object to outlast DropLinks.
  void* Unbind() noexcept override {
    DropLinks();
    return m_bBare ? m_pSource : nullptr;
  }
  // For a bare object this removes its pairs, on both sides, and succeeds. The other transfers
  // refuse a bare object.
  bool bPullAll(uint32_t nOptions, CXError* pError) noexcept override {
    if (m_bBare) {
      DropLinks();
      return true;
    }
    return bPullWith(nullptr, nullptr, -1, nOptions, pError);
  }
  bool bPull(IElementExternal* pPartner, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pFromExternal(pOwn));
    return bPullWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bPullToControl(IElementExternal* pPartner, ILanguageTarget* pControl, uint32_t nOptions,
                      CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pNodeOf(pControl, true));
    return bPullWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bPullToObject(IElementExternal* pPartner, ILanguageTarget* pObject, uint32_t nOptions,
                     CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pNodeOf(pObject, false));
    return bPullWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bReadMain(CTypedValue* pOut, uint32_t nOptions, CXError* pError) noexcept override {
    return bReadMainWith(nullptr, -1, pOut, nOptions, pError);
  }
  bool bReadMainFrom(IElementExternal* pPartner, CTypedValue* pOut, uint32_t nOptions,
                     CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner));
    return bReadMainWith(partner.get(), -1, pOut, nOptions, pError);
  }
  bool bPushAll(uint32_t nOptions, CXError* pError) noexcept override {
    return bPushWith(nullptr, nullptr, -1, nOptions, pError);
  }
  bool bPush(IElementExternal* pPartner, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pFromExternal(pOwn));
    return bPushWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bPushFromControl(IElementExternal* pPartner, ILanguageTarget* pControl, uint32_t nOptions,
                        CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pNodeOf(pControl, true));
    return bPushWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bPushFromObject(IElementExternal* pPartner, ILanguageTarget* pObject, uint32_t nOptions,
                       CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner)), own(pNodeOf(pObject, false));
    return bPushWith(partner.get(), own.get(), -1, nOptions, pError);
  }
  bool bWriteMain(const CTypedValue& value, uint32_t nOptions, CXError* pError) noexcept override {
    return bWriteMainWith(nullptr, -1, value, nOptions, pError);
  }
  bool bWriteMainTo(IElementExternal* pPartner, const CTypedValue& value, uint32_t nOptions,
                    CXError* pError) noexcept override {
    CHeld partner(pFromExternal(pPartner));
    return bWriteMainWith(partner.get(), -1, value, nOptions, pError);
  }
  int32_t nTakeElement(IElementExternal* pElement) noexcept override {
    CHeld held(pFromExternal(pElement));
    return 0;
  }
  int32_t nTakeControl(ILanguageTarget* pControl) noexcept override {
    CHeld held(pNodeOf(pControl, true));
    return 0;
  }
  int32_t nTakeObject(ILanguageTarget* pObject) noexcept override {
    CHeld held(pNodeOf(pObject, false));
    return 0;
  }
  // The indexed forms are given no partner: nIndex picks a child of the element that each partner
  // link object keeps, while pOwn is used without an index.
  bool bPullAt(int32_t nIndex, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld own(pFromExternal(pOwn));
    return bPullWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bPullAtToControl(int32_t nIndex, ILanguageTarget* pControl, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld own(pNodeOf(pControl, true));
    return bPullWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bPullAtToObject(int32_t nIndex, ILanguageTarget* pObject, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld own(pNodeOf(pObject, false));
    return bPullWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bReadMainAt(int32_t nIndex, CTypedValue* pOut, uint32_t nOptions, CXError* pError) noexcept override {
    return bReadMainWith(nullptr, nIndex, pOut, nOptions, pError);
  }
  bool bPushAt(int32_t nIndex, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept override {
    CHeld own(pFromExternal(pOwn));
    return bPushWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bPushAtFromControl(int32_t nIndex, ILanguageTarget* pControl, uint32_t nOptions,
                          CXError* pError) noexcept override {
    CHeld own(pNodeOf(pControl, true));
    return bPushWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bPushAtFromObject(int32_t nIndex, ILanguageTarget* pObject, uint32_t nOptions,
                         CXError* pError) noexcept override {
    CHeld own(pNodeOf(pObject, false));
    return bPushWith(nullptr, own.get(), nIndex, nOptions, pError);
  }
  bool bWriteMainAt(int32_t nIndex, const CTypedValue& value, uint32_t nOptions, CXError* pError) noexcept override {
    return bWriteMainWith(nullptr, nIndex, value, nOptions, pError);
  }
  void RebasePath(CRefString* pOut, const char16_t* pszPath, const char16_t* pszPrefix,
                  const char16_t* pszReplacement) noexcept override {
    VmTypeServices().RebasePath(pOut, pszPath, pszPrefix, pszReplacement);
  }
  // Looks at the pairs that exist now and does not resolve anything, so the answer is false before
  // a binding.
  bool bAnyPartnerReadable() noexcept override { return bAnyPartnerHas(kLinkReadable); }
  bool bAnyPartnerWritable() noexcept override { return bAnyPartnerHas(kLinkWritable); }

  // The element a partner link object keeps (one reference taken).
  void KeepElement(IVariable* pElement) noexcept {
    // The new element is counted before the old one is released, since that release could
    // otherwise take away the last hold on the new one. pElement must not be null.
    if (m_pElement == pElement) return;
    pElement->AddRef();
    if (m_pElement) m_pElement->Release();
    m_pElement = pElement;
  }
  IVariable* pElement() const noexcept { return m_pElement; }
  bool bAppend(SLinkEntry* pEntry) noexcept {
    // Growing the list can throw, and an exception leaving a noexcept function would end the
    // program, so it becomes a false answer.
    try {
      m_entries.push_back(pEntry);
      return true;
    } catch (...) {
      return false;
    }
  }
  // Takes the entry out of the list without deleting it; that is left to the caller. An entry that
  // is not listed is no error, which bJoin needs when its first append fails.
  void Remove(SLinkEntry* pEntry) noexcept {
    std::erase(m_entries, pEntry);
    if (m_pMain == pEntry) m_pMain = nullptr;
  }

 private:
  // The pairs must go as well as the object: the partner entries point back at entries of this
  // object and would otherwise be left pointing at freed memory.
  ~CElementLink() override {
    if (m_pSource) m_pSource->LinkObjectGone(this);
    DropLinks();
    if (m_pElement) m_pElement->Release();
  }

  bool bLoad(const char16_t* pszPrefix, const char16_t* pszName, CXError* pError) noexcept {
    bool bRead = false;
    // An exception while reading counts as unreadable descriptions and is reported by the same
    // error.
    try {
      bRead = bReadLinkDescriptions(&m_descriptions, pszPrefix && *pszPrefix ? pszPrefix : nullptr, pszName);
    } catch (...) {
    }
    if (bRead) return true;
    if (pszPrefix && *pszPrefix)
      SetVmError(pError, kErrLinkDescriptions, pszName, pszPrefix);
    else
      SetVmError(pError, kErrLinkDescriptions, pszName);
    return false;
  }
  bool bFailBinding() noexcept {
    DropLinks();
    return false;
  }

  // Makes the pairs of every description; with no partner given each
  // partner is found from the own element's context.
  bool bResolve(IVariable* pGivenPartner, int32_t* pnSingle, CXError* pError) noexcept {
    // Binding again starts from nothing, so pairs from an earlier binding are not doubled.
    DropLinks();
    if (pnSingle) *pnSingle = 0;
    CHeld own(m_pSource ? m_pSource->pGetLinkElement() : nullptr);
    if (!own.get()) {
      SetVmError(pError, kErrElementNotUsable);
      return false;
    }
    // The reference in own ends with this call, so the object takes a lasting one. This must come
    // before the loop, because pFindPartner and bJoin work on m_pElement.
    KeepElement(own.get());
    for (const CLinkDescription& description : m_descriptions) {
      if (!bResolveOne(description, pGivenPartner, pnSingle, pError)) return false;
    }
    // *pnSingle ends as 1 when the sole pair is the main one. With two descriptions, one of them
    // main, bJoin sets 1 and this line puts it back to 0.
    if (m_entries.size() > 1 && pnSingle) *pnSingle = 0;
    m_bResolved = true;
    return true;
  }
  bool bResolveOne(const CLinkDescription& description, IVariable* pGivenPartner, int32_t* pnSingle,
                   CXError* pError) noexcept {
    // A given partner serves all the descriptions and the finder is not asked. It belongs to the
    // caller, so it stays out of the holder and is not released here.
    CHeld found(pGivenPartner ? nullptr : pFindPartner(description, pError));
    IVariable* pPartner = pGivenPartner ? pGivenPartner : found.get();
    if (!pPartner) return false;
    CElementLink* pPartnerLink = new (std::nothrow) CElementLink(nullptr, true);
    if (!pPartnerLink) {
      SetVmError(pError, kErrNoMemory);
      return false;
    }
    pPartnerLink->KeepElement(pPartner);
    // With no partner given the partner's path names the element first.
    const size_t nPartnerFirst = pGivenPartner ? 0 : nPartnerPropertyStart(description.partner);
    const bool bDone = bJoin(description, pPartnerLink, nPartnerFirst, pnSingle, pError);
    // The link object starts with a count of 1 and a successful join raises it to 2. This release
    // leaves 1, held by the partner entry, so the object lives as long as its pair. After a failed
    // join the same release frees it.
    pPartnerLink->Release();
    return bDone;
  }
  IVariable* pFindPartner(const CLinkDescription& description, CXError* pError) noexcept {
    PFN_LinkPartnerFinder pfnFind = gpfnFindPartner.load(std::memory_order_acquire);
    IVariable* pPartner = pfnFind ? pfnFind(m_pElement->pGetExecutionContextOf(), description) : nullptr;
    if (!pPartner) {
      // The path is built for the error text alone. If building it fails the text is empty and the
      // error is still set.
      std::u16string path;
      bLinkPartnerPath(description, &path);
      SetVmError(pError, kErrLinkPartnerNotFound, path.c_str());
    }
    return pPartner;
  }
  // Makes both entries of a description and joins them.
  bool bJoin(const CLinkDescription& description, CElementLink* pPartnerLink, size_t nPartnerFirst, int32_t* pnSingle,
             CXError* pError) noexcept {
    // The own path is read from its first segment, since the own element is already known and the
    // path need not name it.
    SLinkEntry* pOwn = pNewEntry(this, m_pElement, description.own, 0, pError);
    if (!pOwn) return false;
    SLinkEntry* pPartner = pNewEntry(pPartnerLink, pPartnerLink->pElement(), description.partner,
                                     nPartnerFirst, pError);
    if (!pPartner) {
      delete pOwn;
      return false;
    }
    // The flag and the reference belong together: from here on deleting pPartner releases
    // pPartnerLink, which the failure branch below depends on.
    pPartner->bCounted = true;
    pPartnerLink->AddRef();
    pOwn->pPartner = pPartner;
    pPartner->pPartner = pOwn;
    if (!bAppend(pOwn) || !pPartnerLink->bAppend(pPartner)) {
      // Either append may have failed. pOwn is unlisted in case the first one worked; pPartner is
      // in no list in either case, so both can be deleted.
      Remove(pOwn);
      delete pPartner;
      delete pOwn;
      SetVmError(pError, kErrNoMemory);
      return false;
    }
    // The own side's flag decides which pair is the main one. If several qualify, the last one
    // joined is kept.
    if (pOwn->nFlags & kLinkMain) {
      m_pMain = pOwn;
      if (pnSingle) *pnSingle = 1;
    }
    return true;
  }
  // An entry of the link object for the property the path ends with, asked
  // of the element.
  static SLinkEntry* pNewEntry(CElementLink* pLink, IVariable* pElement, const SPathSegments& path, size_t nFirst,
                               CXError* pError) noexcept {
    const char16_t* pszName = u"";
    int32_t nSubscript = -1;
    PropertyOfPath(path, nFirst, &pszName, &nSubscript);
    // Properties are looked up by name through an access node, so an element of another sort is
    // reported as not having the property.
    CAccessNode* pNode = CAccessNode::pFrom(pElement);
    if (!pNode) {
      SetVmError(pError, kErrUnknownComponentProperty, pszName);
      return nullptr;
    }
    IPathNode* pReference = pNode->pPropertyRefByName(pszName, pError);
    if (!pReference) return nullptr;
    SLinkEntry* pEntry = new (std::nothrow) SLinkEntry;
    if (!pEntry) {
      pReference->Release();
      SetVmError(pError, kErrNoMemory);
      return nullptr;
    }
    // From here the entry owns pReference. bCounted is still false, so deleting the entry at this
    // stage does not release the link object.
    pEntry->pOwner = pLink;
    pEntry->pReference = pReference;
    pEntry->nProperty = nComponentPropertyIndex(pReference);
    pEntry->nSubscript = nSubscript;
    // The path's capabilities become the flags of this side. A transfer later compares the flags
    // of both sides to decide whether the pair takes part.
    const uint32_t nCapabilities = pReference->nCapabilities();
    if (nCapabilities & kPathReadable) pEntry->nFlags |= kLinkReadable;
    if (nCapabilities & kPathWritable) pEntry->nFlags |= kLinkWritable;
    // The first test keeps an entry without a property number from becoming the main one if the
    // family's default is kNoProperty too.
    if (pEntry->nProperty != kNoProperty && pEntry->nProperty == nDefaultProperty(pNode->nGetFamily()))
      pEntry->nFlags |= kLinkMain;
    return pEntry;
  }

  // Forgets the main link and removes every pair.
  void DropLinks() noexcept {
    m_pMain = nullptr;
    m_bResolved = false;
    // The list is emptied before anything is deleted. Deletions can release link objects and come
    // back to this one, and the loop must not walk a list that changes under it.
    std::vector<SLinkEntry*> entries;
    entries.swap(m_entries);
    for (SLinkEntry* pEntry : entries) {
      if (SLinkEntry* pPartner = pEntry->pPartner) {
        pPartner->pPartner = nullptr;
        // The partner is unlisted before it is deleted, because its destructor may release the
        // last reference on its link object. That object's own DropLinks then finds no trace of
        // the entry being deleted.
        pPartner->pOwner->Remove(pPartner);
        delete pPartner;
      }
      delete pEntry;
    }
  }
  // A successful resolution is reused until DropLinks clears the flag. Resolving here passes no
  // partner, so the finder must supply one for each description.
  bool bEnsureResolved(CXError* pError) noexcept { return m_bResolved || bResolve(nullptr, nullptr, pError); }
  bool bAnyPartnerHas(uint32_t nFlag) const noexcept {
    for (const SLinkEntry* pEntry : m_entries)
      if (pEntry->pPartner && (pEntry->pPartner->nFlags & nFlag)) return true;
    return false;
  }

  // A partner given for this one operation takes precedence over the element kept at binding time,
  // which stays unchanged.
  static IVariable* pPartnerElement(const SLinkEntry& own, IVariable* pGiven) noexcept {
    return pGiven ? pGiven : own.pPartner->pOwner->pElement();
  }
  // Copies from the partners to the own side: links whose partner side may
  // be read and whose own side may be written; the first failure stops.
  bool bPullWith(IVariable* pPartner, IVariable* pOwn, int32_t nIndex, uint32_t nOptions, CXError* pError) noexcept {
    // The index goes to the partner side and the own side gets -1, so that one uses its entry's
    // subscript. Pairs copied before a failure stay copied.
    if (m_bBare || !bEnsureResolved(pError)) return false;
    for (SLinkEntry* pEntry : m_entries) {
      if (!(pEntry->pPartner->nFlags & kLinkReadable) || !(pEntry->nFlags & kLinkWritable)) continue;
      CStackEntry value;
      // Clear runs after a failed read as well, so the entry is given a defined state first.
      value.SetEmpty();
      bool bDone = bReadSide(*pEntry->pPartner, pPartnerElement(*pEntry, pPartner), nIndex, &value, pError) &&
                   bDereference(&value, nOptions, pError) &&
                   bWriteSide(*pEntry, pOwn ? pOwn : m_pElement, -1, value, pError);
      value.Clear(nullptr);
      if (!bDone) return false;
    }
    return true;
  }
  // Copies from the own side to the partners.
  bool bPushWith(IVariable* pPartner, IVariable* pOwn, int32_t nIndex, uint32_t, CXError* pError) noexcept {
    if (m_bBare || !bEnsureResolved(pError)) return false;
    for (SLinkEntry* pEntry : m_entries) {
      // The tests of a pull with the sides exchanged. A pair that does not allow this direction is
      // passed over and is not a failure.
      if (!(pEntry->nFlags & kLinkReadable) || !(pEntry->pPartner->nFlags & kLinkWritable)) continue;
      CStackEntry value;
      value.SetEmpty();
      // A push passes the value on as read: it does not dereference it and pays no attention to
      // the options.
      bool bDone = bReadSide(*pEntry, pOwn ? pOwn : m_pElement, -1, &value, pError) &&
                   bWriteSide(*pEntry->pPartner, pPartnerElement(*pEntry, pPartner), nIndex, value, pError);
      value.Clear(nullptr);
      if (!bDone) return false;
    }
    return true;
  }
  bool bReadMainWith(IVariable* pPartner, int32_t nIndex, CTypedValue* pOut, uint32_t nOptions,
                     CXError* pError) noexcept {
    if (m_bBare || !bEnsureResolved(pError) || !m_pMain) return false;
    // This answer is true with *pOut left untouched, so success alone does not tell the caller
    // that a value was read.
    if (!(m_pMain->nFlags & kLinkReadable)) return true;
    CStackEntry value;
    value.SetEmpty();
    const bool bDone = bReadSide(*m_pMain->pPartner, pPartnerElement(*m_pMain, pPartner), nIndex, &value, pError) &&
                       bDereference(&value, nOptions, pError) && value.bToTypedValue(pOut, 0, nullptr, pError);
    value.Clear(nullptr);
    return bDone;
  }
  bool bWriteMainWith(IVariable* pPartner, int32_t nIndex, const CTypedValue& typed, uint32_t,
                      CXError* pError) noexcept {
    if (m_bBare || !bEnsureResolved(pError) || !m_pMain) return false;
    if (!(m_pMain->nFlags & kLinkWritable)) return true;
    CStackEntry value;
    value.SetEmpty();
    // The property write takes a stack entry, so the typed value is converted first; a failed
    // conversion leaves the partner unwritten.
    const bool bDone = value.bFromTypedValue(typed, pError) &&
                       bWriteSide(*m_pMain->pPartner, pPartnerElement(*m_pMain, pPartner), nIndex, value, pError);
    value.Clear(nullptr);
    return bDone;
  }

  static bool bDereference(CStackEntry* pValue, uint32_t nOptions, CXError* pError) noexcept {
    // With kLinkKeepReferences the value passes unchanged. Otherwise a reference is replaced by
    // what it refers to, and an answer of 0 stops the transfer.
    return (nOptions & kLinkKeepReferences) || pValue->nDereference(0, nullptr, pError) != 0;
  }
  // The property object (one reference) of the side on the element, or on
  // the element's child at the index (else at the side's own subscript).
  static IVariable* pPropertyOf(const SLinkEntry& side, IVariable* pElement, int32_t nIndex, CXError* pError) noexcept {
    if (!pElement) {
      SetVmError(pError, kErrElementNotUsable);
      return nullptr;
    }
    // An index given by the caller wins over the subscript from the path. With subscript 3, an
    // index of 5 uses child 5 and -1 uses child 3; when both are -1 the property is taken from the
    // element itself. Index 0 is a valid child.
    const int32_t nAt = nIndex >= 0 ? nIndex : side.nSubscript;
    if (nAt < 0) return pElement->pGetProperty(side.nProperty, pError);
    CStackEntry at;
    at.SetInt32(nAt);
    CHeld child(pElement->pGetSubElement(at, pElement->pGetExecutionContextOf(), pError));
    if (child.get()) return child.get()->pGetProperty(side.nProperty, pError);
    // An element with no child there may answer none without a reason.
    if (pError && !pError->bIsError()) SetVmError(pError, kErrElementNotUsable);
    return nullptr;
  }
  static bool bReadSide(const SLinkEntry& side, IVariable* pElement, int32_t nIndex, CStackEntry* pOut,
                        CXError* pError) noexcept {
    // A null element gives no property object, so the second half, which uses pElement, is not
    // reached. The property object lasts for this one read.
    CHeld property(pPropertyOf(side, pElement, nIndex, pError));
    return property.get() && property.get()->bGetPropriete(pOut, pElement->pGetExecutionContextOf(), pError, 0);
  }
  static bool bWriteSide(const SLinkEntry& side, IVariable* pElement, int32_t nIndex, const CStackEntry& value,
                         CXError* pError) noexcept {
    CHeld property(pPropertyOf(side, pElement, nIndex, pError));
    return property.get() && property.get()->bSetPropriete(value, pElement->pGetExecutionContextOf(), pError, 0);
  }

  std::atomic<int32_t> m_nRefs{1};
  // Owned by the pairs' joint removal: an entry may be deleted through this object or through its
  // partner's, and is unlisted here in both cases.
  std::vector<SLinkEntry*> m_entries;
  // One reference, taken by KeepElement and released in the destructor; DropLinks leaves it alone.
  IVariable* m_pElement = nullptr;
  IElementLinkSource* m_pSource;
  bool m_bBare;
  std::vector<CLinkDescription> m_descriptions;
  // Points at an entry of m_entries without owning it. Remove and DropLinks clear it, so it does
  // not outlast that entry.
  SLinkEntry* m_pMain = nullptr;
  // Set when all descriptions have been joined, so an attempt that failed halfway is tried again
  // by the next transfer.
  bool m_bResolved = false;
};

SLinkEntry::~SLinkEntry() {
  if (pReference) pReference->Release();
  if (bCounted) pOwner->Release();
}

// The pointer must have been an IElementLinkSource pointer when it became void*; a pointer to
// another base of the same object would come back with the wrong address.
void* pMakeBare(void* pSource) noexcept { return pNewBareElementLink(static_cast<IElementLinkSource*>(pSource)); }
void* pMakeBound(void* pSource) noexcept { return pNewBoundElementLink(static_cast<IElementLinkSource*>(pSource)); }

// Runs when the library loads, so the makers are in place before ordinary code asks for a link
// object.
__attribute__((constructor)) void InstallElementLinkMakers() { SetElementLinkMakers({pMakeBare, pMakeBound}); }

}  // namespace

// The former finder is returned so that a caller can put it back. The release half of the exchange
// pairs with the acquiring load in pFindPartner.
PFN_LinkPartnerFinder SetLinkPartnerFinder(PFN_LinkPartnerFinder pfnFind) noexcept {
  return gpfnFindPartner.exchange(pfnFind, std::memory_order_acq_rel);
}

bool bLinkPartnerPath(const CLinkDescription& description, std::u16string* pOut) noexcept {
  const SPathSegments& path = description.partner;
  // The property is left out: names A, B, C give "A.B", and a single name A gives "A". The text of
  // a bracket segment within that range is added with no dot before it.
  const size_t nEnd = nPartnerPropertyStart(path);
  try {
    pOut->clear();
    for (size_t i = 0; i < nEnd; ++i) {
      const char16_t* pszName = path.names[i].pszGet();
      if (i > 0 && path.kinds[i] != kSegmentBracket) *pOut += u'.';
      if (pszName) *pOut += pszName;
    }
    return true;
  } catch (...) {
    // A failure leaves an empty string, not half a path.
    pOut->clear();
    return false;
  }
}

// The new object has a count of 1 that belongs to the caller, and null means memory was short.
// Nothing is resolved until a bind or the first transfer.
IElementLink* pNewBoundElementLink(IElementLinkSource* pSource) noexcept {
  return new (std::nothrow) CElementLink(pSource, false);
}

IElementLink* pNewBareElementLink(IElementLinkSource* pSource) noexcept {
  return new (std::nothrow) CElementLink(pSource, true);
}
