// The links of the core: those the program declares, then those of the
// analysis; the checks of a declared link against its files.
#include <string>
#include <vector>

#include "database/descriptions/Analysis.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kLocationNoAnalysis = 22, kLocationNoLink = 21, kLocationBetweenServers = 97,
                   kLocationServerAndLocal = 98, kLocationServerLink = 137;
// The checks of the description itself, then those against its files.
constexpr uint32_t kLocationNoName = 9, kLocationNoSourceFile = 10, kLocationNoSourceItem = 11,
                   kLocationNoTargetFile = 12, kLocationNoTargetItem = 13;
constexpr uint32_t kLocationNameTaken = 42, kLocationSourceLacksItem = 43, kLocationTargetLacksItem = 44,
                   kLocationSourceNotKey = 45, kLocationTargetNotIndexed = 46, kLocationItemsDiffer = 47;
constexpr uint32_t kLocationLinkedKeyTaken = 1;
constexpr uint16_t kUniqueKeyBits = kKeyUnique | kKeyPrimary;

// Either end counts. A caller that needs the file on one given side has to compare that side
// again, as CheckLinkedKeyFree does.
bool bJoinsFile(const CAnalysisLink& link, const std::u16string& file) noexcept {
  return CompareFoldedName(link.sourceFile.c_str(), file.c_str()) == 0 ||
         CompareFoldedName(link.targetFile.c_str(), file.c_str()) == 0;
}

bool bOnServer(const CConnectionDescription* description) noexcept {
  return description && description->nGetProviderKind() == kProviderServer;
}

// The descriptions of a link's two files, their uses released on every
// path.
template <class Description = CFileDescription>
struct SLinkDescriptions {
  Description* source = nullptr;
  Description* target = nullptr;
  ~SLinkDescriptions() {
    if (source) source->Release();
    if (target) target->Release();
  }
};

// The first empty part ends the check, so a description that lacks both files reports the source
// file only. The name comes first because the later messages quote it.
void CheckDescription(const CAnalysisLink& link) {
  const char16_t* name = link.name.c_str();
  if (link.name.empty()) ThrowInternalError(kModuleLinkDescription, kLocationNoName, kErrLinkNoName);
  if (link.sourceFile.empty())
    ThrowInternalError(kModuleLinkDescription, kLocationNoSourceFile, kErrLinkNoSourceFile, name);
  if (link.sourceItem.empty())
    ThrowInternalError(kModuleLinkDescription, kLocationNoSourceItem, kErrLinkNoSourceItem, link.sourceFile.c_str(),
                       name);
  if (link.targetFile.empty())
    ThrowInternalError(kModuleLinkDescription, kLocationNoTargetFile, kErrLinkNoTargetFile, name);
  if (link.targetItem.empty())
    ThrowInternalError(kModuleLinkDescription, kLocationNoTargetItem, kErrLinkNoTargetItem, link.targetFile.c_str(),
                       name);
}

}  // namespace

// A declared link hides a stored one of the same name, because the declared list is searched
// first. The walk through the analysis uses out as its buffer, so after a false answer out may
// hold the record of some other link and must not be read.
bool CEngineCore::bFindLink(const std::u16string& name, CAnalysisLink* out) const {
  for (const CAnalysisLink& declared : m_declaredLinks)
    if (CompareFoldedName(declared.name.c_str(), name.c_str()) == 0) {
      CopyLinkRecord(out, declared);
      return true;
    }
  // A skipped link does not answer for its name, but the walk goes on behind it. The loop ends
  // when bGetLink has no link for the index, and does not start without an analysis.
  for (uint32_t i = 0; m_analysis && m_analysis->bGetLink(i, out); ++i)
    if (CompareFoldedName(out->name.c_str(), name.c_str()) == 0 && !out->bSkipped()) return true;
  return false;
}

void CEngineCore::GetLink(const std::u16string& name, CAnalysisLink* out) const {
  if (bFindLink(name, out)) return;
  RaiseCoreError(kErrUnknownLink, m_analysis ? kLocationNoLink : kLocationNoAnalysis, name.c_str());
}

