#pragma once
// Errors that the variables raise, in the virtual machine's error table.
#include <cstdint>

class CValueType;
class CXError;

enum : uint32_t {
  kErrNotAssignableType = 1053,  // the value's type cannot be assigned here
  kErrCompoundSubtract = 1013,
  kErrCompoundAdd = 1014,
  kErrVariableConversion = 1021,
  kErrNothingToRelease = 1041,
  kErrNoPropertyBinding = 1056,  // the class binds no property
  kErrNoDescription = 1081,
  kErrAlreadyProperty = 1096,    // the object already designates a property
  kErrTimeArithmetic = 1103,
  kErrDateArithmetic = 1104,
  kErrPartOutOfRange = 1105,
  kErrReadOnly = 1149,
  kErrReadRefused = 1150,
  kErrResetRefused = 1162,
  kErrCompoundNotPossible = 1163,
  kErrMemberNotFound = 1180,
  kErrCannotAdopt = 1192,
  kErrElementNotUsable = 1198,  // an element reference designates no usable object
  kErrAutomationAssign = 1200,
  kErrDynamicArrayKind = 2305,
  kErrBufferAccess = 2607,
  kErrBufferAccessEx = 2608,
  kErrNewerRuntimeNeeded = 3010,
  kErrFunctionNotOnPlatform = 5005,
  kErrVariableNotOnPlatform = 5008,
  kErrCodeTooRecent = 1050,
};

// Sets an error of the virtual machine's table; inserts are wide texts or
// 32-bit numbers as the message expects. Nothing when pError is null.
void SetVmError(CXError* pError, uint32_t nId, ...) noexcept;
// Sets an error whose inserts are the operator text (when given) and the
// display name of the value type.
void SetVmErrorWithTypeName(CXError* pError, uint32_t nId, const char16_t* pszOperator,
                            const CValueType& type) noexcept;
// The property refusals of the operator layer (1102 naming the property and
// the type, 1095 with the range), silent without an error object.
void ReportPropertyRefused(CXError* pError, int32_t nProperty, const CValueType& type) noexcept;
void ReportPropertyRange(CXError* pError, int32_t nProperty, int32_t nValue, int32_t nMinimum,
                         int32_t nMaximum) noexcept;
// Byte access refused: 2607 naming the format, or 2608 without one.
void ReportByteAccessRefused(CXError* pError, const char16_t* pszFormat) noexcept;
// A value of code nFrom could not be converted to the type nTo.
void ReportConversionFailure(CXError* pError, uint16_t nFrom, uint16_t nTo) noexcept;
// The compiled code uses something this runtime does not know (reasons 5
// property set, 6 property get, 145 redimension).
void ReportCodeTooRecent(CXError* pError, uint32_t nReason) noexcept;
