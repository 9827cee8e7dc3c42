#pragma once
// The properties of an item that show its null state: 92 whether the item
// is null in the current record, 132 whether it can be null at all. An
// item can be null only in a file whose description manages null values
// and when the item accepts them.
#include <cstdint>
#include <string>

// (file) a file that keeps no null values; (item) an item that accepts none.
inline constexpr uint32_t kErrNullRefused = 71039;
inline constexpr uint32_t kErrItemRefusesNull = 71043;

class CFileDescription;
class CItemDescription;
class CTypedValue;

// Property 92 or 132 as a boolean; raises 72106 naming the item for any
// other number.
void ReadNullProperty(int32_t property, const CItemDescription& item, bool mayBeNull, bool hasValue,
                      CTypedValue* out);
// The null state a write asks for: property 92 only (72106 for any other
// number), a boolean or a 4-byte integer by its number, any other value
// false.
bool bNullAskedBy(int32_t property, const CItemDescription& item, const CTypedValue& value);
// Raises 71039 naming the file when its description manages no null values,
// 71043 naming the item when the item accepts none.
void CheckNullAccepted(const CFileDescription& description, const CItemDescription& item, const std::u16string& file);
