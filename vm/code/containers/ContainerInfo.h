#pragma once
// The information block of a library container, field by field, and the
// reader of its decoded bytes.
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;

struct SContainerInfo {
  std::u16string texts[16];  // info texts 1 to 15 (index 0 unused)
  std::vector<uint8_t> data1;
  std::vector<uint8_t> libraryList;
  std::vector<uint8_t> data3;
  uint32_t requiredRuntime = 2000;
  uint32_t numberA = 0, numberB = 0, numberC = 0, numberD = 0, numberE = 0;
  uint32_t numberF = 0, numberH = 0, numberI = 0;
  uint64_t stamp = ~0ull;
  std::u16string shortText;  // at most 10 characters
  uint8_t identity[16] = {};
  uint32_t options = 0;
  uint16_t smallNumbers[3] = {};
  uint64_t valueG = 0;
  uint64_t data2Offset = 0;
  uint32_t data2Size = 0;
  std::vector<uint32_t> numberList;
  uint32_t characterMode = 2;
  uint32_t attributeWord = 16;
};

// Reads the decoded block of a container of version V. False when the block
// ends before a field it must hold.
bool bReadContainerInfo(CBinaryStream& block, uint32_t version, SContainerInfo& info);

// A stream string (record or 8-bit text in code page 1252) at the cursor.
bool bReadText(CBinaryStream& block, std::u16string& text);
