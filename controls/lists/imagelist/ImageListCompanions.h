#pragma once
// The image list box's painter and input handler. With grid mode off the
// field is drawn and driven as the list box is.
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/listbox/ListBoxCompanions.h"

class CImageListBox27;

class CImageListPainter final : public CFieldPainter {
 public:
  explicit CImageListPainter(CImageListBox27* list) noexcept;
  void Paint(CPaintContext& context) noexcept override;

 private:
  CImageListBox27* list_;
  CListBoxPainter rows_;
};

class CImageListHandler final : public CListBoxHandler {
 public:
  explicit CImageListHandler(CImageListBox27* list) noexcept;
};
