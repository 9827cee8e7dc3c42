/*
 * Pairs requests with the answers or errors that arrive for them. A request takes a free slot
 * number, sleeps on the semaphore of the wait registered under it, and is woken by bDeliverAnswer
 * or FailConnection; releasing the slot clears the wait and keeps it as a spare. One mutex guards
 * the stack of free slots, another the index, the spares and the stored errors, and the two are
 * never held together.
 */
#include "database/clientserver/frames/PendingRequests.h"

#include <chrono>

#include "common/errors/CXError.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/foundation/EngineError.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kFullSleep = 10;
constexpr uint32_t kPumpStep = 50;

}  // namespace

void CRequestSemaphore::Release() noexcept {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_set = true;
  }
  m_signal.notify_one();
}

bool CRequestSemaphore::bWait(uint32_t timeout) noexcept {
  std::unique_lock<std::mutex> lock(m_lock);
  // UINT32_MAX waits without limit, while 0 just tests the flag, which is how Consume drops a
  // leftover signal.
  if (timeout == UINT32_MAX) m_signal.wait(lock, [&] { return m_set; });
  else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeout), [&] { return m_set; })) return false;
  m_set = false;
  return true;
}

void CRequestWait::Clear() noexcept {
  if (answer) answer->Release();
  answer = nullptr;
  error.reset();
}

bool CSlotWaitIndex::bRemoveKey(uint8_t slot, CRequestWait** wait) noexcept {
  *wait = m_waits[slot];
  m_waits[slot] = nullptr;
  return *wait != nullptr;
}

CPendingRequestTable::CPendingRequestTable() {
  // Elements 0 to 254 hold the slot numbers 1 to 255, so slot 0 is never handed out. Element 255
  // is the stack position, which equals the number of slots taken.
  for (uint32_t i = 0; i < kSlotCount; ++i) m_slots[i] = uint8_t(i + 1);
  m_slots[255] = 0;
  CDeadlineScheduler::Register(this);
}

CPendingRequestTable::~CPendingRequestTable() {
  CDeadlineScheduler::Remove(this);
  m_index.ForEach([](CRequestWait* wait) { delete wait; });
  for (CRequestWait* wait : m_spares) delete wait;
}

CRequestWait* CPendingRequestTable::TakeRequestSlot(uint16_t code, const IServerPeer* peer) {
  uint8_t slot;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_slotLock);
      if (m_slots[255] != kSlotCount) {
        // With slots 1, 2 and 3 taken the position is 3. Putting back 2 lowers it to 2 and stores
        // 2 there, so the next request gets slot 2 again.
        slot = m_slots[m_slots[255]];
        ++m_slots[255];
        break;
      }
    }
    platform::Sleep(kFullSleep);
  }
  try {
    std::lock_guard<std::mutex> lock(m_tableLock);
    // FailConnection holds the same lock, so a request either finds the stored error here or is
    // already in the index when the waits are woken.
    const auto failed = m_fatal.find(peer);
    if (failed != m_fatal.end()) {
      _CXErrorModule7 copy;
      copy.Error().CopyFrom(*failed->second);
      throw copy;
    }
    CRequestWait* wait;
    if (!m_spares.empty()) {
      wait = m_spares.back();
      m_spares.pop_back();
    } else {
      wait = new CRequestWait;
    }
    wait->slot = slot;
    wait->peer = peer;
    wait->requestCode = code;
    m_index.Add(slot, wait);
    ++m_registered;
    return wait;
  } catch (...) {
    // Reached for a failed connection and for a failed allocation alike; unwinding has released
    // the table lock by then.
    PutSlotBack(slot);
    throw;
  }
}

void CPendingRequestTable::PutSlotBack(uint8_t slot) noexcept {
  std::lock_guard<std::mutex> lock(m_slotLock);
  m_slots[--m_slots[255]] = slot;
}

