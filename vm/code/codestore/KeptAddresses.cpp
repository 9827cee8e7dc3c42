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
    if (!kept.bRewrite) {
      PutCodeWord(kept.pAt, kept.anWords[0]);
      continue;
    }
    // The opcode first: no run of the rewritten form reads the operand
    // put back as an address.
    std::atomic_ref<uint8_t>(kept.pAt[0]).store(kept.nOpcode, std::memory_order_release);
    std::memcpy(kept.pAt + 1, kept.anWords, sizeof kept.anWords);
  }
  m_kept.clear();
  std::atomic_ref<uint32_t>(m_nKeptWhenEntriesGone).store(nGone, std::memory_order_release);
}

bool CKeptAddresses::bKeepWord(uint8_t* pWord) noexcept { return bKeep({pWord, {0, 0}, 0, false}); }

bool CKeptAddresses::bKeepRewrite(uint8_t* pInstruction) noexcept {
  SKept kept{pInstruction, {0, 0}, pInstruction[0], true};
  std::memcpy(kept.anWords, pInstruction + 1, sizeof kept.anWords);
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
