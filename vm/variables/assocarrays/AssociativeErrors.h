#pragma once
// Errors of the associative arrays, in the virtual machine's error table.
#include <cstdint>
#include "vm/types/values/OperatorErrors.h"

class CXError;

enum : uint32_t {
  kErrAssocNoMemory = kErrNoMemory,
  kErrAssocNotAssignable = 1053,
  kErrAssocPropertyBound = 1096,
  kErrAssocNotComparable = 2317,
  kErrAssocBadPair = 2332,
  kErrAssocKeyAbsent = 3201,
  kErrAssocNoOccurrences = 3202,  // 1, occurrence + 1
  kErrAssocDuplicateAbsent = 3203,
  kErrAssocOccurrenceBeyond = 3204,  // entries, occurrence + 1
  kErrAssocNeedsUniqueKeys = 3205,
  kErrAssocNotInLoop = 3206,
  kErrAssocKeyPresent = 3208,
  kErrAssocBadKeyType = 3209,
  kErrAssocDifferentDescription = 3210,
};

// Sets an error; inserts are 32-bit numbers or wide texts as the message expects.
void SetAssocError(CXError* pError, uint32_t nId, ...) noexcept;
// Error 3209 with the key type's display name and the line "UEL = 95".
void ReportBadKeyType(CXError* pError, uint16_t nKeyType) noexcept;
// A key that does not convert to the key type, with the line "UEL = 96".
void ReportKeyConversionFailure(CXError* pError, uint16_t nFrom, uint16_t nKeyType) noexcept;
