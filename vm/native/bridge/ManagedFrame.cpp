#include "vm/native/bridge/ManagedFrame.h"

#include <cstring>
#include <new>

#include "vm/interpreter/context/ExecContext.h"

namespace {

constexpr size_t kLengthBytes = 4;
constexpr size_t kMinimumResultBytes = 100;

size_t nTextBytes(const char16_t* pszText) {
  size_t n = 0;
  while (pszText && pszText[n]) ++n;
  return n * sizeof(char16_t);
}

}  // namespace

uint32_t nHostTextBytes(const char16_t* pHostText) noexcept {
  uint32_t nBytes = 0;
  std::memcpy(&nBytes, reinterpret_cast<const uint8_t*>(pHostText) - kLengthBytes, kLengthBytes);
  return nBytes;
}

CManagedFrame::~CManagedFrame() {
  for (SEntry& entry : m_entries)
    if (entry.bOwnedCopy) {
      entry.pSlot->Clear(m_pContext);
      delete entry.pSlot;
    }
}

CStackEntry* CManagedFrame::pReplaceByCopy(int32_t nIndex) noexcept {
  if (nIndex < 0 || size_t(nIndex) >= m_entries.size()) return nullptr;
  SEntry& entry = m_entries[size_t(nIndex)];
  if (entry.bOwnedCopy) return entry.pSlot;
  auto* pCopy = new (std::nothrow) CStackEntry{};
  if (!pCopy) return nullptr;
  pCopy->SetEmpty();
  entry.pOriginal = entry.pSlot;
  entry.pSlot = pCopy;
  entry.bOwnedCopy = true;
  return pCopy;
}

CStackEntry* CManagedFrame::pOriginalSlot(int32_t nIndex) const noexcept {
  if (nIndex < 0 || size_t(nIndex) >= m_entries.size()) return nullptr;
  return m_entries[size_t(nIndex)].pOriginal;
}

bool CManagedFrame::bBind(CExecContext* pContext, int32_t nArguments) noexcept {
  m_pContext = pContext;
  m_nArguments = nArguments;
  m_pTop = pContext->m_pStackTop - 1;
  if (nArguments < 0) return true;
  if (uint32_t(nArguments) > pContext->nStackDepth()) return false;
  try {
    m_entries.assign(size_t(nArguments), SEntry{});
  } catch (...) {
    return false;
  }
  for (int32_t i = 0; i < nArguments; ++i) m_entries[size_t(i)].pSlot = m_pTop - (nArguments - 1 - i);
  return true;
}

CStackEntry* CManagedFrame::pSlot(int32_t nIndex) const noexcept {
  if (!m_pContext) return nullptr;
  if (nIndex == -1) return m_nArguments < 0 ? m_pTop + 1 : m_pTop - m_nArguments;
  if (nIndex < 0 || size_t(nIndex) >= m_entries.size()) return nullptr;
  return m_entries[size_t(nIndex)].pSlot;
}

std::unique_ptr<uint8_t[]> CManagedFrame::MakeHostText(const char16_t* pszText, size_t nMinimumBytes,
                                                       size_t* pnCapacity) {
  const size_t nBytes = nTextBytes(pszText);
  const size_t nRoom = nBytes + sizeof(char16_t) > nMinimumBytes ? nBytes + sizeof(char16_t) : nMinimumBytes;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kLengthBytes + nRoom]());
  if (!block) return block;
  const uint32_t nLength = uint32_t(nBytes);
  std::memcpy(block.get(), &nLength, kLengthBytes);
  if (nBytes) std::memcpy(block.get() + kLengthBytes, pszText, nBytes);
  if (pnCapacity) *pnCapacity = nRoom;
  return block;
}

const char16_t* CManagedFrame::pHostText(const char16_t* pszText) noexcept {
  try {
    std::unique_ptr<uint8_t[]> block = MakeHostText(pszText, 0, nullptr);
    if (!block) return nullptr;
    m_texts.push_back(std::move(block));
    return reinterpret_cast<const char16_t*>(m_texts.back().get() + kLengthBytes);
  } catch (...) {
    return nullptr;
  }
}

const char16_t* CManagedFrame::pResultText(const char16_t* pszText) noexcept {
  const size_t nBytes = nTextBytes(pszText);
  if (!m_result || nBytes + sizeof(char16_t) > m_nResultCapacity) {
    m_result = MakeHostText(pszText, kMinimumResultBytes, &m_nResultCapacity);
    if (!m_result) return nullptr;
  } else {
    const uint32_t nLength = uint32_t(nBytes);
    std::memcpy(m_result.get(), &nLength, kLengthBytes);
    std::memcpy(m_result.get() + kLengthBytes, pszText, nBytes);
    std::memset(m_result.get() + kLengthBytes + nBytes, 0, sizeof(char16_t));
  }
  return reinterpret_cast<const char16_t*>(m_result.get() + kLengthBytes);
}
