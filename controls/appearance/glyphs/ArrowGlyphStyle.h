#pragma once
// CArrowGlyphStyle: the frame style of an arrow button, which also paints
// its glyph: a filled triangle pointing up, left, down or right, or a plus
// or minus sign, in the colours and shape of the control's current state.
#include <cstdint>

#include "controls/appearance/frames/FrameStyle.h"

class CArrowGlyphStyle : public CFrameStyle {
 public:
  enum Glyph : int32_t { kTriangle = 0, kSign = 1 };
  enum Direction : int32_t { kUp = 0, kLeft = 1, kDown = 2, kRight = 3 };

  CArrowGlyphStyle() noexcept;

  // colours: background, frame, second and glyph colour of the owner.
  void Draw(const SPaintTarget& paint, const uint32_t (&colours)[4], const CFrameStyle& shapeSource,
            int32_t direction, bool pressed, bool disabled, bool forcedState) noexcept;
  void DrawGlyph(const SPaintTarget& paint, int32_t direction, uint32_t colour) noexcept;

  uint32_t nGlyphColour = 0xF4000000;
  int32_t nGlyph = kTriangle;

 private:
  void TakeImageFrom(const CFrameStyle& source) noexcept;
  int32_t nOwnerImageState() const noexcept;
};
