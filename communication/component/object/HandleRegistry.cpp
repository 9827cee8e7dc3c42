#include "communication/component/object/HandleRegistry.h"

#include <algorithm>

namespace com {

namespace {

CHandleCloser* gFirstCloser = nullptr;

}  // namespace

CHandleCloser::CHandleCloser(uint16_t closedKind, void (*closeFn)(void* handle) noexcept) noexcept
    : kind(closedKind), close(closeFn) {
  next = gFirstCloser;
  gFirstCloser = this;
}

bool CHandleRegistry::bAdd(void* handle, uint16_t kind) noexcept {
  try {
    m_entries.push_back({handle, kind});
    return true;
  } catch (...) {
    return false;
  }
}

bool CHandleRegistry::bHas(const void* handle, uint16_t kind) const noexcept {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const SEntry& e) { return e.handle == handle && e.kind == kind; });
}

uint16_t CHandleRegistry::nKindOf(const void* handle) const noexcept {
  for (const SEntry& e : m_entries)
    if (e.handle == handle) return e.kind;
  return 0;
}

void CHandleRegistry::Close(const SEntry& entry) noexcept {
  for (const CHandleCloser* c = gFirstCloser; c; c = c->next)
    if (c->kind == entry.kind) return c->close(entry.handle);
}

bool CHandleRegistry::bRemove(const void* handle, uint16_t kind) noexcept {
  auto found = std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const SEntry& e) { return e.handle == handle && e.kind == kind; });
  if (found == m_entries.end()) return false;
  const SEntry entry = *found;
  m_entries.erase(found);
  Close(entry);
  return true;
}

void CHandleRegistry::CloseAll() noexcept {
  std::vector<SEntry> entries;
  entries.swap(m_entries);
  for (const SEntry& entry : entries) Close(entry);
}

}  // namespace com
