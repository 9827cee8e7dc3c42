#pragma once
// Error numbers of the virtual machine's table that the interpreter raises,
// and the source-position line that its internal stops carry.
#include <cstdint>

class CXError;

enum : uint32_t {
  kErrInvalidInstruction = 1001,
  kErrNoVariableOfName = 1017,
  kErrCodeNewer = 1050,
  kErrStackExhausted = 1058,
  kErrVariablesNotReady = 1084,
  kErrDivideByZero = 1085,
  kErrListIndex = 1199,
  kErrNotIterable = 1135,  // FOR EACH over a value that holds no collection fitting the loop variable
  kErrNeedsUserInterface = 1130,  // refused in the run mode without user interface
  kErrUnknownComponent = 3005,  // the component number is not in the component table
  kErrWarningUnusedValue = 6001,
};
// Message of the word placed before a line number in the call-stack text.
constexpr uint32_t kMsgLineWord = 6142;
// Message put in front of fatal errors of code kinds 23-26.
constexpr uint32_t kMsgIsolatedCode = 4201;

// Whether an error level is a warning or another special level that is
// reported, never raised (0x10001-0x10006, 0x20001).
bool bIsSpecialLevel(int32_t nLevel) noexcept;

// Adds the detail line "%s, %d" with a source file name and line.
void AddSourceLine(CXError* pError, const char16_t* pszFile, int nLine) noexcept;
// Records code newer than the engine: a feature (kind 1) of the running
// code's version, with the place number shown as "UEL = %d".
void ReportNewFeature(CXError* pError, uint32_t nCodeVersion, uint32_t nPlace) noexcept;
