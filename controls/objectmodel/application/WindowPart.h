#pragma once
// The window part of an open window as the application object asks it: the
// window's handle and whether the window hides itself by its own flag. The
// window classes of the library implement it beside their language object.
#include "platform/ui/Types.h"

class ILanguageObject;

class IWindowPart {
 public:
  virtual platform::ui::Hwnd hGetWindowHandle() noexcept = 0;
  virtual bool bIsHiddenByOwnFlag() noexcept = 0;

 protected:
  ~IWindowPart() = default;
};

// The window part of a listed window, its secondary interface; null for a
// null object and for an object without one.
IWindowPart* pSecondaryInterface(ILanguageObject* window) noexcept;
