#pragma once
// A traced call: what the tracing call handlers keep for one running call
// between its entry record and its exit record, and the objects the records
// speak of (the libraries with their own trace streams, the event objects).
#include <cstddef>
#include <cstdint>
#include <string>

#include "vm/interpreter/events/Stopwatch.h"
#include "vm/startup/trace/TraceSink.h"

class CExecContext;

// A library that keeps its own trace stream (records without their head).
class ITraceLibrary {
 public:
  virtual uint16_t nTraceLibraryNumber() const noexcept = 0;
  virtual void AppendTraceRecord(const uint8_t* bytes, size_t size) noexcept = 0;

 protected:
  ~ITraceLibrary() = default;
};

// The event object of the code that runs (a window event and the like).
class ITraceEvent {
 public:
  // Non-zero vetoes the record of that kind.
  virtual int32_t nVetoRecord(uint8_t kind) noexcept = 0;
  // Non-zero asks for the end-of-event record.
  virtual int32_t nEndCheck() noexcept = 0;
  virtual uint8_t nTraceKind() const noexcept = 0;
  virtual uint32_t nTraceId() const noexcept = 0;
  virtual std::u16string TraceText() const = 0;
  virtual uint32_t nTraceWord() const noexcept = 0;
  virtual uint8_t nTraceFlags() const noexcept = 0;
  virtual uint32_t nTraceExtra(int index) const noexcept = 0;
  virtual void MarkWritten() noexcept = 0;

 protected:
  ~ITraceEvent() = default;
};

// Flags of a traced call.
enum : uint32_t { kTraceNodeTraced = 0x1, kTraceNodeParameters = 0x10001 };
// The call kind of a context inside a traced call.
inline constexpr uint32_t kTraceKindTracedCall = 3;
// No caller position, no result slot.
inline constexpr uint16_t kTraceNoCaller = 0xFFFF;
inline constexpr int32_t kTraceNoSlot = -1;

struct STraceNode;

// The called element: fills the node with its flags, its element and where
// its parameters and result lie.
class ITraceCallee {
 public:
  virtual void FillTraceNode(CExecContext* context, STraceNode& node) noexcept = 0;

 protected:
  ~ITraceCallee() = default;
};

struct STraceNode : STraceLink {
  CStopwatch stopwatch;
  uint32_t nCallId = 0;
  uint32_t nSecondCallId = 0;
  uint32_t savedState[2] = {0, 0};  // the caller's call kind and current call
  ITraceLibrary* pCalledLibrary = nullptr;
  int32_t nResultSlot = kTraceNoSlot;  // stack index, when results are traced
  uint32_t nFlags = 0;

  // Filled by the called element.
  ITraceCallee* pCallee = nullptr;
  STraceElement element;
  uint32_t nParameters = 0;
  int32_t nFirstParameter = 0;  // stack index of the first parameter
  int32_t nCalleeResultSlot = kTraceNoSlot;

  bool bTraced() const noexcept { return (nFlags & kTraceNodeTraced) != 0; }
  bool bParametersTraced() const noexcept { return (nFlags & kTraceNodeParameters) == kTraceNodeParameters; }
};
