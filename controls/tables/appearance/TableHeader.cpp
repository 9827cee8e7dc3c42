#include "controls/tables/appearance/TableHeader.h"

#include <new>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/captions/HeaderStyle.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace gdi = platform::gdi;

namespace {

// The title: black, single-line, centred vertically, ampersands shown as
// they are, 3 pixels from either side.
constexpr uint32_t kTitleColour = 0x000000, kDisabledTitleColour = 0x808080;
constexpr int32_t kTitleMargin = 3;

// Without an image the two state shapes keep their pressed forms and any
// other shape is drawn sunken.
int32_t nPressedShape(int32_t shape) {
  constexpr int32_t kStateShape = 18, kStateShapePressed = 19;
  if (shape == kStateShape) return kStateShapePressed;
  return shape == CFrameStyle::kStateFirst ? CFrameStyle::kStatePressed : CFrameStyle::kSunken;
}

}  // namespace

CTableHeader::CTableHeader() noexcept : style_(new (std::nothrow) CHeaderStyle) {
  if (!style_) return;
  style_->CaptionStyle.nFontColour = kTitleColour;
  style_->CaptionStyle.nVerticalAlignment = 1;
  style_->CaptionStyle.bPrefix = 0;
  style_->nMarginLeft = style_->nMarginRight = kTitleMargin;
}

CTableHeader::~CTableHeader() { delete style_; }

void CTableHeader::DrawTitle(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& title,
                             const std::u16string& caption, bool sorted, bool direction, bool pressed,
                             bool disabled) noexcept {
  if (!style_) return;
  style_->CaptionStyle.nFontColour = disabled ? kDisabledTitleColour : kTitleColour;
  const int32_t shape = style_->nShape, width = style_->nWidth;
  // An image frame shows its pressed image instead.
  const bool pressedImage = pressed && shape == CFrameStyle::kImage && style_->bSetImageState(CFrameStyle::kStateDown);
  if (pressed && !pressedImage) style_->SetShape(nPressedShape(shape));
  // The title takes the font the header is drawn with.
  static_assert(sizeof(gdi::LogFont) == sizeof style_->CaptionStyle.font);
  gdi::ObjectInfo(gdi::CurrentObject(dc, gdi::OBJ_FONT), int32_t(sizeof style_->CaptionStyle.font),
                  &style_->CaptionStyle.font);
  style_->SetOuterRect(title);
  const SHeaderColumns columns;
  style_->DrawHeader({dc, x, y}, caption, sorted, direction, 0, false, 0, &columns);
  style_->nShape = shape, style_->nWidth = width;
  if (pressedImage) style_->bSetImageState(CFrameStyle::kStatePlain);
}

void CTableHeader::DrawCorner(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& corner) noexcept {
  if (!style_) return;
  style_->SetOuterRect(corner);
  style_->DrawImageOnly({dc, x, y}, 0);
}
