/*
 * Keeps numbered timer records and ties them to timers of a service obtained on demand. A record
 * with hTimer 0 is free for reuse; nStartTimer fills one, and the stop methods lead to StopHeld,
 * which kills the service's timer and frees the record. A record points to its owner's list, which
 * holds the timer's number, and pDetachTimer cuts both sides. Starting and stopping take the
 * service's lock before the table's, an order that must be kept to avoid a deadlock. The locks are
 * recursive, so these methods can call each other while holding them.
 */
#include "vm/variables/timers/TimerTable.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Hundredths of a second to milliseconds, kept within what the service's
// 32-bit signed periods hold.
uint32_t nPeriodMilliseconds(int32_t nPeriod) noexcept {
  // Widened to 64 bits so the product cannot overflow: 50 gives 500 ms, a negative period gives 0,
  // and 300000000 is cut from 3000000000 to 2147483647.
  const int64_t nMs = int64_t(nPeriod) * 10;
  return uint32_t(std::clamp<int64_t>(nMs, 0, INT32_MAX));
}

}  // namespace

// At the process's end the service is not asked for its lock: it may be
// gone already.
CTimerTable::~CTimerTable() {
  Lock held(m_lock);
  for (auto& pRecord : m_records) StopHeld(pRecord.get(), true);
}

ITimerService* CTimerTable::pService() noexcept {
  ITimerService* pTimers = m_pService.load();
  // A null from the source is not stored, so the next call asks again.
  if (!pTimers && m_pfnSource && (pTimers = m_pfnSource(m_pSourceArgument))) m_pService.store(pTimers);
  return pTimers;
}

// Does not ask the source for a service; until pService has stored one, the returned lock is empty
// and holds nothing.
std::unique_lock<std::recursive_mutex> CTimerTable::LockBeforeTable() noexcept {
  ITimerService* pTimers = m_pService.load();
  return pTimers ? pTimers->LockBeforeTable() : std::unique_lock<std::recursive_mutex>();
}

STimerRecord* CTimerTable::pFind(int32_t nNumber) noexcept {
  Lock held(m_lock);
  for (auto& pRecord : m_records)
    if (pRecord->nNumber == nNumber) return pRecord.get();
  return nullptr;
}

// The caller holds m_lock and has made sure nNumber is unused. Each record is allocated
// separately, so its address, which the service is given, survives growth of the vector.
STimerRecord* CTimerTable::pAppend(int32_t nNumber, uint32_t nFlags) noexcept {
  try {
    auto pRecord = std::make_unique<STimerRecord>();
    pRecord->nNumber = nNumber;
    pRecord->nFlags = nFlags;
    m_records.push_back(std::move(pRecord));
    return m_records.back().get();
  } catch (...) {
    return nullptr;
  }
}

// Finding a record does not reserve it: it counts as free until hTimer is set, so nStartTimer
// holds the lock across both steps. With 1, 2 and 5 all running the new number is 6; with 2
// stopped, record 2 is reused; an empty table gives 1.
STimerRecord* CTimerTable::pGetFreeTimer(int32_t* pnNumber, uint32_t nFlags) noexcept {
  Lock held(m_lock);
  int32_t nGreatest = 0;
  for (auto& pRecord : m_records) {
    if (!pRecord->hTimer) {
      pRecord->nFlags = nFlags;
      *pnNumber = pRecord->nNumber;
      return pRecord.get();
    }
    nGreatest = std::max(nGreatest, pRecord->nNumber);
  }
  STimerRecord* pRecord = pAppend(nGreatest + 1, nFlags);
  if (pRecord) *pnNumber = pRecord->nNumber;
  return pRecord;
}

CTimerOwnerList* CTimerTable::pDetachTimer(STimerRecord* pRecord) noexcept {
  CTimerOwnerList* pOwner = std::exchange(pRecord->pOwner, nullptr);
  if (pOwner) {
    const int32_t nNumber = pRecord->nNumber;
    pOwner->erase(std::remove_if(pOwner->begin(), pOwner->end(), [nNumber](const auto& entry) {
                    return entry.first == nNumber;
                  }),
                  pOwner->end());
  }
  return pOwner;
}

void CTimerTable::StopTimerRecord(STimerRecord* pRecord, bool bRelease) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  StopHeld(pRecord, bRelease);
}

// Needs m_lock held. The window's nCurrentTimer is reset even when the record has no running
// timer. KillTimer gets -1 for a timer with a window, otherwise 1 or 0 following bRelease. pOwner
// is left to the caller.
void CTimerTable::StopHeld(STimerRecord* pRecord, bool bRelease) noexcept {
  STimerProcedure* pProcedure = pRecord->pProcedure;
  int32_t nKillArgument = bRelease;
  if (pProcedure && pProcedure->pWindow) {
    nKillArgument = -1;
    if (pProcedure->pWindow->nCurrentTimer == pRecord->nNumber) pProcedure->pWindow->nCurrentTimer = -1;
  }
  if (!pRecord->hTimer) return;
  if (ITimerService* pTimers = m_pService.load()) pTimers->KillTimer(pRecord->hTimer, nKillArgument);
  if (ITimerObject* pObject = std::exchange(pRecord->pObject, nullptr)) pObject->Release();
  pRecord->hTimer = 0;
  pRecord->nWord = 0;
  if (bRelease && pProcedure && pProcedure->pCallData) {
    // The release may free the procedure record with its data: the free
    // record no longer refers to it.
    pRecord->pProcedure = nullptr;
    void (*pfnRelease)(void*) noexcept = pProcedure->pfnReleaseCallData;
    void* pCallData = std::exchange(pProcedure->pCallData, nullptr);
    if (pfnRelease) pfnRelease(pCallData);
  }
}

