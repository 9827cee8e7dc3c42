// The recount of a data file (counters and free chain rebuilt from the
// slots, the damage of an interrupted write repaired) and its compaction.
#include <algorithm>
#include <vector>

#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

bool bInconsistent(uint8_t state) noexcept {
  const bool deleted = (state & 0x80) != 0;
  const bool crossedOut = (state & 0x40) != 0;
  return (deleted && crossedOut) || ((deleted || crossedOut) && (state & 0x10));
}

}  // namespace

void CDataFile::Recount(const SAccessContext& context, CProgressGauge* gauge, uint32_t* options, double weight,
                        const SRepairHooks& hooks) {
  int64_t length = m_stream.nGetLength();
  if (length < m_dataStart) RaiseDamaged();
  const int64_t partial = (length - m_dataStart) % int64_t(m_slotSize);
  if (partial != 0) {
    length -= partial;
    if (!m_stream.bSetLength(length, 0)) RaiseStreamError(m_stream, m_path);
  }
  const int64_t slots = (length - m_dataStart) / int64_t(m_slotSize);
  if (gauge) gauge->SetPassScale(weight * 0.01);
  const double perPercent = double(slots) * 0.01;
  double nextPercent = perPercent;

  m_counters.active = m_counters.deleted = m_counters.crossedOut = 0;
  m_counters.firstFree = kNoRecord;
  const uint32_t prefix = nPlainPrefix();
  std::vector<uint8_t> slot(m_slotSize);
  int64_t end = slots;  // slots dropped from the end move it down
  bool metConsistent = false;
  for (int64_t n = slots; n >= 1; --n) {
    const int64_t done = slots - n + 1;
    PumpEngineMessages();
    if (gauge && perPercent > 0 && double(done) >= nextPercent) {
      gauge->StepPercent();
      nextPercent += perPercent;
    }
    const int64_t offset = nSlotOffset(n);
    ReadAt(offset, slot.data(), m_slotSize);
    uint8_t& state = slot[0];
    bool repaired = false;
    if (bInconsistent(state)) {
      if (*options & kRepairDropBroken) {
        if (!metConsistent) {
          end = n - 1;
          continue;
        }
        std::fill(slot.begin(), slot.begin() + prefix, 0);
        state = kRecordFlagDeleted;
      } else {
        state &= uint8_t(~kRecordFlagHeld);
        if ((state & kRecordFlagDeleted) && (state & kRecordFlagCrossedOut)) state &= uint8_t(~kRecordFlagDeleted);
        if (state & (kRecordFlagDeleted | kRecordFlagCrossedOut)) state &= uint8_t(~kRecordFlagInIndexes);
      }
      repaired = true;
    }
    metConsistent = true;
    const bool held = (state & kRecordFlagHeld) != 0;
    if (held) *options &= ~uint32_t(kRepairCompact);
    if (state & kRecordFlagDeleted) {
      ++m_counters.deleted;
      if (!held) {
        Store64(slot.data() + prefix, m_counters.firstFree);
        m_counters.firstFree = n;
        WriteAt(offset, slot.data(), m_slotSize);
        continue;
      }
    } else if (state & kRecordFlagCrossedOut) {
      ++m_counters.crossedOut;
    } else {
      ++m_counters.active;
    }
    if (repaired) WriteAt(offset, slot.data(), prefix);
    if ((*options & kRepairMemos) && hooks.kept && !(state & kRecordFlagDeleted)) hooks.kept(n);
  }
  if (end != slots && !m_stream.bSetLength(nSlotOffset(end + 1), 0)) RaiseStreamError(m_stream, m_path);
  if (gauge) gauge->SetPosition(gauge->nEndValue());
  m_countersChanged = true;
  WriteCounters(nullptr);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
  (void)context;
}

void CDataFile::MoveRecord(const SAccessContext& context, int64_t from, int64_t to) {
  std::vector<uint8_t> slot(m_slotSize);
  ReadAt(nSlotOffset(from), slot.data(), m_slotSize);
  WriteAt(nSlotOffset(to), slot.data(), m_slotSize);
  Flush(&context);
  uint8_t freed = uint8_t((slot[0] & ~(kRecordFlagInIndexes | kRecordFlagCrossedOut)) | kRecordFlagDeleted);
  try {
    WriteAt(nSlotOffset(from), &freed, 1);
  } catch (...) {
    freed = kRecordFlagDeleted;
    WriteAt(nSlotOffset(to), &freed, 1);
    throw;
  }
  if (context.writeMode > 1) m_stream.bFlush();  // a failure here is harmless: the record is in place
}

void CDataFile::Compact(const SAccessContext& context, CProgressGauge* gauge, uint32_t options, double weight,
                        const SRepairHooks& hooks) {
  Recount(context, gauge, &options, weight / 2, hooks);
  if (!(options & kRepairCompact)) return;
  const int64_t active = m_counters.active;
  int64_t holes = m_counters.deleted + m_counters.crossedOut;
  if (gauge) gauge->SetPassScale(weight * 0.005);
  // Holes are the slots below the last active record that are not active:
  // scanning upwards and the records downwards meet once each is placed.
  int64_t top = (m_stream.nGetLength() - m_dataStart) / int64_t(m_slotSize) + 1;
  int64_t hole = 0;
  while (holes > 0) {
    PumpEngineMessages();
    do {
      --top;
    } while (top >= 1 && nRecordState(top) != kStateActive);
    if (top < 1) break;
    do {
      ++hole;
    } while (hole < top && nRecordState(hole) == kStateActive);
    if (hole >= top) break;
    MoveRecord(context, top, hole);
    if (hooks.moved) hooks.moved(hole);
    --holes;
    if (gauge) gauge->Advance();
  }
  TruncateAfter(active + 1);
}

bool CDataFile::FillFromTop(const SAccessContext& context, CRecordBuffer& buffer, int64_t recordNumber, int64_t* top,
                            int64_t* movedFrom, bool* moved) {
  *moved = false;
  *movedFrom = kNoRecord;
  if (nRecordState(recordNumber) == kStateActive) {
    ReadRecord(context, recordNumber, &buffer);
    return true;
  }
  const int64_t slots = (m_stream.nGetLength() - m_dataStart) / int64_t(m_slotSize);
  *top = std::min(*top, slots);
  while (*top > recordNumber && nRecordState(*top) != kStateActive) --*top;
  if (*top <= recordNumber) return false;
  MoveRecord(context, *top, recordNumber);
  *movedFrom = *top;
  *moved = true;
  --*top;
  ReadRecord(context, recordNumber, &buffer);
  return true;
}

void CDataFile::TruncateAfter(int64_t recordNumber) {
  m_counters.deleted = 0;
  m_counters.crossedOut = 0;
  m_counters.firstFree = kNoRecord;
  m_countersChanged = true;
  WriteCounters(nullptr);
  if (!m_stream.bSetLength(nSlotOffset(recordNumber), 0)) RaiseStreamError(m_stream, m_path);
}
