#include "database/localfile/ProviderFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ProviderAccessKinds.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/ConcurrentChange.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderCaller.h"
#include "database/localfile/ProviderOptions.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr uint32_t kSourceModule = 71;
constexpr uint32_t kLockModeSingle = 1030;
// Table levels from which the gated operations exist.
constexpr uint32_t kLevelReindex = 6;
constexpr uint32_t kLevelLockMode = 7;
constexpr uint32_t kLevelCallerName = 12;
constexpr uint32_t kLevelNotices = 2;
// Edit modes told before a record is stored.
enum : uint32_t { kEditWrite = 1, kEditAdd = 2, kEditModify = 3 };
// Provider record states.
constexpr uint32_t kProviderDeleted = 0x80;
constexpr uint32_t kProviderCrossed = 0x40;
// The provider's error kind of a record that no longer exists.
constexpr uint32_t kErrorKindDeleted = 9;
// The count of the active records.
constexpr uint32_t kCountActive = 0x10;
// The per-mille mode that the engine's positions use.
constexpr uint32_t kPositionByKey = 1;
constexpr uint32_t kRawValue = 0x1000000;

class CRecordImageUse {
 public:
  explicit CRecordImageUse(IProviderRecord* record) : m_record(record) {}
  ~CRecordImageUse() { ReleaseProviderRecord(m_record); }
  CRecordImageUse(const CRecordImageUse&) = delete;
  CRecordImageUse& operator=(const CRecordImageUse&) = delete;

 private:
  IProviderRecord* m_record;
};

// A record made for the caller, given back when the reading fails.
struct CMadeRecord {
  explicit CMadeRecord(CRecordBuffer* made) : record(made) {}
  ~CMadeRecord() {
    if (record) record->Release();
  }
  CMadeRecord(const CMadeRecord&) = delete;
  CMadeRecord& operator=(const CMadeRecord&) = delete;
  CRecordBuffer* pRelease() noexcept { return std::exchange(record, nullptr); }
  CRecordBuffer* record;
};

// The key items of the description by rank (memo items have none).
std::vector<const CItemDescription*> KeyItemsOf(const CFileDescription& description) {
  std::vector<const CItemDescription*> keys(description.nGetKeyCount(), nullptr);
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    if (description.pGetItem(i)->bIsMemo()) continue;
    const int32_t rank = description.nGetKeyRank(i);
    if (rank >= 0 && uint32_t(rank) < keys.size()) keys[size_t(rank)] = description.pGetItem(i);
  }
  std::erase(keys, nullptr);
  return keys;
}

// The data part of the image: its length without the bitmap, none for an
// image whose lengths do not hold together.
uint32_t nImageDataLength(const IProviderRecord& record) noexcept {
  if (!record.data || record.totalLength < record.bitmapLength) return 0;
  return record.totalLength - record.bitmapLength;
}

// A value of the key item in stored form; a length below 0 stands for
// the whole key.
std::vector<uint8_t> StoredValue(const CItemDescription* item, const uint8_t* value, int32_t length) {
  if (!value) return {};
  const size_t size = length >= 0 ? size_t(length) : item ? item->nGetKeySize() : 0;
  return std::vector<uint8_t>(value, value + size);
}

// A binary value of the bytes.
void SetBinary(CTypedValue& value, const uint8_t* bytes, size_t length) {
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes, uint32_t(length));
}

bool bIsSeparator(char16_t c) noexcept { return c == u'\\' || c == u'/'; }

// The last part of a path, without its extension when asked.
std::u16string LastPart(const std::u16string& path, bool withoutExtension) {
  if (path.size() > kMaxPathLength) return std::u16string();
  const size_t slash = path.find_last_of(u"\\/:");
  std::u16string part = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (withoutExtension) {
    const size_t dot = part.rfind(u'.');
    if (dot != std::u16string::npos) part.resize(dot);
  }
  return part;
}

}  // namespace

void ReleaseProviderRecord(IProviderRecord* record) noexcept {
  if (!record) return;
  if (record->refCount > 0) --record->refCount;
  if (record->refCount == 0 && record->keep == 0) record->Destroy(1);
}

std::u16string ProviderFullName(const std::u16string& fileName, const CConnectionDescription& connection) {
  return fileName + connection.pszBuildConnectionText();
}

CPhysicalFile* pCreateProviderFile(const std::u16string& path, CEngineManager& manager,
                                   CConnectionDescription& connection) {
  return new CProviderFile(path, manager, connection);
}

