// The reindex by copy of a local file: a new file set built under a
// temporary base with the same description, every record that is not
// deleted written into it at its own number (the new index built on the
// way), the header values carried over, and the new file set exchanged
// with the old one, which is then deleted.
#include <algorithm>
#include <memory>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/FileExchange.h"
#include "database/localfile/FileSets.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/StructureChange.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"

namespace {

struct SBufferRelease {
  void operator()(CRecordBuffer* buffer) const noexcept { buffer->Release(); }
};
using BufferUse = std::unique_ptr<CRecordBuffer, SBufferRelease>;

uint32_t nOpenFlags(const char16_t* password) noexcept { return password ? uint32_t(kOpenCheckPassword) : 0u; }

void StoreIdentifier(CRecordBuffer& record, const CItemDescription& item, int64_t id) {
  uint8_t bytes[8];
  Store64(bytes, id);
  record.WriteRawValue(item, bytes, item.nItemType() == 24 ? 8 : 4, 0);
}

}  // namespace

void CLocalFile::ReindexByCopy(CProgressGauge* gauge, const char16_t* password) {
  CFileLock lock(*this);
  CheckStoredParts();
  const bool wasOpen = bIsOpen();
  std::unique_ptr<CLocalFile> target;
  std::u16string base;
  try {
    if (!wasOpen) Open(kAccessRead, password, nOpenFlags(password));
    // No other program writes into the file while it is copied, and none
    // opens it until the copy has taken its place.
    m_dataFile->TakeSoleUse();
    target = CreateRebuildTarget(*m_description, password, &base);
    CopyRecordsForRebuild(*target, gauge);
    TransferHeaderAndSwap(*target, password);
  } catch (...) {
    m_dataFile->EndSoleUse();
    if (target) target->DeleteFiles();
    if (!base.empty()) platform::DeleteFile(base + u".fic");
    if (!wasOpen) ClosePartFiles();
    throw;
  }
  // The placeholder of a data file named otherwise.
  platform::DeleteFile(base + u".fic");
  if (!wasOpen) ClosePartFiles();
}

std::unique_ptr<CLocalFile> CLocalFile::CreateRebuildTarget(const CFileDescription& description,
                                                             const char16_t* password, std::u16string* base) {
  if (base->empty()) {
    char16_t reserved[kEnginePathChars] = {};
    ReserveTempBaseName(reserved, description.nGetKeyCount() > 0, description.nGetMemoCount() > 0,
                        !description.FullTextIndexes().empty());
    *base = reserved;
  }
  auto target = std::make_unique<CLocalFile>(*base, m_kind);
  CFileDescription* copy = description.pCopy();
  target->Initialize(copy);
  copy->Release();
  SCreationParameters parameters;
  parameters.access = kAccessReadWrite;
  parameters.password = password;
  target->Create(parameters);
  target->m_dataFile->SetUserWord(m_dataFile->nGetUserWord());
  return target;
}

