/*
 * Wraps one heap-made frame style that this object owns and frees. The allocation may fail, so a
 * null style is a normal state: queries then answer no shape, transparent and zero states, while
 * changes and drawing do nothing.
 */
#include "controls/tables/appearance/TableFrame.h"

#include <new>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/frames/FrameStyle.h"

CTableFrame::CTableFrame(int32_t shape) noexcept : style_(new (std::nothrow) CFrameStyle(shape)) {}

CTableFrame::~CTableFrame() { delete style_; }

int32_t CTableFrame::nShape() const noexcept { return style_ ? style_->nShape : CFrameStyle::kNone; }

bool CTableFrame::bIsImage() const noexcept { return nShape() == CFrameStyle::kImage; }

bool CTableFrame::bIsTransparent() const noexcept { return !style_ || style_->bIsTransparent(); }

int32_t CTableFrame::nStateCount() const noexcept { return style_ ? style_->nStateCount : 0; }

void CTableFrame::SelectImageState(int32_t state) noexcept {
  if (style_) style_->bSetImageState(state);
}

void CTableFrame::ClearBackground() noexcept {
  if (style_) style_->nBackground = 0xFF000000;
}

void CTableFrame::TakeImage(const CTableFrame& model, const std::u16string& name, CField* owner) noexcept {
  // An equal name ends the call only when the shape is already the image one; a frame in another
  // shape still takes the image.
  if (!style_ || (bIsImage() && style_->pszImageName == name)) return;
  if (model.style_) style_->CopyFrom(*model.style_);
  style_->SetShape(CFrameStyle::kImage);
  style_->pszImageName.clear();
  // The owner must be in place before the name is set, since the image loads through it.
  style_->pOwner = owner;
  style_->bSetPattern(name);
}

void CTableFrame::Draw(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& rect) noexcept {
  if (!style_) return;
  style_->SetRectFromRect(rect);
  style_->Draw(SPaintTarget{dc, x, y});
}
