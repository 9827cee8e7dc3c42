#pragma once
// The day and month names of date masks: the client's lists when it does
// not follow the regional settings, the device locale's names when it
// does, else (no client) the library's own names.
#include <cstdint>
#include <string>

class IMaskClient;

// Day 0 Sunday to 6 Saturday, cut at 31 characters.
std::u16string DayName(IMaskClient* client, int32_t day);
// Month 1 to 12, cut at 31 characters.
std::u16string MonthName(IMaskClient* client, int32_t month);
// The four-letter abbreviation a month name is also read by: the device
// locale's abbreviation as it is for a client that follows the regional
// settings, else the name cut as an abbreviation (after three characters,
// after four for a name beginning with "jui"), a name of four kept whole.
std::u16string FourLetterMonthName(IMaskClient* client, int32_t month);
// A name written as a token asks: abbreviated or not, the first letter
// upper-cased (1), lower-cased (2) or as it is (0). The code pages 936, 950
// and 1256 drop the first two characters of a name that code page 1252
// cannot hold before upper-casing.
std::u16string ShapeDayName(std::u16string name, bool abbreviated, int32_t letterCase, uint32_t codePage);
std::u16string ShapeMonthName(std::u16string name, bool abbreviated, int32_t letterCase);
