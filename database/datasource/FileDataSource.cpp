/*
 * Builds, resets and tears down a data source around one physical file, and holds the key and
 * record helpers its reads rest on. Attaching first clears what stood on the former file, then
 * makes the working record and the read image, then the items and one browse state per key. Items
 * lie in description order and key states in key rank, so both are reached by index. Operations
 * that need the file go through File(), which raises while these parts do not fit together. A read
 * ends in CommitRecord, which brings the buffers to the record read.
 */
#include "database/datasource/FileDataSource.h"

#include <algorithm>
#include <atomic>

#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderCaller.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"
#include "database/settings/FileSettings.h"

namespace {

// Relaxed order is enough: the numbers only have to differ, and no other data is handed over
// through the counter. The first one is 1.
uint64_t nNextSerial() noexcept {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

CFileDataSource::CFileDataSource(CEngineCore& core, const std::u16string& logicalName, const CFileSettings& settings)
    : CDataSource(core, kSourceFile, logicalName, settings), m_serial(nNextSerial()) {}

CFileDataSource::CFileDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName,
                                 const CFileSettings& settings)
    : CDataSource(core, kind, logicalName, settings), m_serial(nNextSerial()) {}

std::unique_ptr<CFileDataSource> CFileDataSource::pCreateFileDataSource(CEngineCore& core,
                                                                       const std::u16string& logicalName,
                                                                       CPhysicalFile* file,
                                                                       const CFileSettings& settings,
                                                                       uint32_t openFlags) {
  // The unique_ptr owns the source before the attach, so an attach that throws destroys it.
  auto source = std::make_unique<CFileDataSource>(core, logicalName, settings);
  source->AttachPhysicalFile(file, openFlags);
  return source;
}

CFileDataSource::~CFileDataSource() { Cleanup(); }

// The mark is set before the work, so the destructor's call does nothing after an explicit one.
// The method is noexcept, hence the catch around the filter removal: an exception leaving it would
// end the process.
void CFileDataSource::Cleanup() noexcept {
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  ReleaseLocks();
  // The filters go first, with the file they need when it is still there;
  // what they hold goes with the source in any case.
  try {
    // Alternatives go first because releasing them puts the scan they replaced back in force;
    // RemoveFilter then removes that one too.
    ReleaseAlternativeScans();
    RemoveFilter(true);
  } catch (...) {
  }
  m_fullTextIndexes.ReleaseAll();
  ReleaseItems();
  ReleaseRecordBuffers();
  m_pRecordNumberSlot.reset();
  m_pRecordNumberSet.reset();
}

// A null file or one without a description leaves the source reset, without items or key states. A
// file that is no IRecordFile passes null to the buffers, whose records then hold no memos of a
// file.
void CFileDataSource::AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags) {
  const CFileDescription* description = pResetForFile(file, openFlags);
  if (!description) return;
  CreateRecordBuffers(*description, dynamic_cast<IRecordFile*>(file));
  CreateFileItems(*file);
}

const CFileDescription* CFileDataSource::pResetForFile(CPhysicalFile* file, uint32_t openFlags) {
  // The locks lie on the file still attached, so they are given back before the base class takes
  // the new one. Attaching the same file again keeps them.
  if (file != pGetPhysicalFile()) ReleaseLocks();
  CDataSource::AttachPhysicalFile(file, openFlags);
  m_nOpenMode = nPhysicalMode();
  SetOut(true);
  SetFound(false);
  m_keys.clear();
  m_currentKey = m_filterKey = m_suspendedKey = -1;
  // A condition reads the items of the description it was read with.
  m_condition = nullptr;
  m_conditionOn = false;
  m_pFilterScan.reset();
  m_scanActive = false;
  m_nScanIndex = 0;
  const CFileDescription* description = file ? file->pGetDescription() : nullptr;
  ReleaseItems();
  return description;
}

void CFileDataSource::CreateFileItems(CPhysicalFile& file) {
  // The key states have to exist before BindKeySearchStates ties them to the items' search states.
  // Their number is also what File() checks against the file.
  m_keys.resize(file.nKeyCount());
  CreateItems(*file.pGetDescription());
  BindKeySearchStates();
}

// Both buffers are made before either old one is released, so a failure leaves the source with its
// former pair. When the second cannot be made, the first is released and the exception goes on.
// Record number -1 means that neither stands on a record yet.
void CFileDataSource::CreateRecordBuffers(const CFileDescription& description, IRecordFile* file) {
  CRecordBuffer* record = CRecordBuffer::pCreate(description, file);
  CRecordBuffer* image = nullptr;
  try {
    image = CRecordBuffer::pCreate(description, file);
  } catch (...) {
    record->Release();
    throw;
  }
  if (m_pRecordBuffer) m_pRecordBuffer->Release();
  if (m_pReadImage) m_pReadImage->Release();
  m_pRecordBuffer = record;
  m_pReadImage = image;
  m_pReadImage->SetRecordNumber(-1);
  m_pRecordBuffer->SetRecordNumber(-1);
}

