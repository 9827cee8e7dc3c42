// The edit field's button area: the strip on its right that holds the
// full-screen button of a Smartphone's multiline field or the drop-down
// button of its input history. The text keeps out of it, the field paints
// the button over its control, and a press on it opens what it stands for.
#include <algorithm>

#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/editor/FullScreenEditing.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

int32_t CEdit::nButtonAreaWidth() noexcept {
  return bEditsFullScreen(*this) ? kFullScreenButtonWidth : kDropDownButtonWidth;
}

bool CEdit::bShowsHistoryButton() noexcept {
  return bRememberHistory && pHistoryList() && bHistoryApplies(true);
}

ui::Rect CEdit::ButtonArea() noexcept {
  ui::Rect client{};
  if (!hWnd() || !ui::ClientRect(hWnd(), &client) || client.IsEmpty()) return {};
  if (!bEditsFullScreen(*this) && !bShowsHistoryButton()) return {};
  const int32_t width = std::min(nButtonAreaWidth(), client.Width());
  return {client.right - width, client.top, client.right, client.bottom};
}

void CEdit::PaintButtonArea(ui::Hdc dc) noexcept {
  const ui::Rect area = ButtonArea();
  if (area.IsEmpty()) return;
  if (bEditsFullScreen(*this)) {
    gdi::DrawFrameControl(dc, area, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH);
    return;
  }
  const uint32_t state = bHistoryApplies(false) ? 0 : gdi::DFCS_INACTIVE;
  gdi::DrawFrameControl(dc, area, gdi::DFC_SCROLL, gdi::DFCS_SCROLLCOMBOBOX | state);
}

// The field takes the focus first, so that the list closes as it leaves
// and the editor gives its text back to it.
bool CEdit::bPressButtonArea(int32_t x, int32_t y) noexcept {
  const ui::Rect area = ButtonArea();
  if (area.IsEmpty() || x < area.left || x >= area.right || y < area.top || y >= area.bottom) return false;
  if (!bTakesFocusOnTap()) return true;
  if (!bTakeFocusForPress()) return true;
  if (bEditsFullScreen(*this)) bOpenFullScreenEditor(*this);
  else if (bHistoryListOpen()) CloseHistoryList(kClosedByEscape);
  else bOpenWholeHistoryList();
  return true;
}
