#pragma once
#include "platform/Modules.h"

// The handheld shell library, bound by name once it can be loaded. Every
// entry may be missing: callers test it before calling.
struct ShellEntries {
  void* fullScreen;           // SHFullScreen
  void* initDialog;           // SHInitDialog
  void* createMenuBar;        // SHCreateMenuBar
  void* sipPreference;        // SHSipPreference
  void* recognizeGesture;     // SHRecognizeGesture
  void* sipInfo;              // SHSipInfo
  void* doneButton;           // SHDoneButton
  void* setAppKeyWndAssoc;    // SHSetAppKeyWndAssoc
  void* byOrdinal[3];         // ordinals 83, 97 and 84
};

// Loads "AYGSHELL.DLL" once and binds its entries; true when it is (or
// already was) loaded. A failed load is tried again by the next call.
bool bBindAygShell() noexcept;
const ShellEntries& AygShell() noexcept;
