#pragma once
// The run options record that decides how the running code handles and
// compares strings: word 0 the string mode (1 or 2: Unicode, any other
// value: 8-bit text), word 1 the flags passed unchanged to the value
// comparisons. A context, the description of a code element, the
// context's project level and the project (for each thread record) each
// hold one; pGetRunOptions picks the one that applies.
#include <cstdint>

class CExecContext;
struct SThreadRecord;

enum : uint32_t { kRunOptionsStringMode = 0, kRunOptionsComparisonFlags = 1 };
enum : uint32_t { kStringModeUnicode = 1, kStringModeUnicodeToo = 2 };

inline bool bUnicodeStrings(const uint32_t* pOptions) noexcept {
  const uint32_t nMode = pOptions[kRunOptionsStringMode];
  return nMode == kStringModeUnicode || nMode == kStringModeUnicodeToo;
}

// Where the records of the compiled code and of the project come from; the
// project installs it.
class IRunOptionsSource {
 public:
  // The options record of the description of the context's current code
  // element, null when it has none.
  virtual const uint32_t* pCodeElementOptions(const CExecContext& context) noexcept = 0;
  // The record the project gives for the thread record; never null.
  virtual const uint32_t* pThreadOptions(const CExecContext& context, SThreadRecord* pThread) noexcept = 0;

 protected:
  ~IRunOptionsSource() = default;
};

// Installs (null: removes) the source.
void InstallRunOptionsSource(IRunOptionsSource* pSource) noexcept;

// The record that applies to the code running in the context, the first
// of: the context's own record when its string mode is not 0; the record of
// the current code element's description when the context's thread record
// belongs to the calling thread; the project-level record when its first
// word is not 0; the project's record for the thread record (8-bit text and
// no flags while no project gives one). Never null.
const uint32_t* pGetRunOptions(const CExecContext& context) noexcept;