void CLocalFile::CopyRecordsForRebuild(CLocalFile& target, CProgressGauge* gauge, bool byItemName) {
  m_dataFile->RereadCounters();
  const SCounters& counters = m_dataFile->Counters();
  const int64_t total = counters.active + counters.deleted + counters.crossedOut;
  // A conversion spreads its gauge over the records and the keys itself.
  if (gauge && !byItemName) {
    gauge->SetMinimum(0);
    gauge->SetMaximum(100);
    gauge->SetPosition(int64_t(0));
    gauge->SetStep(total > 0 ? 100.0 / double(total) : 0.0);
  }
  // The records keep their automatic identifiers.
  const CItemDescription* autoId = target.pAutoIdItem();
  const uint32_t options = autoId ? kWriteKeepIdentifier : kWriteTakeIdentifier;
  // An identifier item the records did not have numbers them in order.
  const bool numbers = byItemName && autoId && !m_description->pFindItem(autoId->Name());
  int64_t nextId = 1;
  const int64_t length = m_dataFile->Stream().nGetLength();
  for (int64_t n = 1; m_dataFile->bSlotInFile(n, length); ++n) {
    PumpEngineMessages();
    const uint32_t state = m_dataFile->nRecordState(n);
    // The gauge counts every slot read, a deleted one too.
    if (state != kStateActive && state != kStateCrossedOut) {
      if (gauge) gauge->Advance();
      continue;
    }
    // Buffers of their own for each record: no memo of the one before
    // stays loaded.
    BufferUse read(CRecordBuffer::pCreate(*m_description, this));
    BufferUse written(target.pCreateDefaultRecord());
    m_dataFile->ReadRecord(m_context, n, read.get());
    if (!target.m_memosCarried) {
      for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
        const CItemDescription* item = m_description->pGetItem(i);
        if (item->bIsMemo()) LoadMemo(*read, *item);
      }
    }
    if (byItemName)
      CarryItemsByName(*read, *written, target);
    else
      written->CopyFrom(*read, kCloneMemos | kCloneData);
    if (numbers) StoreIdentifier(*written, *autoId, nextId++);
    written->ClearFlags80And40();
    target.WriteRecord(*written, n, options);
    // A crossed-out record keeps its state, without keys.
    if (state == kStateCrossedOut) target.CrossRecord(*written, 0);
    // The record keeps how often and when it was last written.
    target.m_dataFile->CopyHeaderStamps(*m_dataFile, n);
    if (gauge) gauge->Advance();
  }
}

void CLocalFile::TransferHeader(CLocalFile& target) {
  CFileLock lock(*this);
  // Identifiers reserved before stay taken.
  target.m_dataFile->SetIdentifierRange(m_dataFile->nRangeFirst(), m_dataFile->nRangeLast(),
                                        m_dataFile->nReservation());
  // Identifiers given on the way count too.
  const int64_t last = std::max(m_dataFile->Counters().lastAutoId, target.m_dataFile->Counters().lastAutoId);
  target.m_dataFile->SetLastAutoId(last);
  target.ClosePartFiles();
}

void CLocalFile::TransferHeaderAndSwap(CLocalFile& target, const char16_t* password) {
  // The copy counts its writes on from the file's.
  target.m_dataFile->ContinueWriteCounter(m_dataFile->Counters().writeCounter);
  TransferHeader(target);
  SwapFiles(target.DataPath(), password);
}

void CLocalFile::SwapFiles(const std::u16string& newDataPath, const char16_t* password) {
  ExchangeWithSet(newDataPath, password, *this);
}

void CLocalFile::ExchangeWithSet(const std::u16string& newDataPath, const char16_t* password,
                                 const CLocalFile& newSet) {
  CFileLock lock(*this);
  CStructureChange plan;
  if (newDataPath.size() <= kMaxPathLength) {
    const size_t slash = newDataPath.find_last_of(u"\\/");
    const size_t dot = newDataPath.find_last_of(u'.');
    const bool extension = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    plan.newBase = extension ? newDataPath.substr(0, dot) : newDataPath;
    plan.newExtension = extension ? newDataPath.substr(dot) : std::u16string();
  }
  plan.oldBase = m_name;
  plan.oldExtension = m_dataPath.substr(m_name.size());
  // Every part is new: the new index and memos go with the new data.
  plan.rebuildIndexes = plan.rebuildMemos = plan.rebuildFullText = true;
  plan.oldHasIndex = m_keys->bHasKeys();
  plan.oldHasMemo = bHasMemos();
  plan.oldHasFullText = m_fullText != nullptr;
  plan.newHasIndex = newSet.m_keys->bHasKeys();
  plan.newHasMemo = newSet.bHasMemos();
  plan.newHasFullText = newSet.m_fullText != nullptr;

  const bool wasOpen = bIsOpen();
  const uint32_t access = m_accessMode;
  ClosePartFiles();
  // The new files take the access rights of the ones they replace.
  SaveSecurity(plan);
  try {
    CommitFileExchange(plan);
    RestoreSecurity(plan);
  } catch (...) {
    if (wasOpen) Open(access, password, nOpenFlags(password));
    throw;
  }
  if (wasOpen) Open(access, password, nOpenFlags(password));
}
