#include "controls/standard/button/ButtonPainter.h"

#include <algorithm>
#include <string>

#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/images/ImagePieces.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/button/ButtonStatePainter.h"
#include "controls/standard/button/StateImageAnimator.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr char16_t kEscape = 27;
constexpr uint32_t kTransparent = 0xFF000000, kTransparentToo = 0xFFFFFFFF;

// The frame shapes whose caption sinks while pressed.
bool bSinksWhenPressed(int32_t shape) { return shape == 4 || shape == 5 || shape == 7 || shape == 11; }

bool bHasColourMarkup(const std::u16string& text) {
  const size_t at = text.find(kEscape);
  return at != std::u16string::npos && at + 1 < text.size() && text[at + 1] == u'B';
}

}  // namespace

// The look of the visual state: its frame and text style in the state set
// of a seven-state description, else the description's own frame.
CFrameStyle& CButtonPainter::StateFrame() noexcept {
  auto* states = dynamic_cast<CStateSetStyleDesc*>(&button_->Style());
  CFrameStyle* frame = states ? states->States.pGetFrameStyle(button_->nVisualState()) : nullptr;
  return frame ? *frame : button_->Style().Frame;
}

CTextStyle& CButtonPainter::StateText() noexcept {
  auto* states = dynamic_cast<CStateSetStyleDesc*>(&button_->Style());
  CTextStyle* text = states ? states->States.pGetTextStyle(button_->nVisualState()) : nullptr;
  return text ? *text : button_->Style().Frame.CaptionStyle;
}

// The default push button is ringed in the dark shadow colour, its face
// inside the ring; the focus shows as a dotted rectangle inside the face.
void CButtonPainter::Paint(ui::Hdc dc) noexcept {
  const bool ringed = button_->bIsDefaultButton() && button_->nClientWidth > 4 && button_->nClientHeight > 4;
  face_ = {0, 0, button_->nClientWidth, button_->nClientHeight};
  if (ringed) face_ = {1, 1, face_.right - 1, face_.bottom - 1};
  ComputeContentRect(dc);
  SPaintTarget context;
  context.dc = dc;
  CFrameStyle& frame = StateFrame();
  frame.SetRect(face_.left, face_.top, face_.right, face_.bottom);
  frame.Draw(context);
  DrawStateImage(dc);
  DrawPictogram(dc);
  DrawCaption(dc);
  if (ringed) DrawRing(dc);
  else DrawBorder(dc);
  if (button_->bFocused && rcFocus.Width() > 2 && rcFocus.Height() > 2) gdi::DrawFocusRect(dc, rcFocus);
}

void CButtonPainter::DrawRing(ui::Hdc dc) noexcept {
  const ui::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, nColourToRgb(kColourDarkShadow));
  const ui::Hgdi oldPen = gdi::SelectObject(dc, pen);
  const ui::Hgdi oldBrush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  gdi::DrawRectangle(dc, 0, 0, button_->nClientWidth, button_->nClientHeight);
  gdi::SelectObject(dc, oldBrush);
  gdi::SelectObject(dc, oldPen);
  gdi::DeleteObject(pen);
}

void CButtonPainter::ComputeContentRect(ui::Hdc dc) noexcept {
  const ui::Rect client = face_;
  ui::Rect inner = client;
  StateFrame().CFrameStyle::GetInnerRect(client, &inner);
  ui::Rect clip{};
  gdi::ClipBox(dc, &clip);
  rcContent = {std::max(inner.left, clip.left), std::max(inner.top, clip.top), std::min(inner.right, clip.right),
               std::min(inner.bottom, clip.bottom)};
  rcCaption = inner;
  rcFocus = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
}

void CButtonPainter::DrawCaption(ui::Hdc dc) noexcept {
  const std::u16string& caption = button_->pszCaption;
  if (caption.empty()) return;
  SPaintTarget context;
  context.dc = dc;
  ui::Rect area = rcCaption;
  const bool pressed = button_->nVisualState() == CButton::kPressed;
  if (pressed && bSinksWhenPressed(StateFrame().nShape)) area = {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
  CTextStyle& style = StateText();
  style.rcArea = area;
  CTextPainter painter(style);
  const bool disabled = button_->bIsDisabled();
  if (bHasColourMarkup(caption)) painter.DrawMarkupText(context, caption, button_->nGetWindowDpi(), area, disabled, button_->pWindow);
  else painter.DrawText(context, caption, disabled);
}

// The image of the button's state over the inside of the frame.
void CButtonPainter::DrawStateImage(ui::Hdc dc) noexcept {
  CImageInterface* image = button_->pStateImage();
  CStateImageAnimator* states = button_->pStateImages();
  if (image && states && states->ShowState(button_->nImageState()) >= 0)
    DrawImageClipped(image, dc, rcCaption, rcContent);
}

// One state picture of the pictogram at the left of the caption, centred
// vertically; the caption takes the room after it.
void CButtonPainter::DrawPictogram(ui::Hdc dc) noexcept {
  CImageInterface* pictogram = button_->pPictogram();
  const int32_t width = button_->nGetPictogramWidth();
  if (!pictogram || width <= 0) return;
  const SImageSize size = ImageSizeOf(pictogram);
  const int32_t state = button_->nStatePicture(button_->nPictogramStates);
  const int32_t top = rcCaption.top + (rcCaption.bottom - rcCaption.top - size.height) / 2;
  DrawImagePiece(pictogram, dc, {(state - 1) * width, 0, state * width, size.height},
                 {rcCaption.left, top, rcCaption.left + width, top + size.height});
  rcCaption.left = std::min(rcCaption.left + width, rcCaption.right);
}

// A flat face (a frame that draws no border of its own) gets a one-pixel
// border in the colour of the description's own frame, the field's
// border; a bevelled face is bordered by its rings.
void CButtonPainter::DrawBorder(ui::Hdc dc) noexcept {
  const uint32_t colour = button_->Style().Frame.nFrameColour;
  if (colour == kTransparent || colour == kTransparentToo || StateFrame().nBorderWidth() > 0) return;
  const ui::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, nColourToRgb(colour));
  const ui::Hgdi oldPen = gdi::SelectObject(dc, pen);
  const ui::Hgdi oldBrush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  gdi::DrawRectangle(dc, 0, 0, button_->nClientWidth, button_->nClientHeight);
  gdi::SelectObject(dc, oldBrush);
  gdi::SelectObject(dc, oldPen);
  gdi::DeleteObject(pen);
}
