#include "controls/windows/window/FieldCoordinates.h"

#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The origin of a kind on the screen; false for an unknown kind.
bool bScreenOrigin(CField* field, int32_t kind, ui::Point* origin) noexcept {
  const ui::Hwnd own = field ? field->hWnd() : 0;
  switch (kind) {
    case kOwnClientOrigin:
      *origin = {0, 0};
      ui::MapPoints(own, 0, origin, 1);
      return true;
    case kPositionInParent:
      *origin = field ? ui::Point{field->nX, field->nY} : ui::Point{0, 0};
      ui::MapPoints(own ? ui::ParentOf(own) : 0, 0, origin, 1);
      return true;
    case kParentClientOrigin:
      *origin = {0, 0};
      ui::MapPoints(own ? ui::ParentOf(own) : 0, 0, origin, 1);
      return true;
    default:
      return false;
  }
}

// How far the field's window stands from its recorded position; the
// recorded position is kept.
ui::Point PositionDrift(CField* field) noexcept {
  if (!field) return {0, 0};
  const int32_t x = field->nX, y = field->nY;
  field->RecordPosition();
  const ui::Point drift{field->nX - x, field->nY - y};
  field->nX = x, field->nY = y;
  return drift;
}

void Offset(ui::Rect* rect, int32_t dx, int32_t dy) noexcept {
  rect->left += dx, rect->right += dx;
  rect->top += dy, rect->bottom += dy;
}

}  // namespace

void ConvertFieldRect(ui::Rect* rect, CField* a, int32_t aKind, CField* b, int32_t bKind) noexcept {
  ui::Point origin{};
  if (bScreenOrigin(a, aKind, &origin)) Offset(rect, origin.x, origin.y);
  if (!bScreenOrigin(b, bKind, &origin)) return;
  if (bKind == kOwnClientOrigin) {
    const ui::Point drift = PositionDrift(b);
    origin.x += drift.x, origin.y += drift.y;
  }
  Offset(rect, -origin.x, -origin.y);
}
