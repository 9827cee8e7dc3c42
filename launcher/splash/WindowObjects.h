#pragma once
// The launcher's window objects: an object bound to its window through a
// process-wide map (31 buckets, the handle as hash), receiving the window's
// messages. An object is handed to its window's creation through a
// thread-local slot; the hidden class's creation hook enters it in the map
// and subclasses the window with the object window procedure. Main thread
// only.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/Types.h"

namespace launcher {

inline constexpr char16_t kHiddenClassName[] = u"KVEXEWnd";
inline constexpr char16_t kObjectClassName[] = u"KelvaraObject";
// Private message that the object window procedure answers with the object.
inline constexpr uint32_t kMessageWindowObject = 2035;

class CWindowObject {
 public:
  CWindowObject() = default;
  CWindowObject(const CWindowObject&) = delete;
  CWindowObject& operator=(const CWindowObject&) = delete;

  // At 0 references the object deletes itself; answers the new count.
  int32_t Release() noexcept;
  // Destroys the window: DestroyWindow on the window's own thread, else a
  // close message sent to it.
  virtual void DestroyObjectWindow() noexcept;
  virtual const char16_t* pszClassName() const noexcept { return kObjectClassName; }
  // Whether the window is made with the hidden class.
  virtual bool bUsesHiddenClass() const noexcept { return true; }
  // The object's handling of a message; false: default processing.
  virtual bool bHandleMessage(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept;

  platform::ui::Hwnd hWindow() const noexcept { return window_; }
  // Creates the object's window with the object attached to it; 0 on failure.
  platform::ui::Hwnd CreateObjectWindow(uint32_t exStyle, const char16_t* title, uint32_t style,
                                        const platform::ui::Rect& rect, platform::ui::Hinstance module) noexcept;

  // For the window procedures.
  void Attach(platform::ui::Hwnd window) noexcept;
  void Detach() noexcept;

 protected:
  virtual ~CWindowObject();

 private:
  int32_t references_ = 1;
  platform::ui::Hwnd window_ = 0;
  platform::ui::WindowProc originalProcedure_ = nullptr;  // while attached
};

// Window handle to window object.
class CHwndMap {
 public:
  static constexpr uint32_t kBucketCount = 31;
  void Set(platform::ui::Hwnd window, CWindowObject* object);
  void Remove(platform::ui::Hwnd window) noexcept;
  CWindowObject* pFind(platform::ui::Hwnd window) const noexcept;
  size_t nCount() const noexcept;

 private:
  using Bucket = std::vector<std::pair<platform::ui::Hwnd, CWindowObject*>>;
  std::array<Bucket, kBucketCount> buckets_;
};

// The process-wide map: made at program start, destroyed at the end of a start.
void CreateWindowObjectMap();
void DestroyWindowObjectMap() noexcept;
CHwndMap* WindowObjectMap() noexcept;

// Register the two classes unless a class of that name exists (a class
// registered under another procedure is left as it is).
void RegisterHiddenClass(platform::ui::Hinstance module) noexcept;
void RegisterObjectClass(platform::ui::Hinstance module) noexcept;

int32_t HookWndProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t ObjectWndProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);

}  // namespace launcher
