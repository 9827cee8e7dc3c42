#pragma once
// CKindStyleDesc: the radio button's description. After the base it holds
// a kind byte, a frame with two pairs of colours around a text style and,
// in a tail, a second frame and text style, image settings, a text and
// the words and colours of later versions. Its version is a byte.
#include <cstdint>
#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/text/TextStyle.h"

class CKindStyleDesc : public CStyleDesc {
 public:
  static constexpr uint8_t kVersionWritten = 23;
  // A first byte below this one (other than 10) is the kind byte of an
  // older record (0) without version.
  static constexpr uint8_t kFirstVersion = 16, kVersionTen = 10;
  static constexpr uint32_t kUntailedThirdWord = 64;

  CKindStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override {
    CStyleDesc::SetImage(owner, image);
    SecondFrame.SetImage(owner, image);
  }

  uint8_t nKind = 3;
  CFrameStyle KindFrame;
  uint32_t FirstColours[2] = {0xF4000000, 0xF4800000};
  CTextStyle Text;
  uint32_t SecondColours[2] = {0xF1000000, 0xF3000000};
  uint32_t nWord = 1;
  CFrameStyle SecondFrame{CFrameStyle::kBackgroundOnly};
  CTextStyle SecondText;
  uint32_t TailWords[4] = {};
  CImageSettings Image;
  uint32_t nColour = 0xF5800000;
  uint32_t nSecondWord = 1;
  std::u16string pszText;
  uint32_t nTextColour = 0xFF000001;
  uint32_t Reserved[4] = {};
  uint32_t nThirdWord = 0, nLastWord = 2;
  uint32_t nLastColour = 0xFBADC0DE;  // not stored

 private:
  bool bWriteTail(CBinaryStream& stream) noexcept;
  void ReadTail(CBinaryStream& stream, int32_t version) noexcept;
};
