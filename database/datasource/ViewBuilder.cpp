/*
 * Builds a view over one source in three steps: a description copied from the chosen items, a
 * memory file laid out by it, and a query data source over both. Build runs the steps in that
 * order because each uses the result of the one before. The builder keeps a reference to what it
 * made until its destructor, except for the data source, which pTakeResult hands over. The virtual
 * methods let derived builders change which items are added, how they are found and where they
 * start.
 */
#include "database/datasource/ViewBuilder.h"

#include <algorithm>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/ItemLists.h"

namespace {

// The options of the source's description a view keeps.
constexpr uint32_t kKeptOptions = kOptionReplication | kOptionNeverCurrent | kOptionTextsPadded |
                                  kOptionAttachedDescription | kOptionLargeFile;

bool bSameName(const std::u16string& a, const std::u16string& b) {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// Each pointer is null when its step was not reached or, for the result, when pTakeResult has
// taken it, so a build stopped by an exception is cleaned up here too.
CViewBuilder::~CViewBuilder() {
  if (m_pDescription) m_pDescription->Release();
  if (m_pResult) m_pResult->ReleaseReference();
  if (m_pViewFile) m_pViewFile->Release();
}

void CViewBuilder::Build(const std::u16string& name, CFileDataSource& source, const std::u16string* itemList,
                         uint32_t mode) {
  const std::u16string list = itemList ? *itemList : u"";
  m_aItemNames = ParseItemList(list == u"*" ? u"" : list, source.pGetFileDescription(), 0);
  m_pszName = name;
  m_pSource = &source;
  BuildDescription(mode);
  CreateViewFile();
  m_pResult = pCreateDataSource(mode);
}

CQueryDataSource* CViewBuilder::pTakeResult() noexcept {
  CQueryDataSource* result = m_pResult;
  m_pResult = nullptr;
  return result;
}

// Declares the record number slot on the source and answers its size, so calling it also affects
// the source.
uint32_t CViewBuilder::nGetStartOffset() { return m_pSource->pDeclareRecordNumberSlot().size; }

void CViewBuilder::BuildDescription(uint32_t mode) {
  m_pDescription = new CFileDescription();
  try {
    m_pDescription->SetName(m_pszName);
    const CFileDescription* from = m_pSource->pGetFileDescription();
    uint32_t options = from ? from->nOptions() & kKeptOptions : 0;
    // This option comes from the source's property rather than from its description, whose other
    // options pass only through the kKeptOptions mask.
    if (m_pSource->bGetProperty96Value(-1)) options |= kOptionNullsManagedToo;
    m_pDescription->SetOptions(options);
    // Only a linked view reserves room before its items. If the slot takes 8 bytes, the first item
    // starts at offset 8; in the other modes it starts at 0.
    m_pDescription->SetLeadingBytes(mode == kViewLinked ? nGetStartOffset() : 0);
    AddItems();
    m_pDescription->FinishLayout();
  } catch (...) {
    // The pointer is cleared after the release, otherwise the destructor would release the
    // description a second time.
    m_pDescription->Release();
    m_pDescription = nullptr;
    throw;
  }
}

void CViewBuilder::AddItems() { AddItemsOf(*m_pSource, m_aItemNames); }

// Composite keys must come after their parts, because pMakeViewItem looks the parts up among the
// items already in the view. For the list K, C with K made of A and B, the order of addition is A,
// B, C, K.
void CViewBuilder::AddItemsOf(CFileDataSource& source, const std::vector<std::u16string>& names) {
  const CFileDescription* from = source.pGetFileDescription();
  // A composite key listed without its parts brings them, first.
  std::vector<std::u16string> extra;
  for (const std::u16string& name : names) {
    const CItemDescription* item = from->pFindItem(name);
    if (!item || !item->bIsComposite()) continue;
    for (const SKeyComponent& part : item->Components()) {
      if (!part.item) continue;
      // A part is brought in only if neither the list nor the parts gathered so far name it, so
      // two keys sharing a part add it once.
      const auto listed = [&](const std::u16string& other) { return bSameName(other, part.item->Name()); };
      if (std::none_of(names.begin(), names.end(), listed) && std::none_of(extra.begin(), extra.end(), listed))
        extra.push_back(part.item->Name());
    }
  }
  for (const std::u16string& name : extra) AddOneItem(name, source);
  std::vector<std::u16string> ordered = names;
  // Stable, so the plain items keep the order of the list and so do the composite keys behind
  // them.
  std::stable_partition(ordered.begin(), ordered.end(), [&](const std::u16string& name) {
    const CItemDescription* item = from->pFindItem(name);
    return !item || !item->bIsComposite();
  });
  for (const std::u16string& name : ordered) AddOneItem(name, source);
}

void CViewBuilder::AddOneItem(const std::u16string& name, CFileDataSource& source) {
  const CItemDescription* from = source.pGetFileDescription()->pFindItem(name);
  if (!from) return;
  CItemDescription* item = pMakeViewItem(*from, source);
  try {
    bAddItem(item, source);
  } catch (...) {
    item->Release();
    throw;
  }
  // Drops the reference the copy came with. When bAddItem found the name already present, the view
  // took no item and this ends the copy.
  item->Release();
}

CItemDescription* CViewBuilder::pMakeViewItem(const CItemDescription& from, const CFileDataSource& source) {
  CItemDescription* item = from.pCopy();
  if (from.bIsComposite()) {
    uint32_t n = 0;
    for (const SKeyComponent& part : from.Components()) {
      // The copy still refers to the source's items; each component is pointed at the view's own
      // item of the same name, keeping its length and direction.
      CItemDescription* own = part.item ? pFindViewItem(*part.item, source) : nullptr;
      item->AddComponent(n, own, part.length);
      item->SetKeyOrder((part.flags & kKeyDescending) == 0, int32_t(n));
      ++n;
    }
  } else if (!from.bIsKey() && !from.bIsMemo()) {
    // Every plain item is a key with duplicates in the view: the view
    // is searched and sorted on any of them.
    item->SetKeyWord(kKeyWithDuplicates);
    item->SetKeyOrder(true, -1);
  }
  return item;
}

bool CViewBuilder::bAddItem(CItemDescription* item, const CFileDataSource&) {
  // The first item of a name wins. A name listed twice is therefore added once.
  if (m_pDescription->pFindItem(item->Name())) return false;
  m_pDescription->AddItem(item);
  return true;
}

CItemDescription* CViewBuilder::pFindViewItem(const CItemDescription& sourceItem, const CFileDataSource&) {
  return m_pDescription->pFindItem(sourceItem.Name());
}

void CViewBuilder::CreateViewFile() {
  m_pViewFile = m_pEngineCore.pCreatePhysicalFile(m_pszName, kPhysicalMemory);
  // This reference is the builder's own, given back in its destructor.
  m_pViewFile->AddRef();
  m_pViewFile->Initialize(m_pDescription);
  m_pViewFile->Open(kAccessReadWrite, nullptr, 0);
}

CQueryDataSource* CViewBuilder::pCreateDataSource(uint32_t mode) {
  CDataSource* made = m_pEngineCore.pCreateDataSource(m_pszName, m_pViewFile, m_pDescription, kSourceQuery, 0);
  auto* view = dynamic_cast<CQueryDataSource*>(made);
  view->SetDescription(m_pDescription);
  view->SetIsView(true);
  // Linked gives false and false, on disk true and false, structure only true and true.
  view->SetResultOnDisk(mode != kViewLinked, mode == kViewStructureOnly);
  view->SetSource(m_pSource);
  return view;
}
