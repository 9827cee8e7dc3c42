#pragma once
// The part properties of a date, time, date-time or duration variable, one
// reader and one writer per part, as the property access of variables calls
// them by property number. Readers give a 32-bit integer entry; writers take
// the new part. Both answer false after reporting an error (the part does
// not exist for the variable's code, or the value is out of the part's range).
#include <cstdint>

class CVariable;
class CXError;
struct CStackEntry;

bool bGetDatePartYear(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetDatePartMonth(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetDatePartDay(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetTimePartHour(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetTimePartMinute(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetTimePartSecond(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;
bool bGetTimePartMillisecond(CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept;

bool bSetDatePartYear(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetDatePartMonth(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetDatePartDay(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetTimePartHour(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetTimePartMinute(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetTimePartSecond(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
bool bSetTimePartMillisecond(CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept;