void CPendingRequestTable::ReleaseRequestSlot(uint8_t slot) noexcept {
  CRequestWait* wait = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_tableLock);
    // An empty entry means the slot was already released; returning keeps its number from entering
    // the stack twice.
    if (!m_index.bRemoveKey(slot, &wait)) return;
    --m_registered;
    wait->Clear();
    wait->semaphore.Consume();
  }
  // The number goes back only after the index entry is gone, or a new request could register under
  // it and lose its entry.
  PutSlotBack(slot);
  bool arm;
  {
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_spares.push_back(wait);
    arm = m_spares.size() > kSparesKept;
  }
  if (arm && nDeadlineCount() == 0) ScheduleIn(kTrimSeconds);
}

CRequestWait* CPendingRequestTable::pFindWait(uint8_t slot) {
  std::lock_guard<std::mutex> lock(m_tableLock);
  return m_index.pFind(slot);
}

bool CPendingRequestTable::bDeliverAnswer(uint8_t slot, CFrameBuffer* answer) {
  std::lock_guard<std::mutex> lock(m_tableLock);
  CRequestWait* wait = m_index.pFind(slot);
  // A second answer is refused while the first is still held, so no reference is overwritten.
  if (!wait || wait->answer) return false;
  answer->AddRef();
  wait->answer = answer;
  wait->semaphore.Release();
  return true;
}

void CPendingRequestTable::FailConnection(const CXError& error, const IServerPeer* peer) {
  std::lock_guard<std::mutex> lock(m_tableLock);
  auto& stored = m_fatal[peer];
  // The first error of a connection is kept; a later call still wakes its waits.
  if (!stored) stored = std::make_unique<CXError>(error);
  m_index.ForEach([&](CRequestWait* wait) {
    if (wait->peer != peer) return;
    if (!wait->error) wait->error = std::make_unique<CXError>(error);
    wait->semaphore.Release();
  });
}

bool CPendingRequestTable::bHasFailed(const IServerPeer* peer) {
  std::lock_guard<std::mutex> lock(m_tableLock);
  return m_fatal.count(peer) != 0;
}

void CPendingRequestTable::ForgetConnection(const IServerPeer* peer) noexcept {
  std::lock_guard<std::mutex> lock(m_tableLock);
  m_fatal.erase(peer);
}

void CPendingRequestTable::Trim() noexcept {
  bool rearm;
  {
    std::lock_guard<std::mutex> lock(m_tableLock);
    while (m_spares.size() > kSparesKept) {
      delete m_spares.back();
      m_spares.pop_back();
    }
    // Registered waits count too, since they become spares later: with 9 spares and 3 registered,
    // 4 are deleted and 5 + 3 is above 5, so the timer runs again.
    rearm = m_spares.size() + m_registered > kSparesKept;
  }
  if (rearm) ScheduleIn(kTrimSeconds);
}

uint32_t CPendingRequestTable::nSlotsInUse() {
  std::lock_guard<std::mutex> lock(m_slotLock);
  return m_slots[255];
}

uint32_t CPendingRequestTable::nSpareWaits() {
  std::lock_guard<std::mutex> lock(m_tableLock);
  return uint32_t(m_spares.size());
}

void CRequestWaitHolder::ReleaseRequestSlotOf() noexcept {
  if (m_wait) m_table.ReleaseRequestSlot(m_wait->slot);
  m_wait = nullptr;
}

void ThrowRequestError(CRequestWait& wait, const char16_t* name) {
  _CXErrorModule7 raised;
  raised.Error().CopyFrom(*wait.error);
  wait.error.reset();
  if (uint32_t(raised.Error().nCode) == kErrConnectionLost && name && *name) {
    raised.Error().PrependResourceError(DatabaseModuleInfo(), MessageOf(kErrConnectionLost), name);
    raised.Error().SetInfoItem(EIT_SERVEURCS, name);
  }
  throw raised;
}

void WaitForAnswer(CRequestWaitHolder& holder, const char16_t* name) {
  while (!holder->semaphore.bWait(kPumpStep)) PumpEngineMessages();
  // The error is tested first, so a connection failure wins even when an answer has arrived as
  // well.
  if (holder->error) ThrowRequestError(*holder.pGet(), name);
}

void WaitPlain(CRequestWaitHolder& holder, const char16_t* name) {
  holder->semaphore.bWait(UINT32_MAX);
  if (holder->error) ThrowRequestError(*holder.pGet(), name);
}