CProviderFile::CProviderFile(const std::u16string& path, CEngineManager& manager, CConnectionDescription& connection)
    : CPhysicalFile(path, kPhysicalProvider),
      m_manager(manager),
      m_connection(&connection),
      m_lockMode(manager.nDefaultLockMode()) {
  connection.AddRef();
}

CProviderFile::~CProviderFile() {
  if (m_table) m_table->Release();
  if (m_extension) m_extension->Release();
  if (m_provider) m_manager.ReleaseAccessProvider(m_provider);
  m_connection->Release();
}

void CProviderFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  CPhysicalFile::Initialize(description);
  if (!description) return;
  m_keys = KeyItemsOf(*description);
  m_provider = m_manager.pGetAccessProvider(nProviderAccessKind(nProviderType()), *m_connection);
  if (nProviderType() == kProviderXml) m_extension = m_provider->pGetExtension(2);
  m_fullName = ProviderFullName(m_name, *m_connection);
  // The provider opens the table the name designates; a description of
  // another physical name is copied, the one given stays as it is.
  CFileDescription* opened = description;
  if (m_name != description->PhysicalName()) {
    opened = description->pCopy();
    opened->SetName(m_name);
    opened->SetPhysicalName(m_name);
  } else {
    opened->AddRef();
  }
  m_table = m_provider->pOpenTable(*m_connection, *opened);
  opened->Release();
  if (!m_table) ThrowConnectionError(m_provider->pGetLastError(), *m_connection);
}

uint32_t CProviderFile::nProviderType() const noexcept { return m_connection->nGetProviderKind(); }

const char16_t* CProviderFile::KeyName(uint32_t key) const {
  const CItemDescription* item = pKeyItem(key);
  return item ? item->Name().c_str() : u"";
}

void CProviderFile::FillCall() const {
  const SProviderCaller caller = ProviderCaller();
  m_call.contextNumber = caller.contextNumber;
  m_call.caller = caller.handle;
}

void CProviderFile::Check(bool succeeded) const {
  if (!succeeded) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
}

template <class Operation>
auto CProviderFile::Run(Operation&& operation) const {
  CFileLock lock(const_cast<CProviderFile&>(*this));
  if (!m_table) RaiseUnsupported();
  FillCall();
  try {
    return operation();
  } catch (const _CXErrorModule7&) {
    throw;
  } catch (const CXException_EOF&) {
    throw;
  } catch (...) {
    ThrowConnectionInternalError(*m_connection, m_name, kSourceModule, __LINE__);
  }
}

CRecordBuffer* CProviderFile::Fetch(CRecordBuffer* buffer) {
  const int64_t number = m_table->llGetRecordNumber(&m_call);
  CMadeRecord made(buffer ? nullptr : CRecordBuffer::pCreate(*m_description));
  CRecordBuffer& target = buffer ? *buffer : *made.record;
  if (nProviderType() == kProviderXBase && number == -1) {
    target.SetRecordNumber(-1);
    return buffer ? buffer : made.pRelease();
  }
  uint32_t state = 0;
  Check(m_table->bGetRecordState(&m_call, number, &state));
  IProviderRecord* image = nullptr;
  Check(m_table->bGetRecord(&m_call, &image));
  CRecordImageUse use(image);
  if (!image) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
  const uint32_t bitmapLength = target.nGetNullBitmapSize();
  if (image->bitmap && image->bitmapLength >= bitmapLength)
    std::memcpy(target.pGetNullBitmap(), image->bitmap, bitmapLength);
  else
    std::memset(target.pGetNullBitmap(), 0xFF, bitmapLength);
  std::memset(target.pGetDataAt(0), 0, target.nGetDataSize());
  if (const uint32_t length = std::min(nImageDataLength(*image), target.nGetDataSize()))
    std::memcpy(target.pGetDataAt(0), image->data, length);
  target.ClearFlags80And40();
  if (state & kProviderDeleted)
    target.SetFlag80();
  else if (state & kProviderCrossed)
    target.SetFlag40();
  // The memos of the record are read again when asked.
  target.ForgetMemos();
  target.SetRecordNumber(number);
  return buffer ? buffer : made.pRelease();
}

void CProviderFile::Store(const CRecordBuffer& buffer) {
  IProviderRecord* image = nullptr;
  Check(m_table->bGetRecord(&m_call, &image));
  CRecordImageUse use(image);
  if (!image) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
  if (const uint32_t length = std::min(nImageDataLength(*image), buffer.nGetDataSize()))
    std::memcpy(image->data, buffer.pGetDataAt(0), length);
  const uint32_t bitmapLength = std::min(image->bitmapLength, buffer.nGetNullBitmapSize());
  if (image->bitmap && bitmapLength) std::memcpy(image->bitmap, buffer.pGetNullBitmap(), bitmapLength);
}

