#pragma once
// The pending-call queue: requests to run an element's event code with
// arguments in a given execution context, collected from any thread and run
// all together when the user-interface thread drains the queue. A request
// identical to one already waiting is not queued twice.
#include <cstdint>

class CXError;
struct CStackEntry;

// The event whose code a pending call runs.
constexpr uint32_t kPendingCallEvent = 234;

// The side of an execution context that pending calls use.
class IPendingCallContext {
 public:
  // Told that a waiting request refers to the context.
  virtual void NoteRequest() noexcept = 0;
  virtual bool bAcceptsCalls() noexcept = 0;
  // Runs the event code of the context's current element.
  virtual bool bRunEvent(uint32_t nEvent, CStackEntry* pArguments, uint32_t nCount, CXError* pError) noexcept = 0;
  virtual void ShowError(CXError& error) noexcept = 0;
  // The language's "=" of two values.
  virtual bool bValuesEqual(const CStackEntry& a, const CStackEntry& b) noexcept = 0;

 protected:
  ~IPendingCallContext() = default;
};

// Queues a request with copies of the arguments, unless an identical one is
// waiting (same context, count, type codes and values; arguments of type
// 136 are not compared, the waiting request takes the new ones). False
// without memory.
bool QueuePendingCall(IPendingCallContext* pContext, const CStackEntry* pArguments, uint32_t nCount) noexcept;
// Takes the whole queue and runs its requests in order; a request whose
// context no longer accepts calls is dropped. Answers the requests run.
uint32_t RunPendingCalls() noexcept;
// Drops the waiting requests of a context that goes away.
void ForgetPendingCalls(IPendingCallContext* pContext) noexcept;
// Number of waiting requests.
uint32_t nPendingCallCount() noexcept;
