// Coordinates through nested containers: a field inside container fields
// that have no window of their own sits in the window of the nearest one
// that has, offset by the positions of the containers in between.
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {
}  // namespace

void CField::GetOriginInWindow(int32_t* x, int32_t* y) noexcept {
  int64_t left = 0, top = 0;
  const ui::Hwnd window = hWnd() ? ui::ParentOf(hWnd()) : 0;
  CWindowFieldList* list = pContainer;
  if (bFollowContainer && list && list->pOwnerField()) list = list->pOwnerField()->pContainer;
  for (int depth = 0; list && depth < 64; ++depth) {
    CField* owner = list->pOwnerField();
    if (!owner || owner == pWindow || (owner->hWnd() && owner->hWnd() == window)) break;
    left += owner->nX;
    top += owner->nY;
    list = owner->pContainer;
  }
  *x = Saturated(left);
  *y = Saturated(top);
}

void CField::MoveToWindowPoint(int32_t x, int32_t y) noexcept {
  int32_t originX = 0, originY = 0;
  GetOriginInWindow(&originX, &originY);
  MoveTo(Saturated(int64_t(x) - originX), Saturated(int64_t(y) - originY));
}

void CField::AttachToContainerField(CField* container) noexcept {
  pContainerField = container;
  if (!container) return;
  pWindow = container->pWindow;
  if (!pContainer) pContainer = container->pContainer;
}

ILanguageObject* CField::pGetElement(int32_t number, CXError* error) noexcept {
  CField* holder = pGetHoldingContainer();
  return holder ? holder->pHeldFieldElement(this, number, error) : nullptr;
}

CField* CField::pGetHoldingContainer() noexcept {
  if (!pContainerField) return nullptr;
  switch (pContainerField->nGetControlType()) {
    case control_types::kTable:
    case control_types::kTreeView:
    case control_types::kRepeater:
    case control_types::kHierarchicalTable:
      return pContainerField;
    default:
      return nullptr;
  }
}

bool CField::bContainerState() noexcept { return pContainerField ? pContainerField->bContainerState() : true; }

void CField::SetContainerList(CWindowFieldList* list) noexcept {
  if (!list && pContainer) ForgetOverlaps();
  pContainer = list;
}
