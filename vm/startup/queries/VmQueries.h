#pragma once
// Numbers of the machine's numbered query (CVM::pQuery) and the errors of
// its type lookups.
#include <cstdint>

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
  kQueryDescriptionOperation = 15,
};

enum : uint32_t {
  kErrClassNotAvailable = 3309,
  kTypeByNameMessage = 7471,
  kTypeByNameUel = 124,
};
