#pragma once
// Copies of a field made at run time: the source's description read into a
// new field of the same kind, in the source's window or in another window
// named before a point of the new name, at a place of its own or the
// source's, with the source's size and visibility; and copies of a table's
// column, added to its table.
#include <cstdint>
#include <string>

class CField;
class CTable;
class CTableColumn;
class CXError;

// The place a clone keeps from its source.
inline constexpr int32_t kSourcePlace = -1;

// The new field; null after raising 10462 (no source or no window of it),
// 10125 (no new name), 10469 (no window of the prefix) or 10122 (the name is
// used in the target window). The place is in the target window's client
// coordinates; with x or y kSourcePlace the clone takes the source's place.
CField* pCloneField(const char16_t* sourceName, const char16_t* newName, int32_t x, int32_t y, CXError* error) noexcept;

// The copy of column `number` of the table: a column of the same kind read
// from the source's description, named `newName` and added last (the
// table's rows go, as with any column added); null after raising 10469 (a
// point in the new name) or 10122 (a column of the table has the name).
CTableColumn* pCloneColumn(CTable& table, int32_t number, const std::u16string& newName, CXError* error) noexcept;
