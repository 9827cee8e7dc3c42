#pragma once
// The record test of a filter read from its condition text: comparisons of
// an item of the file with a value, joined by AND and OR (also written ET
// and OU), turned by NOT (PAS) and grouped in parentheses:
//   Age >= 6 AND (Name = 'Mor' OR NOT Name < "B")
// The operators are =, <>, <, <=, > and >=; a value is a number or a text
// between single or double quotes (a doubled quote stands for one). Texts
// compare by their characters, numbers by their values. A malformed text,
// an item the file does not have, or a value of the other kind than the
// item's raises 72316 with the character position.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/datasource/FileDataSource.h"

class CFileDescription;

inline constexpr uint32_t kErrConditionSyntax = 72316;

// Stored bytes of an item at the ends of a range (empty: open end).
struct SValueRange {
  std::vector<uint8_t> lower, upper;
};

struct SFilterCondition {
  RecordCondition test;
  std::u16string firstItem;  // the item compared first in the text
  // When every record the test keeps has its first item within one of
  // these ranges (alternatives of comparisons on that item): the ranges,
  // ends included; empty otherwise.
  std::vector<SValueRange> ranges;
};

// A text of spaces and tabs alone (or an empty one): no condition.
bool bIsBlankCondition(std::u16string_view text) noexcept;

// An empty or blank text gives no test.
SFilterCondition ReadFilterCondition(std::u16string_view text, const CFileDescription& description);
