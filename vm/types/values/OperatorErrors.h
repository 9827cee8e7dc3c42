#pragma once
// Reporters that turn the failure of a value operation or of a property
// access into an error of the virtual machine.
#include <cstdint>

class CExecContext;
class CValueType;
class CXError;
struct CStackEntry;

// Error numbers of the virtual machine's table raised here.
enum : uint32_t {
  kErrInvalidOperation = 1035,
  kErrOperatorTypes = 1036,
  kErrOutOfRangeWarning = 1026,
  kErrNoMemory = 1063,
  kErrDivisionByZero = 1085,
  kErrPropertyOutOfRange = 1095,
  kErrPropertyNotAvailable = 1102,
  kErrNegativeTime = 1103,
  kErrInvalidDate = 1104,
  kErrByteOutOfRange = 1105,
  kErrImpreciseWarning = 1172,
  kErrOddByteCountWarning = 1181,
};

// Message numbers of the logical operators' names.
enum : uint32_t { kMessageLogicalAnd = 25216, kMessageLogicalOr = 25218 };

// Turns a failed value operation's result code into an error in pError:
// answers 1 when the caller may go on (no error, or a warning), 0 when the
// operator failed. Either operand's type and its slot may be null (a unary
// operator gives no second type).
int ReportOperatorFailure(CXError* pError, const char16_t* pszOperator, int nCode, const CValueType* pFirst,
                          const CStackEntry* pFirstData, const CValueType* pSecond,
                          const CStackEntry* pSecondData) noexcept;
// The same, except that result code 5 is a warning that never touches
// pError: when the context reports warnings, warning 1181 goes to the
// context's reporter of special levels.
int ReportOperatorResult(CExecContext* pContext, CXError* pError, const char16_t* pszOperator, int nCode,
                         const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                         const CStackEntry* pSecondData) noexcept;
// The same with the operator's name from a message of the virtual machine.
int ReportLogicalOperatorError(CExecContext* pContext, CXError* pError, uint32_t nMessage, int nCode,
                               const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                               const CStackEntry* pSecondData) noexcept;
// Error 1102: the property does not exist for the value type.
void ReportPropertyNotAvailable(CXError* pError, int32_t nProperty, const CValueType& type) noexcept;
// Error 1095: the value lies outside minimum..maximum.
void ReportPropertyOutOfRange(CXError* pError, int32_t nProperty, int32_t nValue, int32_t nMinimum,
                              int32_t nMaximum) noexcept;
// An error of the table with the parameter 1024, which the errors without
// a text of their own carry. Nothing without an error object.
void SetVmErrorNumber(CXError* pError, uint32_t nId) noexcept;
