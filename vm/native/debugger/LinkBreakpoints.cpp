// The debugger link's breakpoints live in the code: each code store the
// link knows patches its loaded code with the breakpoint opcode, or keeps
// the request until the code is loaded. The link keeps only the list of
// what it asked, to give it to stores that open later and to take it back
// when it ends.
#include <algorithm>
#include <mutex>

#include "vm/native/debugger/DebugLink.h"

namespace debuglink {

namespace {

// The code store's name of a location: the element identifier's halves,
// the location's first number (the code identifier) and its statement.
SCodeLocation StoreLocation(const SDebugCodeLocation& location) noexcept {
  SCodeLocation where;
  where.nObjectLow = uint32_t(uint64_t(location.element));
  where.nObjectHigh = uint32_t(uint64_t(location.element) >> 32);
  where.nCodeId = uint32_t(location.first);
  where.nLine = uint16_t(location.statement);
  return where;
}

// Whether two locations name the same code, whatever their statements.
bool bSameCode(const SCodeLocation& a, const SCodeLocation& b) noexcept {
  return a.nObjectLow == b.nObjectLow && a.nObjectHigh == b.nObjectHigh && a.nCodeId == b.nCodeId;
}

}  // namespace

void CDebugLink::AddCodeStore(CCodeStore* store) noexcept {
  std::lock_guard<std::mutex> hold(m_storesLock);
  if (!store || std::find(m_stores.begin(), m_stores.end(), store) != m_stores.end()) return;
  try {
    m_stores.push_back(store);
  } catch (...) {
    return;
  }
  for (const SBreakpointRequest& request : m_requests) store->nSetBreakpoint(m_linkBit, request.where, request.value);
}

void CDebugLink::ForgetCodeStore(CCodeStore* store) noexcept {
  std::lock_guard<std::mutex> hold(m_storesLock);
  m_stores.erase(std::remove(m_stores.begin(), m_stores.end(), store), m_stores.end());
}

bool CDebugLink::bAsked(const SCodeLocation& where) const noexcept {
  return std::any_of(m_requests.begin(), m_requests.end(),
                     [&](const SBreakpointRequest& request) { return request.where == where; });
}

bool CDebugLink::bSetBreakpoint(const SDebugCodeLocation& location, uint32_t value) noexcept {
  const SCodeLocation where = StoreLocation(location);
  std::lock_guard<std::mutex> hold(m_storesLock);
  if (!bAsked(where)) {
    try {
      m_requests.push_back({where, value});
    } catch (...) {
      return false;
    }
  }
  for (auto store = m_stores.rbegin(); store != m_stores.rend(); ++store)
    (*store)->nSetBreakpoint(m_linkBit, where, value);
  return true;
}

void CDebugLink::RemoveBreakpoint(const SDebugCodeLocation& location) noexcept {
  const SCodeLocation where = StoreLocation(location);
  std::lock_guard<std::mutex> hold(m_storesLock);
  m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                  [&](const SBreakpointRequest& request) { return request.where == where; }),
                   m_requests.end());
  // A run-to target on the same statement keeps its stop.
  if (m_runTo && *m_runTo == where) return;
  for (CCodeStore* store : m_stores) store->pClearBreakpoint(m_linkBit, where);
}

void CDebugLink::SetRunTo(const SDebugCodeLocation& location) noexcept {
  const SCodeLocation where = StoreLocation(location);
  std::lock_guard<std::mutex> hold(m_storesLock);
  // A breakpoint there stops the run already.
  if (!bAsked(where))
    for (auto store = m_stores.rbegin(); store != m_stores.rend(); ++store)
      (*store)->nSetStopPoint(m_linkBit, where);
  m_runTo = where;
}

void CDebugLink::ClearRunTo() noexcept {
  std::lock_guard<std::mutex> hold(m_storesLock);
  if (!m_runTo) return;
  if (!bAsked(*m_runTo))
    for (CCodeStore* store : m_stores) store->pClearBreakpoint(m_linkBit, *m_runTo);
  m_runTo.reset();
}

void CDebugLink::ClearOwnBreakpoints() noexcept {
  ClearRunTo();
  std::lock_guard<std::mutex> hold(m_storesLock);
  for (const SBreakpointRequest& request : m_requests)
    for (CCodeStore* store : m_stores) store->pClearBreakpoint(m_linkBit, request.where);
  m_requests.clear();
  m_stores.clear();
}

void CDebugLink::ReloadCode(uint32_t kind, const SDebugCodeLocation& location) noexcept {
  SReloadRequest request;
  request.nKind = kind;
  request.where = StoreLocation(location);
  std::lock_guard<std::mutex> hold(m_storesLock);
  for (CCodeStore* store : m_stores)
    if (store->bReloadCode(request)) PutBackInto(*store, request.where);
}

void CDebugLink::PutBackInto(CCodeStore& store, const SCodeLocation& code) noexcept {
  for (const SBreakpointRequest& request : m_requests)
    if (bSameCode(request.where, code)) store.nSetBreakpoint(m_linkBit, request.where, request.value);
  if (m_runTo && bSameCode(*m_runTo, code) && !bAsked(*m_runTo)) store.nSetStopPoint(m_linkBit, *m_runTo);
}

}  // namespace debuglink
