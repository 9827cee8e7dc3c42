#include "vm/startup/log/RecordOutput.h"

#include "common/errors/CXError.h"
#include "platform/Files.h"

CRecordOutput::~CRecordOutput() {
  Stop();
  m_file.Close();
}

bool CRecordOutput::bOpen(CXError* error) {
  bool created = false;
  if (!m_file.bOpen(m_path.c_str(), platform::kFileAccessWrite, 0, platform::kCreateAlways,
                    platform::kFileAttributeNormal, &created)) {
    if (error && m_file.pGetError()) error->CopyFrom(*m_file.pGetError());
    return false;
  }
  m_writer = std::thread(&CRecordOutput::WriterLoop, this);
  return true;
}

void CRecordOutput::Queue(RecordBytes record, RecordBytes extra) {
  std::unique_lock lock(m_lock);
  if (m_stopping || !record || record->size() > kRecordLimit) {
    ++m_dropped;
    return;
  }
  if (bFull() || m_drainRequest) {
    m_drainRequest = true;
    m_work.notify_one();
    if (!m_room.wait_for(lock, kRoomWait, [this] { return !bFull() || m_stopping; }) || m_stopping) {
      ++m_dropped;
      return;
    }
  }
  m_ring[m_writeIndex] = {std::move(record), std::move(extra)};
  m_writeIndex = (m_writeIndex + 1) % kRingSlots;
  ++m_pending;
  m_work.notify_one();
}

void CRecordOutput::Stop() {
  {
    std::lock_guard lock(m_lock);
    m_stopping = true;
  }
  m_work.notify_one();
  m_room.notify_all();
  if (m_writer.joinable()) m_writer.join();
}

uint64_t CRecordOutput::nDropped() const {
  std::lock_guard lock(m_lock);
  return m_dropped;
}

uint64_t CRecordOutput::nWritten() const {
  std::lock_guard lock(m_lock);
  return m_written;
}

void CRecordOutput::WriterLoop() {
  std::vector<SSlot> batch;
  for (;;) {
    std::unique_lock lock(m_lock);
    const bool signalled =
        m_work.wait_for(lock, kWriterWait, [this] { return m_pending != 0 || m_stopping || m_drainRequest; });
    if (!signalled) {
      lock.unlock();
      if (m_sinceFlush > kIdleFlushAfter) Flush();
      continue;
    }
    // Takes every queued slot in ring order; the ring's room goes back to
    // the producers before the file is written.
    const bool drain = m_drainRequest || m_stopping;
    const bool stopping = m_stopping;
    batch.clear();
    for (; m_pending != 0; --m_pending) {
      batch.push_back(std::move(m_ring[m_readIndex]));
      m_readIndex = (m_readIndex + 1) % kRingSlots;
    }
    m_drainRequest = false;
    lock.unlock();
    m_room.notify_all();
    for (const SSlot& slot : batch) WriteSlot(slot);
    {
      std::lock_guard counted(m_lock);
      m_written += batch.size();
    }
    if (drain || m_sinceFlush > kFlushAfter) Flush();
    if (stopping) return;
  }
}

void CRecordOutput::WriteSlot(const SSlot& slot) {
  const std::vector<uint8_t>& record = *slot.record;
  const uint16_t length = static_cast<uint16_t>(record.size());
  const uint8_t head[2] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  uint32_t written = 0;
  m_file.bWrite(head, sizeof head, &written);
  m_file.bWrite(record.data(), length, &written);
  if (slot.extra && !slot.extra->empty()) {
    m_file.bWrite(slot.extra->data(), static_cast<uint32_t>(slot.extra->size()), &written);
  }
  ++m_sinceFlush;
}

void CRecordOutput::Flush() {
  m_file.bFlush();
  m_sinceFlush = 0;
}
