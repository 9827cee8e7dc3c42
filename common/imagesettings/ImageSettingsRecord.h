#pragma once
// The stored words of image display settings (words 1 to 21) and their
// versioned record, shared by the control library's settings and the image
// component's, so both read and write one format.
#include <cstdint>

class CBinaryStream;

struct ImageSettingsWords {
  static constexpr uint32_t kVersion = 12;
  static constexpr uint32_t kOldestVersion = 9;

  uint32_t nDisplayMode = 1;
  uint32_t nSecondMode = 2;
  int32_t nCells1 = 1, nCells2 = 1;
  uint32_t nDataWord = 0;  // a word of the record, never used as an address
  uint32_t nWord6 = 0, nWord7 = 0, nWord8 = 0, nWord9 = 0, nWord10 = 0;
  uint32_t nTransparentColour = 0x00FF00FF;
  double dZoomX = 1.0, dZoomY = 1.0;
  uint32_t nWord16 = 0, nWord17 = 0, nWord18 = 10, nWord19 = 1, nWord20 = 0, nWord21 = 0;
};

// Version 12, words 1 to 11, the two zoom doubles, words 16 to 21.
bool bWriteImageSettingsRecord(CBinaryStream& stream, const ImageSettingsWords& words) noexcept;
// Reads a record of version 9 (no version word) to 12 or later; a display
// mode 0 or of low word 0xFF reads as 1, a second mode 0 as 1, and words 9
// and 10 are cleared. Answers the version, 0 for a cut record, which
// changes nothing.
uint32_t nReadImageSettingsRecord(CBinaryStream& stream, ImageSettingsWords& words) noexcept;
