// The reindex of a local file: the index file made anew and every key's
// tree bulk-built from the records, the data file's counters and free
// chain recounted on the way, with the progress byte of the data file's
// file block telling other users that a reindex runs and how far it is.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CollationCode.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PasswordKey.h"
#include "database/records/KeySorter.h"
#include "database/records/RecordBuffer.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kRecordNumberBytes = 4;
// A key's scan is six phases of the gauge: its four quarters, the sort and
// the tree; a full-text index's weighs ten times as much.
constexpr uint32_t kPhasesPerKey = 6, kFullTextWeight = 10;

// The tree the sorter's comparison orders for: the sorter hands plain
// functions two entries of key bytes followed by their record numbers.
thread_local const CIndexTree* tlsSortTree = nullptr;

int nCompareForTree(const uint8_t* a, const uint8_t* b, uint32_t keyLength) {
  const int order = tlsSortTree->nCompare(a, b, keyLength);
  return order != 0 ? order : std::memcmp(a + keyLength, b + keyLength, kRecordNumberBytes);
}

}  // namespace

// The gauge's phases and the progress byte that follows them.
class CReindexProgress {
 public:
  CReindexProgress(CDataFile& file, CProgressGauge* gauge, uint32_t phases) noexcept
      : m_file(file), m_gauge(gauge ? gauge : &m_silent) {
    m_gauge->SetStep((double(m_gauge->nGetMaximum()) - m_gauge->dGetPosition()) / phases);
    m_gauge->Refresh();
  }
  void Step() {
    m_gauge->Advance();
    WriteProgress();
  }
  // A pass of the data file (recount or compaction) given the share of one
  // phase, as a weight in percent of the gauge's range; the gauge then
  // stands at the phase's end.
  void RunPhase(const std::function<void(CProgressGauge* gauge, double weight)>& pass) {
    const double start = m_gauge->dGetPosition(), step = m_gauge->dGetStep();
    const double range = double(m_gauge->nGetMaximum() - m_gauge->nGetMinimum());
    pass(m_gauge, range > 0 ? step / range * 100.0 : 0.0);
    m_gauge->SetPassScale(1.0);
    m_gauge->SetPosition(start + step);
    WriteProgress();
  }
  // The quarters of a pass over the records that slot n has reached,
  // each given `times` steps; from slot INT64_MAX on, every quarter.
  void StepQuarters(int64_t n, double quarter, int* given, uint32_t times = 1) {
    for (; *given < 4 && (n == INT64_MAX || double(n) >= quarter * (*given + 1)); ++*given)
      for (uint32_t i = 0; i < times; ++i) Step();
  }
  CProgressGauge& Gauge() noexcept { return *m_gauge; }
  void Finish() noexcept { m_gauge->SetPosition(m_gauge->nGetMaximum()); }

 private:
  void WriteProgress() {
    const double range = double(m_gauge->nGetMaximum());
    const int percent = range > 0 ? int(m_gauge->dGetPosition() / range * 100) : 0;
    m_file.WriteReindexProgress(uint8_t(std::clamp(percent, 1, 100)));
  }

  CDataFile& m_file;
  CProgressGauge m_silent;
  CProgressGauge* m_gauge;
};

int32_t CLocalFile::nWaitForReindex(CProgressGauge* gauge) {
  CFileLock lock(*this);
  CheckStoredParts();
  const bool wasOpen = bIsOpen();
  if (!wasOpen) m_dataFile->Open(m_dataPath, true);
  int32_t progress = 0;
  try {
    progress = gauge ? nWaitForReindexEnd(*gauge) : m_dataFile->nReadReindexProgress();
  } catch (...) {
    if (!wasOpen) m_dataFile->Close();
    throw;
  }
  if (!wasOpen) m_dataFile->Close();
  return progress;
}

