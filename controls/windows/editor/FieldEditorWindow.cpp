#include "controls/windows/editor/FieldEditorWindow.h"

#include <algorithm>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/windows/editor/ScreenWindow.h"
#include "controls/windows/editor/SoftKeyMenu.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

CField* pNewFieldOfKind(uint32_t kind) noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(kind, &made) != 0 || !made) return nullptr;
  CField* field = pFieldOfInterface(made);
  if (!field) made->Release();
  return field;
}

void SelectionOf(CEdit& edit, int32_t* start, int32_t* end) noexcept {
  *start = *end = 0;
  if (INativeEdit* native = edit.pGetControlInterface()) native->GetSelection(start, end);
}

void Select(CEdit& edit, int32_t start, int32_t end) noexcept {
  if (INativeEdit* native = edit.pGetControlInterface()) native->SetSelection(start, end, true);
}

}  // namespace

CFieldEditorWindow::CFieldEditorWindow(CEdit& edited) noexcept : edited_(edited) {
  nHandheldMode = 1;
  std::u16string caption = edited.pszCaption;
  std::erase(caption, u'&');
  pszCaption = caption;
  pszTitle = caption;
  // The accept and cancel options of the soft keys.
  MenuBar = pMakeSoftKeyMenu({{ComponentText(kMessageEditorAccept), kAcceptCommand},
                              {ComponentText(kMessageEditorCancel), kCancelCommand}});
  TakeMainMenu();
}

// The copy is read from the edited field's own description; it has no
// binding of its own, plain frames and no margins.
CEdit* CFieldEditorWindow::pMakeCopy() noexcept {
  CField* field = pNewFieldOfKind(CEdit::kControlType);
  auto* copy = dynamic_cast<CEdit*>(field);
  if (!copy) {
    if (field) field->nReleaseReference();
    return nullptr;
  }
  std::vector<uint8_t> description;
  if (edited_.CopyDescriptionTo(description)) copy->ReadDescriptionFrom(description);
  copy->Binding = {};
  copy->pszBindingText.clear();
  copy->bFullScreen = 0;
  if (copy->pAppearance) copy->pAppearance->ResetFramesToPlain();
  copy->nLeftMargin = copy->nRightMargin = 0;
  return copy;
}

bool CFieldEditorWindow::bPrepare() noexcept {
  savedText_.clear();
  if (!bMakeScreenWindow(*this, edited_)) return false;
  if (!content_) {
    content_ = pMakeCopy();
    if (!content_) return false;
    AddField(content_);
    content_->pContainer = this;
    content_->nReleaseReference();
  }
  savedText_ = edited_.GetControlText(0);
  prepared_ = content_->hWnd() || content_->bCreateFieldWindow(hWnd(), true, nullptr, nullptr);
  return prepared_;
}

void CFieldEditorWindow::Show() noexcept {
  if (!content_) return;
  int32_t start = 0, end = 0;
  SelectionOf(edited_, &start, &end);
  CTypedValue value;
  edited_.GetValue(&value);
  content_->SetValue(&value);
  LayoutContent();
  bShown = 0;
  CWindow::Show();
  if (!ui::IsWindowVisible(hWnd())) ui::ShowWindow(hWnd(), ui::SW_SHOW);
  ui::SetWindowPosition(hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
  LayoutContent();
  ui::SetFocus(content_->hWnd());
  Select(*content_, start, end);
  savedText_ = edited_.GetControlText(0);
}

void CFieldEditorWindow::End() noexcept {
  if (ui::IsWindow(hMenuBar)) ui::ShowWindow(hMenuBar, ui::SW_HIDE);
  ui::ShowWindow(hWnd(), ui::SW_HIDE);
  ui::SetFocus(edited_.hWnd());
  Select(edited_, 0, 0);
}

void CFieldEditorWindow::CancelEdit() noexcept {
  if (!content_ || content_->GetControlText(0) == savedText_) return;
  edited_.SetControlText(savedText_, false);
  edited_.OnModified(true);
}

void CFieldEditorWindow::LayoutContent() noexcept {
  if (!content_) return;
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  content_->MoveTo(0, 0);
  content_->ResizeTo(client.Width(), client.Height());
}

void CFieldEditorWindow::OnFieldChanged(CField* field, int32_t kind) noexcept {
  if (!content_ || field != content_) return;
  CTypedValue value;
  content_->GetValue(&value);
  edited_.SetValue(&value);
  edited_.OnModified(kind != 0);
}

WindowHandler CFieldEditorWindow::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == ui::WM_COMMAND) return &CFieldEditorWindow::OnEditorCommand;
  return CWindow::pGetWindowHandlerFor(message);
}

// Notifications and other commands are the window's.
int32_t CFieldEditorWindow::OnEditorCommand(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* editor = dynamic_cast<CFieldEditorWindow*>(object);
  if (!editor) return 0;
  const uint32_t command = wParam & 0xFFFF;
  if (wParam <= 0xFFFF && (command == kAcceptCommand || command == kCancelCommand)) {
    if (command == kCancelCommand) editor->CancelEdit();
    editor->End();
    return 0;
  }
  WindowHandler base = editor->CWindow::pGetWindowHandlerFor(ui::WM_COMMAND);
  return base ? base(object, wParam, lParam) : 0;
}
