/*
 * Connects traced calls to the recorder that stores their records. OpenTraceSink starts one of the
 * recorder's outputs, publishes the recorder in the single trace object and then runs the
 * installed handler hook. Traced calls are linked into a ring under the trace object's mutex,
 * while the sink pointer is atomic and is read without that mutex. CloseTraceSink closes the
 * recorder and withdraws it if it is still the current one.
 */
#include "vm/startup/trace/TraceSink.h"

#include "platform/Clock.h"
#include "vm/startup/log/Recorder.h"

namespace {

constexpr uint8_t kRegistrationClass = 15;
constexpr uint8_t kRegistrationMark = 2;
// Covers the class byte, the mark byte and the 16-bit library number that open a registration
// record.
constexpr size_t kRegistrationClearBytes = 4;

std::atomic<TraceHandlerInstaller> gInstaller{nullptr};

}  // namespace

// The call goes in just before the ring's head, which makes it the last one. The head starts
// linked to itself, so an empty ring needs no special case.
void CTraceObject::Link(STraceLink& call) noexcept {
  std::lock_guard lock(m_lock);
  call.next = &m_ring;
  call.previous = m_ring.previous;
  m_ring.previous->next = &call;
  m_ring.previous = &call;
}

void CTraceObject::Unlink(STraceLink& call) noexcept {
  std::lock_guard lock(m_lock);
  call.previous->next = call.next;
  call.next->previous = call.previous;
  // Linking the call to itself makes a second Unlink harmless: it then only rewrites its own
  // fields.
  call.previous = call.next = &call;
}

size_t CTraceObject::nActiveCalls() const noexcept {
  std::lock_guard lock(m_lock);
  size_t count = 0;
  // The head is not a call, so the walk starts after it and stops on reaching it.
  for (const STraceLink* at = m_ring.next; at != &m_ring; at = at->next) ++count;
  return count;
}

void CTraceObject::SetSink(CRecorder* sink) noexcept { m_sink.store(sink, std::memory_order_release); }

CTraceObject& MachineTraceObject() noexcept {
  static CTraceObject object;
  return object;
}

void SetTraceHandlerInstaller(TraceHandlerInstaller installer) noexcept { gInstaller.store(installer); }

uint32_t OpenTraceSink(CRecorder& holder, uint32_t sink, const std::u16string& fileName, uint32_t options,
                       CXError* error) {
  uint32_t opened = kTraceSinkFailed;
  if (sink == kTraceSinkLog) opened = holder.nStartLog(fileName, options, error);
  else if (sink == kTraceSinkAudit) opened = holder.nStartAudit(fileName, options, error);
  // A failed start or an output that was already open leaves the current sink and the handlers as
  // they are.
  if (opened != kTraceSinkOpened) return opened;
  // The sink is published before the installer runs, so handlers find it from their first call.
  MachineTraceObject().SetSink(&holder);
  if (TraceHandlerInstaller installer = gInstaller.load()) installer();
  return opened;
}

void CloseTraceSink(CRecorder& holder) noexcept {
  holder.Close();
  CTraceObject& trace = MachineTraceObject();
  // Another recorder may have become the sink since; it must stay in place when this one closes.
  if (trace.pSink() == &holder) trace.SetSink(nullptr);
}

bool bTraceSinkTakesCalls(const CRecorder* sink) noexcept {
  return sink && sink->bAuditChannelOpen(kTraceCallFilter);
}

void PostTraceRecord(CRecorder& sink, std::vector<uint8_t> record, std::vector<uint8_t> extra) {
  sink.WriteRecord(std::move(record), kTraceHeaderBytes, kTraceCallFilter, std::move(extra));
}

// The unit depends on the source chosen, so readings are raw ticks and not a fixed time unit.
uint64_t nTraceClock() noexcept {
  return platform::PerformanceFrequency() != 0 ? platform::PerformanceCounter() : uint64_t{platform::TickCount()};
}

void GetTimerTicks(std::vector<uint8_t>& record) { AppendRecordU64(record, nTraceClock()); }

void AppendTraceText8(std::vector<uint8_t>& record, const std::u16string& text) { AppendRecordText(record, text); }

// The first word is the low half: the pair 1, 2 gives 0x200000001.
uint64_t nTraceElementKey(const STraceElement& element) noexcept {
  return uint64_t{element.identifier[0]} | uint64_t{element.identifier[1]} << 32;
}

uint64_t nRegisterTraceElement(CRecorder& sink, const STraceElement& element, uint16_t library,
                               uint32_t filterBits) {
  const uint64_t key = nTraceElementKey(element);
  // The order of the appends is the record's layout. The element is captured by reference, so this
  // callable must not outlive the call.
  const auto build = [&element, library] {
    std::vector<uint8_t> record{kRegistrationClass, kRegistrationMark};
    AppendRecordU16(record, library);
    AppendRecordU32(record, element.identifier[0]);
    AppendRecordU32(record, element.identifier[1]);
    AppendRecordU32(record, element.kind);
    AppendRecordText(record, element.name);
    AppendRecordText(record, element.path);
    AppendRecordU32(record, element.word);
    AppendRecordU32(record, element.libraryWords[0]);
    AppendRecordU32(record, element.libraryWords[1]);
    return record;
  };
  sink.WriteDescriptionOnce(key, build, kRegistrationClearBytes, filterBits);
  return key;
}
