#pragma once
// CStateStyleSet: one frame style and one text style for each of the seven
// visual states of a field whose look follows its state (buttons and the
// like), with operations that change a property in all seven at once.
#include <cstdint>
#include <memory>

#include "controls/appearance/base/AppearanceObject.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "platform/gdi/Records.h"

// A gradient of a state's background: a rectangle, two words, one word and
// four rates; 44 bytes in a record.
struct GradientPart {
  static constexpr uint32_t kRecordSize = 44;
  int32_t rect[4] = {0, 0, 0, 0};
  int32_t pair[2] = {0, 0};
  int32_t word = 0;
  int32_t rates[4] = {1000, 1000, 1000, 1000};
  bool bWrite(CBinaryStream& stream) const noexcept;
  void Read(CBinaryStream& stream) noexcept;
};

// The frame of one state, with the state's two optional gradient objects.
class CStateFrameStyle : public CFrameStyle {
 public:
  CStateFrameStyle() noexcept : CFrameStyle(kBackgroundOnly) {}
  std::unique_ptr<GradientPart> pGradients[2];  // made on demand by the seven-state description
};

class CStateStyleSet : public CAppearanceObject {
 public:
  static constexpr int32_t kStates = 7;

  CStateStyleSet() noexcept;

  CFrameStyle* pGetFrameStyle(int32_t state) noexcept;
  // The text style of states 0-6, none for any other index.
  CTextStyle* pGetTextStyle(int32_t state) noexcept;
  void GetInnerRect(const platform::ui::Rect& rect, platform::ui::Rect* out) const noexcept {
    Frames[0].GetInnerRect(rect, out);
  }

  // On all seven states. Shape 17 gives states 1 and 4 shape 21, states 2
  // and 3 shape 22.
  void SetShape(int32_t shape) noexcept;
  void SetBorderWidth(int32_t width) noexcept;
  void SetBackground(uint32_t colour) noexcept;
  void SetColours(uint32_t frame, uint32_t second) noexcept;
  void SetFrameColour(uint32_t colour) noexcept;
  void SetTextColour(uint32_t colour) noexcept;
  void SetTextBackground(uint32_t colour) noexcept;
  void SetAlignment(int32_t vertical, int32_t horizontal) noexcept;
  void SetFont(const platform::gdi::LogFont& font) noexcept;
  void SetMultiLine(uint32_t flag) noexcept;
  uint32_t bGetMultiLine() const noexcept { return Texts[0].bMultiLine; }

  CStateFrameStyle Frames[kStates];
  CTextStyle Texts[kStates];
};
