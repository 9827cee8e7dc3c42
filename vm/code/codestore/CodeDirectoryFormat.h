#pragma once
// The layout of a code directory: its header and the entries in front of
// its extra part and code data, shared by the store's directory reader and
// the debugger's code replacement.
#include <cstdint>
#include <memory>
#include <vector>

#include "vm/code/codestore/CodeEntry.h"

class CBinaryStream;

struct SDirectoryHeader {
  uint32_t nVersion = 0;
  uint32_t nEntryVersion = 0;
  uint32_t nLibraryWord = 0;
  uint32_t nCount = 0;
};

// False for a wrong marker, a version below 6 or entries above version 18.
bool bReadDirectoryHeader(CBinaryStream& stream, SDirectoryHeader& header) noexcept;

// Reads the header's entries bound to the source; null when they are read,
// else the line that says what is wrong.
const char16_t* pszReadDirectoryEntries(CBinaryStream& stream, const SDirectoryHeader& header,
                                        const std::shared_ptr<CCodeSource>& source,
                                        std::vector<std::unique_ptr<CCodeEntry>>& entries) noexcept;
