// The window's image list: the language fills it by index, caption markup
// draws from it (and adds the images its texts name).
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/windows/window/Window.h"

int32_t CWindow::AddListImage(uint32_t index, const std::u16string& name, int32_t columns, int32_t rows) noexcept {
  return LoadListImage(Images, *this, nullptr, name, index, columns, rows, MarkupImageEntry::kListImage);
}