void CFileDataSource::CreateItems(const CFileDescription& description) {
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    CItemDescription& item = *description.pGetItem(i);
    CSourceItem* made = nullptr;
    if (item.bIsMemo()) {
      auto* memo = new CSourceMemoItem(*this, item);
      // The slot is the number of memo items made so far. For items id, memo, name, memo the slots
      // are 0 and 1, while their places in m_items are 1 and 3.
      memo->SetMemoSlot(int32_t(m_memoItems.size()));
      // A memo item stands in both lists and takes one use for each; ReleaseItems gives back one
      // per list.
      memo->AddUse();
      m_memoItems.push_back(memo);
      made = memo;
    } else {
      made = new CSourceItem(*this, item);
    }
    made->AttachSearchState();
    made->AddUse();
    m_items.push_back(made);
  }
}

// The last-item pointer and the keys' search pointers are cleared before any item is released, so
// none of them is left pointing to an item that is gone.
void CFileDataSource::ReleaseItems() noexcept {
  m_pLastItem.store(nullptr, std::memory_order_relaxed);
  for (SKeyState& key : m_keys) key.search = nullptr;
  for (CSourceMemoItem* memo : m_memoItems) memo->Release();
  m_memoItems.clear();
  for (CSourceItem* item : m_items) item->Release();
  m_items.clear();
}

CSourceItem* CFileDataSource::pGetSourceItem(const CItemDescription& item) const noexcept {
  const CFileDescription* description = pGetFileDescription();
  const int32_t index = description ? description->nIndexOf(&item) : -1;
  return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)] : nullptr;
}

std::vector<uint8_t> CFileDataSource::KeyValueOf(const CItemDescription& key, const CTypedValue& value,
                                                 bool prefix) const {
  const CSourceItem* item = pGetSourceItem(key);
  if (!item) RaiseSourceError(kErrSourceNotOpen, 1, LogicalName());
  return item->BuildKeyValue(value, prefix ? kKeyUnpadded : 0);
}

uint32_t CFileDataSource::nGetPhysicalKind() const noexcept {
  // The kind of the file: 1 a local data file, 4 a memory file, 13 a
  // provider's table... A closed source answers for the file it gave back:
  // its items keep their key sizes.
  const CPhysicalFile* file = pGetPhysicalFile();
  if (!file) return m_nClosedFileKind;
  return uint32_t(file->nKind());
}

const CFileDescription* CFileDataSource::pGetFileDescription() const noexcept {
  // A closed source keeps the description of the file it gave back.
  const CPhysicalFile* file = pGetPhysicalFile();
  return file ? file->pGetDescription() : pGetDescription();
}

// A closed source matches neither of the first two kinds and reaches File(), which raises
// kErrSourceNotOpen.
IRecordMemo* CFileDataSource::pLoadMemo(CRecordBuffer& record, const CItemDescription& item) {
  if (CLocalFile* local = pLocal()) return local->LoadMemo(record, item);
  if (CProviderFile* provider = pProvider()) return provider->pLoadMemo(record, item);
  // A kind without a memo file keeps each memo in its record's slot.
  return pSlotMemo(record, *File().pGetDescription(), item);
}

uint32_t CFileDataSource::nGetMemoModeOf(const CItemDescription& item) noexcept {
  try {
    return uint32_t(Settings().nItemOption(item.Name(), kItemMemoModeOption));
  } catch (...) {
    return kMemoModeOnDemand;
  }
}

uint32_t CFileDataSource::nStoreMemoMode(const CItemDescription& item, uint32_t mode) {
  return uint32_t(Settings().nSetItemOption(item.Name(), kItemMemoModeOption, int32_t(mode)));
}

int32_t CFileDataSource::nGetTextPaddingOf(const CItemDescription& item) const noexcept {
  try {
    return nGetItemOption15(item);
  } catch (...) {
    return 0;
  }
}

int64_t CFileDataSource::wGetCurrentRecordNumber() const noexcept {
  return m_pReadImage ? m_pReadImage->llGetRecordNumber() : -1;
}

CPhysicalFile& CFileDataSource::File() const {
  CPhysicalFile* file = pGetPhysicalFile();
  // An attach that stopped halfway is refused as well: a file with three keys whose m_keys is
  // still empty raises as if no file were there.
  if (!file || !m_pRecordBuffer || m_keys.size() != file->nKeyCount())
    RaiseSourceError(kErrSourceNotOpen, 1, LogicalName());
  // A provider file tells its provider who calls.
  SetProviderCaller(const_cast<CFileDataSource*>(this)->Core().Owner().nGetNumber(), this, LogicalName().c_str());
  return *file;
}

CLocalFile* CFileDataSource::pLocal() const noexcept { return dynamic_cast<CLocalFile*>(pGetPhysicalFile()); }

IRecordFile* CFileDataSource::pRecordFile() const noexcept { return dynamic_cast<IRecordFile*>(pGetPhysicalFile()); }

// Tests the kind on the bare pointer, so a closed source or another kind gives null without
// raising. Only a provider's file then goes through File(), which also names this source as the
// caller.
CProviderFile* CFileDataSource::pProvider() const {
  const CPhysicalFile* file = pGetPhysicalFile();
  return file && file->nKind() == kPhysicalProvider ? static_cast<CProviderFile*>(&File()) : nullptr;
}

