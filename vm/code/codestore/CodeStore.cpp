// The store's entries, names and code buffers.
#include "vm/code/codestore/CodeStore.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/codestore/CodeLocks.h"

namespace {

void NoteNameChange() noexcept { codestore::gnNameChanges.fetch_add(1, std::memory_order_release); }

bool bOrdersBefore(const std::unique_ptr<CCodeEntry>& a, const std::unique_ptr<CCodeEntry>& b) {
  return a->nCompare(*b) < 0;
}

}  // namespace

CCodeStore::~CCodeStore() {
  NoteNameChange();
  m_names.clear();
  m_entries.clear();  // each entry releases its module before the buffers go
}

void CCodeStore::AddEntry(std::unique_ptr<CCodeEntry> entry) noexcept {
  CCodeEntry* pEntry = entry.get();
  m_entries.push_back(std::move(entry));
  LinkName(*pEntry);
}

void CCodeStore::LinkName(CCodeEntry& entry) noexcept {
  if (entry.name.empty()) return;
  CCodeEntry*& head = m_names[FoldedName(entry.name.c_str())];
  head = entry.pInsertInNameChain(head);
  NoteNameChange();
}

void CCodeStore::Sort() noexcept { std::stable_sort(m_entries.begin(), m_entries.end(), bOrdersBefore); }

// The first of the first n entries that does not order before the identifiers.
std::vector<std::unique_ptr<CCodeEntry>>::const_iterator CCodeStore::LowerBound(size_t n, uint32_t nLow, uint32_t nHigh,
                                                                                uint32_t nCode) const noexcept {
  const auto key = std::make_pair((uint64_t(nHigh) << 32) | nLow, nCode);
  return std::lower_bound(m_entries.begin(), m_entries.begin() + std::min(n, m_entries.size()), key,
                          [](const std::unique_ptr<CCodeEntry>& e, const std::pair<uint64_t, uint32_t>& k) {
                            return std::make_pair(e->nObjectId(), e->nCodeId) < k;
                          });
}

CCodeEntry* CCodeStore::pFindEntryAmong(size_t n, uint32_t nLow, uint32_t nHigh, uint32_t nCode) const noexcept {
  const auto it = LowerBound(n, nLow, nHigh, nCode);
  return it != m_entries.begin() + std::min(n, m_entries.size()) && (*it)->bSameIds(nLow, nHigh, nCode) ? it->get()
                                                                                                       : nullptr;
}

CCodeEntry* CCodeStore::pFindEntry(uint32_t nLow, uint32_t nHigh, uint32_t nCode) const noexcept {
  return pFindEntryAmong(m_entries.size(), nLow, nHigh, nCode);
}

CCodeEntry* CCodeStore::pFindElementCode(uint32_t nLow, uint32_t nHigh, uint32_t nCode) noexcept {
  if (nCode != ~0u) return pFindEntry(nLow, nHigh, nCode);
  const uint64_t nId = (uint64_t(nHigh) << 32) | nLow;
  CCodeEntry* pFirst = nullptr;
  CCodeEntry** ppLink = &pFirst;
  for (auto it = LowerBound(m_entries.size(), nLow, nHigh, 0); it != m_entries.end() && (*it)->nObjectId() == nId;
       ++it) {
    *ppLink = it->get();
    ppLink = &(*it)->pNextOfElement;
  }
  *ppLink = nullptr;
  return pFirst;
}

CCodeEntry* CCodeStore::pFindByName(const std::u16string& name, const std::u16string& context) noexcept {
  auto found = m_names.find(FoldedName(name.c_str()));
  if (found == m_names.end()) return nullptr;
  // Prefixes of the context: "", a, a.b, a.b.c.
  std::vector<std::u16string> prefixes{u""};
  for (size_t at = 0; !context.empty(); ++at) {
    at = context.find(u'.', at);
    prefixes.push_back(context.substr(0, at));
    if (at == std::u16string::npos) break;
  }
  std::vector<CCodeEntry*> slots(prefixes.size(), nullptr);
  for (CCodeEntry* pEntry = found->second; pEntry; pEntry = pEntry->pNextSameName) {
    for (size_t i = prefixes.size(); i-- > 0;) {
      if (!bSameText(prefixes[i].c_str(), pEntry->OwnerText().c_str())) continue;
      if (!slots[i] || (slots[i]->nCompare(*pEntry) < 0 && !(pEntry->nFlags & kEntryReplaced))) slots[i] = pEntry;
    }
    if (!slots[0] && pEntry->bProjectWide()) slots[0] = pEntry;
  }
  for (size_t i = slots.size(); i-- > 0;)
    if (slots[i]) return pFindElementCode(slots[i]->nObjectLow, slots[i]->nObjectHigh, ~0u);
  return nullptr;
}

