/*
 * Carries out the table-wide operations of a provider file (opening, creating, locking, counting,
 * reindexing) by handing them to the provider's table object. Initialize has to come first, since
 * it obtains the provider and the table the other operations call. Most operations go through Run,
 * which takes the file lock, refuses a missing table and fills the shared call block m_call. Check
 * then turns a false answer into an exception while that lock is still held. Version tests keep
 * newer calls away from providers and tables too old for them.
 */
#include "database/localfile/ProviderFile.h"

#include <vector>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ProviderAccessKinds.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/ProviderCaller.h"
#include "database/localfile/ProviderOptions.h"

namespace {

constexpr uint32_t kLockModeSingle = 1030;
// Table levels from which the gated operations exist.
constexpr uint32_t kLevelReindex = 6;
constexpr uint32_t kLevelLockMode = 7;
constexpr uint32_t kLevelExtraCalls = 7;
// Compared with the provider's version, not the table's; kLevelNotices is compared with the
// extension's.
constexpr uint32_t kLevelCallerName = 12;
constexpr uint32_t kLevelNotices = 2;

// The key items of the description by rank (memo items have none).
std::vector<const CItemDescription*> KeyItemsOf(const CFileDescription& description) {
  // Items arrive in description order, so each is placed by rank into null slots; ranks outside
  // the key count are dropped.
  std::vector<const CItemDescription*> keys(description.nGetKeyCount(), nullptr);
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    if (description.pGetItem(i)->bIsMemo()) continue;
    const int32_t rank = description.nGetKeyRank(i);
    if (rank >= 0 && uint32_t(rank) < keys.size()) keys[size_t(rank)] = description.pGetItem(i);
  }
  // Closes the gaps of ranks no item filled: with three slots and only ranks 0 and 2 found, the
  // item of rank 2 ends at index 1.
  std::erase(keys, nullptr);
  return keys;
}

bool bIsSeparator(char16_t c) noexcept { return c == u'\\' || c == u'/'; }

// The last part of a path, without its extension when asked.
std::u16string LastPart(const std::u16string& path, bool withoutExtension) {
  // An overlong path gives an empty name, not a shortened one.
  if (path.size() > kMaxPathLength) return std::u16string();
  // The colon counts as a separator too, so "C:data.dbf" gives "data.dbf".
  const size_t slash = path.find_last_of(u"\\/:");
  std::u16string part = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (withoutExtension) {
    // Only the last extension goes: "a.b.xml" becomes "a.b".
    const size_t dot = part.rfind(u'.');
    if (dot != std::u16string::npos) part.resize(dot);
  }
  return part;
}

}  // namespace

std::u16string ProviderFullName(const std::u16string& fileName, const CConnectionDescription& connection) {
  return fileName + connection.pszBuildConnectionText();
}

CPhysicalFile* pCreateProviderFile(const std::u16string& path, CEngineManager& manager,
                                   CConnectionDescription& connection) {
  // The new file has no table yet; until Initialize has run, operations that go through Run are
  // refused.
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
  // The table and the extension were obtained through the provider, so they go before it. Each
  // pointer may still be null when Initialize did not run or did not finish.
  if (m_table) m_table->Release();
  if (m_extension) m_extension->Release();
  if (m_provider) m_manager.ReleaseAccessProvider(m_provider);
  m_connection->Release();
}

void CProviderFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  CPhysicalFile::Initialize(description);
  // Without a description only the base part is set up and m_table stays null.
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
    // Balances the Release after the table is opened, so both branches leave one reference to give
    // back.
    opened->AddRef();
  }
  m_table = m_provider->pOpenTable(*m_connection, *opened);
  opened->Release();
  // With no table to ask, the error comes from the provider, unlike in Check.
  if (!m_table) ThrowConnectionError(m_provider->pGetLastError(), *m_connection);
}

uint32_t CProviderFile::nProviderType() const noexcept { return m_connection->nGetProviderKind(); }

const char16_t* CProviderFile::KeyName(uint32_t key) const {
  const CItemDescription* item = pKeyItem(key);
  return item ? item->Name().c_str() : u"";
}

void CProviderFile::FillCall() const {
  // The caller is kept per thread, so the data source must have named itself on this very thread;
  // a thread that never did sends context 0 and a null handle.
  const SProviderCaller caller = ProviderCaller();
  m_call.contextNumber = caller.contextNumber;
  m_call.caller = caller.handle;
}

void CProviderFile::Check(bool succeeded) const {
  // Asks for the error with the same call block the failed call used, so it has to run before
  // m_call is filled again.
  if (!succeeded) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
}

bool CProviderFile::bIsOpen() const {
  // Does not go through Run, because a missing table must answer false here instead of raising an
  // error.
  CFileLock lock(const_cast<CProviderFile&>(*this));
  if (!m_table) return false;
  FillCall();
  return m_table->bIsOpen(&m_call);
}

// Relies on m_call being filled, so it is called from inside Run. The extension is told the
// context before the creation and null after it by EndCreation.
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
    // The result is checked only afterwards: if Check threw first, a creation answered with false
    // would leave the extension without its closing notice.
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

