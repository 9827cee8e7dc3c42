#include "controls/standard/button/ButtonPainter.h"

#include <algorithm>
#include <string>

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

void CButtonPainter::Paint(ui::Hdc dc) noexcept {
  ComputeContentRect(dc);
  SPaintTarget context;
  context.dc = dc;
  button_->Style().Frame.SetRect(0, 0, button_->nClientWidth, button_->nClientHeight);
  button_->Style().Frame.Draw(context);
  DrawStateImage(dc);
  DrawPictogram(dc);
  DrawCaption(dc);
  DrawBorder(dc);
}

void CButtonPainter::ComputeContentRect(ui::Hdc dc) noexcept {
  const ui::Rect client{0, 0, button_->nClientWidth, button_->nClientHeight};
  ui::Rect inner = client;
  button_->Style().Frame.CFrameStyle::GetInnerRect(client, &inner);
  ui::Rect clip{};
  gdi::ClipBox(dc, &clip);
  rcContent = {std::max(inner.left, clip.left), std::max(inner.top, clip.top), std::min(inner.right, clip.right),
               std::min(inner.bottom, clip.bottom)};
  rcCaption = inner;
  rcFocus = inner;
}

void CButtonPainter::DrawCaption(ui::Hdc dc) noexcept {
  const std::u16string& caption = button_->pszCaption;
  if (caption.empty()) return;
  SPaintTarget context;
  context.dc = dc;
  ui::Rect area = rcCaption;
  const bool pressed = button_->nVisualState() == CButton::kPressed;
  if (pressed && bSinksWhenPressed(button_->Style().Frame.nShape)) area = {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
  CTextPainter painter(button_->Style().Frame.CaptionStyle);
  const bool disabled = button_->bIsDisabled();
  if (bHasColourMarkup(caption)) painter.DrawMarkupText(context, caption, button_->nGetWindowDpi(), area, disabled, button_->pWindow);
  else painter.DrawTextInRect(context, caption, area, disabled);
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

void CButtonPainter::DrawBorder(ui::Hdc dc) noexcept {
  const uint32_t colour = button_->Style().Frame.nFrameColour;
  if (colour == kTransparent || colour == kTransparentToo) return;
  const ui::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, nColourToRgb(colour));
  const ui::Hgdi oldPen = gdi::SelectObject(dc, pen);
  const ui::Hgdi oldBrush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  gdi::DrawRectangle(dc, 0, 0, button_->nClientWidth, button_->nClientHeight);
  gdi::SelectObject(dc, oldBrush);
  gdi::SelectObject(dc, oldPen);
  gdi::DeleteObject(pen);
}
