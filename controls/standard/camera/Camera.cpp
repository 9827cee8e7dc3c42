/*
 * Connects the camera field to its device: it starts the capture when the field is shown, routes
 * window messages and delivers photos as a file or as bytes. StartCapture prepares the engine and
 * builds the graph, and the window's message handler is then asked to run it.
 */
#include "controls/standard/camera/Camera.h"

#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/camera/CameraWindowHandler.h"
#include "platform/ui/Queue.h"

void InstallCameraKind() noexcept { SetKindCreator(CCamera::kControlType, nCreateFieldOfKind<CCamera>); }

MadeAppearance CCamera::CreateAppearance() noexcept { return pMakeDescAppearance(); }

void CCamera::RunEvent14() noexcept {
  CField::RunEvent14();
  if (bVisible) StartCapture();
}

void CCamera::StartCapture() noexcept {
  CVideoCaptureEngine& engine = device_.Engine();
  // A started engine is left alone, so a repeated call does not build a second graph.
  if (engine.bStarted() || engine.Init() != CVideoCaptureEngine::kOk) return;
  engine.SetOwnerWindow(hWnd());
  // Failures are posted as notifications; the device then has no graph and
  // every operation answers 10104.
  if (engine.BuildGraph() != CVideoCaptureEngine::kOk) return;
  // A posted message lets the graph run later from the message loop. If posting fails, the graph
  // is run directly, as otherwise nothing would start it.
  if (!hWnd() || !platform::ui::PostMessage(hWnd(), CCameraWindowHandler::kMsgRunGraph, 0, 0)) engine.RunGraph();
}

WindowHandler CCamera::pGetWindowHandlerFor(uint32_t message) noexcept {
  // The camera's handlers come first; messages it does not handle fall through to the common
  // field.
  if (WindowHandler handler = CCameraWindowHandler::pHandlerFor(message)) return handler;
  return CField::pGetWindowHandlerFor(message);
}

bool CCamera::bSavePhoto(const std::u16string& target, int32_t format, uintptr_t parameter, CTypedValue* result,
                         CXError* error) noexcept {
  if (target != kInMemoryTarget) {
    const bool saved = device_.bSavePhoto(target, format, parameter, error);
    if (result) result->SetBoolean(saved);
    return saved;
  }
  std::vector<uint8_t> bytes;
  const bool taken = device_.bCapturePhotoToBuffer(&bytes, error);
  // The result is optional; without it the photo is still taken and only success is reported.
  if (!result) return taken;
  if (taken) result->nSetFromBytes(bytes.data(), uint32_t(bytes.size()), kTypeBuffer);
  else result->SetBoolean(false);
  return taken;
}
