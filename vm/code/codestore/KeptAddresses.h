#pragma once
// Addresses of code entries that code keeps in its own bytes: procedures
// kept in the words of a call table, and calls rewritten to carry their
// procedure. Once any code entry is destroyed such an address may name
// freed memory: the bytes are then put back as they were, and the next run
// resolves the call again.
#include <atomic>
#include <cstdint>
#include <vector>

#include "vm/code/codestore/CodeEntriesGone.h"

// Writes a word of code under the code lock. Other threads read an aligned
// word without the lock: it is written atomically.
void PutCodeWord(uint8_t* pAt, uint32_t nWord) noexcept;

class CKeptAddresses {
 public:
  // Whether no code entry was destroyed since the addresses were kept; read
  // without the code lock, at every call through a kept address.
  bool bCurrent() const noexcept {
    return std::atomic_ref<const uint32_t>(m_nKeptWhenEntriesGone).load(std::memory_order_acquire) ==
           nCodeEntriesGone();
  }
  // The rest is used under the code lock. Puts back the bytes of every kept
  // address when a code entry was destroyed since they were kept.
  void ForgetIfStale() noexcept;
  // Records that the word is about to receive an address (0 comes back);
  // false when it cannot be recorded: the word must then stay as it is.
  bool bKeepWord(uint8_t* pWord) noexcept;
  // The most operand bytes a rewrite may write over.
  static constexpr uint32_t kMaxRewrite = 28;
  // Records that a call instruction is about to be rewritten over its
  // first nLength operand bytes (at most kMaxRewrite; opcode and operands
  // come back); false as above.
  bool bKeepRewrite(uint8_t* pInstruction, uint32_t nLength = 8) noexcept;

 private:
  struct SKept {
    uint8_t* pAt;
    uint8_t anBytes[kMaxRewrite];  // the word, or the instruction's operands
    uint8_t nLength;               // 0: a word
    uint8_t nOpcode;
  };
  bool bKeep(const SKept& kept) noexcept;

  uint32_t m_nKeptWhenEntriesGone = 0;  // nCodeEntriesGone() when they were kept
  std::vector<SKept> m_kept;
};
