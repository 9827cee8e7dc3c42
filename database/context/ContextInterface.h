#pragma once
// The face a database context shows the other libraries: its first word
// points to the table of its 644 operations. Each operation takes the
// context and up to six words; the ones a position does not use are
// ignored.
#include <cstddef>
#include <cstdint>

struct IDatabaseContextFace;
using ContextOperation = uintptr_t (*)(IDatabaseContextFace* self, uintptr_t a1, uintptr_t a2, uintptr_t a3,
                                       uintptr_t a4, uintptr_t a5, uintptr_t a6);

inline constexpr size_t kContextOperationCount = 644;
inline constexpr uint32_t kContextInterfaceVersion = 7733342;
inline constexpr uint32_t kContextOldestCompatibleVersion = 3145797;

// Positions the other libraries call by number.
enum ContextPosition : uint32_t {
  kOpGetInterfaceVersion = 0,
  kOpGetOldestCompatibleVersion = 1,
  kOpGetComponentNumber = 2,
  kOpReleaseNoCaller = 6,
  kOpCreateFile = 31,
  kOpCloseAll = 58,
  kOpSetFileMode = 96,
  kOpOpenFile = 101,
  kOpOpenAnalysis = 102,
  kOpTestLockError = 142,
  kOpTestError70010 = 143,
  kOpAddRef = 151,
  kOpGetLastError = 265,
  kOpSetVMLink = 296,
  kOpGetExecContext = 383,
  kOpGetCore = 397,
  kOpGetContextNumber = 451,
  kOpRelease = 562,
  kOpGetVMLink = 568,
};

struct IDatabaseContextFace {
  const ContextOperation* pOperations;
};

// The table every context carries.
const ContextOperation* ContextOperations() noexcept;
