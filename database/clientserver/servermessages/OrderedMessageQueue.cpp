#include "database/clientserver/servermessages/OrderedMessageQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/component/EngineManager.h"
#include "platform/ui/Input.h"

namespace {

constexpr uint32_t kCancelPollStep = 250;
constexpr uint32_t kCapabilityFirstForm = 1, kCapabilityThirdForm = 3;

}  // namespace

COrderedMessageQueue::COrderedMessageQueue(IRemoteResultObject& owner) : m_owner(owner) {}

COrderedMessageQueue::~COrderedMessageQueue() {
  for (SEntry& entry : m_entries) std::free(entry.block);
}

void COrderedMessageQueue::Signal() {
  {
    std::lock_guard<std::mutex> lock(m_signalLock);
    ++m_signals;
  }
  m_signalled.notify_one();
}

bool COrderedMessageQueue::bWaitSignal(uint32_t timeout) {
  std::unique_lock<std::mutex> lock(m_signalLock);
  const auto ready = [&] { return m_signals > 0; };
  if (timeout == UINT32_MAX) m_signalled.wait(lock, ready);
  else if (!m_signalled.wait_for(lock, std::chrono::milliseconds(timeout), ready)) return false;
  --m_signals;
  return true;
}

void COrderedMessageQueue::Push(uint32_t sequence, uint8_t generation, uint8_t* block, uint32_t n) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (generation != m_owner.nCurrentGeneration()) {
      std::free(block);
      return;
    }
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
                                     [](const SEntry& entry, uint32_t value) { return entry.sequence > value; });
    m_entries.insert(at, SEntry{sequence, generation, block, n});
  }
  Signal();
}

void COrderedMessageQueue::Reset(uint8_t generation) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_entries.empty() && m_entries.back().generation == generation) {
      for (SEntry& entry : m_entries) std::free(entry.block);
      m_entries.clear();
    }
    m_expected = 1;
  }
  Signal();
}

bool COrderedMessageQueue::bEscapePressed() const noexcept {
  const CEngineManager* manager = pEngineManager();
  return manager && !manager->bRunsWithoutInterface() && platform::ui::KeyDownOrPressed(platform::ui::VK_ESCAPE);
}

int32_t COrderedMessageQueue::nProcessPending() {
  CServerConnection* connection = m_owner.pResultConnection();
  const bool cancellable = connection && connection->bHasCapability(kCapOrderedCancel);
  if (m_owner.bResultRunning() && cancellable) {
    while (!bWaitSignal(kCancelPollStep))
      if (bEscapePressed()) m_owner.CancelResult();
  } else {
    bWaitSignal(UINT32_MAX);
  }
  std::lock_guard<std::mutex> lock(m_lock);
  int32_t result = 1;
  while (!m_entries.empty()) {
    SEntry entry = m_entries.back();
    if (entry.sequence != m_expected || entry.generation != m_owner.nCurrentGeneration()) break;
    m_entries.pop_back();
    CMessageBuffer block;
    const uint32_t length = entry.length >= 8 ? GetU32(entry.block + 4) : 0;
    block.Assign(entry.block + 8, std::min(length, entry.length >= 8 ? entry.length - 8 : 0));
    const bool firstForm =
        connection && (connection->bHasCapability(kCapabilityFirstForm) || connection->bHasCapability(kCapabilityThirdForm));
    m_owner.LockResult();
    try {
      result = firstForm ? m_owner.nProcessBlock(block) : m_owner.nProcessBlockOlder(block);
    } catch (...) {
      m_owner.UnlockResult();
      std::free(entry.block);
      throw;
    }
    m_owner.UnlockResult();
    std::free(entry.block);
    ++m_expected;
    if (m_owner.bResultRunning() && cancellable && bEscapePressed()) m_owner.CancelResult();
    if (result == 0) break;
  }
  return result;
}

uint32_t COrderedMessageQueue::nQueued() {
  std::lock_guard<std::mutex> lock(m_lock);
  return uint32_t(m_entries.size());
}

uint32_t COrderedMessageQueue::nExpected() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_expected;
}
