#pragma once
// Numbers of the machine's numbered query (CVM::pQuery) and the errors of
// its type lookups.
#include <cstdint>
#include <string>

class CDebuggerLink;
class CProjectDescription;

enum : uint32_t {
  kQueryAnalysisFile = 1,
  kQueryDescribedMode = 2,
  kQueryRunMode = 3,
  kQueryCharacterSet = 4,
  kQuerySetAnalysisOption = 6,
  kQueryFatalBoxShown = 8,
  kQueryPreciseLocalTime = 9,
  kQueryApplicationObject = 10,
  kQueryDebuggerActive = 11,
  kQueryDatabaseMode = 15,
};

enum : uint32_t {
  kErrClassNotAvailable = 3309,
  kTypeByNameMessage = 7471,
  kTypeByNameUel = 124,
};

// Query 1: the description's analysis file (the run-mode-20 variant when
// asked), kept in cache so that the answer outlives the call; null without
// a description or without an analysis. The cache is written only when the
// file differs, so that an earlier answer of the same file stays valid.
const char16_t* pszAnalysisFileAnswer(const CProjectDescription* description, bool runMode20,
                                      std::u16string& cache) noexcept;
// Query 15: with the argument 1, the database mode of the description (the
// word its settings interface answers at position 31, and hands to the
// database engine), or 1 without a description; 0 for any other argument.
uintptr_t nDatabaseModeAnswer(const CProjectDescription* description, uintptr_t argument) noexcept;
// The active debugger link of the project the calling thread's code runs
// in (query 11 and the host's window queries); null without one.
CDebuggerLink* pCurrentDebuggerLink() noexcept;
