// Running an event of a field: its code runs through the window that holds
// it, with the field's code context, which also tells whether it has code
// for an event.
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

// A window holds its own events.
CField* CField::pEventWindow() noexcept {
  return pWindow ? pWindow : (nGetControlType() == control_types::kWindow ? this : nullptr);
}

void CField::RunEvent(uint32_t event, CTypedValue* result, std::span<const CTypedValue> arguments) noexcept {
  CField* window = pEventWindow();
  if (!window || !window->hWnd() || !ui::IsWindow(window->hWnd()) || !window->bAcceptsEventFor(this, event)) return;
  window->nAddReference();
  void* context = pCodeContextOf(this);
  // The context outlives a window the event closes, so that it forgets the
  // receiver after the event, whether its code ran or not.
  const bool receives = context && result;
  if (receives) {
    exec_context::AddRef(context);
    exec_context::SetResultReceiver(context, result);
  }
  RunEventCodeWith(event, this, context, arguments, nullptr);
  if (receives) {
    exec_context::SetResultReceiver(context, nullptr);
    exec_context::Release(context);
  }
  window->nReleaseReference();
}

bool CField::bHasEventCode(uint32_t event) noexcept {
  void* context = pCodeContextOf(this);
  return context && exec_context::bHasEventCode(context, pCodeOwner, nCodeNumber, event);
}
