#include "controls/standard/camera/Camera.h"

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"

void InstallCameraKind() noexcept { SetKindCreator(CCamera::kControlType, nCreateFieldOfKind<CCamera>); }

IFieldAppearance* CCamera::pMakeAppearance() noexcept { return pMakeDescAppearance(); }

void CCamera::RunEvent14() noexcept {
  CField::RunEvent14();
  if (bVisible) StartCapture();
}

void CCamera::StartCapture() noexcept {
  CVideoCaptureEngine& engine = device_.Engine();
  if (engine.bStarted() || engine.Init() != CVideoCaptureEngine::kOk) return;
  engine.SetOwnerWindow(hWnd());
  // Failures are posted as notifications; the device then has no graph and
  // every operation answers 10104.
  if (engine.BuildGraph() == CVideoCaptureEngine::kOk) engine.RunGraph();
}
