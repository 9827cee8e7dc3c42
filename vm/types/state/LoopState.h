#pragma once
// The state of the innermost FOR or FOR EACH loop of the running code. The
// counter, limit and step are reached through pointers, so that a counter
// may be a local variable, an enclosing loop's counter or the loop's own.
#include <cstddef>
#include <cstdint>

struct SLoopState {
  int32_t nCounter;          // the loop's own counter (or the FOR EACH element number)
  uint32_t nOperand;         // copied from the instruction by the forms that carry it
  uint32_t anWork1[7];       // words 2-8: element count, accepted count, iterator, ...
  int32_t* pCounter;  // set only once pLimit and pStep are
  int32_t* pLimit;
  int32_t* pStep;
  int32_t nLimit;
  int32_t nStep;
  double* pRealCounter;
  double* pRealLimit;
  double* pRealStep;
  uint32_t nWork2;
  double dLimit;
  double dStep;
  char16_t* m_pszLoopFile;  // FOR EACH over a data file: owned copy of its name
  char16_t* m_pszLoopKey;   // and of the key item name (may be null)
  uint32_t nFileNumber;
  uint32_t nBrowseResult;
  uint32_t nFlags;  // m_nLoopFlags
  uint32_t nWork3;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(SLoopState) == 112);
static_assert(offsetof(SLoopState, pCounter) == 36 && offsetof(SLoopState, dLimit) == 72);
#endif

// Bits of SLoopState::nFlags.
enum : uint32_t {
  kLoopDirection = 0x1,  // FOR EACH over a data file: the browse direction
  kLoopFirstPassMade = 0x10000,
  kLoopPreparedBrowse = 0x20000,
};
