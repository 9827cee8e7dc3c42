#include "controls/windows/editor/FullScreenEditing.h"

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/editor/FieldEditorWindow.h"

bool bEditsFullScreen(const CEdit& edit) noexcept {
  const bool passwordText = edit.bPassword && edit.nInputKind == CEdit::kText;
  return edit.bMultiline && edit.bFullScreen && !passwordText && bIsSmartphone();
}

void KeepFullScreenEditor(CEdit& edit) noexcept {
  if (edit.pFullScreenEditor || !bEditsFullScreen(edit)) return;
  auto* editor = new CFieldEditorWindow(edit);
  if (!editor) return;
  if (editor->nInitialise() < 0) {
    editor->nReleaseReference();
    return;
  }
  edit.pFullScreenEditor = editor;
}

bool bOpenFullScreenEditor(CEdit& edit) noexcept {
  CFieldEditorWindow* editor = edit.pFullScreenEditor;
  if (!editor || (!editor->bPrepared() && !editor->bPrepare())) return false;
  editor->Show();
  return true;
}

void DropFullScreenEditor(CEdit& edit) noexcept {
  CFieldEditorWindow* editor = edit.pFullScreenEditor;
  if (!editor) return;
  edit.pFullScreenEditor = nullptr;
  editor->DestroyOwnWindow();
  editor->nReleaseReference();
}