// A linked item may be the target of one link only. LinksOfFile also returns links that have the
// file as their source, so the target file is compared again together with the item: a link from
// ORDERS to LINES does not stand in the way of one that targets ORDERS.
void CEngineCore::CheckLinkedKeyFree(const CAnalysisLink& link) const {
  const auto same = [](const std::u16string& a, const std::u16string& b) {
    return CompareFoldedName(a.c_str(), b.c_str()) == 0;
  };
  for (const CAnalysisLink& known : LinksOfFile(link.targetFile))
    if (same(known.targetFile, link.targetFile) && same(known.targetItem, link.targetItem))
      ThrowInternalError(kModuleLinkRegistry, kLocationLinkedKeyTaken, kErrLinkedKeyTaken, link.targetFile.c_str(),
                         link.targetItem.c_str(), link.name.c_str(), known.name.c_str());
}

// A stored link is left out when a declared one has its name, even if the declared link joins
// other files. Without that test the list could hold a link that bFindLink would never return. The
// result holds copies, so it stays valid when the declared list grows.
std::vector<CAnalysisLink> CEngineCore::LinksOfFile(const std::u16string& file) const {
  const auto same = [](const std::u16string& a, const std::u16string& b) {
    return CompareFoldedName(a.c_str(), b.c_str()) == 0;
  };
  const auto declared = [&](const std::u16string& name) {
    for (const CAnalysisLink& link : m_declaredLinks)
      if (same(link.name, name)) return true;
    return false;
  };
  std::vector<CAnalysisLink> links;
  for (const CAnalysisLink& link : m_declaredLinks)
    if (bJoinsFile(link, file)) links.push_back(link);
  CAnalysisLink stored;
  for (uint32_t i = 0; m_analysis && m_analysis->bGetLink(i, &stored); ++i)
    if (!stored.bSkipped() && bJoinsFile(stored, file) && !declared(stored.name)) links.push_back(stored);
  return links;
}

// The index is the caller's cursor and starts at 0 for a full walk. It moves before the file is
// compared, so the next call goes on behind the link just answered: a hit at 4 leaves 5. A null
// out means that the walk is over. Only links of the analysis are visited.
void CEngineCore::NextLinkOfFile(uint32_t* index, const std::u16string& file, const CAnalysisLink** out) {
  *out = nullptr;
  // This record ends with the call, which is why the caller gets a pointer to the copy in the
  // cache.
  CAnalysisLink stored;
  while (m_analysis && m_analysis->bGetLink(*index, &stored)) {
    ++*index;
    if (!bJoinsFile(stored, file)) continue;
    *out = &GetOrCreateLink(stored);
    return;
  }
}

// One cache entry per folded name. A known name has its entry overwritten in place, so a pointer
// handed out for it earlier shows the new record as well.
CAnalysisLink& CEngineCore::GetOrCreateLink(const CAnalysisLink& link) {
  for (CAnalysisLink& cached : m_linkCache) {
    if (CompareFoldedName(cached.name.c_str(), link.name.c_str()) != 0) continue;
    cached = link;
    return cached;
  }
  return m_linkCache.emplace_back(link);
}

// The order matters: the empty parts are refused before the later checks use them, and the link is
// added last, so a refused description leaves the declared links unchanged. The name must be new
// among the stored links too, since bIsLinkName searches both.
void CEngineCore::DescribeLink(const CAnalysisLink& description) {
  CheckDescription(description);
  const char16_t* name = description.name.c_str();
  if (bIsLinkName(description.name)) RaiseCoreError(kErrLinkNameTaken, kLocationNameTaken, name);
  CheckLinkedItems(description);
  RefuseServerLink(description);
  CheckLinkedKeyFree(description);
  AddLink(description);
}

// Makes no checks of its own; DescribeLink has run them by the time it calls this.
void CEngineCore::AddLink(const CAnalysisLink& link) {
  m_declaredLinks.emplace_back();
  CopyLinkRecord(&m_declaredLinks.back(), link);
  ++m_linksGeneration;
}