int32_t CTimerTable::nStartTimer(CTimerOwnerList* pOwner, int32_t nPeriod, const STimerStart& start) noexcept {
  // The service first, outside the lock: obtaining it may load the
  // control library, whose load takes the locks of component loads, and
  // code holding those may start a timer.
  ITimerService* pTimers = pService();
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  // -1 asks for a free number; a known number is stopped and taken over; an unknown positive one
  // gets a new record; 0 or another negative number without a record fails.
  int32_t nNumber = start.nRequested;
  STimerRecord* pRecord = nullptr;
  if (nNumber == -1) {
    pRecord = pGetFreeTimer(&nNumber, start.nFlags);
  } else if ((pRecord = pFind(nNumber))) {
    StopHeld(pRecord, true);
    pDetachTimer(pRecord);
    pRecord->nFlags = start.nFlags;
  } else if (nNumber > 0) {
    pRecord = pAppend(nNumber, start.nFlags);
  }
  if (!pRecord) return 0;

  if (!pTimers) return 0;
  const uint32_t nPeriodMs = nPeriodMilliseconds(nPeriod);
  const uint32_t hTimer =
      (start.nFlags & kTimerFlagService12)
          ? pTimers->nCreateTimerFlagged(nPeriodMs, start.pContext, pRecord, m_pAnchor)
          : pTimers->nCreateTimer(nPeriodMs, start.pContext, pRecord, m_pAnchor);
  if (!hTimer) return 0;

  // The owner's pair is stored before the record is filled, so if that fails, killing the new
  // timer is enough and the record remains free.
  try {
    if (pOwner) pOwner->emplace_back(nNumber, start.pProcedure ? start.pProcedure->pWindow : nullptr);
  } catch (...) {
    pTimers->KillTimer(hTimer, 1);
    return 0;
  }
  pRecord->pProcedure = start.pProcedure;
  pRecord->hTimer = hTimer;
  pRecord->pObject = start.pObject;
  pRecord->pOwner = pOwner;
  pRecord->pContextObject = start.pContextObject;
  return nNumber;
}

bool CTimerTable::bStopTimer(int32_t nNumber) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  STimerRecord* pRecord = pFind(nNumber);
  if (pRecord && pRecord->hTimer) {
    StopHeld(pRecord, true);
    pRecord->pOwner = nullptr;  // the owner's pair stays; its end skips it
  }
  return true;
}

bool CTimerTable::bStopTimerEx(int32_t nNumber, bool bRelease) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  if (STimerRecord* pRecord = pFind(nNumber)) {
    StopHeld(pRecord, bRelease);
    pDetachTimer(pRecord);
  }
  return true;
}

bool CTimerTable::bOwnedBy(int32_t nNumber, const CTimerOwnerList& owner) noexcept {
  Lock held(m_lock);
  const STimerRecord* pRecord = pFind(nNumber);
  return pRecord && pRecord->pOwner == &owner;
}

bool CTimerTable::bStopOwnedTimer(int32_t nNumber, const CTimerOwnerList& owner) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  // Held across the check and the stop, so the timer cannot pass to another owner in between.
  Lock held(m_lock);
  if (!bOwnedBy(nNumber, owner)) return false;
  return bStopTimerEx(nNumber, true);
}

void CTimerTable::StopWindowTimers(const STimerWindow* pWindow) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  for (size_t i = 0; i < m_records.size();) {
    STimerRecord* pRecord = m_records[i].get();
    if (!pRecord->pProcedure || pRecord->pProcedure->pWindow != pWindow) {
      ++i;
      continue;
    }
    // Detached first, because bStopTimer clears pOwner without removing the owner's pair.
    pDetachTimer(pRecord);
    bStopTimer(pRecord->nNumber);
    if (ITimerObject* pObject = std::exchange(pRecord->pObject, nullptr)) pObject->Release();
    m_records.erase(m_records.begin() + ptrdiff_t(i));
  }
}

// Stops through bStopTimer, not bStopTimerEx, which would erase pairs from this very list while
// the loop walks it; the pairs go together at the end.
void CTimerTable::StopOwnerTimers(CTimerOwnerList& owner) noexcept {
  const std::unique_lock<std::recursive_mutex> first = LockBeforeTable();
  Lock held(m_lock);
  // Only the timers still attached to this owner: a number it stopped may
  // since run for another owner.
  for (const auto& entry : owner)
    if (bOwnedBy(entry.first, owner)) bStopTimer(entry.first);
  owner.clear();
}
