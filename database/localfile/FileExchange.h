#pragma once
// Whole-file steps of the local file engine's maintenance: two files
// exchanging their names through a temporary name, and a fresh temporary
// base path with empty placeholder files under which a new file set is
// built. Paths are device paths.
#include <string>

#include "database/foundation/EngineFiles.h"

class CXError;

// Afterwards the old path holds the new file and the new path the old
// one; false (the error object filled: a temporary name 28134, a move
// 28124) with both files where they were.
bool ExchangeFiles(const std::u16string& oldPath, const std::u16string& newPath, CXError* error) noexcept;

// Reserves a unique base B in the temporary folder: B + ".fic" exists,
// and B + ".ndx", ".mmo", ".ftx" for the parts asked, all empty, for the
// caller to create the real files over them. The buffer holds B. Raises
// the temporary folder's or name's error, or 28134 when no base could be
// reserved after a bounded number of tries.
void ReserveTempBaseName(char16_t out[kEnginePathChars], bool withIndex, bool withMemo, bool withFullText);

// Raises the single-file error kept in the error object as an internal
// error of the local file engine.
[[noreturn]] void RaiseFileStepError(const CXError& kept);
