#include "vm/startup/log/Recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/digest/Md5Digest.h"
#include "common/errors/CXError.h"
#include "common/numbertext/NumberConversion.h"
#include "platform/Clock.h"
#include "vm/startup/log/CodePosition.h"
#include "vm/startup/trace/TraceSink.h"

namespace {

// Prefix and separator of the key text, shared with the tools that read
// the files.
constexpr char kKeyPrefix[] = "KPREC";
constexpr char kKeySeparator[] = "|";
// The end record's kind and its 0 stay in clear.
constexpr size_t kEndRecordClearBytes = 2;
// The flag bit of a traced call frame a close takes away.
constexpr uint32_t kTracedFrameBit = 0x1;

std::string Narrow(const std::u16string& text) {
  char* narrow = pszWideToAnsiNew(text.c_str());
  if (!narrow) return {};
  std::string result(narrow);
  std::free(narrow);
  return result;
}

bool bPasses(const CRecordOutput* output, uint32_t filterBits) {
  return output && output->nMode() == kOutputActive && (filterBits == 0 || (filterBits & output->nFilter()) != 0);
}

}  // namespace

uint32_t nOutputFilter(uint32_t kind, uint32_t flags) noexcept {
  uint32_t filter = flags & kOutputKeptFlags;
  if (filter == 0) filter = kind == kOutputLog ? kFilterLogDefault : kFilterAudit;
  if (flags & kOutputFlagCalls) filter |= kFilterCalls;
  if (flags & kOutputFlagAudit) filter |= kFilterAudit;
  return filter;
}

uint32_t CRecorder::nStart(std::unique_ptr<CRecordOutput>& output, uint32_t kind, const std::u16string& path,
                           uint32_t flags, CXError* error) {
  std::lock_guard lock(m_lock);
  if (output && output->bRunning()) return kOutputAlreadyStarted;
  output = std::make_unique<CRecordOutput>(kind, path);
  if (!output->bOpen(error)) return kOutputStartFailed;
  output->SetMode((flags & kOutputFlagPaused) ? kOutputPaused : kOutputActive);
  output->SetFilter(nOutputFilter(kind, flags));
  m_unionFilter = (m_log ? m_log->nFilter() : 0) | (m_audit ? m_audit->nFilter() : 0);
  return kOutputStarted;
}

bool CRecorder::bAuditChannelOpen(uint32_t mask) const noexcept {
  std::lock_guard lock(m_lock);
  const bool active = (m_log && m_log->nMode() == kOutputActive) || (m_audit && m_audit->nMode() == kOutputActive);
  return active && (mask & m_unionFilter) != 0;
}

void CRecorder::WriteRecord(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits,
                            std::vector<uint8_t> extra) {
  std::lock_guard lock(m_lock);
  QueueOnOutputs(std::move(record), clearBytes, filterBits, std::move(extra));
}

void CRecorder::WriteRecord(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits,
                            const CCodePosition& position, std::vector<uint8_t> extra) {
  if (const STraceElement* element = position.pElement())
    nRegisterTraceElement(*this, *element, position.nLibrary(), filterBits);
  WriteRecord(std::move(record), clearBytes, filterBits, std::move(extra));
}

void CRecorder::WriteRecordTo(uint32_t kind, std::vector<uint8_t> record, size_t clearBytes) {
  std::lock_guard lock(m_lock);
  QueueOnOutputs(std::move(record), clearBytes, 0, {}, kind);
}

void CRecorder::WriteDescriptionOnce(uint64_t key, const std::function<std::vector<uint8_t>()>& build,
                                     size_t clearBytes, uint32_t filterBits) {
  std::lock_guard lock(m_lock);
  const bool bLog = bPasses(m_log.get(), filterBits) && !m_log->bDescribed(key);
  const bool bAudit = bPasses(m_audit.get(), filterBits) && !m_audit->bDescribed(key);
  if (!bLog && !bAudit) return;
  const uint32_t kind = bLog && bAudit ? 0 : bLog ? kOutputLog : kOutputAudit;
  // Marked only once queued: a record that could not be built is asked for
  // again by the next writer.
  QueueOnOutputs(build(), clearBytes, filterBits, {}, kind);
  if (bLog) m_log->MarkDescribed(key);
  if (bAudit) m_audit->MarkDescribed(key);
}