void CProviderFile::BeginEdit(uint32_t mode) { Check(m_table->bBeginEdit(&m_call, mode)); }

int64_t CProviderFile::llPositioned(const char16_t* keyName) {
  int32_t out = 1;
  Check(m_table->bIsOut(&m_call, keyName, &out));
  if (out) throw CXException_EOF();
  return m_table->llGetRecordNumber(&m_call);
}

bool CProviderFile::bIsOpen() const {
  CFileLock lock(const_cast<CProviderFile&>(*this));
  if (!m_table) return false;
  FillCall();
  return m_table->bIsOpen(&m_call);
}

void CProviderFile::BeginCreation(CDatabaseContext* context) {
  if (m_provider->nGetVersion() >= kLevelCallerName) m_provider->SetCallerName(&m_call, ProviderCaller().name);
  if (m_extension && m_extension->nGetVersion() >= kLevelNotices) m_extension->Notify(&m_call, *m_connection, context);
}

void CProviderFile::EndCreation() {
  if (m_extension && m_extension->nGetVersion() >= kLevelNotices) m_extension->Notify(&m_call, *m_connection, nullptr);
}

void CProviderFile::Create(const SCreationParameters& parameters) {
  Run([&] {
    m_accessMode = parameters.access;
    BeginCreation(m_manager.pFindContext(m_call.contextNumber));
    const bool created = m_table->bCreate(&m_call, parameters.password ? parameters.password : u"");
    EndCreation();
    Check(created);
  });
}

void CProviderFile::CreateIfNotExists(const SCreationParameters& parameters) {
  Run([&] {
    m_accessMode = parameters.access;
    BeginCreation(m_manager.pFindContext(m_call.contextNumber));
    const bool created = m_table->bCreateIfMissing(&m_call, nProviderModeCode(parameters.access),
                                                   parameters.password ? parameters.password : u"");
    EndCreation();
    Check(created);
  });
}

void CProviderFile::CreateWithPassword(const char16_t* password) {
  SCreationParameters parameters;
  parameters.password = password;
  Create(parameters);
}

void CProviderFile::ResetFiles() {
  Run([&] { Check(m_table->bEmpty(&m_call)); });
}

void CProviderFile::Open(uint32_t access, const char16_t* password, uint32_t) {
  Run([&] {
    // A table open for reading and writing stays so.
    if (access == kAccessRead && m_accessMode == kAccessReadWrite && m_table->bIsOpen(&m_call))
      access = kAccessReadWrite;
    if (m_provider->nGetVersion() >= kLevelCallerName) m_provider->SetCallerName(&m_call, ProviderCaller().name);
    Check(m_table->bOpen(&m_call, nProviderModeCode(access), password ? password : u""));
    m_accessMode = access;
  });
}

void CProviderFile::Close() { CloseTable(); }

void CProviderFile::CloseTable() {
  Run([&] { Check(m_table->bClose(&m_call)); });
}

void CProviderFile::ActivateFilterOnKey(const void*, const CItemDescription& key) {
  Run([&] { Check(m_table->bActivateFilter(&m_call, key.Name().c_str(), 0)); });
}

void CProviderFile::DeactivateFilterOnKey(const void*, const CItemDescription& key) {
  Run([&] { Check(m_table->bDeactivateFilter(&m_call, key.Name().c_str(), 0)); });
}

CRecordBuffer* CProviderFile::ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) {
  return Run([&] {
    Check(m_table->bRead(&m_call, recordNumber, 1, 0));
    // Number 0 is the provider's current record, always there.
    if (recordNumber != 0) llPositioned(u"");
    return Fetch(buffer);
  });
}

void CProviderFile::AddRecord(CRecordBuffer& buffer, uint32_t options) {
  Run([&] {
    const SProviderOptions mapped = MapProviderOptions(options);
    BeginEdit(kEditAdd);
    Store(buffer);
    Check(m_table->bAdd(&m_call, mapped.bits, mapped.lockCode));
    Fetch(&buffer);
  });
}

