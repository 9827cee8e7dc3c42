#pragma once
// A project's regional settings for one nation: how numbers, currencies,
// dates and byte sizes are written there, as the project description stores
// them (one record per nation in its regional settings list).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDescriptionInput;

struct SNumberFormat {
  uint32_t digits = 0;
  uint32_t leadingZero = 0;
  uint32_t grouping = 0;
  std::u16string n3;
  std::u16string decimalSeparator;
  std::u16string thousandSeparator;
  uint32_t negativeOrder = 0;
  bool operator==(const SNumberFormat&) const = default;
};

struct SCurrencyFormat {
  uint32_t digits = 0;
  uint32_t leadingZero = 0;
  uint32_t grouping = 0;
  std::u16string decimalSeparator;
  std::u16string thousandSeparator;
  uint32_t positiveOrder = 0;
  uint32_t negativeOrder = 0;
  std::u16string symbol;
  uint32_t wordC0 = 0;
  bool operator==(const SCurrencyFormat&) const = default;
};

struct SDateFormat {
  std::vector<std::u16string> listA;
  std::u16string format;
  std::vector<std::u16string> listB;
  std::u16string timeText;  // T
  uint32_t word = 1;
  std::u16string dayNames;    // Monday first, separated by ";"
  std::u16string monthNames;  // January first
  bool operator==(const SDateFormat&) const = default;
};

// A numbered text of a record (kept in the stored order).
struct SRegionalText {
  uint32_t number = 0;
  std::u16string text;
  bool operator==(const SRegionalText&) const = default;
};

struct SRegionalSettings {
  uint32_t version = 0;
  uint32_t nation = 0;
  uint32_t characterSet = 1;
  uint32_t wordG1 = 1;
  std::u16string sizeUnits;  // byte to terabyte, separated by ";"
  SNumberFormat number;
  SCurrencyFormat currency;
  std::u16string c1, c2, c3;
  std::vector<std::u16string> listC;
  SDateFormat date;
  std::u16string e1;
  // Flags of the number, currency, C and date blocks and of the general fields.
  std::array<uint32_t, 5> blockFlags{0, 0, 0, 0, 0};
  uint64_t valueV8 = 0;
  std::u16string localeString;
  uint32_t localeId = 0;
  uint32_t localeWord = 0;
  std::vector<SRegionalText> numberedTexts;
  bool loaded = false;

  // The text of a number (binary search: the texts are stored by number),
  // or null.
  const std::u16string* pNumberedText(uint32_t number) const noexcept;
  bool operator==(const SRegionalSettings&) const = default;
};

// Reads one record (its sized block); false when it does not read.
bool bReadRegionalSettings(CDescriptionInput& input, SRegionalSettings& record);