void CRecorder::QueueOnOutputs(std::vector<uint8_t> record, size_t clearBytes, uint32_t filterBits,
                               std::vector<uint8_t> extra, uint32_t kind) {
  if (m_cipher && record.size() > clearBytes) m_cipher(record.data() + clearBytes, record.size() - clearBytes);
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(record));
  auto sharedExtra = extra.empty() ? RecordBytes{} : std::make_shared<const std::vector<uint8_t>>(std::move(extra));
  for (CRecordOutput* output : {m_log.get(), m_audit.get()}) {
    if (bPasses(output, filterBits) && (kind == 0 || output->nKind() == kind)) output->Queue(shared, sharedExtra);
  }
}

void CRecorder::Close() {
  std::lock_guard lock(m_lock);
  if (!m_log && !m_audit) return;
  std::vector<uint8_t> end{kRecordEnd, 0};
  AppendClock(end);
  QueueOnOutputs(std::move(end), kEndRecordClearBytes, kFilterAll, {});
  m_log.reset();
  m_audit.reset();
  m_unionFilter = 0;
  std::lock_guard frames(m_framesLock);
  for (SActionRequest* frame = m_frames.pNext; frame != &m_frames; frame = frame->pNext)
    frame->nAnalysisFlags &= ~kTracedFrameBit;
}

void CRecorder::LinkTracedFrame(SActionRequest& frame) noexcept {
  std::lock_guard lock(m_framesLock);
  frame.pNext = &m_frames;
  frame.pPrevious = m_frames.pPrevious;
  m_frames.pPrevious->pNext = &frame;
  m_frames.pPrevious = &frame;
}

void CRecorder::UnlinkTracedFrame(SActionRequest& frame) noexcept {
  std::lock_guard lock(m_framesLock);
  UnlinkActionRequest(frame);
}

void CRecorder::AppendClock(std::vector<uint8_t>& record) const {
  AppendRecordU64(record, m_clockMode == kClockCounter ? platform::PerformanceCounter()
                                                       : uint64_t{platform::TickCount()});
}

void AppendRecordU16(std::vector<uint8_t>& record, uint16_t value) {
  record.push_back(static_cast<uint8_t>(value));
  record.push_back(static_cast<uint8_t>(value >> 8));
}

size_t nBeginLength(std::vector<uint8_t>& record) {
  const size_t at = record.size();
  AppendRecordU32(record, 0);
  return at;
}

void EndLength(std::vector<uint8_t>& record, size_t at) noexcept {
  const uint32_t size = uint32_t(record.size() - at);
  for (int shift = 0; shift < 32; shift += 8) record[at + size_t(shift / 8)] = static_cast<uint8_t>(size >> shift);
}

void AppendRecordU32(std::vector<uint8_t>& record, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendRecordU64(std::vector<uint8_t>& record, uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) record.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendRecordText(std::vector<uint8_t>& record, const std::u16string& text) {
  std::string narrow = Narrow(text);
  if (narrow.size() > 0xFFFF) narrow.resize(0xFFFF);
  AppendRecordU16(record, static_cast<uint16_t>(narrow.size()));
  record.insert(record.end(), narrow.begin(), narrow.end());
}

std::u16string RecordKeyText(const std::u16string& text, uint32_t number, const std::u16string& secondText) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02X", number & 0xFF);
  const std::string source = kKeyPrefix + std::string(digits) + Narrow(text) + kKeySeparator + Narrow(secondText);
  CMd5Digest* digest = new CMd5Digest;
  digest->Update(source.data(), static_cast<uint32_t>(source.size()));
  uint8_t sum[16];
  digest->Final(sum);
  digest->Release();
  std::u16string key;
  for (uint8_t byte : sum) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    key += static_cast<char16_t>(hex[0]);
    key += static_cast<char16_t>(hex[1]);
  }
  return key;
}
