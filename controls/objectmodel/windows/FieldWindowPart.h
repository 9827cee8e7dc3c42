#pragma once
// IFieldWindowPart: the window part of every object of the control library
// that can own a window (fields, and the application object, which owns
// none). The operations keep their fixed order; the defaults here are what
// an object without a window answers. CWindowObject gives the real bodies.
#include <cstdint>

#include "platform/ui/Types.h"

class ILanguageObject;
class CField;
class CWindowObject;

// A message handler of a window object's class: (object, wParam, lParam).
using WindowHandler = int32_t (*)(CWindowObject* object, uint32_t wParam, int32_t lParam);

class IFieldWindowPart {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  // The interface object the language reaches the object through, made on
  // first use; adds a reference to the object.
  virtual ILanguageObject* pGetLanguageObject() noexcept = 0;  // 2
  virtual void AddReference() noexcept = 0;                    // 3
  virtual void Release() noexcept = 0;                         // 4
  virtual void* pCreateLanguageObject() noexcept { return nullptr; }         // 5
  virtual void Attach(platform::ui::Hwnd) noexcept {}                        // 6
  virtual void Detach() noexcept {}                                           // 7
  virtual void DestroyOwnWindow() noexcept {}                                 // 8
  virtual const char16_t* pszWindowClassName() noexcept;                     // 9
  virtual bool bUsesLibraryClass(int32_t, int32_t) noexcept { return true; }  // 10
  virtual void AfterCreate(uint32_t*, uint32_t, int32_t) noexcept {}          // 11
  virtual void AfterAttach() noexcept {}                                      // 12
  virtual void AdjustStyles(uint32_t*, uint32_t*) noexcept {}                 // 13
  virtual void* pCreationParameter() noexcept { return nullptr; }            // 14
  virtual void DrawFocusRectangle(platform::ui::Hdc, int32_t) noexcept {}     // 15
  virtual void Invalidate(const platform::ui::Rect*, uint32_t) noexcept {}    // 16
  virtual void PreTranslate(uint32_t, uint32_t, int32_t, int32_t*, int32_t*) noexcept {}  // 17
  virtual uint32_t nWindowControlType() noexcept { return 0; }               // 18
  virtual CField* pOwningField() noexcept { return nullptr; }                // 19
  virtual int32_t nDefaultProcessing(platform::ui::Hwnd, uint32_t, uint32_t, int32_t) noexcept { return 0; }  // 20
  virtual const char16_t* pszDiagnosticName() noexcept { return u"?"; }     // 21
  virtual WindowHandler pGetWindowHandlerFor(uint32_t) noexcept { return nullptr; }   // 22

 protected:
  ~IFieldWindowPart() = default;
};