void CProviderFile::WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) {
  Run([&] {
    const SProviderOptions mapped = MapProviderOptions(options);
    // Writing over the record read before is its modification.
    const bool modify = recordNumber == buffer.llGetRecordNumber();
    BeginEdit(modify ? kEditModify : kEditWrite);
    Store(buffer);
    if (modify) {
      if (!m_table->bModify(&m_call, recordNumber, mapped.bits, mapped.lockCode)) {
        // Another writer deleted the record since it was read.
        const SProviderError* error = m_table->pGetLastError(&m_call);
        if (error && error->failed && error->kind == kErrorKindDeleted)
          RaiseConcurrentChange(*this, std::u16string(), ProviderCaller().name);
        Check(false);
      }
      Fetch(&buffer);
    } else {
      Check(m_table->bWrite(&m_call, recordNumber, mapped.bits, mapped.lockCode));
    }
  });
}

void CProviderFile::DeleteRecord(CRecordBuffer& buffer) {
  Run([&] { Check(m_table->bDelete(&m_call, buffer.llGetRecordNumber(), 0)); });
}

void CProviderFile::CrossRecord(CRecordBuffer& buffer) {
  Run([&] { Check(m_table->bCrossOut(&m_call, buffer.llGetRecordNumber(), 0)); });
}

void CProviderFile::RestoreRecord(CRecordBuffer&) { RaiseUnsupported(); }

void CProviderFile::FreeCrossedRecords() {
  Run([&] { Check(m_table->bFreeRecords(&m_call)); });
}

uint32_t CProviderFile::GetRecordState(int64_t recordNumber) {
  return Run([&] {
    uint32_t state = 0;
    Check(m_table->bGetRecordState(&m_call, recordNumber, &state));
    if (state & kProviderDeleted) return uint32_t(kStateDeleted);
    return uint32_t(state & kProviderCrossed ? kStateCrossedOut : kStateActive);
  });
}

int64_t CProviderFile::ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, KeyName(key), direction, false, 0, 0, 0));
    browse.cursor.recordNumber = llPositioned(KeyName(key));
    browse.cursor.positioned = true;
    return browse.cursor.recordNumber;
  });
}

int64_t CProviderFile::ReadInOrder(int64_t, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, u"", direction, false, 0, 0, 0));
    return llPositioned(u"");
  });
}

int64_t CProviderFile::SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                                   int64_t* skipped) {
  return Run([&] {
    int64_t scratch = 0;
    Check(m_table->bSkip(&m_call, KeyName(key), direction, count, 1, 0, &scratch, 0));
    browse.cursor.recordNumber = llPositioned(KeyName(key));
    browse.cursor.positioned = true;
    if (skipped) *skipped = count;
    return browse.cursor.recordNumber;
  });
}

void CProviderFile::Seek(uint32_t key, SKeyBrowse& browse, const std::vector<uint8_t>& value, bool exact,
                         bool forward) {
  const CItemDescription* item = pKeyItem(key);
  const size_t length = item ? std::min<size_t>(value.size(), item->nGetKeySize()) : value.size();
  CTypedValue typed;
  SetBinary(typed, value.data(), length);
  const SProviderOptions mapped = MapProviderOptions(kRawValue | (exact ? 0u : uint32_t(kSeekGeneric)));
  Check(m_table->bSeek(&m_call, KeyName(key), typed, exact, false, 0, 0, forward, mapped.bits));
  browse.cursor.recordNumber = llPositioned(KeyName(key));
  browse.cursor.positioned = true;
  // The provider decides what matches: the entry reached holds the value.
  browse.cursor.key.assign(value.begin(), value.begin() + std::ptrdiff_t(length));
}

void CProviderFile::ReadFirstInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { Seek(key, browse, browse.lower, false, true); });
}

void CProviderFile::ReadLastInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { Seek(key, browse, browse.upper, false, false); });
}

void CProviderFile::ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length,
                             uint32_t options, std::vector<uint8_t>* compared) {
  Run([&] {
    const std::vector<uint8_t> bytes = StoredValue(pKeyItem(key), value, length);
    if (compared) *compared = bytes;
    Seek(key, browse, bytes, !(options & kSeekGeneric), (options & kSeekForward) != 0);
  });
}

int64_t CProviderFile::RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) {
  // The provider walks the key from the record it stands on.
  return Run([&] {
    Check(m_table->bChangeKey(&m_call, key < 0 ? u"" : KeyName(uint32_t(key)), 0));
    if (browse) {
      browse->cursor.recordNumber = saved;
      browse->cursor.positioned = true;
    }
    return saved;
  });
}

