/*
 * Keeps the frame and text styles of seven states in two parallel arrays indexed by state. The
 * constructor gives each state its starting shape, the setters write one property through a whole
 * array, and the getters hand out a single state's style for changes that should not reach the
 * others. The gradient records are read and written separately, field by field in one fixed order.
 */
#include "controls/appearance/states/StateStyleSet.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"

namespace {
constexpr int32_t kStateShapes[CStateStyleSet::kStates] = {6, 4, 6, 4, 4, 6, 4};
}  // namespace

// Writes 4 + 2 + 1 + 4 words of four bytes, the 44 of kRecordSize, in the order Read expects.
// After the first failure nothing more is written.
bool GradientPart::bWrite(CBinaryStream& stream) const noexcept {
  bool ok = true;
  for (int32_t v : rect) ok = ok && stream.WriteInt32(uint32_t(v));
  for (int32_t v : pair) ok = ok && stream.WriteInt32(uint32_t(v));
  ok = ok && stream.WriteInt32(uint32_t(word));
  for (int32_t v : rates) ok = ok && stream.WriteInt32(uint32_t(v));
  return ok;
}

// Does not check for the end of the stream; that is left to the caller.
void GradientPart::Read(CBinaryStream& stream) noexcept {
  for (int32_t& v : rect) v = int32_t(stream.ReadInt32());
  for (int32_t& v : pair) v = int32_t(stream.ReadInt32());
  word = int32_t(stream.ReadInt32());
  for (int32_t& v : rates) v = int32_t(stream.ReadInt32());
}

CStateStyleSet::CStateStyleSet() noexcept {
  for (int32_t state = 0; state < kStates; ++state) {
    Frames[state].SetShape(kStateShapes[state]);
    Frames[state].bRegionFlag = 1;
    Texts[state].SetAlignment(1, 1);
    Texts[state].bPrefix = 1;
    Texts[state].bKeepLeft = 1;
  }
}

// The pointer leads into this set and is valid only as long as the set lives.
CFrameStyle* CStateStyleSet::pGetFrameStyle(int32_t state) noexcept {
  return state >= 0 && state < kStates ? &Frames[state] : nullptr;
}

CTextStyle* CStateStyleSet::pGetTextStyle(int32_t state) noexcept {
  return state >= 0 && state < kStates ? &Texts[state] : nullptr;
}

void CStateStyleSet::SetShape(int32_t shape) noexcept {
  for (int32_t state = 0; state < kStates; ++state) {
    int32_t own = shape;
    // States 0, 5 and 6 keep the first shape itself. Any other shape goes to all seven states
    // unchanged.
    if (shape == CFrameStyle::kStateFirst) {
      if (state == 1 || state == 4) own = CFrameStyle::kStatePressed;
      else if (state == 2 || state == 3) own = CFrameStyle::kStateGreyed;
    }
    Frames[state].SetShape(own);
  }
}

void CStateStyleSet::SetBorderWidth(int32_t width) noexcept {
  for (CStateFrameStyle& frame : Frames) frame.nWidth = width;
}

void CStateStyleSet::SetBackground(uint32_t colour) noexcept {
  for (CStateFrameStyle& frame : Frames) frame.nBackground = colour;
}

void CStateStyleSet::SetColours(uint32_t frameColour, uint32_t second) noexcept {
  for (CStateFrameStyle& frame : Frames) frame.nFrameColour = frameColour, frame.nSecondColour = second;
}

// Goes through each frame's own SetColour, whereas SetColours assigns the two fields directly.
void CStateStyleSet::SetFrameColour(uint32_t colour) noexcept {
  for (CStateFrameStyle& frame : Frames) frame.SetColour(colour);
}

void CStateStyleSet::SetTextColour(uint32_t colour) noexcept {
  for (CTextStyle& text : Texts) text.nFontColour = colour;
}

void CStateStyleSet::SetTextBackground(uint32_t colour) noexcept {
  for (CTextStyle& text : Texts) text.nBackColour = colour;
}

void CStateStyleSet::SetAlignment(int32_t vertical, int32_t horizontal) noexcept {
  for (CTextStyle& text : Texts) text.SetAlignment(vertical, horizontal);
}

void CStateStyleSet::SetFont(const platform::gdi::LogFont& font) noexcept {
  // The two font structures are distinct types copied as raw bytes, so their sizes must agree.
  static_assert(sizeof(LogFontRecord) == sizeof(platform::gdi::LogFont));
  for (CTextStyle& text : Texts) {
    std::memcpy(&text.font, &font, sizeof font);
    text.font.faceName[kFaceNameLength - 1] = 0;  // a face name ends within its 32 characters
    // Cleared so that no measure taken with the previous font is used with the new one.
    text.nCachedMeasure = 0;
  }
}

// bGetMultiLine asks state 0 only, which speaks for all states as long as the flag is changed
// here.
void CStateStyleSet::SetMultiLine(uint32_t flag) noexcept {
  for (CTextStyle& text : Texts) text.bMultiLine = flag;
}
