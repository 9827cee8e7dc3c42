#pragma once
// The members that go in front of an execution context's action chain and
// the insertion that keeps the chain ordered by decreasing priority, the
// context's own handler (priority 0) last. The timing member measures
// every request that passes it with the request's stopwatch (only the
// timing member nearest the end times, so nested members never measure one
// request twice) and announces traced calls to a call tracer. It is put in
// front of a context's chain once, at the context's first request, when the
// project asks for analysis.
#include <cstdint>

#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/events/ActionRequest.h"

// Analysis flags of a request that the timing member traces.
enum : uint32_t { kCommandTraced = 0x20001, kCommandTraceArguments = 0x10000 };

// A member in front of the context: passes every request on to the next
// member, timed while bit 0 of its flag word is set. It frees itself when
// the context goes, after passing the notice on.
class CExecHook : public IActionHandler {
 public:
  CExecHook(const CExecHook&) = delete;
  CExecHook& operator=(const CExecHook&) = delete;
  virtual ~CExecHook() = default;

  int32_t nPriority() noexcept override { return m_nPriority; }
  // Bit 0 of the flag words moves toward the end of the chain: this member
  // keeps what the next member leaves of its flags with bit 0 of nFlags
  // added; the answer is nFlags without bit 0.
  uint32_t nCombineFlags(uint32_t nFlags) noexcept override;
  IActionHandler** ppNextLink() noexcept override { return &m_pNext; }
  void ContextEnds(CExecContext* pContext) noexcept override;

  uint32_t ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t CallMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t GetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t SetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t GetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t CallElementMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t SetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t FindFileNumber(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t PrepareBrowse(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseFirst(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseFirstWithValue(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseNext(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t EndBrowse(CExecContext* pContext, SActionRequest* pRequest) noexcept override;

  IActionHandler* pNext() const noexcept { return m_pNext; }
  void SetNext(IActionHandler* pNext) noexcept { m_pNext = pNext; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  void SetFlags(uint32_t nFlags) noexcept { m_nFlags = nFlags; }

 protected:
  CExecHook(int32_t nPriority, uint32_t nFlags, uint32_t nClockMode) noexcept
      : m_nPriority(nPriority), m_nFlags(nFlags), m_nClockMode(nClockMode) {}

  using Operation = uint32_t (IActionHandler::*)(CExecContext*, SActionRequest*) noexcept;
  // The next member's answer to the operation, timed while this member
  // times.
  uint32_t nPass(Operation operation, CExecContext* pContext, SActionRequest* pRequest) noexcept;

 private:
  int32_t m_nPriority;
  uint32_t m_nFlags;  // bit 0: this member times
  uint32_t m_nClockMode;
  IActionHandler* m_pNext = nullptr;
};

// Hears the start and the end of every traced call; bOnObject for a method
// called on an object (its first argument is the object).
class ICallTracer {
 public:
  virtual void CallStarted(CExecContext* pContext, SActionRequest* pRequest, bool bOnObject) noexcept = 0;
  virtual void CallEnded(CExecContext* pContext, SActionRequest* pRequest, bool bOnObject) noexcept = 0;

 protected:
  ~ICallTracer() = default;
};

inline constexpr int32_t kTimingHookPriority = 2;

class CTimingHook final : public CExecHook {
 public:
  CTimingHook(uint32_t nClockMode, ICallTracer* pTracer) noexcept
      : CExecHook(kTimingHookPriority, 1, nClockMode), m_pTracer(pTracer) {}

  // Calls are traced when the request's flags ask for it.
  uint32_t ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t CallMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept override;

 private:
  uint32_t nTracedCall(Operation operation, bool bOnObject, CExecContext* pContext, SActionRequest* pRequest) noexcept;

  ICallTracer* m_pTracer;
};

// Links the member into the chain before the first handler of lower or
// equal priority and answers the chain's new first handler. A member that
// finds no place (a negative priority) is destroyed.
IActionHandler* InsertExecHook(CExecHook* pMember, IActionHandler* pHead) noexcept;

// The call tracer the timing members of every context announce traced
// calls to (installed at library start by the recorder's side; none until
// then).
void SetCallTracer(ICallTracer* pTracer) noexcept;
ICallTracer* pCallTracer() noexcept;

// Puts a timing member in front of the context's chain when the context's
// project asks for analysis (bit 0 of its analysis flags) and the context
// has none yet; the test is made again at the next request while it does
// not ask. When memory is short no member is added.
CExecContext& EnsureTimingHook(CExecContext& context, uint32_t nClockMode, ICallTracer* pTracer) noexcept;