int32_t CLocalFile::nWaitForReindexEnd(CProgressGauge& gauge) {
  gauge.SetMinimum(0);
  gauge.SetMaximum(100);
  gauge.Refresh();
  uint32_t wait = 500, remembered = 500;
  uint8_t previous = 0;
  for (;;) {
    const uint8_t progress = m_dataFile->nReadReindexProgress();
    if (progress == previous) {
      // The reindex stands still: look less often.
      remembered = wait;
      if (wait < 10000) wait += 1000;
    } else {
      if (progress > 0) gauge.SetPosition(int64_t(progress));
      previous = progress;
      if (wait != remembered && wait > 1000) wait -= 500;
    }
    PumpEngineMessages();
    if (progress == 0) return 0;
    // Spread over wait to 3 x wait, so that waiting programs do not all
    // look at once.
    const double spread = double(std::rand() & 0x7FFF) / 32767.0;
    platform::Sleep(uint32_t(wait * spread + 2.0 * wait));
  }
}

void CLocalFile::Reindex(uint32_t options, CProgressGauge* gauge, uint32_t fill, const char16_t* password) {
  CFileLock lock(*this);
  CheckStoredParts();
  // Another reindex refuses this one before anything changes.
  if (nWaitForReindex(nullptr) != 0) {
    _CXErrorModule7 running(u"##InternalError##", kErrReindexRunning, m_dataPath.c_str(),
                            m_description->Name().c_str());
    running.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_description->Name().c_str());
    throw running;
  }
  const bool wasOpen = bIsOpen();
  const bool rebuildKeys = options != kReindexFullTextOnly;
  bool marked = false;
  try {
    // The index file may be what is damaged: only the data and memo files
    // open for the run.
    if (!wasOpen || m_accessMode != kAccessReadWrite) {
      ClosePartFiles();
      if (password) OpenWithPassword(*m_dataFile, m_dataPath, false, m_description->Name(), password);
      else m_dataFile->Open(m_dataPath, false);
    } else {
      if (m_keys) m_keys->Close();
      if (m_fullText) m_fullText->Close();
    }
    if (options & kReindexStoreCollation) m_dataFile->SetUserWord(nCurrentCollationCode());
    if (bHasMemos()) OpenMemoFileForReindex((options & kReindexMemoCheck) != 0);
    m_dataFile->WriteReindexProgress(1);
    marked = true;
    RebuildIndexes(options, gauge, fill, rebuildKeys);
    m_dataFile->WriteReindexProgress(0);
  } catch (...) {
    if (marked) {
      try {
        m_dataFile->WriteReindexProgress(0);
      } catch (...) {
      }
    }
    // Half-built keys are not used: the next open finds them unfinished.
    ClosePartFiles();
    throw;
  }
  // The files as they were: closed again, or open with their new keys.
  if (!wasOpen) {
    ClosePartFiles();
  } else {
    m_accessMode = kAccessReadWrite;
    OpenKeys(false);
    OpenFullText(false);
  }
}

void CLocalFile::RebuildIndexes(uint32_t options, CProgressGauge* gauge, uint32_t fill, bool rebuildKeys) {
  const uint32_t keys = m_keys ? m_keys->nKeyCount() : 0;
  const uint32_t fullTexts = m_fullText ? uint32_t(m_description->FullTextIndexes().size()) : 0;
  // The keys left as they are take no share of the gauge.
  const uint32_t keysBuilt = rebuildKeys ? keys : 0;
  CReindexProgress progress(*m_dataFile, gauge, kPhasesPerKey * (keysBuilt + kFullTextWeight * fullTexts) + 1);
  // With this file's memo slots: keys with memo text parts read them.
  CRecordBuffer* record = CRecordBuffer::pCreate(*m_description, this);
  try {
    const SRepairHooks hooks = PrepareRepair(options, *record);
    const uint32_t memos = options & kReindexMemoCheck ? kRepairMemos : 0;
    if (keys == 0) {
      uint32_t repair = memos | (options & kReindexCompact ? kRepairCompact : 0);
      progress.RunPhase([&](CProgressGauge* gauge, double weight) {
        if (repair & kRepairCompact) m_dataFile->Compact(m_context, gauge, repair, weight, hooks);
        else m_dataFile->Recount(m_context, gauge, &repair, weight, hooks);
      });
    } else if (rebuildKeys) {
      m_keys->Rebuild(m_indexPath, *m_dataFile, [&](uint32_t key, CIndexTree& tree) {
        if (key == 0) {
          // The recount is the first phase. It is given no gauge: it ends
          // the gauge it is given, which the keys still have to fill.
          uint32_t repair = memos;
          if (!(options & kReindexNoRecount)) m_dataFile->Recount(m_context, nullptr, &repair, 1.0, hooks);
          progress.Step();
        }
        // The first key's scan compacts and, when no recount did it,
        // checks the memos.
        const uint32_t firstScan = options & kReindexNoRecount ? kReindexCompact | kReindexMemoCheck : kReindexCompact;
        const uint32_t scanOptions = key == 0 ? options & firstScan : 0;
        return llBuildKeyTree(key, tree, *record, scanOptions, !(options & kReindexNoStatistics), fill, progress);
      });
    }
    // After a compaction the records' numbers changed: the words follow.
    if (m_fullText) RebuildFullText(progress, fullTexts);
  } catch (...) {
    record->Release();
    throw;
  }
  record->Release();
  progress.Finish();
}

