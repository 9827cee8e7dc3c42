#pragma once
// CFontSetStyleDesc: the chart field's description, the image field's with
// five fonts and, in a tail, seven colours. Its caption is multi-line and
// shows ampersands as they are.
#include <cstdint>

#include "controls/appearance/descriptions/PlainStyleDesc.h"
#include "controls/appearance/fonts/FieldFont.h"

class CFontSetStyleDesc : public CInsetHolderStyleDesc {
 public:
  // Versions 1001 to 1099; any other first word belongs to a record of
  // 1000, the image field's record alone.
  static constexpr int32_t kVersionWritten = 1003, kOldestVersion = 1000, kNewestVersion = 1099;
  static constexpr int32_t kFonts = 5, kColours = 7;
  static constexpr uint32_t kNoColour = 0xFBADC0DE;

  CFontSetStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  // Fonts 1 to 4 by index; null for any other.
  CFieldFont* pGetFont(int32_t index) noexcept { return index >= 1 && index < kFonts ? &Fonts[index] : nullptr; }

  CFieldFont Fonts[kFonts];
  uint32_t Colours[kColours] = {kNoColour, kNoColour, kNoColour, kNoColour, kNoColour, kNoColour, kNoColour};

 private:
  void ReadFonts(CBinaryStream& stream) noexcept;
};