// The source item is a unique key, the target item a key, and both hold
// values of one type and size.
void CEngineCore::CheckLinkedItems(const CAnalysisLink& link) {
  const char16_t* name = link.name.c_str();
  if (!bIsItemOfFile(link.sourceFile, link.sourceItem))
    ThrowInternalError(kModuleEngineCore, kLocationSourceLacksItem, kErrLinkSourceLacksItem, link.sourceItem.c_str(),
                       link.sourceFile.c_str(), name);
  if (!bIsItemOfFile(link.targetFile, link.targetItem))
    ThrowInternalError(kModuleEngineCore, kLocationTargetLacksItem, kErrLinkTargetLacksItem, link.targetItem.c_str(),
                       link.targetFile.c_str(), name);
  // Both descriptions are held until the method ends, because the items found below belong to
  // them. The raises further down leave through the destructor, which gives the uses back.
  SLinkDescriptions<> files;
  files.source = pFindDescription(link.sourceFile);
  files.target = pFindDescription(link.targetFile);
  const CItemDescription* from = files.source->pFindItem(link.sourceItem);
  const CItemDescription* to = files.target->pFindItem(link.targetItem);
  // The names passed bIsItemOfFile above, but the items are looked up anew in these descriptions,
  // so both pointers are tested before they are read.
  if (!from || !to) RaiseCoreError(kErrInternalFailure, kLocationItemsDiffer, name);
  // One of the two bits is enough: a primary key passes without the unique bit, and the other way
  // round.
  if (!(from->nKeyWord() & kUniqueKeyBits))
    ThrowInternalError(kModuleEngineCore, kLocationSourceNotKey, kErrLinkSourceNotKey, link.sourceItem.c_str(),
                       link.sourceFile.c_str(), name);
  // Less is asked of the target than of the source: its key need not be unique.
  if (!to->bIsKey())
    ThrowInternalError(kModuleEngineCore, kLocationTargetNotIndexed, kErrLinkTargetNotIndexed,
                       link.targetItem.c_str(), link.targetFile.c_str(), name);
  if (from->nItemSize() != to->nItemSize() || from->nItemType() != to->nItemType())
    ThrowInternalError(kModuleEngineCore, kLocationItemsDiffer, kErrLinkItemsDiffer, link.sourceFile.c_str(),
                       link.sourceItem.c_str(), link.targetFile.c_str(), link.targetItem.c_str(), name);
}

// Returns quietly when neither file is on a server. A file without a connection description counts
// as local. The struct also releases the connections when bIsServerLink raises.
void CEngineCore::RefuseServerLink(const CAnalysisLink& link) {
  SLinkDescriptions<CConnectionDescription> connections;
  connections.source = pGetConnectionDescription(link.sourceFile);
  connections.target = pGetConnectionDescription(link.targetFile);
  if (bIsServerLink(link.name, connections.source, connections.target))
    RaiseCoreError(kErrNotAvailable, kLocationServerLink, link.name.c_str());
}

// Nothing is sent: an unknown link or one between server files raises, and a local link passes.
// nManageIntegrity calls this before it touches a switch, so a refused link keeps its states.
void CEngineCore::SendIntegrityToServer(const std::u16string& link) {
  CAnalysisLink record;
  GetLink(link, &record);
  RefuseServerLink(record);
}

// Answers true only when both files are on the same server and false when neither is. The two
// mixed cases raise instead of answering, so a caller must expect an exception as a third outcome.
bool CEngineCore::bIsServerLink(const std::u16string& name, const CConnectionDescription* source,
                                const CConnectionDescription* target) const {
  const bool sourceServed = bOnServer(source), targetServed = bOnServer(target);
  if (!sourceServed && !targetServed) return false;
  if (sourceServed != targetServed) RaiseCoreError(kErrLinkServerAndLocal, kLocationServerAndLocal, name.c_str());
  // Both pointers can be followed here, because a null description never counts as served.
  if (!bSameServer(*source, *target)) RaiseCoreError(kErrLinkBetweenServers, kLocationBetweenServers, name.c_str());
  return true;
}
