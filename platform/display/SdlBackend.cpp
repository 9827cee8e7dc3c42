/*
 * Shows the layer's screen surface in an SDL window and feeds the window's mouse and keyboard
 * events to the layer. One thread makes, uses and destroys all the SDL objects; other threads only
 * note drawn rectangles, ask for a capture, or start and stop it. Each turn of its loop uploads
 * the noted area, serves a waiting capture, presents the frame and then waits briefly for events.
 * The dirty region and the capture request share one mutex, which is not held together with the
 * screen lock.
 */
#include "platform/display/SdlBackend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/DcStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace platform::display {

namespace {

// The longest wait for an event, and so roughly the longest that a noted change waits for its
// upload while no input arrives.
constexpr uint32_t kEventTimeoutMs = 16;

struct KeyEntry {
  SDL_Keycode sdl;
  uint32_t key;
};

// Left and right modifiers share one virtual key. Letters and digits are not listed, as
// VirtualKeyOfSdlKey works them out.
constexpr KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, ui::VK_BACK}, {SDLK_TAB, ui::VK_TAB},       {SDLK_RETURN, ui::VK_RETURN},
    {SDLK_ESCAPE, ui::VK_ESCAPE},  {SDLK_SPACE, ui::VK_SPACE},   {SDLK_PAGEUP, ui::VK_PRIOR},
    {SDLK_PAGEDOWN, ui::VK_NEXT},  {SDLK_END, ui::VK_END},       {SDLK_HOME, ui::VK_HOME},
    {SDLK_LEFT, ui::VK_LEFT},      {SDLK_UP, ui::VK_UP},         {SDLK_RIGHT, ui::VK_RIGHT},
    {SDLK_DOWN, ui::VK_DOWN},      {SDLK_INSERT, ui::VK_INSERT}, {SDLK_DELETE, ui::VK_DELETE},
    {SDLK_LSHIFT, ui::VK_SHIFT},   {SDLK_RSHIFT, ui::VK_SHIFT},  {SDLK_LCTRL, ui::VK_CONTROL},
    {SDLK_RCTRL, ui::VK_CONTROL},  {SDLK_LALT, ui::VK_MENU},     {SDLK_RALT, ui::VK_MENU},
    {SDLK_F1, ui::VK_TSOFT1},      {SDLK_F2, ui::VK_TSOFT2},
};

// A setting outside 1 to 8, or text that atoi reads as 0, is ignored. By default the 240x320
// screen at 96 dpi doubles to 480x640, the size that a 192 dpi screen of 480x640 has at scale 1.
int32_t ScaleSetting(const DeviceProfile& profile) {
  if (const char* text = std::getenv("KP_DISPLAY_SCALE")) {
    int32_t value = std::atoi(text);
    if (value >= 1 && value <= 8) return value;
  }
  return profile.dpi >= 192 ? 1 : 2;
}

// Losing the X server ends the program at once with a clear message:
// Xlib gives no way back from it, and an ordinary exit would run the
// program's destructors while its threads still draw.
int DisplayLost(void*) {
  static constexpr char kMessage[] = "The display was lost (its X server ended): the program ends.\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kDisplayLostExitCode);
}

// SDL loads the X library itself; its I/O error handler is replaced
// once SDL has set up its own.
void EndOnDisplayLoss() {
  // RTLD_NOLOAD gives a handle only when the library is already in the process, so with a video
  // driver that does not use X nothing is installed.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(DisplayLost);
  // Drops only the reference taken by dlopen above; SDL's own keeps the library and the handler
  // setting in place.
  dlclose(x11);
}

}  // namespace

// SDLK_c gives 'C'. Keys such as ';' give 0, and their characters arrive as text input instead.
uint32_t VirtualKeyOfSdlKey(int32_t sdlKey) {
  for (const KeyEntry& entry : kKeys)
    if (entry.sdl == sdlKey) return entry.key;
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<uint32_t>('A' + (sdlKey - SDLK_a));
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return static_cast<uint32_t>('0' + (sdlKey - SDLK_0));
  return 0;
}

