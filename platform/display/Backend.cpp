/*
 * Chooses where the screen is shown and collects the area drawn on it. A listener on the drawing
 * layer adds each changed rectangle to a shared region and passes it to the SDL back end if one
 * runs. Starting a back end stops the previous one first. One mutex guards the shared state, while
 * pixel copies are made under the drawing layer's screen lock.
 */
#include "platform/display/Backend.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/display/SdlBackend.h"
#include "platform/controls/ControlBase.h"
#include "platform/gdi/DcStore.h"

namespace platform::display {

namespace {

struct DisplayState {
  std::mutex lock;
  gdi::Region drawn;
  BackendKind kind = BackendKind::kHeadless;
  std::shared_ptr<SdlBackend> sdl;
};

DisplayState& State() {
  static auto* state = new DisplayState;
  return *state;
}

// Every back end learns what the drawing layer changed on the screen.
void ListenToTheScreen() {
  static std::once_flag once;
  std::call_once(once, [] {
    gdi::SetScreenDrawnListener([](const gdi::Rect& rect) {
      std::lock_guard lock(State().lock);
      State().drawn.Unite(rect);
      // Called with the state lock held, so NoteDrawn must not call back into functions here that
      // take it.
      if (State().sdl) State().sdl->NoteDrawn(rect);
    });
  });
}

}  // namespace

bool StartDisplay() noexcept {
  const char* name = std::getenv("KP_DISPLAY");
  // Only the exact value "sdl" selects the window; an unset or different value means headless.
  return StartDisplay(name && std::strcmp(name, "sdl") == 0 ? BackendKind::kSdl : BackendKind::kHeadless);
}

void StartConfiguredDisplay() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    if (CurrentBackend() == BackendKind::kHeadless) StartDisplay();
  });
}

bool StartDisplay(BackendKind kind) noexcept {
  ListenToTheScreen();
  StopDisplay();
  if (kind == BackendKind::kHeadless) return true;
  auto sdl = std::make_shared<SdlBackend>();
  // Started before the lock is taken, because drawing during the start would reach the listener,
  // which needs the same lock. The state is set only after success, so a failure leaves headless
  // in place.
  if (!sdl->Start()) return false;
  std::lock_guard lock(State().lock);
  State().sdl = std::move(sdl);
  State().kind = BackendKind::kSdl;
  ui::InstallInteractiveMessageBoxes(true);
  return true;
}

void StopDisplay() noexcept {
  std::shared_ptr<SdlBackend> sdl;
  {
    std::lock_guard lock(State().lock);
    // Taken out under the lock but stopped after its release, so the listener is not blocked and
    // others already see headless.
    sdl = std::move(State().sdl);
    State().kind = BackendKind::kHeadless;
  }
  if (sdl) {
    ui::InstallInteractiveMessageBoxes(false);
    sdl->Stop();
  }
}

BackendKind CurrentBackend() noexcept {
  std::lock_guard lock(State().lock);
  return State().kind;
}

gdi::Region TakeDrawnArea() noexcept {
  ListenToTheScreen();
  std::lock_guard lock(State().lock);
  gdi::Region drawn = State().drawn;
  State().drawn.Clear();
  return drawn;
}

uint64_t PresentedFrames() noexcept {
  std::lock_guard lock(State().lock);
  return State().sdl ? State().sdl->Frames() : 0;
}

std::shared_ptr<gdi::Surface> ScreenCopy() noexcept {
  std::shared_ptr<gdi::Surface> screen = gdi::ScreenSurface();
  // Held during the copy so that no drawing changes the pixels halfway.
  std::lock_guard lock(gdi::ScreenLock());
  return std::make_shared<gdi::Surface>(*screen);
}

bool WriteScreenshot(const std::string& path) noexcept {
  std::shared_ptr<gdi::Surface> screen = gdi::ScreenSurface();
  std::lock_guard lock(gdi::ScreenLock());
  return WritePng(*screen, path);
}

}  // namespace platform::display

namespace platform::display {

bool WriteWindowScreenshot(const std::string& path) noexcept {
  std::shared_ptr<SdlBackend> sdl;
  {
    std::lock_guard lock(State().lock);
    // An own reference keeps the back end alive during the capture, even if StopDisplay runs
    // meanwhile.
    sdl = State().sdl;
  }
  return sdl && sdl->CaptureWindow(path);
}

}  // namespace platform::display
