#pragma once
// CCompanionField: a field whose drawing and input go through companions,
// its kind-1 painter and its kind-1 input handler, made together the first
// time either is needed and kept for the field's life. The window
// procedure asks the handler for each message's routine first and falls
// back to the field base's own table.
#include <cstdint>

#include "controls/objectmodel/fields/Field.h"

class CFieldPainter;
class CFieldHandler;

class CCompanionField : public CField {
 public:
  static constexpr int32_t kOwnCompanion = 1;

  // The painter or handler of a kind: kind 1 is the field's own one (made
  // on demand); other kinds answer null unless the kind offers them.
  virtual CFieldPainter* pCreatePainter(int32_t kind) noexcept;
  virtual CFieldHandler* pCreateEventHandler(int32_t kind) noexcept;
  CFieldPainter* pPainter() noexcept;
  CFieldHandler* pHandler() noexcept;

  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // The field base's own routine of a message (null for none).
  WindowHandler pBaseHandlerFor(uint32_t message) noexcept { return CField::pGetWindowHandlerFor(message); }

  // A size proposed for the field: at least 0 and within its limits.
  virtual void LimitRect(platform::ui::Rect& rect) noexcept;
  // Reapplies the horizontal scroll information (kinds with a scroll bar).
  virtual void RefreshHorizontalScroll() noexcept {}
  // After each size message: the field's child windows placed in its
  // client area again (kinds with such children).
  virtual void LayOutChildren(const platform::ui::Rect&) noexcept {}
  // State and property changes are shown by the painter.
  void ShowStateChange(int32_t state) noexcept override;
  void ShowPropertyChange(uint32_t property) noexcept override;
  // The double-click action at a point, when the kind has one.
  virtual bool bAcceptsDoubleClick() noexcept { return false; }
  virtual void RunDoubleClickAction(int32_t, int32_t) noexcept {}
  // Drops the companions, so that the next use makes new ones.
  void DropCompanions() noexcept;

 protected:
  CCompanionField() noexcept = default;
  ~CCompanionField() override;
  // The kind's own painter and handler.
  virtual CFieldPainter* pMakeOwnPainter() noexcept = 0;
  virtual CFieldHandler* pMakeOwnHandler() noexcept;

 private:
  void MakeCompanions() noexcept;
  CFieldPainter* painter_ = nullptr;
  CFieldHandler* handler_ = nullptr;
};
