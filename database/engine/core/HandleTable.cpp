/*
 * Keeps saved positions in numbered slots and chains the free ones through their tags, so a handle
 * stays the same for as long as its slot is in use. Adding takes the head of the chain before it
 * appends, and freeing puts a slot at the head, so the handle freed last is given out first.
 * Lookups and removal go through one check that refuses handles out of range or already freed. The
 * table takes no lock of its own.
 */
#include "database/engine/core/HandleTable.h"

#include <limits>
#include <new>

int32_t CHandleTable::nAdd(std::shared_ptr<CSavedPosition> object) {
  size_t index = 0;
  if (m_firstFree >= 0) {
    index = size_t(m_firstFree);
    m_firstFree = m_slots[index].tag;
  } else {
    // Keeps index + 1 within int32_t, as the handle must be.
    if (m_slots.size() >= size_t(std::numeric_limits<int32_t>::max() - 1)) throw std::bad_alloc();
    if (m_slots.size() == m_slots.capacity()) m_slots.reserve(m_slots.capacity() + kGrowthStep);
    index = m_slots.size();
    m_slots.emplace_back();
  }
  m_slots[index].tag = kInUse;
  m_slots[index].object = std::move(object);
  ++m_used;
  return int32_t(index + 1);
}

CSavedPosition* CHandleTable::pFind(int32_t handle) const noexcept {
  if (handle < 1 || size_t(handle) > m_slots.size()) return nullptr;
  const SSlot& slot = m_slots[size_t(handle) - 1];
  return slot.tag == kInUse ? slot.object.get() : nullptr;
}

std::shared_ptr<CSavedPosition> CHandleTable::pShared(int32_t handle) const noexcept {
  return pFind(handle) ? m_slots[size_t(handle) - 1].object : nullptr;
}

void CHandleTable::Free(size_t index) noexcept {
  SSlot& slot = m_slots[index];
  // The object may live on under other handles, so its count of extra handles goes down with this
  // one.
  if (slot.object && slot.object->copyCount > 0) --slot.object->copyCount;
  slot.object.reset();
  slot.tag = m_firstFree;
  m_firstFree = int32_t(index);
  --m_used;
}

void CHandleTable::Remove(int32_t handle) noexcept {
  if (pFind(handle)) Free(size_t(handle) - 1);
}

void CHandleTable::RemoveIf(const std::function<bool(const CSavedPosition&)>& test) noexcept {
  for (size_t index = 0; index < m_slots.size(); ++index) {
    const SSlot& slot = m_slots[index];
    if (slot.tag != kInUse) continue;
    bool selected = false;
    try {
      selected = test(*slot.object);
    } catch (...) {
      // A test that throws counts as a match, so the slot is freed.
      selected = true;
    }
    if (selected) Free(index);
  }
}

void CHandleTable::ForEach(const std::function<void(CSavedPosition&)>& visit) const {
  for (const SSlot& slot : m_slots) {
    if (slot.tag == kInUse) visit(*slot.object);
  }
}

void CHandleTable::Clear() noexcept {
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_firstFree = -1;
  m_used = 0;
}

void CHandleTable::CopyFrom(const CHandleTable& source, const ObjectCopy& copy) {
  m_slots = source.m_slots;
  m_firstFree = source.m_firstFree;
  m_used = source.m_used;
  for (size_t index = 0; index < m_slots.size(); ++index) {
    SSlot& slot = m_slots[index];
    if (slot.tag != kInUse) continue;
    // Until this line the slot shares the source table's object. A null copy then frees the slot
    // in this table's own chain.
    slot.object = copy(*slot.object);
    if (!slot.object) Free(index);
  }
}
