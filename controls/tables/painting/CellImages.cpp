// Images drawn inside a table's cells (a tree node's image).
#include "controls/lists/companions/PaintContext.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/tables/painting/TablePainter.h"

namespace {

// Scaled proportionally to the rectangle and centred in it.
constexpr uint32_t kCellImageMode = 6, kCellImageSecondMode = 2;

}  // namespace

void CTablePainter::DrawCellImage(CPaintContext& context, CImageInterface* image,
                                  const platform::ui::Rect& rect) noexcept {
  if (!image || !context.dc || !context.bRectVisible(&rect)) return;
  const ImageSize size = SizeOfImage(image);
  if (size.width <= 0 || size.height <= 0) return;
  const platform::ui::Rect moved = context.Moved(rect);
  const platform::gdi::Rect target{moved.left, moved.top, moved.right, moved.bottom};
  DrawImageObject(image, context.dc, {0, 0, size.width, size.height}, target, target, kCellImageMode,
                  kCellImageSecondMode);
}