void CProviderFile::Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t) {
  // A data source joining the open table leaves it as it is.
  if (source && bIsOpenFor(access)) return;
  Run([&] {
    // A table open for reading and writing stays so.
    if (access == kAccessRead && m_accessMode == kAccessReadWrite && m_table->bIsOpen(&m_call))
      access = kAccessReadWrite;
    if (m_provider->nGetVersion() >= kLevelCallerName) m_provider->SetCallerName(&m_call, ProviderCaller().name);
    Check(m_table->bOpen(&m_call, nProviderModeCode(access), password ? password : u""));
    // Set after Check, so a failed open keeps the earlier mode. A read request on a table already
    // open for reading and writing arrives here as kAccessReadWrite.
    m_accessMode = access;
  });
}

void CProviderFile::Close() { CloseTable(); }

void CProviderFile::CloseTable() {
  Run([&] { Check(m_table->bClose(&m_call)); });
}

// The caller argument is ignored; the provider learns the source from the call block.
void CProviderFile::ActivateFilterOnKey(const void*, const CItemDescription& key) {
  Run([&] { Check(m_table->bActivateFilter(&m_call, key.Name().c_str(), 0)); });
}

void CProviderFile::DeactivateFilterOnKey(const void*, const CItemDescription& key) {
  Run([&] { Check(m_table->bDeactivateFilter(&m_call, key.Name().c_str(), 0)); });
}

uint32_t CProviderFile::nSetLockMode(uint32_t context, uint32_t mode, uint32_t second) {
  CFileLock lock(*this);
  const uint32_t previous = m_lockMode;
  if (m_table && m_table->nGetVersion() >= kLevelLockMode) {
    // A local block carries the context passed in, which need not be the one the calling thread
    // has set.
    CProviderCall call;
    call.contextNumber = context;
    // The provider is told only two cases: false for kLockModeSingle, true for any other mode.
    if (!m_table->bSetLockMode(&call, mode != kLockModeSingle))
      ThrowConnectionError(m_table->pGetLastError(&call), *m_connection);
  }
  // Reached only when the provider accepted the mode or was not asked, for want of a table or of
  // level 7; a refusal throws and keeps the old values.
  m_lockMode = mode;
  m_secondLockValue = second;
  return previous;
}

uint32_t CProviderFile::nGetChangeCounter() {
  // Run passes on what the operation returns, and Check comes first, so a counter from a failed
  // call is never answered.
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

int64_t CProviderFile::wCountRecords() { return llCountRecordsInStates(kStateActive); }

int64_t CProviderFile::llCountRecordsInStates(uint32_t states) {
  // Active, crossed out and deleted records as the provider tells them.
  const uint32_t mask = (states & kStateActive ? 0x10u : 0u) | (states & kStateCrossedOut ? 0x20u : 0u) |
                        (states & kStateDeleted ? 0x40u : 0u);
  // Active and deleted together give 0x10 | 0x40 = 0x50. When none of the three states is asked
  // for, the answer is 0 without lock or provider call, even if there is no table.
  if (!mask) return 0;
  return Run([&] {
    int64_t count = 0;
    Check(m_table->bCount(&m_call, &count, mask, 0));
    return count;
  });
}

void CProviderFile::Reindex(uint32_t options, CProgressGauge*, uint32_t, const char16_t*) {
  Run([&] {
    // Only the low seven option bits reach the provider: 0x181 is sent as 0x01. Below level 6 the
    // call returns without an error and without reindexing.
    if (m_table->nGetVersion() >= kLevelReindex) Check(m_table->bReindex(&m_call, options & 0x7F, 0));
  });
}

void CProviderFile::Reserved60() {
  Run([&] {
    // The level is tested inside Run, so a missing table still raises an error while an older one
    // is passed over quietly.
    if (m_table->nGetVersion() >= kLevelExtraCalls) Check(m_table->bExtraFileCallA(&m_call));
  });
}

void CProviderFile::Reserved61() {
  Run([&] {
    if (m_table->nGetVersion() >= kLevelExtraCalls) Check(m_table->bExtraFileCallB(&m_call));
  });
}

bool CProviderFile::bGetStructureGeneration(uint32_t* generation, CXError&) {
  *generation = 0;
  // The generation is always 0 and the provider is not asked, so this cannot fail.
  return true;
}

bool CProviderFile::GetFileName(std::u16string* value, CXError&) {
  // For XML the connection's source is the file itself, so "data/sales.xml" gives "sales".
  // Otherwise the table name is used, and only XBase drops an extension: "dbo.Orders" stays whole
  // elsewhere.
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
    // Cuts the file name off an XML source; a bare file name leaves nothing, which becomes the
    // current folder below.
    folder.resize(slash == std::u16string::npos ? 0 : slash + 1);
  }
  while (!folder.empty() && bIsSeparator(folder.back())) folder.pop_back();
  // The separator is put back because on Windows "C:" alone means the current folder of that
  // drive, not its root.
  folder = folder.empty() ? std::u16string(u".") : folder + u'\\';
  char16_t full[kEnginePathChars];
  // On failure the error is filled in and the caller's value stays untouched.
  if (!bMakeFullPath(full, folder.c_str(), 0, &error)) return false;
  // "C:\data\" is answered as "C:\data", while "C:\" stays whole because a colon stands before its
  // separator.
  std::u16string answer = full;
  // A root keeps its separator: it is no folder without it.
  while (answer.size() > 1 && bIsSeparator(answer.back()) && answer[answer.size() - 2] != u':') answer.pop_back();
  *value = answer;
  return true;
}
