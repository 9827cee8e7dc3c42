#pragma once
// CTextStyle: the text appearance of captions and contents (colour, layout
// switch, alignments, font, multi-line flag, text effect) and its block in
// field descriptions: an optional version word (601, or 602 with an
// effect; none in the oldest blocks, read as 600), four words, the font
// (font record and one word), then what the version adds.
#include <cstdint>

#include "controls/objectmodel/containers/LogFontRecord.h"

class CBinaryStream;

class CTextStyle {
 public:
  static constexpr uint32_t kOldestVersion = 600;
  static constexpr uint32_t kVersion = 601;
  static constexpr uint32_t kVersionWithEffect = 602;

  // Reads one block into the style; a block cut short leaves what it
  // could not read unchanged.
  static CBinaryStream& Read(CBinaryStream& stream, CTextStyle& style) noexcept;
  bool bWrite(CBinaryStream& stream) const noexcept;

  uint32_t nTextColour = 0;
  uint32_t nRenderingSwitch = 0;
  uint32_t nVerticalAlignment = 0;
  uint32_t nHorizontalAlignment = 0;
  LogFontRecord font{};
  uint32_t nFontWord = 0;
  uint32_t nCachedMeasure = 0;
  uint32_t bMultiLine = 0;
  uint32_t nEffect = 0;  // 0 none; 1-5 outline kinds drawn in the effect colours
  uint32_t nEffectColour = 0;
  uint32_t nEffectColour2 = 0;
};
