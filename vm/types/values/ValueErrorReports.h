#pragma once
// The other reporters of the value system's failures: members given a value
// of the wrong type or out of range (named from the member-name table),
// operators refused for their operand types (named from the operator-name
// table or by their symbol), the result codes of conversions, internal
// errors at a call site and unknown elements. Each does nothing without an
// error object.
#include <cstdint>

class CExecContext;
class CValueType;
class CXError;
struct CStackEntry;

enum : uint32_t {
  kErrUnknownElement = 1017,
  kErrUnaryOperatorType = 1163,
  kErrInternalAt = 3016,
  kInternalAtParameter = 2816,
  kErrCarriedObjectError = 114,
};

// Members whose values the machine checks; 0-5 are the parts of dates and
// times.
enum : int32_t {
  kMemberYear = 0,
  kMemberMonth = 1,
  kMemberDay = 2,
  kMemberHour = 3,
  kMemberMinute = 4,
  kMemberSecond = 5,
  kMemberCount = 39,
};
// Operators named by number: 0 logical AND, 1 logical OR, 3 modulo.
enum : int32_t { kOperatorAnd = 0, kOperatorOr = 1, kOperatorModulo = 3, kOperatorCount = 18 };

// The message number naming a member or an operator; 0 out of range.
uint32_t nMemberNameMessage(int32_t nMember) noexcept;
uint32_t nOperatorNameMessage(int32_t nOperator) noexcept;

void ReportMemberTypeError(CXError* pError, int32_t nMember, uint16_t nTypeCode) noexcept;
void ReportMemberValueTypeError(CXError* pError, int32_t nMember, const CValueType& type) noexcept;
void ReportMemberRangeError(CXError* pError, int32_t nMember, int32_t nValue, int32_t nMinimum,
                            int32_t nMaximum) noexcept;

// 1036 with the operator and both type names; 1163 with one.
void ReportBinaryOperatorTypes(CXError* pError, const char16_t* pszOperator, const CValueType& first,
                               const CValueType& second) noexcept;
void ReportUnaryOperatorType(CXError* pError, const char16_t* pszOperator, const CValueType& type) noexcept;
// The operator's name from the operator-name table, then the operator
// result report of OperatorErrors.h; 1 when execution may go on.
int ReportOperatorFailureByNumber(CExecContext* pContext, CXError* pError, int32_t nOperator, int nCode,
                                  const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                                  const CStackEntry* pSecondData) noexcept;

// Turns a conversion's result code into an error; answers the code to use
// from then on (104 for every failure without its own error).
int ReportConversionResult(int nCode, const CStackEntry* pSource, const CValueType& source,
                           const CValueType& target, CExecContext* pContext, CXError* pError) noexcept;

// 3016 (2816), the text of a message with its parameters, "UEL = %d".
void ReportInternalErrorAt(CXError* pError, int32_t nUel, uint32_t nMessage, ...) noexcept;
// 1017 with the name (empty when none); nothing for kind 3.
void ReportUnknownElement(CXError* pError, int32_t nKind, const char16_t* pszName) noexcept;
