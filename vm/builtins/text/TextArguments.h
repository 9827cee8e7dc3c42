#pragma once
// Reading the text functions' arguments from a call: a string argument with
// its type code, a list argument from its block of 10-byte entries.
#include <cstdint>
#include <vector>

#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/text/TextCall.h"

// The string argument at a position (from 0); a missing one is empty with
// type 0.
STextArg TextArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position) noexcept;

// The items of a list argument, kept for the call.
class CTextListArgument {
 public:
  CTextListArgument(void* const* arguments, uint32_t position) noexcept;
  STextList List() const noexcept { return {m_items.data(), int32_t(m_items.size())}; }

 private:
  std::vector<STextArg> m_items;
};
// Entries of a list block: {value (4 bytes), type code (16 bits), identity
// (32 bits)}, ended by an entry of type 0.
constexpr uint32_t kListEntrySize = 10;
constexpr uint32_t kListEntryTypeOffset = 4;
constexpr uint32_t kListEntryIdentityOffset = 6;
// Reads a list block (null: empty) into items.
bool bReadTextList(const uint8_t* block, std::vector<STextArg>* items) noexcept;