void CProviderFile::FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower,
                             int32_t lowerLength, const uint8_t* upper, int32_t upperLength) {
  Run([&] {
    browse.lower = StoredValue(&item, lower, lowerLength);
    browse.upper = StoredValue(&item, upper, upperLength);
    if (!lower && !upper) return Check(m_table->bDeactivateFilter(&m_call, item.Name().c_str(), 0));
    CTypedValue low, high;
    if (lower) SetBinary(low, lower, browse.lower.size());
    if (upper) SetBinary(high, upper, browse.upper.size());
    Check(m_table->bSetFilter(&m_call, item.Name().c_str(), lower ? &low : nullptr, 0, upper ? &high : nullptr, 0,
                              nullptr));
  });
}

void CProviderFile::CancelSearch(const char16_t* keyName) {
  Run([&] { Check(m_table->bCancelSearch(&m_call, keyName)); });
}

int32_t CProviderFile::nGetCurrentPosition(int32_t key, const SKeyBrowse&, int64_t) {
  return Run([&] {
    int32_t perMille = -1;
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bGetPosition(&m_call, name, &perMille, kPositionByKey, 0));
    return perMille;
  });
}

int64_t CProviderFile::SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille) {
  return Run([&] {
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bSetPosition(&m_call, name, perMille, kPositionByKey, 0));
    browse.cursor.recordNumber = llPositioned(name);
    browse.cursor.positioned = true;
    return browse.cursor.recordNumber;
  });
}

uint32_t CProviderFile::nSetLockMode(uint32_t context, uint32_t mode, uint32_t second) {
  CFileLock lock(*this);
  const uint32_t previous = m_lockMode;
  if (m_table && m_table->nGetVersion() >= kLevelLockMode) {
    CProviderCall call;
    call.contextNumber = context;
    if (!m_table->bSetLockMode(&call, mode != kLockModeSingle))
      ThrowConnectionError(m_table->pGetLastError(&call), *m_connection);
  }
  m_lockMode = mode;
  m_secondLockValue = second;
  return previous;
}

uint32_t CProviderFile::nGetChangeCounter() {
  return Run([&] {
    uint32_t counter = 0;
    Check(m_table->bGetChangeCounter(&m_call, &counter));
    return counter;
  });
}

int32_t CProviderFile::nLockFile(uint32_t mode, uint32_t) {
  return Run([&] {
    int32_t previous = 0;
    Check(m_table->bLockFile(&m_call, mode, &previous));
    return previous;
  });
}

void CProviderFile::UnlockFile(uint32_t) {
  Run([&] { Check(m_table->bUnlockFile(&m_call)); });
}

int32_t CProviderFile::nLockRecord(int64_t recordNumber, uint32_t mode) {
  return Run([&] {
    int32_t result = 0;
    Check(m_table->bLockRecord(&m_call, recordNumber, mode, &result));
    return result;
  });
}

void CProviderFile::UnlockRecord(int64_t recordNumber) {
  Run([&] { Check(m_table->bUnlockRecord(&m_call, recordNumber)); });
}

int64_t CProviderFile::wCountRecords() {
  return Run([&] {
    int64_t count = 0;
    Check(m_table->bCount(&m_call, &count, kCountActive, 0));
    return count;
  });
}

void CProviderFile::Reindex(uint32_t options, CProgressGauge*, uint32_t, const char16_t*) {
  Run([&] {
    if (m_table->nGetVersion() >= kLevelReindex) Check(m_table->bReindex(&m_call, options & 0x7F, 0));
  });
}

bool CProviderFile::bGetStructureGeneration(uint32_t* generation, CXError&) {
  *generation = 0;
  return true;
}

bool CProviderFile::GetFileName(std::u16string* value, CXError&) {
  const uint32_t type = nProviderType();
  if (type == kProviderXml)
    *value = LastPart(m_connection->source, true);
  else
    *value = LastPart(m_name, type == kProviderXBase);
  return true;
}

bool CProviderFile::GetFolder(std::u16string* value, CXError& error) {
  std::u16string folder = m_connection->source;
  if (nProviderType() == kProviderXml) {
    const size_t slash = folder.find_last_of(u"\\/:");
    folder.resize(slash == std::u16string::npos ? 0 : slash + 1);
  }
  while (!folder.empty() && bIsSeparator(folder.back())) folder.pop_back();
  folder = folder.empty() ? std::u16string(u".") : folder + u'\\';
  char16_t full[kEnginePathChars];
  if (!bMakeFullPath(full, folder.c_str(), 0, &error)) return false;
  std::u16string answer = full;
  while (!answer.empty() && bIsSeparator(answer.back())) answer.pop_back();
  *value = answer;
  return true;
}
