#pragma once
// Arrays of one or two dimensions as text, filled from a text, and searched
// for a value. A one-dimension array is one column; a two-dimension array
// gives a line per row.
#include <cstdint>
#include <string>
#include <string_view>

class CArray;
class CExecContext;
class CXError;
struct CStackEntry;

inline constexpr std::u16string_view kDefaultColumnSeparator = u"\t";
inline constexpr std::u16string_view kDefaultLineSeparator = u"\r\n";

// The elements as text, the column separator between the elements of a
// line, the line separator between lines. Errors 2301 (no array) and 2310
// (another shape).
bool ArrayToText(CArray* pArray, std::u16string_view columnSeparator, std::u16string_view lineSeparator,
                 std::u16string* pOut, CExecContext* pContext, CXError* pError) noexcept;
// Sizes the array to the text's lines (and, for two dimensions, to its
// widest line) and stores the pieces as texts.
bool TextToArray(std::u16string_view text, CArray* pArray, std::u16string_view columnSeparator,
                 std::u16string_view lineSeparator, CExecContext* pContext, CXError* pError) noexcept;
// The words of the text (runs of letters and digits), one per element (one
// per row of a two-dimension array, in its first column).
bool WordsToArray(std::u16string_view text, CArray* pArray, CExecContext* pContext, CXError* pError) noexcept;
// The 1-based element (one dimension) or row (two dimensions) holding the
// value, -1 when none does.
bool ArrayFind(CArray* pArray, CStackEntry& value, int32_t* pIndex, CExecContext* pContext, CXError* pError) noexcept;
