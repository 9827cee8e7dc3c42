#pragma once
// Error numbers of the virtual machine's table that the calls of language
// elements and the overload choice record, and the detail lines they add.
#include <cstdint>

enum : uint32_t {
  kErrFunctionGaveNoValue = 1005,  // a result was wanted and the function stored none
  kErrNoOverloadFits = 1037,
  kErrBadArgument = 1190,          // message: the argument at a position
  kErrDescriptionUnreadable = 1185,
  kErrComponentOfDatabase = 5002,  // component 1 cannot be had
  kErrCallRefusedHere = 5005,
  kErrComponentOfControls = 5009,  // component 31 cannot be had
};
// Bit of the context's run flags: an empty result is kept (a nested run
// asked for it).
constexpr uint32_t kRunKeepsEmptyResult = 0x2;
// The components whose missing library has its own error.
constexpr uint32_t kComponentDatabase = 1;
constexpr uint32_t kComponentControls = 31;

class CExecContext;

// Sets, in the context's error object, the error of the language function
// (component nKind, element nNumber) that this run cannot call: 5005 with
// its name; a function the machine cannot name gives 5002 for component 1
// and 5009 for component 31 (5005 with no name for the others).
void ReportUnknownElementName(CExecContext* pContext, uint32_t nKind, uint32_t nNumber) noexcept;
// Sets error 1005 (a result was wanted and none came) with the function's
// name and its component and index line.
void ReportFunctionGaveNoValue(CExecContext* pContext, uint32_t nComponent, uint32_t nElement) noexcept;
// After an element call: its arguments leave the stack, and its result
// slot too when no result is wanted; false with 1005 set when a wanted
// result is empty and the run does not keep empty results.
bool bTakeElementResult(CExecContext* pContext, uint32_t nComponent, uint32_t nElement, uint32_t nArgCount,
                        bool bWithResult) noexcept;

// The line naming the function of an element call: component and index.
inline constexpr char16_t kFunctionLine[] = u"Fonction (%d,%d)";
