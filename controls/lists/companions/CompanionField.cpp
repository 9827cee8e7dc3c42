#include "controls/lists/companions/CompanionField.h"

#include <algorithm>
#include <new>

#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/FieldPainter.h"

CCompanionField::~CCompanionField() { DropCompanions(); }

void CCompanionField::DropCompanions() noexcept {
  delete painter_;
  delete handler_;
  painter_ = nullptr;
  handler_ = nullptr;
}

void CCompanionField::MakeCompanions() noexcept {
  if (!painter_) painter_ = pMakeOwnPainter();
  if (!handler_) handler_ = pMakeOwnHandler();
}

CFieldHandler* CCompanionField::pMakeOwnHandler() noexcept { return new (std::nothrow) CFieldHandler(this); }

CFieldPainter* CCompanionField::pCreatePainter(int32_t kind) noexcept {
  return kind == kOwnCompanion ? pPainter() : nullptr;
}

CFieldHandler* CCompanionField::pCreateEventHandler(int32_t kind) noexcept {
  return kind == kOwnCompanion ? pHandler() : nullptr;
}

void CCompanionField::ShowStateChange(int32_t state) noexcept {
  if (CFieldPainter* painter = pPainter()) painter->OnStateChange(state, CFieldPainter::kRepaintNow);
  else CField::ShowStateChange(state);
}

void CCompanionField::ShowPropertyChange(uint32_t property) noexcept {
  if (CFieldPainter* painter = pPainter()) painter->OnPropertyChange(property, 0);
  else CField::ShowPropertyChange(property);
}

CFieldPainter* CCompanionField::pPainter() noexcept {
  MakeCompanions();
  return painter_;
}

CFieldHandler* CCompanionField::pHandler() noexcept {
  MakeCompanions();
  return handler_;
}

WindowHandler CCompanionField::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (CFieldHandler* handler = pHandler())
    if (WindowHandler routine = handler->pRoutineFor(message)) return routine;
  return CField::pGetWindowHandlerFor(message);
}

void CCompanionField::LimitRect(platform::ui::Rect& rect) noexcept {
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  ClampToLimits(rect);
}
