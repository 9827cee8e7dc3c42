#include "controls/lists/tabs/painter/PageImage.h"

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/lists/companions/PaintContext.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kGap = 2;

}  // namespace

// The rectangle is in the context's coordinates before its offset.
ui::Rect DrawPageImage(CPaintContext& context, CImageInterface* image, const ui::Rect& caption) noexcept {
  if (!image || !context.dc) return caption;
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  const int32_t width = std::min(size[0], caption.Width()), height = std::min(size[1], caption.Height());
  if (width <= 0 || height <= 0) return caption;
  const int32_t top = caption.top + (caption.Height() - height) / 2;
  const ui::Rect source{0, 0, width, height};
  const ui::Rect target = context.Moved({caption.left, top, caption.left + width, top + height});
  image->SetSourceRect(&source);
  image->SetDestRect(&target);
  image->bDraw(context.dc);
  return {std::min(caption.right, caption.left + width + kGap), caption.top, caption.right, caption.bottom};
}
