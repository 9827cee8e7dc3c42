#pragma once
// Settings of a description that the data file header keeps and that the
// engine carries unchanged between the file and the description: the
// directory texts, option bytes, cipher modes, creation time and the
// description's extension block of the file, and per item its fixed text,
// item word, element flags, flag word, type texts and extra text.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kStoredItemTextSize = 33;

struct SStoredFileFields {
  std::u16string directoryA, directoryB, directoryC, directoryF;
  std::u16string textD, textE;
  uint8_t optionG = 0, optionH = 0, optionK = 0;
  uint8_t cipherModes[3] = {};  // data, index, memo
  uint8_t mode3Flags = 0;       // bits 0, 1, 2: data, index, memo
  uint32_t creationTime = 0;    // seconds since 1970 UTC
  std::vector<uint8_t> extensionData;  // the extension block after its byte count
};

struct SStoredItemFields {
  uint8_t text[kStoredItemTextSize] = {};
  uint16_t word = 0;
  std::vector<uint8_t> elementFlags;  // bits 7 and 6 per element; missing ones have both set
  uint32_t flagWordRest = 0;          // flag word bits that are no option of the item
  std::vector<uint8_t> flagEntries;   // 12-byte entries of a memo item with flag bit 30
  std::u16string firstTypeText, secondTypeText, extraText;
};
