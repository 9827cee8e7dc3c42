#pragma once
// How an edit field uses its full-screen editor: on a Smartphone a
// multiline field with the full-screen option (not a password text field)
// makes its editor with its native control, opens it on Enter and lets it
// go with itself.
class CEdit;

bool bEditsFullScreen(const CEdit& edit) noexcept;
// After the native control is made: the editor is made and kept.
void KeepFullScreenEditor(CEdit& edit) noexcept;
// Enter: the kept editor, prepared the first time, is shown; false
// without one or when its content cannot be made.
bool bOpenFullScreenEditor(CEdit& edit) noexcept;
// The field goes: its editor goes with it.
void DropFullScreenEditor(CEdit& edit) noexcept;
