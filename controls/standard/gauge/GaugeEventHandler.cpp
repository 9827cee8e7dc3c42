/*
 * Chooses the handler for a gauge's window message: pGetWindowHandlerFor asks the table here first
 * and falls back to the CInteractiveField base. Each handler finds its gauge through the window
 * object's owning field, does nothing if that is not a gauge, and returns 0 either way.
 */
#include "controls/standard/gauge/GaugeEventHandler.h"

#include <utility>

#include "controls/standard/gauge/Gauge.h"
#include "platform/ui/Messages.h"

namespace {

int32_t OnSetMinimum(CWindowObject* object, uint32_t wParam, int32_t) {
  // wParam is read as signed, so 0xFFFFFFFF sets the minimum to -1.
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetMinimumValue(double(int32_t(wParam)));
  return 0;
}
int32_t OnSetMaximum(CWindowObject* object, uint32_t wParam, int32_t) {
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetMaximumValue(double(int32_t(wParam)));
  return 0;
}
int32_t OnSetValue(CWindowObject* object, uint32_t wParam, int32_t) {
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetValue(int32_t(wParam));
  return 0;
}

// The gauge sets no timer but its repaint timer.
int32_t OnTimer(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* gauge = dynamic_cast<CGauge*>(object->pOwningField());
  if (gauge && wParam == CGauge::kRepaintTimer) gauge->ShowHeldBackChange();
  return 0;
}

// An entry here hides the base's handler for the same message, so OnTimer receives the WM_TIMER
// messages of a gauge's window, whichever timer sent them.
constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {{CGauge::kMsgSetMinimum, OnSetMinimum},
                                                            {CGauge::kMsgSetMaximum, OnSetMaximum},
                                                            {CGauge::kMsgSetValue, OnSetValue},
                                                            {platform::ui::WM_TIMER, OnTimer}};

}  // namespace

WindowHandler CGaugeEventHandler::pHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}

WindowHandler CGauge::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (WindowHandler handler = CGaugeEventHandler::pHandlerFor(message)) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}
