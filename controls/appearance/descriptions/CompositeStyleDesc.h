#pragma once
// CCompositeStyleDesc: the repeater's description, an edit field's
// description of its own followed (after the word 6001) by two owned
// sub-descriptions, a font-frame one and a list one (a text pair, or a
// triple frame once the owner asks for that kind), then a word, a frame
// and a colour. A record without the 6001 word ends after its own part.
#include <cstdint>
#include <memory>

#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"

class CCompositeStyleDesc : public CFontFrameStyleDesc {
 public:
  static constexpr uint32_t kPartsMarker = 6001;

  CCompositeStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  void SetNumber(int32_t number) noexcept override;
  // Replaces the list sub-description by a triple-frame one (kind not 0)
  // or a text-pair one (0); false when memory runs out (the old one stays).
  bool SetSubDescriptionKind(int32_t kind) noexcept;

  CFontFrameStyleDesc First;
  std::unique_ptr<CTextPairStyleDesc> pSecond;  // null only when memory ran out
  uint32_t nPartsWord = 0;
  CFrameStyle ExtraFrame{CFrameStyle::kEtched};
  uint32_t nExtraColour = 0xF4000000;
  uint32_t Words[2] = {0, 1};
};
