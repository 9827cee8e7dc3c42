#pragma once
// The description of a call that error reports and traces carry to the
// debugger: what happened (an error with a flag, or a message made into an
// error at the current position), one entry per procedure of the context's
// call chain, innermost first, and the entry of the code the context runs.
#include <cstdint>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/native/debugger/DebugRecords.h"

class CExecContext;
class CRunningCode;

// Kinds of description: 1 and 2 carry an error and a flag, 3 a message.
enum : int32_t {
  kDescribeErrorReport = 1,
  kDescribeErrorNotice = 2,
  kDescribeMessage = 3,
};

struct SCallDescription {
  int32_t kind = 0;
  uint32_t flag = 0;  // 0 or 1
  CXError error;
  std::vector<debuglink::SDebugCodeLocation> chain;
  debuglink::SDebugCodeLocation current;
};

// An entry that describes no code yet: a zero word, the identifier, the
// first position and the statement at -1, the second position at 0.
debuglink::SDebugCodeLocation NewCallEntry() noexcept;

// Fills the entry for the code at its current statement; without code (or
// without a code block) the entry stays as it is.
void DescribeProcedure(debuglink::SDebugCodeLocation* pEntry, const CRunningCode* pCode) noexcept;

// Replaces the description's chain with one entry per procedure of the
// context's call chain; false when memory ran out (the chain then holds
// the entries made so far).
bool DescribeCallChain(SCallDescription* pDescription, CExecContext* pContext) noexcept;

// Kinds 1 and 2: the flag (as 0 or 1) and a copy of the error (none when
// null), then the chain and the current code's entry.
bool DescribeCall(SCallDescription* pDescription, int32_t nKind, CExecContext* pContext, bool bFlag,
                  const CXError* pError) noexcept;
// Kind 3: an error of the message, completed with the context's position,
// then the chain and the current code's entry.
bool DescribeCall(SCallDescription* pDescription, CExecContext* pContext, const char16_t* pszMessage) noexcept;
