#pragma once
// CWindowObject: the owner of one window of the control library, the base of
// every field's window part. It makes its window with the library's class
// ("KV7Wnd", attached by the creation hook on the window's first message) or
// with a native class (attached at once by subclassing), keeps the handle
// in the library's window-handle map, and answers every message of its
// window through the common window procedure and its handler table.
#include <atomic>
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Window.h"

class CWindowObject : public IFieldWindowPart {
 public:
  CWindowObject() noexcept;
  CWindowObject(const CWindowObject&) = delete;
  CWindowObject& operator=(const CWindowObject&) = delete;

  ILanguageObject* pGetLanguageObject() noexcept override;
  void AddReference() noexcept override;
  void Release() noexcept override;
  void Attach(platform::ui::Hwnd window) noexcept override;
  void Detach() noexcept override;
  // DestroyWindow on the window's own thread, WM_CLOSE sent from another.
  void DestroyOwnWindow() noexcept override;
  const char16_t* pszWindowClassName() noexcept override;
  void DrawFocusRectangle(platform::ui::Hdc dc, int32_t inset) noexcept override;
  void Invalidate(const platform::ui::Rect* rect, uint32_t flags) noexcept override;
  int32_t nDefaultProcessing(platform::ui::Hwnd window, uint32_t message, uint32_t wParam,
                             int32_t lParam) noexcept override;

  // Makes the object's window; answers the system error right after the
  // creation (0 on success). The handle is in the object afterwards.
  uint32_t nCreateWindow(const char16_t* title, uint32_t style, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, platform::ui::Hwnd parent, uint32_t menuOrId,
                         platform::ui::Hinstance instance) noexcept;
  // Gives a window just made with the library's class to this object.
  void AttachNewWindow(platform::ui::Hwnd window) noexcept;
  // What WM_DESTROY leaves: no map entry, no handle, no previous procedure,
  // and one reference less with the release-on-destroy flag, which it
  // clears.
  void ForgetDestroyedWindow() noexcept;

  platform::ui::Hwnd hWnd() const noexcept { return window_; }
  // The object has a native window and that window still exists.
  bool bHasLiveWindow() const noexcept { return window_ && platform::ui::IsWindow(window_); }
  platform::ui::WindowProc pPreviousProcedure() const noexcept { return previous_; }
  bool bCreating() const noexcept { return creating_; }
  void SetReleaseOnDestroy(bool release) noexcept { releaseOnDestroy_ = release; }
  int32_t nWindowReferences() const noexcept { return references_.load(std::memory_order_relaxed); }
  uint32_t nObjectId() const noexcept { return objectId_; }
  // 1 when the object has a window and that window's thread is not the caller's.
  bool bWindowOfOtherThread() const noexcept;

  // Operation 0: the deleting destructor.
  virtual ~CWindowObject();

 protected:
  platform::ui::Hwnd window_ = 0;

 private:
  std::atomic<int32_t> references_{1};
  bool releaseOnDestroy_ = false;
  platform::ui::WindowProc previous_ = nullptr;
  bool creating_ = false;
  uint32_t objectId_;
};

// The private message that answers a window's object.
inline constexpr uint32_t kMsgQueryObject = 2035;

// The library's window procedures: the common one, the creation hook of
// "KV7Wnd", and one that only calls the default procedure.
int32_t FieldWndProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t HookWndProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t DefaultWndProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);
// One of the three above, compared exactly.
bool bIsLibraryProcedure(platform::ui::WindowProc procedure) noexcept;
// The procedure unhandled messages of an object with this class name go to
// (null: the default procedure).
platform::ui::WindowProc pPreviousProcedureFor(const char16_t* className) noexcept;
