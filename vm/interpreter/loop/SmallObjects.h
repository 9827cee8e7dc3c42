#pragma once
// Small routines of the interpreter: the leading number of a version text
// (the managed runtime version of the program settings) and the error of a
// value that cannot be walked.
#include <cstdint>

class CXError;
struct CStackEntry;

// The leading number of a version text ("v12.3" gives 12): 0 for a null or
// empty text, at least 2 otherwise. A lowercase 'v' in front is skipped;
// the digits before the first '.' are read, a number too large for 32 bits
// stays at the largest one.
int32_t nVersionNumber(const char16_t* pszText) noexcept;

// Records error 1135 with the text " (" + the value as text + ")" in the
// error (nothing without one); answers 0.
int SetValueError1135(const CStackEntry& value, CXError* pError) noexcept;
