#pragma once
// The recorder of the log and the audit: two outputs, each with its file,
// filter mask, ring and writer thread. Writers of records ask
// bAuditChannelOpen before they build one; the records are enciphered by
// the cipher the run road installs, then queued on the outputs whose
// filter they pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vm/interpreter/events/ActionRequest.h"
#include "vm/startup/log/RecordOutput.h"

class CCodePosition;
class CXError;

// Results of starting an output.
enum : uint32_t { kOutputStartFailed = 0, kOutputStarted = 1, kOutputAlreadyStarted = 2 };

// Start flags of an output.
enum : uint32_t {
  kOutputFlagPaused = 0x2,
  kOutputKeptFlags = 0xFFFF0010u,
  kOutputFlagCalls = 0x80000000u,  // adds kFilterCalls
  kOutputFlagAudit = 0x20000000u,  // adds kFilterAudit
};
// Filter masks.
enum : uint32_t {
  kFilterLogDefault = 0x20000,
  kFilterAudit = 0x3FC0000,
  kFilterCalls = 0x30000,
  kFilterTraceSwitch = 0x800000,
  kFilterAll = 0xFFFFFFFFu,
};

// Kinds of the records the recorder builds itself.
inline constexpr uint8_t kRecordEnd = 9;

// Clock modes of the record times.
enum : uint32_t { kClockTicks = 1, kClockCounter = 2 };

// Enciphers the part of a record after its clear head, in place.
using RecordCipher = std::function<void(uint8_t* data, size_t size)>;

class CRecorder {
 public:
  CRecorder() noexcept { m_frames.pNext = m_frames.pPrevious = &m_frames; }
  CRecorder(const CRecorder&) = delete;
  CRecorder& operator=(const CRecorder&) = delete;
  ~CRecorder() { Close(); }

  uint32_t nStartLog(const std::u16string& path, uint32_t flags, CXError* error) {
    return nStart(m_log, kOutputLog, path, flags, error);
  }
  uint32_t nStartAudit(const std::u16string& path, uint32_t flags, CXError* error) {
    return nStart(m_audit, kOutputAudit, path, flags, error);
  }

  // Whether an active output exists and the mask shares a bit with the
  // union of the filters.
  bool bAuditChannelOpen(uint32_t mask) const noexcept;
  // Queues the record on each active output whose filter shares a bit with
  // filterBits (every active output when filterBits is 0). clearBytes
  // leading bytes stay in clear; the rest is enciphered first.
  void WriteRecord(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits,
                   std::vector<uint8_t> extra = {});
  // The same for a record about a position in the code: when the position
  // names an element, each output the record goes to gets that element's
  // description first, once since it started.
  void WriteRecord(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits, const CCodePosition& position,
                   std::vector<uint8_t> extra = {});
  // Queues the record on that output alone when it is active (kind 0:
  // every active output, as WriteRecord with no filter).
  void WriteRecordTo(uint32_t kind, std::vector<uint8_t> record, size_t clearBytes);
  // Queues an element's description, built when an output needs it, on
  // each active output whose filter shares a bit with filterBits and that
  // has not described the element (by its key) since it started.
  void WriteDescriptionOnce(uint64_t key, const std::function<std::vector<uint8_t>()>& build, size_t clearBytes,
                            uint32_t filterBits);
  // Writes the end record to every output, then stops and destroys them.
  // The traced call frames linked at that moment lose bit 0 of their
  // flags, so that no end record follows their start record.
  void Close();

  // Links a traced call frame while its start record is written, and takes
  // it out again.
  void LinkTracedFrame(SActionRequest& frame) noexcept;
  void UnlinkTracedFrame(SActionRequest& frame) noexcept;

  void SetCipher(RecordCipher cipher) { m_cipher = std::move(cipher); }
  void SetClockMode(uint32_t mode) noexcept { m_clockMode = mode; }
  uint32_t nUnionFilter() const noexcept { return m_unionFilter; }
  // Whether the union filter has the trace-switch bit.
  bool bTraceSwitch() const noexcept { return (m_unionFilter & kFilterTraceSwitch) != 0; }
  const CRecordOutput* pLog() const noexcept { return m_log.get(); }
  const CRecordOutput* pAudit() const noexcept { return m_audit.get(); }

  // Appends the time: the counter in clock mode 2, else the tick count in
  // the low 32 bits.
  void AppendClock(std::vector<uint8_t>& record) const;

 private:
  void QueueOnOutputs(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits,
                      std::vector<uint8_t> extra, uint32_t kind = 0);
  uint32_t nStart(std::unique_ptr<CRecordOutput>& output, uint32_t kind, const std::u16string& path,
                  uint32_t flags, CXError* error);

  mutable std::mutex m_lock;  // guards the outputs; taken before an output's ring lock
  std::unique_ptr<CRecordOutput> m_log;
  std::unique_ptr<CRecordOutput> m_audit;
  std::mutex m_framesLock;  // guards m_frames; taken after m_lock
  SActionRequest m_frames{};  // the head of the list of traced call frames
  uint32_t m_unionFilter = 0;
  uint32_t m_clockMode = kClockTicks;
  RecordCipher m_cipher;
};

// The filter mask of an output of that kind started with those flags.
uint32_t nOutputFilter(uint32_t kind, uint32_t flags) noexcept;

// Appends a text: its 16-bit length in bytes and its bytes in code page
// 1252 (at most 65535).
void AppendRecordText(std::vector<uint8_t>& record, const std::u16string& text);
void AppendRecordU16(std::vector<uint8_t>& record, uint16_t value);
// The sized blocks of the records: nBeginLength appends a 32-bit 0 and
// answers its offset; EndLength writes there the count of bytes from the
// offset to the end, its own four included.
size_t nBeginLength(std::vector<uint8_t>& record);
void EndLength(std::vector<uint8_t>& record, size_t at) noexcept;
void AppendRecordU32(std::vector<uint8_t>& record, uint32_t value);
void AppendRecordU64(std::vector<uint8_t>& record, uint64_t value);

// The key text of the start record: the MD5 digest of a fixed prefix, the
// number as two hexadecimal digits, the first text, a separator and the
// second text (code page 1252), as 32 upper-case hexadecimal digits.
std::u16string RecordKeyText(const std::u16string& text, uint32_t number, const std::u16string& secondText);
