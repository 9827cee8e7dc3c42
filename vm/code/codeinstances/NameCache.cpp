/*
 * Keeps resolved names in one array ordered by last use, with the taken entries packed at the
 * front and the free ones behind them. A lookup or a store takes the lock, settles the code stamp,
 * then rotates the array so that the entry concerned comes first. Walks stop at the first entry
 * without a found item, so every change has to keep the taken entries packed.
 */
#include "vm/code/codeinstances/NameCache.h"

#include <algorithm>

#include "common/text/WideFold.h"

namespace {

bool bSameIgnoringCase(const std::u16string& a, const std::u16string& b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return nFoldUnit(x, false, kToUpper) == nFoldUnit(y, false, kToUpper);
         });
}

}  // namespace

bool CNameCache::bTakeStamp(uint32_t nCodeStamp) noexcept {
  if (nCodeStamp == m_nCodeStamp) return true;
  // The stamps only grow (wrapping): a request older than the entries was
  // overtaken by a change another thread has seen already.
  if (int32_t(nCodeStamp - m_nCodeStamp) < 0) return false;
  // The signed difference keeps the order across the wrap: stamp 1 against a held 0xFFFFFFFF gives
  // 2, so it counts as newer and the entries go.
  ClearLocked();
  m_nCodeStamp = nCodeStamp;
  return true;
}

bool CNameCache::bLookup(SNameRequest& request) noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!bTakeStamp(request.nCodeStamp) || !m_bInitialised) return false;
  for (uint32_t i = 0; i < kEntries && m_entries[i].foundItem; ++i) {
    SEntry& entry = m_entries[i];
    if (entry.scope != request.scope || !bSameIgnoringCase(entry.name, request.name) ||
        !bSameIgnoringCase(entry.owner, request.owner))
      continue;
    // Moves entry i to the front and the ones before it back by one: with i = 2, A B C becomes C A
    // B.
    std::rotate(m_entries, m_entries + i, m_entries + i + 1);
    request.foundItem = m_entries[0].foundItem;
    request.foundLibrary = m_entries[0].foundLibrary;
    return true;
  }
  return false;
}

void CNameCache::Remember(const SNameRequest& request) noexcept {
  // A null item marks a free entry, so storing a failed search would hide the entries behind it
  // from every walk.
  if (!request.foundItem) return;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!bTakeStamp(request.nCodeStamp)) return;
  m_bInitialised = true;
  // Brings the last slot to the front for reuse: a free one while there is room, otherwise the
  // least recently used entry, which is overwritten.
  std::rotate(m_entries, m_entries + kEntries - 1, m_entries + kEntries);
  SEntry& entry = m_entries[0];
  try {
    entry.name = request.name;
    entry.owner = request.owner;
  } catch (...) {
    // Without memory for the texts the entry stays free.
    entry = SEntry();
    // Turns the array back so that the emptied slot is last again and no gap stands before the
    // taken entries.
    std::rotate(m_entries, m_entries + 1, m_entries + kEntries);
    return;
  }
  entry.scope = request.scope;
  entry.foundItem = request.foundItem;
  entry.foundLibrary = request.foundLibrary;
}

void CNameCache::Clear() noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  ClearLocked();
}

// The caller holds the lock, which cannot be taken twice by one thread. The stamp stays, so
// requests older than it are still refused after a clear.
void CNameCache::ClearLocked() noexcept {
  for (SEntry& entry : m_entries) entry = SEntry();
  m_bInitialised = false;
}

uint32_t CNameCache::nTaken() const noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  uint32_t n = 0;
  while (n < kEntries && m_entries[n].foundItem) ++n;
  return n;
}
