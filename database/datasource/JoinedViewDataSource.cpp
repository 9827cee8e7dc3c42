/*
 * Builds and fills views whose rows come from two sources. A builder merges the item descriptions,
 * keeps room at the start of each row for record numbers and creates the data source, which holds
 * a use of both sources until CleanupQuery. Both key items must be set before StartFill, which
 * places the record number slots, walks the sources by those items and adds rows to the physical
 * file. A search moves the cursor of the searched source, and the joined fill reads on from there.
 * The layouts given by nGetStartOffset, SetUpSourceSlots and nGetSourceSavedPositionCount have to
 * agree.
 */
#include "database/datasource/JoinedViewDataSource.h"

#include <algorithm>

#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/component/EscapeCheck.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"

namespace {

// Where a merged row keeps the source it came from.
constexpr uint32_t kOriginSize = 4;
// Written into each merged row and read back by RestoreSourceRecordPosition, so rows already
// filled depend on these values.
constexpr uint32_t kFromFirst = 1, kFromSecond = 2;

bool bSameName(const std::u16string& a, const std::u16string& b) {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

// The row buffer of a fill, given back at its end.
class CViewRow {
 public:
  // One buffer serves a whole fill: each row overwrites the one before, and the destructor
  // releases it even when the fill ends by an exception.
  explicit CViewRow(const CFileDescription& description) : m_row(CRecordBuffer::pCreate(description)) {}
  ~CViewRow() { m_row->Release(); }
  CViewRow(const CViewRow&) = delete;
  CViewRow& operator=(const CViewRow&) = delete;
  CRecordBuffer& operator*() const noexcept { return *m_row; }

 private:
  CRecordBuffer* m_row;
};

}  // namespace

std::u16string QualifiedItemName(const CDataSource& source, const std::u16string& item) {
  return source.LogicalName() + u"_" + item;
}

// The joined view.

CJoinedViewDataSource::CJoinedViewDataSource(CEngineCore& core, const std::u16string& name,
                                             const CFileSettings& settings, int32_t kind)
    : CQueryDataSource(core, name, settings, kind) {}

// The call runs this class's CleanupQuery, since overrides of derived classes are already gone
// here; after an earlier cleanup m_sourcesReleased keeps the uses from being given back twice.
CJoinedViewDataSource::~CJoinedViewDataSource() { CleanupQuery(); }

void CJoinedViewDataSource::CleanupQuery() noexcept {
  CQueryDataSource::CleanupQuery();
  if (m_sourcesReleased) return;
  m_sourcesReleased = true;
  // Each release has its own try block, so a failure on the first source neither leaves this
  // noexcept method nor keeps the second from being released.
  for (CFileDataSource* source : {m_pFirstSource, m_pSecondSource}) {
    try {
      if (source) source->ReleaseUse();
    } catch (...) {
    }
  }
  m_pFirstSource = m_pSecondSource = nullptr;
}

// Takes one use of each source, matched by the one release each in CleanupQuery; the first becomes
// the current source.
void CJoinedViewDataSource::SetSources(CFileDataSource& first, CFileDataSource& second) {
  first.AddUse();
  second.AddUse();
  m_pFirstSource = &first;
  m_pSecondSource = &second;
  SetSource(&first);
}

void CJoinedViewDataSource::SetKeyItems(const CItemDescription* first, const CItemDescription* second) noexcept {
  m_pFirstKeyItem = first;
  m_pSecondKeyItem = second;
}

// The two slots lie one behind the other, because a joined row keeps both record numbers: with a
// first slot of 8 bytes, the second source's starts at 8. It must run before any
// StoreRecordNumber.
void CJoinedViewDataSource::SetUpSourceSlots() {
  m_pFirstSource->SetRecordNumberSlotOffset(0);
  m_pSecondSource->SetRecordNumberSlotOffset(m_pFirstSource->nGetRecordNumberSlotSize());
}

// The view reports the version of its first source alone, and 0 once the sources are released.
uint32_t CJoinedViewDataSource::nGetFileVersion() {
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  return m_pFirstSource ? m_pFirstSource->nGetFileVersion() : 0;
}

uint32_t CJoinedViewDataSource::nGetSourceSavedPositionCount() const noexcept {
  return m_pFirstSource->nGetRecordNumberSlotSize() + m_pSecondSource->nGetRecordNumberSlotSize();
}

const CItemDescription* CJoinedViewDataSource::pResultItemFor(const CItemDescription& sourceItem,
                                                              const CFileDataSource& source) const {
  // The aliases of the view's description lead each source's item to the
  // view item that keeps it.
  const CFileDescription* own = pGetFileDescription();
  // Looking up by the qualified name keeps items of the same name in both sources apart; bAddItem
  // makes these names known.
  return own ? own->pFindItem(QualifiedItemName(source, sourceItem.Name())) : nullptr;
}

void CJoinedViewDataSource::CopySourcePosition(CFileDataSource& source, CRecordBuffer& row) {
  source.StoreRecordNumber(row);
}

void CJoinedViewDataSource::LockSourceFiles() {
  m_nSourceLockState = m_pFirstSource->LockFile(2, 0);
  m_nSecondLockState = m_pSecondSource->LockFile(2, 0);
}

void CJoinedViewDataSource::RestoreSourceLocks() {
  m_pFirstSource->UnlockFile(0);
  m_pSecondSource->UnlockFile(0);
}

// The condition is not used: the order of the fill comes from the first key item whatever the
// condition says.
const CItemDescription* CJoinedViewDataSource::pApplyExecutionCondition(const SConditionText&) {
  return m_pFirstKeyItem;
}

std::vector<uint8_t> CJoinedViewDataSource::KeyBytes(const CItemDescription& item, const CFileDataSource& source) {
  // At least one byte is allocated so that the builder gets a valid pointer; the vector is then
  // cut to the length really built, which makes two keys comparable with ==.
  std::vector<uint8_t> key(std::max<uint32_t>(item.nGetKeySize(), 1));
  const uint32_t length = nBuildKeyValue(item, key.data(), *source.pGetCurrentRecordBuffer());
  key.resize(length);
  return key;
}

bool CJoinedViewDataSource::bReadRow(CFileDataSource& source, const CItemDescription* key, uint32_t walk) {
  // Only an item that is a key can be walked in its own order; with no item, or one that is not a
  // key, the records are read in record order.
  return key && key->bIsKey() ? source.bReadOnKeyRaw(*key, walk, 1, kReadRecordItself)
                              : source.bReadInRecordOrder(walk, 1, kReadRecordItself);
}

bool CJoinedViewDataSource::bMatches(const CFileDataSource& examined, const CItemDescription& key,
                                     CFileDataSource& other, const CItemDescription& otherKey, CXError& errors) {
  try {
    const std::vector<uint8_t> value = KeyBytes(key, examined);
    // Moves the cursor of the other source but not that of the examined one, so a caller's walk
    // over the examined rows goes on undisturbed.
    other.bSearchRange(otherKey.Name().c_str(), value.data(), int32_t(value.size()), kReadRecordItself | kSearchForward,
                       false);
    return other.bIsFound();
  } catch (_CXErrorModule7& error) {
    // The failure is noted among the errors of the fill and thrown on, which ends the fill; -1
    // stands in for a record number. AddRow, in contrast, notes its error and does not throw it on
    // itself.
    RecordFillError(errors, kErrFillFailed, error.Error(), -1, LogicalName());
    throw;
  }
}

void CJoinedViewDataSource::AddRow(CRecordBuffer& row, CXError& errors, CFileDataSource& source) {
  try {
    pGetPhysicalFile()->AddRecord(row, 0);
  } catch (_CXErrorModule7& error) {
    RecordFillError(errors, kErrFillFailed, error.Error(), source.wGetCurrentRecordNumber(), LogicalName());
  }
  // The escape check comes after each row, added or not, so that a long fill can be interrupted;
  // without a context there is no manager to ask.
  if (m_bEscape && pGetContext()) CheckEscape(pGetContext()->Manager());
}

void CJoinedViewDataSource::StartFill(const SConditionText&, const CItemDescription*, uint64_t, CXError& errors) {
  m_bAsynchronous = false;
  SetUpSourceSlots();
  // Without both key items there is nothing to compare, and the view stays empty.
  if (!m_pFirstKeyItem || !m_pSecondKeyItem) return;
  CViewRow row(*pGetFileDescription());
  CEngineManager* manager = pGetContext() ? &pGetContext()->Manager() : nullptr;
  for (bool first = bReadRow(*m_pFirstSource, m_pFirstKeyItem, kWalkFirst); first;
       first = bReadRow(*m_pFirstSource, m_pFirstKeyItem, kWalkNext)) {
    if (manager) manager->PumpMessages();
    // Taken before the search, as the value that ends the group of equal rows below.
    const std::vector<uint8_t> value = KeyBytes(*m_pFirstKeyItem, *m_pFirstSource);
    if (!bMatches(*m_pFirstSource, *m_pFirstKeyItem, *m_pSecondSource, *m_pSecondKeyItem, errors)) continue;
    // bMatches left the second source on the first equal row; the loop reads on until the key
    // value changes. With first keys 5 and 7 and second keys 5, 5 and 8, the view gets two rows
    // for 5 and none for 7.
    do {
      CopySourceValues(*m_pFirstSource, *row, true);
      CopySourceValues(*m_pSecondSource, *row, false);
      m_pFirstSource->StoreRecordNumber(*row);
      m_pSecondSource->StoreRecordNumber(*row);
      AddRow(*row, errors, *m_pSecondSource);
    } while (bReadRow(*m_pSecondSource, m_pSecondKeyItem, kWalkNext) &&
             KeyBytes(*m_pSecondKeyItem, *m_pSecondSource) == value);
  }
}

// The merged view.

CMergedViewDataSource::CMergedViewDataSource(CEngineCore& core, const std::u16string& name,
                                             const CFileSettings& settings, uint32_t operation)
    : CJoinedViewDataSource(core, name, settings, kSourceMergedView), m_nOperation(operation) {}

// Both sources use the same place after the origin, since a merged row comes from one source only
// and keeps a single record number.
void CMergedViewDataSource::SetUpSourceSlots() {
  m_pFirstSource->SetRecordNumberSlotOffset(kOriginSize);
  m_pSecondSource->SetRecordNumberSlotOffset(kOriginSize);
}

uint32_t CMergedViewDataSource::nGetSourceSavedPositionCount() const noexcept {
  // Room for the larger slot and the origin: slots of 4 and 8 bytes give 8 + 4 = 12.
  return std::max(m_pFirstSource->nGetRecordNumberSlotSize(), m_pSecondSource->nGetRecordNumberSlotSize()) +
         kOriginSize;
}

const CItemDescription* CMergedViewDataSource::pResultItemFor(const CItemDescription& sourceItem,
                                                              const CFileDataSource&) const {
  const CFileDescription* own = pGetFileDescription();
  // Unlike in a joined view, the plain name is searched: items of the same name in both sources
  // share one view item.
  return own ? own->pFindItem(sourceItem.Name()) : nullptr;
}

void CMergedViewDataSource::CopySourcePosition(CFileDataSource& source, CRecordBuffer& row) {
  const uint32_t origin = &source == m_pFirstSource ? kFromFirst : kFromSecond;
  // The origin is written lowest byte first, so kFromSecond becomes 2, 0, 0, 0; reading the first
  // byte is enough to tell the sources apart.
  for (uint32_t n = 0; n < kOriginSize; ++n) row.pGetDataAt(0)[n] = uint8_t(origin >> (8 * n));
  source.StoreRecordNumber(row);
}

void CMergedViewDataSource::RestoreSourceRecordPosition(const CRecordBuffer& row) {
  (row.pGetDataAt(0)[0] == kFromFirst ? m_pFirstSource : m_pSecondSource)->GotoStoredRecordNumber(row);
}

void CMergedViewDataSource::AppendAll(CFileDataSource& source, const CItemDescription* key, CRecordBuffer& row,
                                      CXError& errors) {
  for (bool found = bReadRow(source, key, kWalkFirst); found; found = bReadRow(source, key, kWalkNext))
    AppendGuarded(source, row, errors, nullptr);
}

void CMergedViewDataSource::AppendMatched(CFileDataSource& examined, const CItemDescription* key,
                                          CFileDataSource& other, const CItemDescription* otherKey, bool matching,
                                          CRecordBuffer& row, CXError& errors) {
  CEngineManager* manager = pGetContext() ? &pGetContext()->Manager() : nullptr;
  for (bool found = bReadRow(examined, key, kWalkFirst); found; found = bReadRow(examined, key, kWalkNext)) {
    if (manager) manager->PumpMessages();
    // An examined row is added once at most, however many rows of the other source match it.
    if (bMatches(examined, *key, other, *otherKey, errors) == matching) AppendGuarded(examined, row, errors, nullptr);
  }
}

void CMergedViewDataSource::StartFill(const SConditionText&, const CItemDescription*, uint64_t, CXError& errors) {
  m_bAsynchronous = false;
  SetUpSourceSlots();
  if (!m_pFirstKeyItem || !m_pSecondKeyItem) return;
  CViewRow row(*pGetFileDescription());
  // With keys 1, 2 in the first source and 2, 3 in the second, kMergeAll gives 1, 2, 2, 3,
  // kMergeMatching gives 2, kMergeNotMatching gives 1 and kMergeDifference gives 1, 3. Another
  // operation adds no rows.
  switch (m_nOperation) {
    case kMergeAll:
      AppendAll(*m_pFirstSource, m_pFirstKeyItem, *row, errors);
      AppendAll(*m_pSecondSource, m_pSecondKeyItem, *row, errors);
      break;
    case kMergeMatching:
    case kMergeNotMatching:
      AppendMatched(*m_pFirstSource, m_pFirstKeyItem, *m_pSecondSource, m_pSecondKeyItem,
                    m_nOperation == kMergeMatching, *row, errors);
      break;
    case kMergeDifference:
      AppendMatched(*m_pFirstSource, m_pFirstKeyItem, *m_pSecondSource, m_pSecondKeyItem, false, *row, errors);
      AppendMatched(*m_pSecondSource, m_pSecondKeyItem, *m_pFirstSource, m_pFirstKeyItem, false, *row, errors);
      break;
    default:
      break;
  }
}

// The builders.

uint32_t CMergedViewBuilder::nGetStartOffset() {
  const uint32_t first = m_pSource->pDeclareRecordNumberSlot().size;
  const uint32_t second = m_pSecondSource.pDeclareRecordNumberSlot().size;
  // Has to equal CMergedViewDataSource::nGetSourceSavedPositionCount, or the items would overlap
  // the record number.
  return std::max(first, second) + kOriginSize;
}

CQueryDataSource* CMergedViewBuilder::pCreateDataSource(uint32_t) {
  CFileSettings* settings = m_pEngineCore.pGetFileSettings(m_pszName, nullptr, true, true);
  auto view = std::make_unique<CMergedViewDataSource>(m_pEngineCore, m_pszName, *settings, m_nOperation);
  view->AttachPhysicalFile(m_pViewFile, 0);
  view->SetDescription(m_pDescription);
  view->SetSources(*m_pSource, m_pSecondSource);
  // The view is handed out with one reference taken for the caller; until then the unique_ptr
  // deletes it if a step throws. The key items are still unset and must be given before a fill.
  view->AddReference();
  return view.release();
}

uint32_t CJoinedViewBuilder::nGetStartOffset() {
  return m_pSource->pDeclareRecordNumberSlot().size + m_pSecondSource.pDeclareRecordNumberSlot().size;
}

void CJoinedViewBuilder::AddItems() {
  // The first source goes first: bAddItem decides on the names of the second source's items by
  // what the description already holds.
  AddItemsOf(*m_pSource, m_aItemNames);
  const std::vector<std::u16string> second = ParseSecondItems();
  AddItemsOf(m_pSecondSource, second);
}

std::vector<std::u16string> CJoinedViewBuilder::ParseSecondItems() const {
  std::vector<std::u16string> names;
  const CFileDescription* description = m_pSecondSource.pGetFileDescription();
  for (uint32_t n = 0; description && n < description->nGetItemCount(); ++n)
    names.push_back(description->pGetItem(n)->Name());
  return names;
}

// Returns whether the item itself went into the description. If sources A and B both have Name,
// A's stays Name with the alias A_Name, and B's is renamed B_Name.
bool CJoinedViewBuilder::bAddItem(CItemDescription* item, const CFileDataSource& source) {
  const std::u16string name = item->Name();
  if (&source != &m_pSecondSource) {
    if (m_pDescription->pFindItem(name)) return false;
    m_pDescription->AddItem(item);
    m_pDescription->AddAlias(QualifiedItemName(source, name), name);
    return true;
  }
  // The second source's key stands for the first's.
  if (bSameName(name, m_pszSecondKeyName)) {
    // This comes before the test for a name already taken; otherwise a second key named like the
    // first would be added as an item of its own, though a joined row holds the same value in
    // both.
    m_pDescription->AddAlias(QualifiedItemName(source, name), m_pszFirstKeyName);
    // Names are compared folded, so the keys may match yet be spelled differently; the second
    // spelling then becomes an alias too.
    if (bSameName(m_pszFirstKeyName, m_pszSecondKeyName) && !m_pDescription->pFindItemExact(name))
      m_pDescription->AddAlias(name, m_pszFirstKeyName);
    return false;
  }
  if (m_pDescription->pFindItem(name)) {
    item->SetName(QualifiedItemName(source, name));
    m_pDescription->AddItem(item);
    return true;
  }
  m_pDescription->AddItem(item);
  m_pDescription->AddAlias(QualifiedItemName(source, name), name);
  return true;
}

CItemDescription* CJoinedViewBuilder::pFindViewItem(const CItemDescription& sourceItem,
                                                    const CFileDataSource& source) {
  // Finds a renamed item by its real name and the others by the alias bAddItem gave them; the
  // second key leads to the first key's item.
  return m_pDescription->pFindItem(QualifiedItemName(source, sourceItem.Name()));
}

CQueryDataSource* CJoinedViewBuilder::pCreateDataSource(uint32_t) {
  CFileSettings* settings = m_pEngineCore.pGetFileSettings(m_pszName, nullptr, true, true);
  auto view = std::make_unique<CJoinedViewDataSource>(m_pEngineCore, m_pszName, *settings);
  view->AttachPhysicalFile(m_pViewFile, 0);
  view->SetDescription(m_pDescription);
  view->SetSources(*m_pSource, m_pSecondSource);
  view->AddReference();
  return view.release();
}
