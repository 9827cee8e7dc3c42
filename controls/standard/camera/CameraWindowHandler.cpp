#include "controls/standard/camera/CameraWindowHandler.h"

#include <utility>

#include "controls/standard/camera/Camera.h"
#include "platform/ui/Messages.h"

namespace {

int32_t OnNotice(CWindowObject*, uint32_t, int32_t lParam) {
  CVideoCaptureEngine::FreeNotification(intptr_t(lParam));
  return 0;
}

int32_t OnRunGraph(CWindowObject* object, uint32_t, int32_t) {
  if (auto* camera = dynamic_cast<CCamera*>(object->pOwningField())) camera->Device().Engine().RunGraph();
  return 0;
}

// A tap on the camera (the button released) runs its click event.
int32_t OnButtonUp(CWindowObject* object, uint32_t, int32_t) {
  if (CField* field = object->pOwningField()) field->RunEvent(CCameraWindowHandler::kEventTap);
  return 0;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {{CVideoCaptureEngine::kNotifyMessage, OnNotice},
                                                            {CCameraWindowHandler::kMsgRunGraph, OnRunGraph},
                                                            {platform::ui::WM_LBUTTONUP, OnButtonUp}};

}  // namespace

WindowHandler CCameraWindowHandler::pHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}