bool CProviderFileDataSource::bIsItemBinary() const noexcept {
  try {
    CProviderFile* provider = pProvider();
    return provider && provider->nGetNativeFlag() != 0;
  } catch (...) {
    return false;
  }
}

CLocalFile& CFileDataSource::LocalFile() const {
  // Called for its checks alone: a closed source raises kErrSourceNotOpen here instead of the
  // unsupported-operation error below.
  File();
  CLocalFile* local = pLocal();
  // The record and file locks of a local file are no operations of the
  // other kinds.
  if (!local) throw _CXErrorModule7(u"##InternalError##", kErrUnsupportedOperation);
  return *local;
}

// Matches the key item by address, not by name, and answers the rank that indexes m_keys. A null
// item ends the loop at once and gives -1, which nResolveKey relies on for unknown names.
int32_t CFileDataSource::nKeyRank(const CItemDescription* item) const {
  const CPhysicalFile& file = File();
  for (uint32_t key = 0; item && key < file.nKeyCount(); ++key)
    if (file.pKeyItem(key) == item) return int32_t(key);
  return -1;
}

// Without a name the current key wins over the default key. A name given never falls back: an item
// that is no key gives -1, even while a key is current.
int32_t CFileDataSource::nResolveKey(const char16_t* keyName) const {
  CPhysicalFile& file = File();
  if (file.nKeyCount() == 0) return -1;
  if (!keyName || !*keyName) {
    if (m_currentKey >= 0) return m_currentKey;
    const CSourceItem* fallback = pGetDefaultKeyItem();
    return fallback ? nKeyRank(fallback->pGetDescription()) : -1;
  }
  const CFileDescription* description = file.pGetDescription();
  return nKeyRank(description->pFindItem(keyName));
}

bool CFileDataSource::bIsKey(const char16_t* keyName) const {
  // The empty name is ruled out first, because nResolveKey would answer the current or default key
  // for it.
  return keyName && *keyName && nResolveKey(keyName) >= 0;
}

void CFileDataSource::RequireKey(int32_t key, const char16_t* keyName) const {
  if (key < 0) RaiseSourceError(kErrNotAKeyItem, 20, LogicalName(), keyName ? keyName : u"");
}

void CFileDataSource::SetCurrentKey(const char16_t* keyName, int32_t browseMode) {
  CFileLock lock(File());
  if (keyName && *keyName) {
    const int32_t key = nResolveKey(keyName);
    // Raises before anything is assigned, so a wrong name leaves both the current key and the
    // direction unchanged.
    RequireKey(key, keyName);
    m_currentKey = key;
  }
  // Any mode other than descending counts as ascending: 0 is kept as 1010.
  m_nBrowseMode = browseMode == kBrowseDescending ? kBrowseDescending : kBrowseAscending;
}

// The answer may point into the string given, so it must not outlive that string. It is null when
// a condition filters a file without a current key.
const char16_t* CFileDataSource::pszWalkedKey(const std::u16string& key) const {
  return key.empty() && bIsFiltered(nullptr) ? pszGetCurrentKeyName() : key.c_str();
}

const char16_t* CFileDataSource::pszGetCurrentKeyName() const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  const CItemDescription* key = file && m_currentKey >= 0 ? file->pKeyItem(uint32_t(m_currentKey)) : nullptr;
  return key ? key->Name().c_str() : nullptr;
}

// The rank is not checked here and indexes both the file's keys and m_keys, so callers have to
// resolve it to a valid key first.
void CFileDataSource::SetBounds(int32_t key, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper,
                                int32_t upperLength) {
  CPhysicalFile& file = File();
  file.FilterRange(*file.pKeyItem(uint32_t(key)), m_keys[size_t(key)], lower, lowerLength, upper, upperLength);
}

void CFileDataSource::CommitRecord(CRecordBuffer* record, bool wantRecord) {
  if (wantRecord) {
    // The record read stands in for the current one until it is
    // committed; its memos are loaded when they are asked for.
    m_pRecordBuffer->ForgetMemos();
    SetOverrideBuffer(record);
    CommitReadBuffer(true);
  } else {
    // Only the read image takes the data; the working record gets just the number and keeps its
    // values. The number has to go to both, since wGetCurrentRecordNumber answers from the image.
    m_pReadImage->CopyFrom(*record, kCloneNumbers | kCloneData);
    m_pRecordBuffer->SetRecordNumber(record->llGetRecordNumber());
  }
  SetOut(false);
}

// Zero stands for the current record: with the read image on record 42, 0 gives 42, while 7 gives
// 7 without a look at the image. Zero raises when the image stands on no record.
int64_t CFileDataSource::llCurrentOr(int64_t recordNumber) const {
  if (recordNumber != 0) return recordNumber;
  const int64_t current = wGetCurrentRecordNumber();
  if (current == -1) RaiseSourceError(kErrNoCurrentRecord, 5, LogicalName());
  return current;
}
