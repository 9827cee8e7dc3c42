/*
 * Hands out 64-bit tickets for values and lets one holder at a time claim a ticket. One map holds
 * the values and a second the claimed tickets, both keyed by the ticket's halves and guarded by
 * one mutex. Each successful claim must be paired with an unclaim, since claimers and waiters poll
 * until the busy entry is gone.
 */
#include "database/serverdata/tickets/TicketTable.h"

#include "database/component/EngineManager.h"
#include "platform/Threads.h"

uint64_t CTicketTable::nNewTicket(uintptr_t value) {
  std::lock_guard<std::mutex> lock(m_lock);
  const uint64_t ticket = m_next;
  // Skips 0 when the counter wraps.
  if (++m_next == 0) m_next = 1;
  m_map.Add(Low(ticket), High(ticket), 0, value);
  return ticket;
}

void CTicketTable::WaitForTicket(uint64_t ticket) {
  std::unique_lock<std::mutex> lock(m_lock);
  while (m_busy.bFind(Low(ticket), High(ticket), 0)) {
    // The mutex is not recursive, so a paint handler using this table on the same thread would
    // deadlock if it stayed held.
    lock.unlock();
    if (CEngineManager* manager = pEngineManager()) manager->PumpPaintMessages(kMessagesPerPass);
    platform::Sleep(0);
    lock.lock();
  }
  m_map.bRemove(Low(ticket), High(ticket), 0);
  m_busy.bRemove(Low(ticket), High(ticket), 0);
}

uintptr_t CTicketTable::nClaimTicket(uint64_t ticket) {
  std::unique_lock<std::mutex> lock(m_lock);
  while (m_busy.bFind(Low(ticket), High(ticket), 0)) {
    lock.unlock();
    platform::Sleep(0);
    lock.lock();
  }
  uintptr_t value = 0;
  // An unknown ticket or a zero value returns 0 and is not marked busy, so there is nothing to
  // unclaim.
  if (m_map.bFind(Low(ticket), High(ticket), 0, &value) && value) m_busy.Add(Low(ticket), High(ticket), 0, 1);
  return value;
}

void CTicketTable::UnclaimTicket(uint64_t ticket) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_busy.bRemove(Low(ticket), High(ticket), 0);
}

uint32_t CTicketTable::nCount() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_map.nCount();
}

bool CTicketTable::bIsBusy(uint64_t ticket) {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_busy.bFind(Low(ticket), High(ticket), 0);
}

uintptr_t pLockTicketObject(CTicketTable& table, uint32_t low, uint32_t high) {
  return table.nClaimTicket(uint64_t(high) << 32 | low);
}

void UnlockTicketObject(CTicketTable& table, uint64_t ticket) { table.UnclaimTicket(ticket); }
