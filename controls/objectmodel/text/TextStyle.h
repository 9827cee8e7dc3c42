#pragma once
// CTextStyle: the text appearance of captions and contents (background
// colour, rich-text flag, alignments, font with its text colour, multi-line
// flag, text effect) and its record in field descriptions: an optional
// version word (601, or 602 with an effect; none in the oldest records,
// read as 600), four words, the font (font record and its colour word),
// then what the version adds.
#include <cstdint>

#include "controls/objectmodel/containers/LogFontRecord.h"
#include "platform/ui/Types.h"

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
  // The font record alone: the design, then the text colour.
  bool bWriteFont(CBinaryStream& stream) const noexcept;
  static void ReadFont(CBinaryStream& stream, CTextStyle& style) noexcept;
  // Every setting and the cached line height.
  void CopyFrom(const CTextStyle& other) noexcept {
    if (&other != this) *this = other;
  }
  void SetBackColour(uint32_t colour) noexcept { nBackColour = colour; }
  // The font as designed, as a LOGFONTW record.
  void GetLogFont(LogFontRecord* out) const noexcept { *out = font; }
  // Vertical, then horizontal; -1 keeps a value.
  void SetAlignment(int32_t vertical, int32_t horizontal) noexcept {
    if (vertical != -1) nVerticalAlignment = uint32_t(vertical);
    if (horizontal != -1) nHorizontalAlignment = uint32_t(horizontal);
  }

  uint32_t nBackColour = 0xFF000000;
  uint32_t bRichText = 0;
  uint32_t nHorizontalAlignment = 0;  // 0 left, 1 centre, 2 right
  uint32_t nVerticalAlignment = 0;    // 0 top, 1 middle, 2 bottom
  LogFontRecord font{};
  uint32_t nFontColour = 0;  // the text colour, kept with the font
  uint32_t nCachedMeasure = 0;  // the line height; 0: not measured
  uint32_t bMultiLine = 0;
  uint32_t nEffect = 0;  // 0 none; 1-12 copies offset around the text (5-8 on both sides)
  uint32_t nEffectColour = 0x808080;
  uint32_t nEffectColour2 = 0;
  int32_t nMargin = 0;  // indent at the left (right for right-aligned text)
  // Drawing settings, not part of the record.
  platform::ui::Rect rcArea{};  // where the texts are placed
  uint32_t bWordBreak = 1;
  uint32_t bPrefix = 1;    // ampersands mark mnemonics
  uint32_t bClip = 1;      // single-line output is clipped to its rectangle
  uint32_t bKeepLeft = 0;  // multi-line right-aligned text is not drawn flush right
  uint32_t nCodePage = 0;  // 0: none
};