void CLocalFile::RebuildFullText(CReindexProgress& progress, uint32_t indexes) {
  CProgressGauge& gauge = progress.Gauge();
  gauge.SetStep(gauge.dGetStep() * kFullTextWeight);
  // One walk reads the records for every index: each of its quarters is
  // a quarter of each index's scan; the sorts and the trees follow.
  const SCounters& counters = m_dataFile->Counters();
  const double quarter = double(counters.active + counters.deleted + counters.crossedOut) * 0.25;
  int quartersGiven = 0;
  m_fullText->Rebuild(m_fullTextPath, *m_dataFile, [&](const std::function<void(CRecordBuffer&)>& visit) {
    const int64_t length = m_dataFile->Stream().nGetLength();
    for (int64_t n = 1; m_dataFile->bSlotInFile(n, length); ++n) {
      progress.StepQuarters(n, quarter, &quartersGiven, indexes);
      PumpEngineMessages();
      if (m_dataFile->nRecordState(n) != kStateActive) continue;
      // A buffer of its own for each record: no memo of the one before
      // stays loaded.
      BufferHolder record{ReadRecord(n, nullptr)};
      visit(*record);
    }
  });
  progress.StepQuarters(INT64_MAX, quarter, &quartersGiven, indexes);
  for (uint32_t i = 0; i < 2 * indexes; ++i) progress.Step();
}

int64_t CLocalFile::llBuildKeyTree(uint32_t key, CIndexTree& tree, CRecordBuffer& record, uint32_t scanOptions,
                                   bool statistics, uint32_t fill, CReindexProgress& progress) {
  const CItemDescription& item = m_keys->Item(key);
  const uint32_t keyLength = item.nGetKeySize();
  const bool descending = (item.nKeyWord() & kKeyDescending) != 0;
  // The tree is made first: its order is the sort's.
  auto loader = CIndexTree::BeginBulkBuild(tree, m_keys->IndexFile(), uint16_t(keyLength),
                                           item.bIsAutomaticIdentifier(), descending, fill);
  tlsSortTree = &tree;
  CKeySorter sorter(keyLength, false, nCompareForTree);
  ScanKeys(item, sorter, record, scanOptions, progress);

  const int64_t active = m_dataFile->Counters().active;
  m_dataFile->RereadCounters();
  if (statistics) tree.InitKeyStatistics(active, CIndexTree::nStatisticsSampleCount(active, keyLength));
  const uint8_t* entry = nullptr;
  int64_t recordNumber = kNoRecord;
  while (sorter.bNextSorted(&entry, &recordNumber)) {
    PumpEngineMessages();
    tree.BulkAddKey(*loader, entry, recordNumber);
  }
  const int64_t header = tree.llEndBulkBuild(*loader, m_dataFile->Counters().writeCounter);
  progress.Step();
  return header;
}

