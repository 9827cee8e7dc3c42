#pragma once
// The machine's trace object and its sinks. The sinks are the recorder's two
// outputs (the log and the audit), each started with its own option flags;
// the trace object holds the lock and the ring of the calls being traced,
// the counter that numbers the calls, and the sink the records go to.
// Opening a sink installs the tracing call handlers of the interpreter.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CRecorder;
class CXError;

// The link fields of a traced call in the ring of active calls.
struct STraceLink {
  STraceLink* previous = this;
  STraceLink* next = this;
};

class CTraceObject {
 public:
  CTraceObject() = default;
  CTraceObject(const CTraceObject&) = delete;
  CTraceObject& operator=(const CTraceObject&) = delete;

  // A new call id: the counter advanced atomically (never 0 until it wraps).
  uint32_t nNewCallId() noexcept { return m_callCounter.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Links a call into the ring, or takes it out (an unlinked call is left
  // as it is).
  void Link(STraceLink& call) noexcept;
  void Unlink(STraceLink& call) noexcept;
  size_t nActiveCalls() const noexcept;

  // The sink the records go to; null while none is open.
  CRecorder* pSink() const noexcept { return m_sink.load(std::memory_order_acquire); }
  // Makes the sink current.
  void SetSink(CRecorder* sink) noexcept;

 private:
  mutable std::mutex m_lock;  // guards the ring
  std::atomic<uint32_t> m_callCounter{0};
  STraceLink m_ring;
  std::atomic<CRecorder*> m_sink{nullptr};
};

// The machine's one trace object.
CTraceObject& MachineTraceObject() noexcept;

// The sinks by number.
enum : uint32_t { kTraceSinkLog = 1, kTraceSinkAudit = 2 };
// The results of opening a sink (those of the recorder's starts).
enum : uint32_t { kTraceSinkFailed = 0, kTraceSinkOpened = 1, kTraceSinkAlreadyOpen = 2 };
// The clear head of every trace record: class, format, library, thread.
inline constexpr size_t kTraceHeaderBytes = 6;
inline constexpr uint8_t kTraceFormat = 4;
// The filter bits of the records of traced calls.
inline constexpr uint32_t kTraceCallFilter = 0x30000;
// The filter bit that asks for the parameters and results of the calls.
inline constexpr uint32_t kTraceParameterFilter = 0x10000;

// What opening a sink installs (the tracing call handlers).
using TraceHandlerInstaller = void (*)() noexcept;
void SetTraceHandlerInstaller(TraceHandlerInstaller installer) noexcept;

// Starts sink 1 (the log) or 2 (the audit) of the holder with the options
// (the recorder keeps only its filter and pause bits); a sink opened now
// becomes the trace object's sink and the tracing handlers are installed.
// An unknown sink number fails.
uint32_t OpenTraceSink(CRecorder& holder, uint32_t sink, const std::u16string& fileName, uint32_t options,
                       CXError* error);

// Closes the holder's sinks; the trace object lets go of it when it was
// its sink.
void CloseTraceSink(CRecorder& holder) noexcept;

// Whether the sink is open and takes the records of traced calls.
bool bTraceSinkTakesCalls(const CRecorder* sink) noexcept;
// Puts a record (its head in clear) into the sink's rings.
void PostTraceRecord(CRecorder& sink, std::vector<uint8_t> record, std::vector<uint8_t> extra = {});
// Appends the clock's reading: the performance counter when the machine
// has one, else the tick count, as 64 bits.
uint64_t nTraceClock() noexcept;
void GetTimerTicks(std::vector<uint8_t>& record);
// Appends a 16-bit length (at most 65535) and the code page 1252 bytes.
void AppendTraceText8(std::vector<uint8_t>& record, const std::u16string& text);

// A procedure element as the sink registers it.
struct STraceElement {
  uint32_t identifier[2] = {0, 0};
  uint32_t kind = 0;
  std::u16string name;
  std::u16string path;
  uint32_t word = 0;
  uint32_t libraryWords[2] = {0, 0};
};
// The element's key: its identifier pair.
uint64_t nTraceElementKey(const STraceElement& element) noexcept;
// Writes the element's registration record (class 15) to each output of
// the sink whose filter shares a bit with filterBits (every active output
// for 0) and that has not described the element since it started; answers
// the element's key.
uint64_t nRegisterTraceElement(CRecorder& sink, const STraceElement& element, uint16_t library,
                               uint32_t filterBits = kTraceCallFilter);