bool SdlBackend::Start() {
  // Set before the thread exists, since Run would otherwise find it false and leave its loop at
  // once.
  running_ = true;
  thread_ = std::thread([this] { Run(); });
  while (!started_ && !failed_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (failed_) {
    // Run has given up and is returning; the join leaves no joinable thread behind, whose
    // destruction would end the program.
    thread_.join();
    return false;
  }
  return true;
}

void SdlBackend::Stop() {
  running_ = false;
  // The test lets Stop be called twice, or without a thread.
  if (thread_.joinable()) thread_.join();
}

void SdlBackend::NoteDrawn(const gdi::Rect& rect) {
  std::lock_guard lock(dirtyLock_);
  dirty_.Unite(rect);
}

void SdlBackend::Upload() {
  gdi::Region dirty;
  {
    std::lock_guard lock(dirtyLock_);
    // Copied and cleared in one hold of the lock, before the pixels are read: a rectangle noted
    // during the upload stays for the next frame.
    dirty = dirty_;
    dirty_.Clear();
  }
  bool capture;
  {
    std::lock_guard lock(dirtyLock_);
    capture = captureAsked_;
  }
  // The first frame is drawn even if nothing was noted, and a capture needs a freshly rendered
  // frame to read.
  if (dirty.IsEmpty() && frames_ > 0 && !capture) return;
  std::shared_ptr<gdi::Surface> screen = gdi::ScreenSurface();
  {
    std::lock_guard screenLock(gdi::ScreenLock());
    // Later frames copy one bounding box: changes at (0,0)-(10,10) and (100,50)-(120,60) upload
    // (0,0)-(120,60). Clipping keeps the row pointer inside the surface.
    gdi::Rect r = frames_ == 0 ? screen->Bounds() : dirty.Bounds().Intersect(screen->Bounds());
    if (!r.IsEmpty()) {
      SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
      SDL_UpdateTexture(static_cast<SDL_Texture*>(texture_), &area, screen->Row(r.top) + r.left * 4,
                        screen->Stride());
    }
  }
  auto* renderer = static_cast<SDL_Renderer*>(renderer_);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, static_cast<SDL_Texture*>(texture_), nullptr, nullptr);
  // Must come before the present, after which SDL no longer guarantees the contents of the back
  // buffer.
  if (capture) ServeCapture();
  SDL_RenderPresent(renderer);
  ++frames_;
}

// Waits up to five seconds for the display thread; the wait releases the lock so that thread can
// answer. Called on the display thread itself it could only time out, as no frame would be drawn
// meanwhile.
bool SdlBackend::CaptureWindow(const std::string& path) {
  std::unique_lock lock(dirtyLock_);
  capturePath_ = path;
  captureAsked_ = true;
  if (!captured_.wait_for(lock, std::chrono::seconds(5), [&] { return !captureAsked_; })) {
    captureAsked_ = false;
    return false;
  }
  return captureResult_;
}

void SdlBackend::ServeCapture() {
  int width = 0, height = 0;
  auto* renderer = static_cast<SDL_Renderer*>(renderer_);
  SDL_GetRendererOutputSize(renderer, &width, &height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) == 0;
  gdi::Surface shown(width / scale_, height / scale_, 32, false);
  // Takes the top left pixel of each scale_ by scale_ block. At scale 2 and width 480, screen
  // pixel (3, 5) comes from index 10 * 480 + 6 = 4806.
  for (int32_t y = 0; read && y < shown.Height(); ++y)
    for (int32_t x = 0; x < shown.Width(); ++x)
      shown.Write(x, y, pixels[static_cast<size_t>(y * scale_) * static_cast<size_t>(width) + static_cast<size_t>(x * scale_)]);
  // The result and the cleared flag change under one hold, so the waiting caller wakes to a
  // finished result.
  std::lock_guard lock(dirtyLock_);
  captureResult_ = read && WritePng(shown, capturePath_);
  captureAsked_ = false;
  captured_.notify_all();
}

