#pragma once
// Sums of a column or a member and the text forms of arrays: join into a delimited text
// and split a delimited text into the elements.
#include <cstdint>
#include <string>

class CArray;
class CExecContext;
class CXError;
struct CStackEntry;

// Sum of a 1-based column (-1 or 1 for one dimension) into *pResult: 32-bit
// when it fits, else 64-bit for integers; the type itself for reals and
// durations. *pnRows gets the number of rows added. kCollectionNotSupported
// for element types that cannot be summed, kCollectionFailed on errors.
uint32_t nSumColumn(const CArray& array, int32_t nColumn, CStackEntry* pResult, int32_t* pnRows,
                    CXError* pError) noexcept;
// The same over a member path of a one-dimension array of structures or
// class instances (2311 otherwise; 2405 for an unknown path); rows whose
// instance or structure is missing or being destroyed are skipped and not
// counted. kCollectionNotSupported without the interpreter's member parse.
uint32_t nSumMember(const CArray& array, const char16_t* pszPath, CStackEntry* pResult, int32_t* pnRows,
                    CExecContext* pContext, CXError* pError) noexcept;

// Each element as text, the column separator between the elements of a row
// (two dimensions) and the row separator before each new row.
bool bJoin(const CArray& array, const std::u16string& columnSeparator, const std::u16string& rowSeparator,
           std::u16string* pOut, CExecContext* pContext, CXError* pError) noexcept;
// Rows are cut at the row separator and, for two dimensions, columns at the
// column separator (counted in the first row); the array is redimensioned
// and each piece stored into its element through a conversion.
bool bSplit(CArray& array, const std::u16string& text, const std::u16string& columnSeparator,
            const std::u16string& rowSeparator, CExecContext* pContext, CXError* pError) noexcept;
