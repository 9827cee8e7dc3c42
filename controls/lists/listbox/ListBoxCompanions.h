#pragma once
// The list box's painter (its rows, the selected ones highlighted, the
// current row framed) and its input handler (arrow, page, home and end
// keys move the current row; a tap selects the row under it; typed
// characters find a row by its start).
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/FieldPainter.h"

class CListBox;

class CListBoxPainter final : public CFieldPainter {
 public:
  static constexpr uint32_t kBackColour = 0xFFFFFF, kTextColour = 0x000000;
  static constexpr uint32_t kSelectedBack = 0x6A240A, kSelectedText = 0xFFFFFF;
  explicit CListBoxPainter(CListBox* list) noexcept;
  void Paint(CPaintContext& context) noexcept override;

 private:
  CListBox* list_;
};

class CListBoxHandler final : public CFieldHandler {
 public:
  explicit CListBoxHandler(CListBox* list) noexcept;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonUp(CFieldEvent& event) noexcept override;
  int32_t OnPointerMove(CFieldEvent&) noexcept override { return 0; }
  WindowHandler pRoutineFor(uint32_t message) noexcept override;
  int32_t OnCharacter(char16_t character) noexcept;

 private:
  CListBox* list_;
};
