#include "vm/code/codestore/KeptAddresses.h"

#include <atomic>
#include <cstring>


void PutCodeWord(uint8_t* pAt, uint32_t nWord) noexcept {
  if (reinterpret_cast<uintptr_t>(pAt) % alignof(uint32_t) != 0) {
    std::memcpy(pAt, &nWord, sizeof nWord);
    return;
  }
  std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(pAt)).store(nWord, std::memory_order_release);
}

void CKeptAddresses::ForgetIfStale() noexcept {
  const uint32_t nGone = nCodeEntriesGone();
  if (m_nKeptWhenEntriesGone == nGone) return;
  for (const SKept& kept : m_kept) {
    if (!kept.nLength) {
      uint32_t nWord;
      std::memcpy(&nWord, kept.anBytes, sizeof nWord);
      PutCodeWord(kept.pAt, nWord);
      continue;
    }
    // The opcode first: no run of the rewritten form reads the operand
    // put back as an address.
    std::atomic_ref<uint8_t>(kept.pAt[0]).store(kept.nOpcode, std::memory_order_release);
    std::memcpy(kept.pAt + 1, kept.anBytes, kept.nLength);
  }
  m_kept.clear();
  std::atomic_ref<uint32_t>(m_nKeptWhenEntriesGone).store(nGone, std::memory_order_release);
}

bool CKeptAddresses::bKeepWord(uint8_t* pWord) noexcept { return bKeep({pWord, {}, 0, 0}); }

bool CKeptAddresses::bKeepRewrite(uint8_t* pInstruction, uint32_t nLength) noexcept {
  if (nLength == 0 || nLength > kMaxRewrite) return false;
  SKept kept{pInstruction, {}, uint8_t(nLength), pInstruction[0]};
  std::memcpy(kept.anBytes, pInstruction + 1, nLength);
  return bKeep(kept);
}

bool CKeptAddresses::bKeep(const SKept& kept) noexcept {
  ForgetIfStale();
  try {
    m_kept.push_back(kept);
  } catch (...) {
    return false;
  }
  return true;
}
