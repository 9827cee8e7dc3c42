#pragma once
// The string matching operators of the extended instruction: each takes
// five sub-operations from its first one (general push, string push,
// general and string jump if false, general jump if true).
#include <cstdint>

class CExecContext;

enum : uint8_t {
  kMatchStartsWithLoose = 5,       // [~
  kMatchStartsWithVeryLoose = 10,  // [~~
  kMatchContains = 55,             // [=]
  kMatchContainsLoose = 60,        // [~]
  kMatchContainsVeryLoose = 65,    // [~~]
  kMatchEndsWith = 70,             // =]
  kMatchEndsWithLoose = 75,        // ~]
  kMatchEndsWithVeryLoose = 80,    // ~~]
};

// Runs the matching form of the sub-operation (its jump offset follows);
// false when the sub-operation is none of the matching forms.
bool bRunExtendedMatch(CExecContext* pContext, uint8_t nSubOperation) noexcept;
