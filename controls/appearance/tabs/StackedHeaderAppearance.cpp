/*
 * Sets up the colours and alignment of the headers and body, and recolours them together. The
 * getters read only the other headers' style and the body frame, so the setters keep the remaining
 * parts in step with those two.
 */
#include "controls/appearance/tabs/StackedHeaderAppearance.h"

#include "controls/objectmodel/colours/Colours.h"

CStackedHeaderAppearance::CStackedHeaderAppearance() noexcept {
  constexpr int32_t kCentred = 1;
  for (CTextImageStyle* style : {&OtherHeaderStyle, &SelectedHeaderStyle}) {
    style->SetAlignment(kCentred, -1);
    style->nImagePosition = CTextImageStyle::kImageLeft;
    style->nFontColour = kColourDarkShadow;
  }
  OtherHeaderFrame.nBackground = BodyFrame.nBackground = kColourButtonFace;
  SelectedHeaderFrame.nBackground = kColourButtonHighlightLight;
}

// With a margin of 2, a rectangle 0, 0, 100, 50 becomes 2, 2, 98, 48.
void CStackedHeaderAppearance::InnerRect(platform::ui::Rect& rect) noexcept {
  rect = {rect.left + nFrameMargin, rect.top + nFrameMargin, rect.right - nFrameMargin, rect.bottom - nFrameMargin};
}

void CStackedHeaderAppearance::SetTextColour(uint32_t colour) noexcept {
  OtherHeaderStyle.nFontColour = SelectedHeaderStyle.nFontColour = colour;
}

void CStackedHeaderAppearance::SetBackColour(uint32_t colour) noexcept {
  for (CFrameStyle* frame : {&BodyFrame, &SelectedHeaderFrame, &OtherHeaderFrame})
    frame->SetColour(nConfiguredColourOf(colour));
  // Assigned after SetColour, so the backgrounds hold these values whatever that call stored.
  BodyFrame.nBackground = SelectedHeaderFrame.nBackground = colour;
  OtherHeaderFrame.nBackground = nDefaultColourOf(colour);
}
