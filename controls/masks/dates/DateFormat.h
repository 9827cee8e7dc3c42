#pragma once
// Date parts written by a mask and read back from a text by a mask.
#include <cstdint>
#include <string>

#include "controls/masks/dates/DateTokens.h"

class IMaskClient;

// What formatting and parsing need besides the mask.
struct DateContext {
  DateRows rows = DateRows::kDate;
  IMaskClient* client = nullptr;
  uint32_t codePage = 0;
  int32_t lowestYear = 1900;
};

// Options of parsing.
enum DateParseOption : uint32_t {
  kParseForEdit = 1,
  kParseLiteralsMatch = 2,
  kParseYearsAround50 = 4,
  kParseStrictEnd = 16,
};

std::u16string FormatDate(const DateParts& parts, const std::u16string& mask, bool editMode,
                          const DateContext& context);
// False for a text that does not read as a date or time by the mask.
bool ParseDate(const std::u16string& text, const std::u16string& mask, uint32_t options,
               const DateContext& context, DateParts* parts);
// The morning and afternoon designators (the client's, else "AM" and "PM").
void Designators(IMaskClient* client, std::u16string* morning, std::u16string* afternoon);
// Fills in the day of week of a complete date.
void ComputeDayOfWeek(DateParts* parts);
