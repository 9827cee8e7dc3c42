// The SDL2 back end in a real window under Xvfb: the window shows the
// screen (read back from it), and a press in it reaches the window below.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

extern char** environ;

namespace platform::display {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// An X server of its own on a free display number, ended with the test.
class XvfbServer {
 public:
  // Takes the first free display number, counting up from 90 plus a part of the process id so that
  // parallel runs tend to start apart. It returns once the server's socket exists, or false when
  // the spawn fails, the wait of about 5 seconds runs out or no number below 200 is free.
  bool Start() {
    for (int display = 90 + getpid() % 50; display < 200; ++display) {
      std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
      struct stat info;
      if (stat(lock.c_str(), &info) == 0) continue;
      name_ = ":" + std::to_string(display);
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      const char* argv[] = {kXvfb, name_.c_str(), "-screen", "0", "640x800x24", "-nolisten", "tcp", nullptr};
      if (posix_spawn(&pid_, kXvfb, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
      for (int i = 0; i < 100; ++i) {
        if (stat(socket.c_str(), &info) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      return false;
    }
    return false;
  }
  ~XvfbServer() {
    // Without this check a server that was not started would leave -1 here, and kill(-1) signals
    // every process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Runs pending UI work before each check of the condition, and gives up after 250 rounds of 20 ms,
// about 5 seconds.
template <typename Ready>
bool WaitFor(Ready ready) {
  for (int i = 0; i < 250; ++i) {
    ui::RunUntilIdle();
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class SdlSmoke : public ui::UiTest {};

TEST_F(SdlSmoke, WindowShowsTheScreenAndTakesPresses) {
  if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.Start());
  // The three settings have to be in place before StartDisplay, which brings up the window.
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("KP_DISPLAY_SCALE", "2", 1);
  ASSERT_TRUE(StartDisplay(BackendKind::kSdl));
  ui::Hwnd window = Make(ui::WS_POPUP | ui::WS_VISIBLE, {20, 20, 120, 80});
  gdi::Hdc dc = ui::ClientDc(window);
  gdi::Hgdi red = gdi::CreateSolidBrush(gdi::Rgb(255, 0, 0));
  gdi::FillRect(dc, {0, 0, 100, 60}, red);
  ui::ReleaseDc(window, dc);
  gdi::DeleteObject(red);
  uint64_t frames = PresentedFrames();
  ASSERT_TRUE(WaitFor([&] { return PresentedFrames() > frames + 1; }));
  std::string path = "/tmp/kp-sdl-smoke-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(WriteWindowScreenshot(path));
  auto shown = ReadPng(path);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width(), 240);
  // At scale 2, pixel 50 is screen position 25, which is 5 past the window's corner at 20 and so
  // inside the red rectangle.
  EXPECT_EQ(shown->Read(50, 50), 0xFF0000u);
  unlink(path.c_str());
  // A press of the mouse in the window at twice the scale.
  auto push = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
  ASSERT_NE(push, nullptr);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  // 60 at scale 2 is 30 on the screen, and less the window's origin of 20 that gives the 10
  // expected in lParam.
  event.button.x = 60;
  event.button.y = 60;
  push(&event);
  event.type = SDL_MOUSEBUTTONUP;
  push(&event);
  // The release comes after the press, so once it is counted the press is among the entries too.
  EXPECT_TRUE(WaitFor([&] { return spy_.Count(window, ui::WM_LBUTTONUP) == 1; }));
  auto entries = spy_.Entries();
  auto down = std::find_if(entries.begin(), entries.end(),
                           [](const ui::MessageSpy::Entry& e) { return e.message == ui::WM_LBUTTONDOWN; });
  ASSERT_NE(down, entries.end());
  EXPECT_EQ(down->lParam, ui::MakeLParam(10, 10));
  StopDisplay();
}

}  // namespace
}  // namespace platform::display