void CLocalFile::ScanKeys(const CItemDescription& item, CKeySorter& sorter, CRecordBuffer& record,
                          uint32_t scanOptions, CReindexProgress& progress) {
  const bool compact = (scanOptions & kReindexCompact) != 0;
  const bool checkMemos = (scanOptions & kReindexMemoCheck) && bHasMemos() && m_memoFile->bIsOpen();
  const uint32_t keyLength = item.nGetKeySize();
  const SCounters& counters = m_dataFile->Counters();
  int64_t remaining = counters.active;
  const double quarter = double(counters.active + counters.deleted + counters.crossedOut) * 0.25;
  const int64_t length = m_dataFile->Stream().nGetLength();
  int quartersGiven = 0;
  int64_t top = INT64_MAX, placed = 0;
  sorter.Start(remaining, nullptr);
  const KeyMemoReader memos = KeyMemos();
  // A scan that writes no record reads ahead.
  std::optional<CDataFile::CReadAheadScan> readAhead;
  if (!compact && !checkMemos) readAhead.emplace(*m_dataFile);
  // A count that the slots do not bear out ends the scan at the last slot;
  // a compaction goes on until no active record is left above.
  for (int64_t n = 1; (compact || remaining > 0) && m_dataFile->bSlotInFile(n, length); ++n) {
    progress.StepQuarters(n, quarter, &quartersGiven);
    PumpEngineMessages();
    if (compact) {
      int64_t movedFrom = kNoRecord;
      bool moved = false;
      if (!m_dataFile->FillFromTop(m_context, record, n, &top, &movedFrom, &moved)) break;
      if (moved && bHasMemos()) RestampMemoOwners(record);
      if (checkMemos) CheckRecordMemos(record, n);
      placed = n;
    } else {
      const uint32_t state = m_dataFile->nRecordState(n);
      // A crossed-out record keeps its memos: they are checked too.
      const bool kept = state == kStateActive || state == kStateCrossedOut;
      if (checkMemos && kept) CheckRecordMemos(record, n);
      if (state != kStateActive) continue;
      if (!checkMemos) m_dataFile->ReadRecord(m_context, n, &record);
    }
    uint8_t* slot = sorter.pNextSlot();
    // The record buffer is reused: no memo of the record before stays.
    record.ForgetMemos();
    BuildCompositeKeyFromRecord(item, slot, record, memos);
    for (uint32_t i = 0; i < kRecordNumberBytes; ++i) slot[keyLength + i] = uint8_t(uint64_t(n) >> (8 * i));
    --remaining;
  }
  progress.StepQuarters(INT64_MAX, quarter, &quartersGiven);
  if (compact) m_dataFile->TruncateAfter(placed + 1);
  sorter.Finish();
  progress.Step();
}

SRepairHooks CLocalFile::PrepareRepair(uint32_t options, CRecordBuffer& record) {
  SRepairHooks hooks;
  if (!bHasMemos() || !m_memoFile->bIsOpen()) return hooks;
  if (options & kReindexMemoCheck) {
    m_memoFile->RepairFreeLists();
    hooks.kept = [this, &record](int64_t number) { CheckRecordMemos(record, number); };
  }
  hooks.moved = [this, &record](int64_t number) {
    m_dataFile->ReadRecord(m_context, number, &record);
    RestampMemoOwners(record);
  };
  return hooks;
}

void CLocalFile::CheckRecordMemos(CRecordBuffer& record, int64_t number) {
  m_dataFile->ReadRecord(m_context, number, &record);
  bool changed = false;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription& item = *m_description->pGetItem(i);
    const int64_t address = item.bIsMemo() ? llGetInt8(item, record) : -1;
    if (address == -1) continue;
    int64_t kept = m_memoFile->TrimChain(address);
    // A chain stamped with another record's number is not this record's
    // memo; an unstamped one (no record number) is kept.
    int64_t owner = -1;
    if (kept >= 0 && m_memoFile->bReadAt(kept + kMemoBlockHeader + 5, &owner, sizeof owner) && owner >= 1 &&
        owner != number) {
      kept = -1;
    }
    if (kept == address) continue;
    SetInt8(item, record, kept);
    changed = true;
  }
  if (changed) m_dataFile->RewriteSlot(m_context, record);
}
