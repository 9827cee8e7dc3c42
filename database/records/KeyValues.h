#pragma once
// Key values of searches: the successor of a key (for exclusive bounds and
// generic searches) by the kind of its item, and the predecessor of a
// byte-comparable key. Byte keys count big-endian, with carry.
#include <cstdint>
#include <string>
#include <vector>

struct SDateTime;

// Plus one with carry; false (unchanged) when every byte is 0xFF.
bool bIncrementKey(uint8_t* bytes, uint32_t n) noexcept;
// Minus one with borrow; false (unchanged) when every byte is 0.
bool bDecrementKey(uint8_t* bytes, uint32_t n) noexcept;
// The successor of a Unicode text compared by collation: U+FFFF appended.
std::u16string SuccessorOfText(const std::u16string& text);
// The successor of a date-time at its precision: 1-4 add 1000, 100, 10, 1
// years; 5-6 add 10, 1 months; 7-8 add 10, 1 days; 9-17 add 36,000,000 down
// to 1 milliseconds (the day carried). False for another code or when the
// date leaves the calendar.
bool bDateTimeSuccessor(SDateTime* value, uint32_t precision) noexcept;
