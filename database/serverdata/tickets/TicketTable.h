#pragma once
// CTicketTable: the tickets of long requests. A requester registers the
// object that receives a request's notices under a new 64-bit ticket
// (never 0), sends the ticket with the request and, after the answer,
// waits until no message handler is using it and removes it. A handler
// claims the ticket (marking it busy, waiting while another handler has
// it), passes the notice to the object and unclaims it.
#include <cstdint>
#include <mutex>

#include "database/serverdata/tables/PooledHashTables.h"

class CTicketTable {
 public:
  static constexpr uint32_t kMessagesPerPass = 50;

  uint64_t nNewTicket(uintptr_t value);
  // Lets paint and the engine's own window messages through (none in a run
  // without user interface) while a handler holds the ticket, then removes
  // it.
  void WaitForTicket(uint64_t ticket);
  // The ticket's value, marked busy; 0 (nothing marked) for a ticket that
  // is not registered.
  uintptr_t nClaimTicket(uint64_t ticket);
  void UnclaimTicket(uint64_t ticket);
  uint32_t nCount();
  bool bIsBusy(uint64_t ticket);

 private:
  static uint32_t Low(uint64_t ticket) noexcept { return uint32_t(ticket); }
  static uint32_t High(uint64_t ticket) noexcept { return uint32_t(ticket >> 32); }

  std::mutex m_lock;
  CTripleKeyTable m_map;
  CTripleKeyTable m_busy;
  uint64_t m_next = 1;
};

// The same names as the requests' senders use them.
uintptr_t pLockTicketObject(CTicketTable& table, uint32_t low, uint32_t high);
void UnlockTicketObject(CTicketTable& table, uint64_t ticket);
