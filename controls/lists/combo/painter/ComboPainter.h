#pragma once
// CComboPainter: draws a closed combo. The native control paints the frame
// and the drop-down button first; a fixed combo then shows its selected
// row's text in the value area (the field's width less the button) as the
// drop-down list shows that row, or the bare background without a row.
// An editable combo's edit shows the text itself.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/lists/companions/FieldPainter.h"
#include "platform/ui/Types.h"

class CComboBox;
class CTextStyle;

class CComboPainter : public CFieldPainter {
 public:
  static constexpr uint32_t kBackColour = 0xFFFFFF, kFocusedBack = 0x6A240A, kTextColour = 0x000000,
                            kFocusedText = 0xFFFFFF;
  explicit CComboPainter(CComboBox* combo) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  CComboBox* pCombo() const noexcept { return combo_; }
  // Draws one row's text in a rectangle, focused or not.
  void DrawItem(CPaintContext& context, const platform::ui::Rect& rect, const std::u16string& text,
                bool focused) noexcept;
  // What a table column whose cells the combo edits draws with. The text
  // shown for a value: that of the list's row holding it; an editable
  // combo shows a value outside its rows as it is, a fixed one nothing;
  // a combo whose list browses its file shows the value as it is.
  std::u16string pszItemText(const CTypedValue& value) noexcept;
  // The value's text over the rectangle's background, in the style's font
  // and colour, grey in the greyed states.
  void DrawValue(CPaintContext& context, const CTypedValue& value, const platform::ui::Rect& rect,
                 const CTextStyle* style, int32_t state) noexcept;
  // The drop-down button: a raised face with its arrow, sunken while the
  // combo's button is pressed, the arrow embossed when inactive. Nothing
  // for a combo without a button.
  void DrawButton(CPaintContext& context, const platform::ui::Rect& rect, bool inactive) noexcept;

 private:
  CComboBox* combo_;
};
