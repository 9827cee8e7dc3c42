#pragma once
// CFieldEditorWindow: on a small handheld screen, a window of its own that
// fills the screen and holds a copy of an edit field, with a soft-key menu
// to accept or to cancel. The library makes it without a description; the
// edited field creates it, prepares it once and shows it (FullScreenEditing.h).
// Every change typed into the copy goes on to the edited field at once.
#include <cstdint>
#include <string>

#include "controls/windows/window/Window.h"

class CEdit;

class CFieldEditorWindow final : public CWindow {
 public:
  static constexpr uint32_t kAcceptCommand = 31935, kCancelCommand = 31936;

  // The edited field is not owned and outlives the editor.
  explicit CFieldEditorWindow(CEdit& edited) noexcept;

  // Makes the window over the whole screen and its content, a copy of the
  // edited field: true when the content's window was created.
  bool bPrepare() noexcept;
  // Shows the editor on top of every window with the edited field's value,
  // selection and focus.
  void Show() noexcept;
  // Hides the editor and gives the focus back to the edited field.
  void End() noexcept;
  // The edited field gets back the text it had when the editor was shown.
  void CancelEdit() noexcept;
  // The content fills the client area.
  void LayoutContent() noexcept;
  // A change of the copy is written into the edited field, whose own
  // change handling then runs.
  void OnFieldChanged(CField* field, int32_t kind) noexcept override;

  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  CEdit* pContent() const noexcept { return content_; }
  bool bPrepared() const noexcept { return prepared_; }

 protected:
  ~CFieldEditorWindow() override = default;

 private:
  static int32_t OnEditorCommand(CWindowObject* object, uint32_t wParam, int32_t lParam);
  CEdit* pMakeCopy() noexcept;

  CEdit& edited_;
  CEdit* content_ = nullptr;  // one of Fields
  std::u16string savedText_;
  bool prepared_ = false;
};
