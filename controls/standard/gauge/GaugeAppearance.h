#pragma once
// CGaugeAppearance: the gauge's look. Beyond the base description it holds
// the frame kind, the rendering records of the background and bar images,
// the text style whose alignments place the gauge's text, the
// continuous-update and inverted-text options, the gradient from the bar
// colour to an end colour, and the bar colours of positive and negative
// fills. Its record follows the base description's: a version (23), the
// frame kind, the two rendering records, the text style, a sized
// sub-record of the options, then the three colours. The dial part and
// the two optional image sets that end the sub-record are kept as read and
// written back; the dial takes its scale's start and end angles from them.
#include <cstdint>
#include <vector>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/standard/gauge/GaugeDial.h"

class CGaugeAppearance final : public CStyleDesc {
 public:
  static constexpr int32_t kVersion = 23;

  CGaugeAppearance() noexcept;
  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  // The bar's RGB colour for a fill percentage: the positive colour from 0
  // up, the negative one below, blended toward the end colour by the fill
  // when the gradient is on.
  uint32_t nBarRgb(int32_t percent, bool symmetric) const noexcept;

  int32_t nFrameKind = 1;
  CImageSettings BackgroundRendering, BarRendering;
  CTextStyle Text;
  int32_t bContinuousUpdate = 0;
  int32_t bInvertedText = 1;
  int32_t bGradient = 0;
  uint32_t nEndColour = 0x00FFFFFF;
  uint32_t nPositiveColour = 0x00C08000, nNegativeColour = 0x00C08000, nFourthColour = 0;
  GaugeDialGeometry Dial;

 private:
  void ReadOptions(CBinaryStream& stream, int32_t version) noexcept;
  // The dial part and the image sets, from the cursor to `end`.
  void KeepDialPart(CBinaryStream& stream, int32_t version, uint32_t end) noexcept;
  bool bWriteDialPart(CBinaryStream& stream) noexcept;

  // The dial part (its present word first) in the newest layout, and the
  // image sets (each with its present word); empty when none was read.
  std::vector<uint8_t> dialPart_, imageSets_;
};
