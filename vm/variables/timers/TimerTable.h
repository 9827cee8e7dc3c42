#pragma once
// The language's timers: the virtual machine's table of timer records, the
// numbering of timers, starting and stopping them through the window
// layer's timer service, and their end with the window or execution context
// that owns them. Periods are given in hundredths of a second.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CExecContext;
struct STimerRecord;

// The window layer's timer service. The create operations answer the
// timer's handle, 0 when they refuse.
class ITimerService {
 public:
  // Operation 12 (start flag bit 1 set) and operation 21 (otherwise).
  virtual uint32_t nCreateTimerFlagged(uint32_t nPeriodMs, CExecContext* pContext, STimerRecord* pRecord,
                                       void* pAnchor) noexcept = 0;
  virtual uint32_t nCreateTimer(uint32_t nPeriodMs, CExecContext* pContext, STimerRecord* pRecord,
                                void* pAnchor) noexcept = 0;
  // Operation 13.
  virtual void KillTimer(uint32_t hTimer, int32_t nArgument) noexcept = 0;
  // The lock the operations wait for on the calling thread, if any: the
  // table takes it before its own, so that a thread holding it may start
  // or stop a timer while another does.
  virtual std::unique_lock<std::recursive_mutex> LockBeforeTable() noexcept { return {}; }

 protected:
  ~ITimerService() = default;
};

// Obtains the timer service on first use (the control library, loaded on
// demand); null when it cannot be had. Asked without the table's lock: the
// load takes the locks of component loads.
using TimerServiceSource = ITimerService* (*)(void* pArgument) noexcept;

// A window that owns timer procedures: the timer it currently runs.
struct STimerWindow {
  int32_t nCurrentTimer = -1;
};

// The procedure a timer calls: its window (null for a procedure of no
// window) and its pending call data with the routine that releases it.
struct STimerProcedure {
  STimerWindow* pWindow = nullptr;
  void* pCallData = nullptr;
  void (*pfnReleaseCallData)(void* pCallData) noexcept = nullptr;
};

// What a running timer holds and gives back when it stops.
class ITimerObject {
 public:
  virtual void Release() noexcept = 0;

 protected:
  ~ITimerObject() = default;
};

// The timers an execution context started: {timer number, window}.
using CTimerOwnerList = std::vector<std::pair<int32_t, STimerWindow*>>;

struct STimerRecord {
  STimerProcedure* pProcedure = nullptr;
  int32_t nNumber = 0;
  uint32_t hTimer = 0;  // 0 while the record is free
  ITimerObject* pObject = nullptr;
  uint32_t nWord = 0;
  CTimerOwnerList* pOwner = nullptr;
  void* pContextObject = nullptr;
  uint32_t nFlags = 0;
};

// Start flag: create through operation 12 instead of 21.
constexpr uint32_t kTimerFlagService12 = 0x2;

struct STimerStart {
  STimerProcedure* pProcedure = nullptr;
  CExecContext* pContext = nullptr;
  void* pContextObject = nullptr;
  ITimerObject* pObject = nullptr;  // taken over by the record
  int32_t nRequested = -1;          // -1: the first free number
  uint32_t nFlags = 0;
};

class CTimerTable {
 public:
  CTimerTable(TimerServiceSource pfnSource, void* pSourceArgument, void* pAnchor) noexcept
      : m_pfnSource(pfnSource), m_pSourceArgument(pSourceArgument), m_pAnchor(pAnchor) {}
  ~CTimerTable();
  CTimerTable(const CTimerTable&) = delete;
  CTimerTable& operator=(const CTimerTable&) = delete;

  // The timer's number, 0 on failure (no service, refused, no memory).
  int32_t nStartTimer(CTimerOwnerList* pOwner, int32_t nPeriod, const STimerStart& start) noexcept;
  // Stops a running timer, releasing its pending call data; always true.
  bool bStopTimer(int32_t nNumber) noexcept;
  // Stops it, releasing the call data when asked, and detaches it from its
  // owner; always true.
  bool bStopTimerEx(int32_t nNumber, bool bRelease) noexcept;
  // Whether the timer of that number is attached to the owner.
  bool bOwnedBy(int32_t nNumber, const CTimerOwnerList& owner) noexcept;
  // Stops the timer, releasing its call data, when it is attached to the
  // owner: checked and stopped under one hold of the lock, so a number
  // another owner takes over meanwhile runs on. True when it stopped.
  bool bStopOwnedTimer(int32_t nNumber, const CTimerOwnerList& owner) noexcept;
  // Stops and deletes every timer of a window's procedures.
  void StopWindowTimers(const STimerWindow* pWindow) noexcept;
  // An execution context's end: stops the timers it still owns and empties
  // its list.
  void StopOwnerTimers(CTimerOwnerList& owner) noexcept;

  // A free record, or a new one numbered one past the greatest; null when
  // no memory is left.
  STimerRecord* pGetFreeTimer(int32_t* pnNumber, uint32_t nFlags) noexcept;
  static CTimerOwnerList* pDetachTimer(STimerRecord* pRecord) noexcept;
  void StopTimerRecord(STimerRecord* pRecord, bool bRelease) noexcept;

  STimerRecord* pFind(int32_t nNumber) noexcept;
  size_t nRecords() const noexcept { return m_records.size(); }

 private:
  ITimerService* pService() noexcept;
  // The service's lock (none without a service), taken before the
  // table's by every operation that may reach the service.
  std::unique_lock<std::recursive_mutex> LockBeforeTable() noexcept;
  // StopTimerRecord with the locks held.
  void StopHeld(STimerRecord* pRecord, bool bRelease) noexcept;
  STimerRecord* pAppend(int32_t nNumber, uint32_t nFlags) noexcept;

  std::recursive_mutex m_lock;
  std::vector<std::unique_ptr<STimerRecord>> m_records;
  TimerServiceSource m_pfnSource;
  void* m_pSourceArgument;
  void* m_pAnchor;
  std::atomic<ITimerService*> m_pService{nullptr};
};
