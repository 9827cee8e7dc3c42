#pragma once
// CTextBoxStyleDesc: the spin button's description. After the base it
// holds four colour words (the buttons' background, frame, second and
// glyph colours), a border flag, a text and a frame. Its record marks with
// 0xFBADC0DF that a sized text follows (0xFBADC0DE: none); records written
// before the marker start with the first word.
#include <cstdint>
#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"

class CTextBoxStyleDesc : public CStyleDesc {
 public:
  static constexpr uint32_t kMarker = 0xFBADC0DE, kMarkerWithText = 0xFBADC0DF;
  static constexpr int32_t kWords = 4;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override {
    CStyleDesc::SetImage(owner, image);
    TextFrame.SetImage(owner, image);
  }

  // The buttons' background is the main colour.
  uint32_t& MainColour() noexcept override { return Words[0]; }

  uint32_t Words[kWords] = {};
  uint32_t bBorder = 0;  // set: the captioned frame takes shape 3 when read
  std::u16string pszText;
  CFrameStyle TextFrame;
};
