#pragma once
// One output of the recorder: its file, its filter mask and a ring of 2000
// slots that producers fill and one writer thread empties into the file.
// Each record is written as its 16-bit length, its bytes, then its extra
// bytes (not counted). A producer that finds the ring full asks the writer
// to drain it and waits for room; when no room comes within the wait it
// drops the record and counts it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/streams/FileStream.h"

class CXError;

using RecordBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Kinds of outputs.
enum : uint32_t { kOutputLog = 1, kOutputAudit = 2 };
// Modes of an output: records to all outputs skip a paused one.
enum : uint32_t { kOutputActive = 1, kOutputPaused = 2 };

inline constexpr uint32_t kRingSlots = 2000;
// Longest record: its length is written in 16 bits.
inline constexpr size_t kRecordLimit = 0xFFFF;
// Flushes after this many records, or after the idle count when the
// writer has waited for a second.
inline constexpr uint32_t kFlushAfter = 1000;
inline constexpr uint32_t kIdleFlushAfter = 500;
inline constexpr std::chrono::milliseconds kWriterWait{1000};
// How long a producer waits for room in a full ring before it drops.
inline constexpr std::chrono::milliseconds kRoomWait{5000};

class CRecordOutput {
 public:
  CRecordOutput(uint32_t kind, std::u16string path) : m_kind(kind), m_path(std::move(path)) {}
  CRecordOutput(const CRecordOutput&) = delete;
  CRecordOutput& operator=(const CRecordOutput&) = delete;
  // Stops the writer (which drains the ring) and closes the file.
  ~CRecordOutput();

  // Creates the file anew and starts the writer; false, with the stream's
  // error copied, when the file does not open.
  bool bOpen(CXError* error);
  // Queues a record (and its extra, when any) for the writer; a record past
  // the limit, or one queued once the output stops, is dropped and counted.
  void Queue(RecordBytes record, RecordBytes extra);
  // Stops the writer after it has written every queued record.
  void Stop();

  uint32_t nKind() const noexcept { return m_kind; }
  const std::u16string& Path() const noexcept { return m_path; }
  uint32_t nMode() const noexcept { return m_mode; }
  void SetMode(uint32_t mode) noexcept { m_mode = mode; }
  uint32_t nFilter() const noexcept { return m_filter; }
  void SetFilter(uint32_t filter) noexcept { m_filter = filter; }
  bool bRunning() const noexcept { return m_writer.joinable(); }
  // Records dropped because the ring stayed full.
  uint64_t nDropped() const;
  // Records written to the file.
  uint64_t nWritten() const;
  // Whether the element (by its key) is described in this output, and its
  // mark once its description is queued. A new output has described none.
  // Called under the recorder's lock.
  bool bDescribed(uint64_t key) const { return m_described.count(key) != 0; }
  void MarkDescribed(uint64_t key) { m_described.insert(key); }

 private:
  struct SSlot {
    RecordBytes record;
    RecordBytes extra;
  };

  bool bFull() const noexcept { return m_pending == kRingSlots - 1; }
  void WriterLoop();
  void WriteSlot(const SSlot& slot);
  void Flush();

  const uint32_t m_kind;
  const std::u16string m_path;
  uint32_t m_mode = 0;
  uint32_t m_filter = 0;
  CFileStream m_file;

  mutable std::mutex m_lock;  // guards the ring and the counters below
  std::condition_variable m_work;
  std::condition_variable m_room;
  std::vector<SSlot> m_ring{kRingSlots};
  uint32_t m_writeIndex = 0;
  uint32_t m_readIndex = 0;
  uint32_t m_pending = 0;
  bool m_drainRequest = false;
  bool m_stopping = false;
  uint64_t m_dropped = 0;
  uint64_t m_written = 0;
  uint32_t m_sinceFlush = 0;  // writer thread only
  std::thread m_writer;
  std::set<uint64_t> m_described;  // under the recorder's lock
};
