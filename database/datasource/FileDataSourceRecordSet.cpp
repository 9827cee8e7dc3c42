// The record-number set of a data file's data source: the records of a
// walk collected first, then modified or deleted one by one.
#include <chrono>
#include <thread>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"

// Separates finding records from changing them, so that a walk is not disturbed by the writes it
// leads to. The set is created first, the walk then adds its current record at each stop, and the
// operation finally runs over the numbers collected. A hash or tree of members rejects duplicates
// while a vector keeps the order of first sight. Applying an operation does not empty the set;
// creating it anew does.
void CFileDataSource::CreateRecordNumberSet() {
  CFileLock lock(File());
  m_pRecordNumberSet = std::make_unique<SRecordNumberSet>();
  SetSkipsIntegrity();
}

bool CFileDataSource::AddCurrentRecordToSet() {
  CFileLock lock(File());
  if (!m_pRecordNumberSet) RaiseSourceError(kErrSourceNotOpen, 30, LogicalName());
  // Records met at 7, 3 and 7 again leave the order 7, 3, so a record reached twice is changed
  // once.
  if (m_found && m_pRecordNumberSet->members.insert(wGetCurrentRecordNumber()).second)
    m_pRecordNumberSet->order.push_back(wGetCurrentRecordNumber());
  // Tells whether the source stands on a record, not whether the number was new.
  return m_found;
}

// A fill that gives the automatic identifier a value has it written.
uint32_t CFileDataSource::nSetModifyOptions(const SRecordSetOperation& operation) const {
  if (operation.kind == kSetDelete || !operation.carries) return 0;
  const CSourceItem* id = pGetAutoIdItem();
  const CItemDescription* item = id ? id->pGetDescription() : nullptr;
  return item && operation.carries(item->Name()) ? kWriteKeepIdentifier : 0;
}

void CFileDataSource::ApplyToRecordNumberSet(const SRecordSetOperation& operation, uint32_t options) {
  CFileLock lock(File());
  if (!m_pRecordNumberSet || (operation.kind != kSetDelete && !operation.fill))
    RaiseSourceError(kErrSourceNotOpen, 31, LogicalName());
  const uint32_t modifyOptions = nSetModifyOptions(operation);
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  int64_t last = -1;
  // Runs over a copy of the order, so that a fill or write that adds to the set cannot invalidate
  // the loop.
  for (const int64_t number : std::vector<int64_t>(m_pRecordNumberSet->order)) {
    if (operation.kind == kSetDelete) {
      bDeleteAt(number);
    } else {
      // The record is read before the fill, so that items the fill leaves alone are written back
      // with their stored values.
      bReadRecord(number, 0, 0, true);
      operation.fill(*m_pRecordBuffer);
      bModifyRecord(number, modifyOptions);
    }
    last = number;
    // Checked after each record: with writes of 8 ms, the third reaches 24 ms and brings a pause.
    // The clock restarts after the sleep, so the pause itself does not count.
    if ((options & kSetTimeSlices) && Clock::now() - start > std::chrono::milliseconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      start = Clock::now();
    }
  }
  // Leaves the source on the last record modified, as the file now holds it. An empty set keeps
  // last at -1 and reads nothing.
  if (last != -1 && operation.kind != kSetDelete) bReadRecord(last, 0, 0, true);
}
