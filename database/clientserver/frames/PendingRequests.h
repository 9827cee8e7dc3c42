#pragma once
// The requests waiting for their answers. Each request takes a slot
// (1..255) from a byte stack and a CRequestWait registered under it; the
// receive thread hands the answer to the wait of the slot named in the
// answer's header, or, when the connection fails, a copy of the error to
// every wait of that connection. A connection that failed keeps its error,
// and new requests on it fail with a copy at once. Spare waits are kept
// for reuse and trimmed to five every minute.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/errors/CXError.h"
#include "database/records/DeadlineScheduler.h"

class CFrameBuffer;
class CXError;
class IServerPeer;

// Counts 0 or 1: a second release before a wait is lost.
class CRequestSemaphore {
 public:
  void Release() noexcept;
  // True when taken within the time-out (milliseconds; UINT32_MAX: none).
  bool bWait(uint32_t timeout) noexcept;
  void Consume() noexcept { bWait(0); }

 private:
  std::mutex m_lock;
  std::condition_variable m_signal;
  bool m_set = false;
};

class CRequestWait {
 public:
  CRequestSemaphore semaphore;
  CFrameBuffer* answer = nullptr;       // the answer's payload, one reference
  std::unique_ptr<CXError> error;       // the connection's failure
  uint8_t slot = 0;
  const IServerPeer* peer = nullptr;
  uint16_t requestCode = 0;

  // Drops the answer and the error.
  void Clear() noexcept;
  ~CRequestWait() { Clear(); }
};

// The wait index: one entry per slot.
class CSlotWaitIndex {
 public:
  void Add(uint8_t slot, CRequestWait* wait) noexcept { m_waits[slot] = wait; }
  CRequestWait* pFind(uint8_t slot) const noexcept { return m_waits[slot]; }
  bool bRemoveKey(uint8_t slot, CRequestWait** wait) noexcept;
  template <class Visit>
  void ForEach(Visit visit) const {
    for (CRequestWait* wait : m_waits)
      if (wait) visit(wait);
  }

 private:
  std::array<CRequestWait*, 256> m_waits{};
};

class CPendingRequestTable final : public CScheduledTask {
 public:
  static constexpr uint32_t kSlotCount = 255;
  static constexpr uint32_t kSparesKept = 5;
  static constexpr uint32_t kTrimSeconds = 60;

  CPendingRequestTable();
  ~CPendingRequestTable() override;

  // A slot and its wait for a request on the peer; sleeps in 10 ms steps
  // while every slot is taken. A connection that failed raises a copy of
  // its error (the slot is put back).
  CRequestWait* TakeRequestSlot(uint16_t code, const IServerPeer* peer);
  void ReleaseRequestSlot(uint8_t slot) noexcept;
  CRequestWait* pFindWait(uint8_t slot);
  // Keeps a copy of the error as the connection's and wakes every wait of
  // the peer with a copy of its own.
  void FailConnection(const CXError& error, const IServerPeer* peer);
  bool bHasFailed(const IServerPeer* peer);
  // A connection that is gone: its stored error is dropped.
  void ForgetConnection(const IServerPeer* peer) noexcept;
  // Hands the answer (one reference taken) to the slot's wait and wakes it;
  // false when no request waits on the slot (the answer is then dropped).
  bool bDeliverAnswer(uint8_t slot, CFrameBuffer* answer);

  void OnTimer() noexcept override { Trim(); }
  void Trim() noexcept;
  uint32_t nSlotsInUse();
  uint32_t nSpareWaits();

 private:
  std::mutex m_slotLock;
  std::array<uint8_t, 256> m_slots{};
  std::mutex m_tableLock;
  CSlotWaitIndex m_index;
  std::vector<CRequestWait*> m_spares;
  uint32_t m_registered = 0;
  std::map<const IServerPeer*, std::unique_ptr<CXError>> m_fatal;

  void PutSlotBack(uint8_t slot) noexcept;
};

// The wait of a request, its slot released when the holder ends (also when
// an error leaves the request).
class CRequestWaitHolder {
 public:
  CRequestWaitHolder(CPendingRequestTable& table, CRequestWait* wait) noexcept : m_table(table), m_wait(wait) {}
  ~CRequestWaitHolder() { ReleaseRequestSlotOf(); }
  CRequestWaitHolder(const CRequestWaitHolder&) = delete;
  CRequestWaitHolder& operator=(const CRequestWaitHolder&) = delete;
  CRequestWait* operator->() const noexcept { return m_wait; }
  CRequestWait* pGet() const noexcept { return m_wait; }
  CPendingRequestTable& Table() const noexcept { return m_table; }
  void ReleaseRequestSlotOf() noexcept;
  // The wait leaves the holder (its new owner releases the slot).
  void Detach() noexcept { m_wait = nullptr; }

 private:
  CPendingRequestTable& m_table;
  CRequestWait* m_wait;
};

// Waits for the answer in 50 ms steps, letting the user interface run
// between them, then raises the wait's error when it has one.
void WaitForAnswer(CRequestWaitHolder& holder, const char16_t* name);
// Waits without letting the user interface run.
void WaitPlain(CRequestWaitHolder& holder, const char16_t* name);
// Raises the wait's error: a lost connection (73203) gains the request's
// name as its parameter and function.
[[noreturn]] void ThrowRequestError(CRequestWait& wait, const char16_t* name);