void SdlBackend::Run() {
  const DeviceProfile& profile = CurrentDeviceProfile();
  scale_ = ScaleSetting(profile);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failed_ = true;
    return;
  }
  SDL_Window* window = SDL_CreateWindow("Kelvara", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        profile.width * scale_, profile.height * scale_, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                      profile.width, profile.height)
                                  : nullptr;
  // Only the objects that were made are destroyed, and failed_ is set last because it releases the
  // waiting Start.
  if (!texture) {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    failed_ = true;
    return;
  }
  window_ = window;
  renderer_ = renderer;
  texture_ = texture;
  EndOnDisplayLoss();
  SDL_StartTextInput();
  // Set once the window, renderer and texture are in place, so a true result from Start means they
  // exist.
  started_ = true;
  bool pressed = false;
  uint32_t pendingKey = 0;  // a key down waiting for its text
  // Sends a held key with no character. SDL reports a typing key as a key down and then a text
  // event; holding the first lets both go in as one call, 'A' with u'a'. With Ctrl+C no text need
  // follow, and 'C' goes in with 0.
  auto flushKey = [&] {
    if (pendingKey) ui::InjectKey(pendingKey, true, 0);
    pendingKey = 0;
  };
  while (running_) {
    Upload();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, kEventTimeoutMs)) continue;
    do {
      // Any other event means no text belongs to the held key. Sending it now also keeps its key
      // down ahead of its key up.
      if (event.type != SDL_TEXTINPUT) flushKey();
      switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
          pressed = true;
          // Window positions are divided down to screen pixels: at scale 2, (101, 51) becomes (50,
          // 25).
          ui::InjectPointer(ui::PointerAction::kDown, {event.button.x / scale_, event.button.y / scale_},
                            event.button.button == SDL_BUTTON_RIGHT);
          break;
        case SDL_MOUSEBUTTONUP:
          pressed = false;
          ui::InjectPointer(ui::PointerAction::kUp, {event.button.x / scale_, event.button.y / scale_});
          break;
        case SDL_MOUSEMOTION:
          // Movement counts only between a press and a release; hovering is not passed on.
          if (pressed) ui::InjectPointer(ui::PointerAction::kMove, {event.motion.x / scale_, event.motion.y / scale_});
          break;
        case SDL_KEYDOWN: {
          uint32_t key = VirtualKeyOfSdlKey(event.key.keysym.sym);
          // Printable ASCII key codes are expected to bring text. Return, Backspace, Tab, Escape
          // and Delete lie outside the range and go in at once, the first two with their control
          // characters.
          bool types = event.key.keysym.sym >= 0x20 && event.key.keysym.sym < 0x7F;
          if (key && types) {
            pendingKey = key;
          } else if (key) {
            ui::InjectKey(key, true, key == ui::VK_RETURN ? u'\r' : key == ui::VK_BACK ? u'\b' : 0);
          }
          break;
        }
        case SDL_KEYUP:
          if (uint32_t key = VirtualKeyOfSdlKey(event.key.keysym.sym)) ui::InjectKey(key, false, 0);
          break;
        case SDL_TEXTINPUT: {
          // The first UTF-8 character of the text, as UTF-16.
          const auto* t = reinterpret_cast<const unsigned char*>(event.text.text);
          // A two-byte example: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, 'é'.
          char32_t c = t[0] < 0x80 ? t[0] : t[0] < 0xE0 ? ((t[0] & 0x1F) << 6 | (t[1] & 0x3F))
                                                        : ((t[0] & 0x0F) << 12 | (t[1] & 0x3F) << 6 | (t[2] & 0x3F));
          // Text with no held key, such as ';', goes in under 0xE5.
          ui::InjectKey(pendingKey ? pendingKey : 0xE5, true, c <= 0xFFFF ? static_cast<char16_t>(c) : u'?');
          pendingKey = 0;
          break;
        }
        case SDL_QUIT:
          // Closing the window only asks the active window to close; this loop runs on until Stop.
          if (ui::Hwnd active = ui::GetActiveWindow()) ui::PostMessage(active, ui::WM_CLOSE, 0, 0);
          break;
        default: break;
      }
    } while (SDL_PollEvent(&event));
    // The queue is empty, so a key still without text is sent now rather than held until the next
    // event.
    flushKey();
  }
  SDL_StopTextInput();
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();  // the layer is SDL's only user: this also ends its helpers
}

}  // namespace platform::display
