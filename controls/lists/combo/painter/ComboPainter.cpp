/*
 * Paints a closed combo in two passes over the same device context: the native control's own
 * painting, then the text of a fixed combo on top. Paint works out the value area and the focus
 * state, ShownText picks the text from the combo's present state, and DrawItem fills and draws it.
 * Nothing is cached between paints, so a changed selection shows at the next one.
 */
#include "controls/lists/combo/painter/ComboPainter.h"

#include <algorithm>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {
constexpr int32_t kTextMargin = 2;

// The selected row's text, else the text of a value that is not among the
// rows (one the list part keeps until it is filled).
std::u16string ShownText(CComboBox& combo) {
  if (combo.nSelectedRow >= 0) return combo.DisplayedRowText();
  std::u16string text;
  CListBox* list = combo.pListPart();
  if (!list) return text;
  CTypedValue value;
  combo.GetValue(&value);
  // The result is not needed: when the list finds no text for the value, the string stays as it
  // was, normally empty.
  list->bDisplayTextOfValue(value, &text);
  return text;
}
}  // namespace

CComboPainter::CComboPainter(CComboBox* combo) noexcept : CFieldPainter(combo), combo_(combo) {}

void CComboPainter::Paint(CPaintContext& context) noexcept {
  const ui::Hwnd window = combo_->hWnd();
  if (!window || !context.dc) return;
  // This has to come before the text, since the native painting would otherwise cover it.
  combo_->nDefaultProcessing(window, ui::WM_PAINT, context.dc, 0);
  if (combo_->bEditable) return;
  ui::Rect client{};
  ui::ClientRect(window, &client);
  // A button wider than the field leaves an empty value area, not an inverted one: a width of 10
  // less a button of 16 gives a right edge equal to the left.
  const ui::Rect value{client.left, client.top, std::max(client.right - combo_->nButtonWidth, client.left),
                       client.bottom};
  const bool focused = ui::GetFocus() == window && !combo_->bDroppedDownFlag;
  DrawItem(context, value, ShownText(*combo_), focused);
}

void CComboPainter::DrawItem(CPaintContext& context, const ui::Rect& rect, const std::u16string& text,
                             bool focused) noexcept {
  // Filled before the test for empty text, so a combo without a row also loses what the native
  // control painted there.
  context.FillColour(focused ? kFocusedBack : kBackColour, rect);
  if (text.empty()) return;
  // Clipping keeps a long text from running over the button to the right.
  const int32_t saved = context.nClipTo(rect, 0);
  const ui::Hgdi font = ui::Hgdi(ui::SendMessage(combo_->hWnd(), ui::WM_GETFONT, 0, 0));
  // Without a font from the control the text is drawn in whatever font the context already has,
  // and there is nothing to put back afterwards.
  const ui::Hgdi old = font ? gdi::SelectObject(context.dc, font) : 0;
  gdi::SetBackMode(context.dc, gdi::TRANSPARENT);
  gdi::SetTextColour(context.dc, focused ? kFocusedText : kTextColour);
  ui::Rect textRect{rect.left + kTextMargin, rect.top, rect.right, rect.bottom};
  gdi::DrawText(context.dc, text.c_str(), int32_t(text.size()), &textRect,
                gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  if (old) gdi::SelectObject(context.dc, old);
  context.RestoreClip(saved, 0);
}