bool CCodeStore::bHoldsAlready(size_t nOld, const CCodeEntry& entry) noexcept {
  if (pFindEntryAmong(nOld, entry.nObjectLow, entry.nObjectHigh, entry.nCodeId)) return true;
  if (entry.name.empty()) return false;
  const auto found = m_names.find(FoldedName(entry.name.c_str()));
  if (found == m_names.end()) return false;
  for (const CCodeEntry* pOld = found->second; pOld; pOld = pOld->pNextSameName)
    if (pOld->source != entry.source && bSameText(pOld->OwnerText().c_str(), entry.OwnerText().c_str())) return true;
  return false;
}

CCodeEntry* CCodeStore::pNewEntry(uint32_t nLow, uint32_t nHigh, uint32_t nCode, const std::u16string& name,
                                  const std::u16string& secondName, std::shared_ptr<CCodeSource> source) noexcept {
  auto entry = std::make_unique<CCodeEntry>(std::move(source));
  entry->nObjectLow = nLow;
  entry->nObjectHigh = nHigh;
  entry->nCodeId = nCode;
  entry->name = name;
  entry->secondName = secondName;
  CCodeEntry* pEntry = entry.get();
  AddEntry(std::move(entry));
  Sort();
  m_bModified = true;
  return pEntry;
}

uint32_t CCodeStore::nAllocBuffer(uint32_t nSize, void* pOwner) noexcept {
  SBuffer buffer;
  buffer.bytes.reset(new (std::nothrow) uint8_t[nSize ? nSize : 1]);
  if (!buffer.bytes) return ~0u;
  buffer.nSize = nSize;
  buffer.pOwner = pOwner;
  for (size_t i = m_buffers.size(); i-- > 0;)
    if (!m_buffers[i].bytes) {
      m_buffers[i] = std::move(buffer);
      return uint32_t(i);
    }
  m_buffers.push_back(std::move(buffer));
  return uint32_t(m_buffers.size() - 1);
}

void CCodeStore::UnlinkName(CCodeEntry& entry) noexcept {
  if (entry.name.empty()) return;
  auto found = m_names.find(FoldedName(entry.name.c_str()));
  if (found == m_names.end()) return;
  CCodeEntry** ppLink = &found->second;
  while (*ppLink && *ppLink != &entry) ppLink = &(*ppLink)->pNextSameName;
  if (*ppLink) *ppLink = entry.pNextSameName;
  entry.pNextSameName = nullptr;
  NoteNameChange();
  if (!found->second) m_names.erase(found);
}

void CCodeStore::ForgetEntry(CCodeEntry& entry) noexcept {
  UnlinkName(entry);
  for (const auto& other : m_entries)
    if (other->pNextOfElement == &entry) other->pNextOfElement = entry.pNextOfElement;
}

void CCodeStore::RemoveEntry(CCodeEntry* pEntry) noexcept {
  std::lock_guard<std::recursive_mutex> lock(CodeLock());
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].get() != pEntry) continue;
    ForgetEntry(*pEntry);
    m_entries.erase(m_entries.begin() + ptrdiff_t(i));
    return;
  }
}

bool CCodeStore::bBufferInUse(uint32_t nSlot) const noexcept {
  std::lock_guard<std::recursive_mutex> lock(CodeLock());
  for (const auto& entry : m_entries)
    if (entry->source && entry->source->nBufferSlot == nSlot && entry->bModuleInUse()) return true;
  return false;
}

bool CCodeStore::bFreeBuffer(uint32_t nSlot) noexcept {
  if (nSlot >= m_buffers.size() || !m_buffers[nSlot].bytes) return true;
  std::lock_guard<std::recursive_mutex> lock(CodeLock());
  if (bBufferInUse(nSlot)) return false;
  for (size_t i = 0; i < m_entries.size();) {
    CCodeEntry& entry = *m_entries[i];
    if (!entry.source || entry.source->nBufferSlot != nSlot) {
      ++i;
      continue;
    }
    ForgetEntry(entry);
    m_entries.erase(m_entries.begin() + ptrdiff_t(i));
  }
  m_buffers[nSlot] = SBuffer();
  return true;
}

std::span<const uint8_t> CCodeStore::CodeBuffer(uint32_t nSlot) const noexcept {
  if (nSlot >= m_buffers.size() || !m_buffers[nSlot].bytes) return {};
  return {m_buffers[nSlot].bytes.get(), m_buffers[nSlot].nSize};
}

void CCodeStore::WithdrawNamesOfBuffer(uint32_t nSlot) noexcept {
  std::lock_guard<std::recursive_mutex> lock(CodeLock());
  for (const auto& entry : m_entries)
    if (entry->source && entry->source->nBufferSlot == nSlot) UnlinkName(*entry);
}
