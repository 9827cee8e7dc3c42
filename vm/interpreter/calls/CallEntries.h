#pragma once
// Calls through the call entries of the running code block. An entry names
// a procedure by the element's numbers and the code number, or by a name
// and the name of its class; the numbers of a named entry are all ones.
#include <cstdint>

class CExecContext;
class CXError;
struct SCodeBlock;

enum : uint32_t { kErrEntryNotResolved = 1052 };

struct SCallEntry {
  uint32_t nCode = 0;       // the code number of the element's procedure
  uint32_t nComponent = 0;  // the element's two identifier words
  uint32_t nElement = 0;
  const char16_t* pszName = nullptr;       // the element's name
  const char16_t* pszClassName = nullptr;  // the name of its class
};

// Word i of a call entry.
uint32_t nEntryWord(const uint8_t* pEntry, uint32_t i) noexcept;
// The text word i of an entry of the block names: true with null for 0
// (no text) or with the text when it is one of the block's texts; false
// for any other address (damaged code).
bool bEntryText(const SCodeBlock& block, const uint8_t* pEntry, uint32_t i, const char16_t** ppszText) noexcept;

// Entry n of the block's call table of entries of the given size; null
// when the table has no whole entry of that number.
uint8_t* pCallTableEntry(const SCodeBlock& block, uint32_t nEntry, uint32_t nEntrySize) noexcept;

// Whether the running code's own slots (above its run's floor) hold a
// call's frame (result slot, arguments, count) with the given number of
// slots above it.
bool bCallFrameOnStack(const CExecContext* p, uint32_t nAbove) noexcept;

// Entry n of the block's call table; false (error 1001 set) when the table
// has no whole entry of that number or a name word names no text.
bool bReadCallEntry(const SCodeBlock& block, uint32_t nEntry, SCallEntry* pEntry, CXError* pError) noexcept;

// Calls the procedure of entry n with the frame on the stack (result slot,
// arguments, count) and the instruction's call flags; the resolving form
// keeps the procedure it found for the next run of the entry. 1 done, 0
// failure with the error pending in the context.
int32_t nCallThroughEntry(CExecContext* p, uint32_t nEntry, uint32_t nCallFlags) noexcept;
int32_t nCallThroughEntryResolving(CExecContext* p, uint32_t nEntry, uint32_t nCallFlags) noexcept;

// The service operations: 57 and 58 (two leading operands, then the entry
// and the flags), 62 and 63 (the entry and the flags).
void CallThroughEntryOperation(CExecContext* p, bool bLeadingOperands, bool bResolving) noexcept;
