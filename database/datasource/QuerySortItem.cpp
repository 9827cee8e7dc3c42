// The order of a query result: the sort text read into entries, the item
// or composite key that serves them (one of the result's, else one built
// for the query), the rows put in that order; the execution condition
// applied to the source; and the reads that follow the result's order.
#include <algorithm>

#include "database/component/DatabaseModule.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/SourceItem.h"

namespace {

// The list reader's module and its lines.
constexpr uint32_t kModuleList = 15;
constexpr uint32_t kLineQuote = 1, kLineAfterQuote = 2, kLineEmpty = 3, kLineUnclosed = 4, kLineRepeated = 5;
constexpr uint32_t kLineBadName = 11;
constexpr uint32_t kErrInvalidItemName = 72113;

[[noreturn]] void RaiseSortSyntax(uint32_t line, size_t at, const std::u16string& text) {
  // Positions are counted from 1 in the message, so a fault at the first character reports 1.
  ThrowInternalError(kModuleList, line, kErrItemListSyntax, int32_t(at + 1), text.c_str());
}

bool bBlank(char16_t c) noexcept { return c == u' ' || c == u'\t'; }

bool bSameName(const std::u16string& a, const std::u16string& b) {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// Reads names parted by commas or line ends, each with an optional sign and optional quotes. For
// example, "name, -'a''b'" gives name ascending and a'b descending.
std::vector<SSortEntry> CQueryDataSource::ReadSortText(const std::u16string& text) {
  std::vector<SSortEntry> entries;
  std::u16string name;
  bool quoted = false, inQuotes = false, closed = false, signed_ = false;
  int32_t direction = kBrowseAscending;
  const auto finish = [&](size_t at) {
    // An empty entry is an error even at the end: "a," closes a at the comma, then fails here.
    // Empty quotes pass this test and fail the next one as a bad name.
    if (name.empty() && !quoted) RaiseSortSyntax(kLineEmpty, at, text);
    if (name.empty() || name.front() == u' ' || name.back() == u' ' || name.find(u'\t') != name.npos)
      ThrowInternalError(kModuleList, kLineBadName, kErrInvalidItemName, name.c_str());
    // An item may occur once only, compared without regard to the folding of its letters, so "a,
    // -A" is refused.
    for (const SSortEntry& entry : entries)
      if (bSameName(entry.item, name)) RaiseSortSyntax(kLineRepeated, at, text);
    entries.push_back({name, direction});
    name.clear();
    quoted = closed = signed_ = false;
    direction = kBrowseAscending;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (inQuotes) {
      // Two quotes inside quotes stand for one, and the second is skipped so that it doesn't close
      // the name.
      if (c == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') {
        name += c;
        ++i;
      } else if (c == u'\'') {
        inQuotes = false;
        closed = true;
      } else {
        name += c;
      }
      continue;
    }
    if (c == u',' || c == u'\r' || c == u'\n') {
      // A carriage return with its line feed counts as one separator; taken apart, they would make
      // an empty entry.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      finish(i);
      continue;
    }
    // Blanks outside quotes are dropped, so a name that holds one has to be quoted.
    if (bBlank(c)) continue;
    // After the closing quote only a blank or a separator may follow.
    if (closed) RaiseSortSyntax(kLineAfterQuote, i, text);
    // A sign counts only once and before the name. In "a-b" the minus is part of the name.
    if ((c == u'+' || c == u'-') && name.empty() && !quoted && !signed_) {
      direction = c == u'-' ? kBrowseDescending : kBrowseAscending;
      signed_ = true;
      continue;
    }
    if (c == u'\'') {
      if (!name.empty()) RaiseSortSyntax(kLineQuote, i, text);
      inQuotes = quoted = true;
      continue;
    }
    name += c;
  }
  if (inQuotes) RaiseSortSyntax(kLineUnclosed, text.size(), text);
  // The last entry has no separator after it, so it is closed here. An empty text would fail at
  // this point, which is why pChooseSortItemFromText handles it beforehand.
  finish(text.size());
  return entries;
}

const CItemDescription* CQueryDataSource::pChooseSortItemFromText(const std::u16string* text, int32_t* direction) {
  if (!text || text->empty()) {
    *direction = kBrowseAscending;
    // With no sort text the default item gives the order, and null is a valid answer when there is
    // none.
    m_bCompositeSortItem = false;
    const CSourceItem* item = pChooseDefaultItem();
    return item ? item->pGetDescription() : nullptr;
  }
  return pChooseSortItem(ReadSortText(*text), direction);
}

// Tries a single item first, then a composite key the result already has, and last a key built for
// the query. The direction returned says which way to walk the chosen key.
const CItemDescription* CQueryDataSource::pChooseSortItem(const std::vector<SSortEntry>& sort, int32_t* direction) {
  const CFileDescription* description = pGetFileDescription();
  if (sort.size() == 1) {
    const CItemDescription* item = pGetItemByNameOrNumber(sort.front().item).pGetDescription();
    m_bCompositeSortItem = false;
    *direction = sort.front().direction;
    return item;
  }
  // The composite key of the result that serves the entries with the
  // fewest parts to spare.
  const CItemDescription* best = nullptr;
  // Starts above any real count, so the first key that matches is kept whatever its number of
  // parts.
  size_t spare = SIZE_MAX;
  int32_t bestDirection = kBrowseAscending;
  for (uint32_t n = 0; description && n < description->nGetItemCount(); ++n) {
    const CItemDescription* key = description->pGetItem(n);
    // A key serves the entries when they are its leading parts, so one with fewer parts than
    // entries can't.
    if (!key->bIsComposite() || key->Components().size() < sort.size()) continue;
    bool forward = true, matches = true;
    for (size_t i = 0; i < sort.size() && matches; ++i) {
      const SKeyComponent& part = key->Components()[i];
      const bool ascending = (part.flags & kKeyDescending) == 0;
      const bool agrees = (sort[i].direction == kBrowseAscending) == ascending;
      // The first part decides whether the key is read forward or backward, and the others must
      // agree with it. For "a, -b", a key on a descending and b ascending matches backward; one
      // with both ascending doesn't match.
      if (i == 0) forward = agrees;
      matches = part.item && bSameName(part.item->Name(), sort[i].item) && agrees == forward;
    }
    if (!matches) continue;
    const size_t extra = key->Components().size() - sort.size();
    // Fewer unused parts win: for two entries, a key of two parts beats one of three, and nothing
    // can beat zero, which ends the search. On a tie the earlier key stays.
    if (extra < spare) {
      best = key;
      spare = extra;
      bestDirection = forward ? kBrowseAscending : kBrowseDescending;
    }
    if (extra == 0) break;
  }
  if (best) {
    m_bCompositeSortItem = false;
    *direction = bestDirection;
    return best;
  }
  // Once the rows are in a data file, no key can be built for them here, so only its existing
  // items can serve.
  if (bIsOnDisk()) RaiseQueryError(kErrDiskCompositeSort, 4, LogicalName());
  // A key built for the query: its parts in the entries' order.
  auto* built = new CItemDescription(u"", 0, 0, 1, kKeyComposite | kKeyWithDuplicates);
  uint32_t n = 0;
  for (const SSortEntry& entry : sort) {
    CItemDescription* item = description ? description->pFindItem(entry.item) : nullptr;
    if (!item) {
      // The half-built key is released before the raise, as nothing else holds it yet.
      built->Release();
      RaiseQueryError(kErrUnknownItem, 10, entry.item, LogicalName());
    }
    built->AddComponent(n, item, item->nGetKeySize());
    // Each part carries its own direction, so the key as a whole is read ascending, even for "-a,
    // b".
    built->SetKeyOrder(entry.direction == kBrowseAscending, int32_t(n));
    ++n;
  }
  built->PrepareComparison();
  // The query owns one built key at a time. m_pSortItem may still point at the one released here,
  // so pSetSortItem has to follow before the sort item is used again.
  if (m_pBuiltSortKey) m_pBuiltSortKey->Release();
  m_pBuiltSortKey = built;
  m_bCompositeSortItem = true;
  *direction = kBrowseAscending;
  return built;
}

// A built key is kept only while it is the sort item. Choosing another item, or null, releases it,
// after the memory indexes are dropped.
void CQueryDataSource::pSetSortItem(const CItemDescription* item, int32_t direction) {
  m_pSortItem = item;
  m_nSortDirection = direction;
  if (item != m_pBuiltSortKey && m_pBuiltSortKey) {
    // Another result reading the same rows keeps their orders.
    if (CMemoryFile* memory = pMemoryFile(); memory && !m_bSharesResult) memory->DropMemoryIndexes();
    m_pBuiltSortKey->Release();
    m_pBuiltSortKey = nullptr;
  }
}

const char16_t* CQueryDataSource::pszGetSortItemName() const {
  const CFileDataSource* source = pGetFileSource();
  // The name has to exist in the source, since the callers look it up there. For a key built for
  // the query, its first part is tried instead; when neither is found, the source's default item
  // serves.
  if (m_pSortItem && !m_bCompositeSortItem && source && source->pFindItem(m_pSortItem->Name()))
    return m_pSortItem->Name().c_str();
  if (m_pSortItem && m_bCompositeSortItem && source && !m_pSortItem->Components().empty()) {
    const CItemDescription* first = m_pSortItem->Components().front().item;
    if (first && source->pFindItem(first->Name())) return first->Name().c_str();
  }
  return source ? source->pszGetDefaultItemName() : nullptr;
}

void CQueryDataSource::SortResult(const std::u16string* sortText) {
  // The fill must be over, as sorting rows while others are being added would leave the late ones
  // out of order.
  PrepareRecordAccess();
  int32_t direction = kBrowseAscending;
  const CItemDescription* item = pChooseSortItemFromText(sortText, &direction);
  pSetSortItem(item, direction);
  OrderResultBySortItem();
  // Rows have moved, so the old position means nothing: the query stands outside the result and
  // the next read has to set a place.
  SetOut(true);
  SetFound(false);
  m_bReadingInResultOrder = false;
}

void CQueryDataSource::OrderResultBySortItem() {
  CMemoryFile* memory = pMemoryFile();
  // Without a memory file nothing is sorted here; a result on disk follows its order through the
  // key chosen in pszWalkedKey.
  if (memory && m_pSortItem) memory->SortRecords(*m_pSortItem, m_nSortDirection == kBrowseDescending, false);
}

// The condition and the key the fill reads by.

const CItemDescription* CQueryDataSource::pApplyExecutionCondition(const SConditionText& condition) {
  CFileDataSource* source = pGetFileSource();
  if (!source) return nullptr;
  // The source is filtered and read by the key the filter names. Null means that the fill has no
  // key to read by.
  if (!condition.bIsEmpty()) {
    const std::u16string key = source->pszFilterCondition(condition.text.c_str());
    const CSourceItem* item = key.empty() ? nullptr : source->pFindItem(key);
    return item ? item->pGetDescription() : nullptr;
  }
  // Without a condition, reading the source by the sort item's key lets rows arrive in that item's
  // order. An item that is no key can't be walked, so null is returned.
  const char16_t* name = pszGetSortItemName();
  const CSourceItem* item = name ? source->pFindItem(name) : nullptr;
  return item && item->pGetDescription()->bIsKey() ? item->pGetDescription() : nullptr;
}

void CQueryDataSource::EndSourceFilter(const SConditionText& condition, const CItemDescription* key) {
  CFileDataSource* source = pGetFileSource();
  // Follows the cases of pApplyExecutionCondition: with an empty condition the key came from the
  // sort item and no filter was set, so there is none to remove.
  if (source && key && !condition.bIsEmpty()) source->RemoveFilter(true);
}

void CQueryDataSource::AdjustReadFlags(uint64_t* readFlags, const CItemDescription* key) const {
  const CFileDataSource* source = pGetFileSource();
  if (!source || source->nGetKind() != kSourceFile || !key || !key->bIsKey()) return;
  // A key that refuses duplicates yields each value once. When the distinct result is also sorted
  // on that item, the read order itself already tells rows apart, and the flag says so.
  if (m_bDistinct && m_pSortItem && !m_bCompositeSortItem && bSameName(m_pSortItem->Name(), key->Name()) &&
      key->bRefusesDuplicates())
    *readFlags |= kReadSourceOrderIsDistinct;
}

// Reads in the result's order.

const char16_t* CQueryDataSource::pszWalkedKey(const std::u16string& key) const {
  // A result in a data file keeps its order on the sort item's key.
  if (key.empty() && bIsOnDisk() && m_pSortItem && !m_bCompositeSortItem && m_pSortItem->bIsKey())
    return m_pSortItem->Name().c_str();
  return CFileDataSource::pszWalkedKey(key);
}

bool CQueryDataSource::bReadInRecordOrder(uint32_t walk, int64_t count, uint64_t options) {
  // Reading first or last sets the order going. A next or previous read needs that, or a current
  // record numbered 1 or more to start from; SortResult takes both conditions back.
  if (walk == kWalkFirst || walk == kWalkLast)
    m_bReadingInResultOrder = true;
  else if (!m_bReadingInResultOrder && wGetCurrentRecordNumber() < 1)
    RaiseQueryError(kErrNoReadInOrder, 28, LogicalName());
  return CFileDataSource::bReadInRecordOrder(walk, count, options);
}
