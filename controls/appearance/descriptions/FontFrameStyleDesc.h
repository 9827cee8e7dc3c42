#pragma once
// CFontFrameStyleDesc: the edit field's description. After the base it
// holds a font, a content frame, a colour, an inset description and, in a
// tail, an optional extra text style, a word and an image skin frame with
// its image name. Its caption stands beside the content.
#include <cstdint>
#include <memory>

#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/fonts/FieldFont.h"
#include "controls/appearance/frames/ImageSkinFrame.h"
#include "controls/objectmodel/text/TextStyle.h"

class CFontFrameStyleDesc : public CStyleDesc {
 public:
  // Versions 0 to 3; any other first word belongs to an older record (-1)
  // that stores neither the inset description nor the tail.
  static constexpr int32_t kVersionWritten = 3;
  // The word stored between the skin frame and its image name.
  static constexpr int32_t kSkinMarker = 130;

  CFontFrameStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  // The caption keeps the content frame's border and one pixel away; the
  // content frame takes the captioned frame's content.
  void SetRect(const platform::ui::Rect& rect) noexcept override;
  // The captioned frame and the content frame.
  void ResetFramesToPlain() noexcept override;
  // The extra text style, made on first need (the colour word behind grey
  // text centred at the top, on one line); null when memory runs out.
  CTextStyle* pGetExtraTextStyle() noexcept;

  CFieldFont Font;
  CFrameStyle ContentFrame{CFrameStyle::kSunken};
  uint32_t nColour = 0xF4800000;
  CInsetStyleDesc Inset;
  uint32_t bExtraText = 0;
  std::unique_ptr<CTextStyle> pExtraTextStyle;
  uint32_t nWord = 0;
  CImageSkinFrame SkinFrame;

 private:
  bool bWriteTail(CBinaryStream& stream) noexcept;
  void ReadTail(CBinaryStream& stream, int32_t version) noexcept;
  void ReadSkinFrame(CBinaryStream& stream) noexcept;
};
