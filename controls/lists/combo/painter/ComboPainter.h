#pragma once
// CComboPainter: draws a closed combo. The native control paints the frame
// and the drop-down button first; a fixed combo then shows its selected
// row's text in the value area (the field's width less the button) as the
// drop-down list shows that row, or the bare background without a row.
// An editable combo's edit shows the text itself.
#include <cstdint>
#include <string>

#include "controls/lists/companions/FieldPainter.h"
#include "platform/ui/Types.h"

class CComboBox;

class CComboPainter : public CFieldPainter {
 public:
  static constexpr uint32_t kBackColour = 0xFFFFFF, kFocusedBack = 0x6A240A, kTextColour = 0x000000,
                            kFocusedText = 0xFFFFFF;
  explicit CComboPainter(CComboBox* combo) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // Draws one row's text in a rectangle, focused or not.
  void DrawItem(CPaintContext& context, const platform::ui::Rect& rect, const std::u16string& text,
                bool focused) noexcept;

 private:
  CComboBox* combo_;
};
