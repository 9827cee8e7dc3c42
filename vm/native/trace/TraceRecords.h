#pragma once
// The records of traced calls and events: built at every traced entry and
// exit, posted to the machine's trace sink and handed to the trace streams
// of the libraries they concern.
#include <cstdint>
#include <vector>

#include "vm/native/trace/TraceNode.h"

class CExecContext;
class CStackEntry;

// The kinds of the call records (the byte after the head).
enum : uint8_t {
  kTraceEntry = 3,
  kTraceEntryInCalled = 4,
  kTraceEntryInProject = 5,
  kTraceExit = 6,
  kTraceExitInCalled = 7,
  kTraceExitInProject = 8,
};
// The class of the call records and of the end-of-event record.
inline constexpr uint8_t kTraceCallClass = 3;
inline constexpr uint8_t kTraceEventEndClass = 8;
// Longest traced text, and the length a longer one is given.
inline constexpr uint32_t kTraceTextLimit = 1024;
inline constexpr uint16_t kTraceCutLength = 1027;
// A language object whose value could not be read.
inline constexpr uint16_t kTraceUnreadObject = 52;

void TraceProcedureEntry(CExecContext* context, STraceNode* node, ITraceLibrary* called) noexcept;
void TraceProcedureExit(CExecContext* context, STraceNode* node) noexcept;
// Non-zero when the event object vetoed the record.
int32_t TraceEvent(CExecContext* context, ITraceEvent* event, uint8_t kind) noexcept;
void TraceEventEnd(CExecContext* context, ITraceEvent* event) noexcept;
// The thread number of the records of the context: its language thread's,
// else the main thread's.
uint16_t nTraceThreadNumber(const CExecContext* context) noexcept;
// The project's library number: its trace library's, else the running
// project's code.
uint16_t nTraceProjectLibrary(const CExecContext* context) noexcept;
// The line of the calling code, or kTraceNoCaller.
uint16_t nTraceCallerPosition(const CExecContext* context) noexcept;
// A count byte and one traced value per slot from first on, as many as fit
// a 16-bit length and the count byte.
std::vector<uint8_t> TraceValueBlock(CExecContext* context, CStackEntry* first, uint32_t count);
// Appends the block's 16-bit length and its bytes.
void AppendTraceBlock(std::vector<uint8_t>& body, const std::vector<uint8_t>& block);
// Appends one traced value: its 16-bit type code and its data.
void SerializeTraceValue(CExecContext* context, std::vector<uint8_t>& bytes, CStackEntry* slot) noexcept;
