/*
 * Keeps elapsed times in records of the library object, each found by its number. A record holds
 * the time gathered in finished runs and the start of the current run, so a reading is the sum of
 * both. Starting creates or overwrites a record; the other operations need an existing one and
 * report an error otherwise. Times all come from one replaceable clock.
 */
#include "vm/builtins/chronometers/Chronometers.h"

#include <chrono>

#include "vm/types/state/StackEntry.h"
#include "vm/builtins/library/VMLibraryObject.h"

namespace {

constexpr uint16_t kDurationCode = 27;
enum : uint32_t { kStopped = 0, kRunning = 1 };

// A steady clock does not follow changes of the system time, so setting the computer's clock
// leaves running measurements intact.
uint64_t SteadyMilliseconds() noexcept {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ChronometerClockFn gClock = SteadyMilliseconds;

int32_t nIdentifier(const SBuiltinCall& call, void** arguments) noexcept {
  return call.nSyntax >= 1 ? nIntArgument(arguments, 0) : kDefaultChronometer;
}

// The chronometer of the identifier; null (with error 1125 reported) when
// there is none.
SChronometerRecord* pFind(CComponentBase* library, int32_t identifier) noexcept {
  SChronometerRecord* record = pChronoRecord(static_cast<CVMLibraryObject*>(library)->chronometers, identifier, false);
  if (!record) SetHeldError(library, kErrUnknownChronometer, identifier);
  return record;
}

// The elapsed milliseconds of a running chronometer, 0 for a stopped one.
uint64_t nElapsed(const SChronometerRecord& record) noexcept {
  return record.state == kRunning ? nChronoElapsedMs(record) : 0;
}

void SetDurationResult(const SBuiltinCall& call, uint64_t milliseconds) noexcept {
  CStackEntry& result = ResultEntry(call);
  // Whatever the entry owns is released before the raw write replaces it.
  if (result.m_nOwns) result.Clear(call.pContext);
  const int64_t value = int64_t(milliseconds);
  result.SetRaw(kDurationCode, &value, sizeof value, 0);
}

}  // namespace

void StartChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t identifier = nIdentifier(*call, arguments);
  SChronometerRecord* record =
      pChronoRecord(static_cast<CVMLibraryObject*>(library)->chronometers, identifier, true);
  // The whole record is replaced, so starting a running chronometer drops its gathered time and
  // begins again from zero.
  if (record) *record = SChronometerRecord{gClock(), 0, uint32_t(identifier), kRunning};
}

void StopChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  SChronometerRecord* record = pFind(library, nIdentifier(*call, arguments));
  if (record) {
    // The sum must come before the state changes, because nElapsed gives 0 for a stopped record. A
    // run from 1000 to 1250 gathers 250; resumed at 2000 and stopped at 2100, it holds 350.
    // Stopping again adds nothing.
    record->elapsed += nElapsed(*record);
    record->state = kStopped;
  }
  SetDurationResult(*call, record ? record->elapsed : 0);
}

void ReadChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SChronometerRecord* record = pFind(library, nIdentifier(*call, arguments));
  SetDurationResult(*call, record ? record->elapsed + nElapsed(*record) : 0);
}

void ResumeChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  SChronometerRecord* record = pFind(library, nIdentifier(*call, arguments));
  // A running record keeps its start; moving it would lose the time since then.
  if (!record || record->state == kRunning) return;
  record->start = gClock();
  record->state = kRunning;
}

void ResetChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  SChronometerRecord* record = pFind(library, nIdentifier(*call, arguments));
  if (!record) return;
  // The old start may stay, since it is not used while stopped and resuming sets a new one.
  record->elapsed = 0;
  record->state = kStopped;
}

SChronometerRecord* pChronoRecord(std::vector<SChronometerRecord>& table, int32_t number, bool bCreate) noexcept {
  // Numbers are compared as unsigned, so -1 finds the record stored as 4294967295. The returned
  // pointer lasts only until the table next grows.
  for (SChronometerRecord& record : table)
    if (record.number == uint32_t(number)) return &record;
  if (!bCreate) return nullptr;
  try {
    SChronometerRecord& record = table.emplace_back();
    record.number = uint32_t(number);
    return &record;
  } catch (...) {
    return nullptr;
  }
}

uint64_t nChronoElapsedMs(const SChronometerRecord& record) noexcept {
  const uint64_t now = gClock();
  // The test prevents unsigned wraparound: a start of 500 and a clock at 400 give 0, not a huge
  // duration.
  return now > record.start ? now - record.start : 0;
}

void SetChronometerClock(ChronometerClockFn clock) noexcept { gClock = clock ? clock : SteadyMilliseconds; }
