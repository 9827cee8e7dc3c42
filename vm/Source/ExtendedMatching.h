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

// Whether a sub-operation is one of the matching forms.
bool bIsExtendedMatch(uint8_t nSubOperation) noexcept;
// Runs the matching form of the sub-operation (its jump offset follows).
void RunExtendedMatch(CExecContext* pContext, uint8_t nSubOperation) noexcept;
