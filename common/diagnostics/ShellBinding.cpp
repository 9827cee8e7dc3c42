/*
 * Loads the shell library on demand and keeps the addresses of its named functions in one table
 * shared by all callers.
 */
#include "common/diagnostics/ShellBinding.h"

namespace {

// A non-null handle tells later calls that gEntries is filled. Nothing here unloads the module.
platform::ModuleHandle gShell = nullptr;
ShellEntries gEntries{};

}  // namespace

bool bBindAygShell() noexcept {
  if (gShell) return true;
  gShell = platform::LoadModule(u"AYGSHELL.DLL");
  if (!gShell) return false;
  auto bind = [](const char* name) { return platform::GetModuleExport(gShell, name); };
  gEntries.fullScreen = bind("SHFullScreen");
  gEntries.initDialog = bind("SHInitDialog");
  gEntries.createMenuBar = bind("SHCreateMenuBar");
  gEntries.sipPreference = bind("SHSipPreference");
  gEntries.recognizeGesture = bind("SHRecognizeGesture");
  gEntries.sipInfo = bind("SHSipInfo");
  gEntries.doneButton = bind("SHDoneButton");
  gEntries.setAppKeyWndAssoc = bind("SHSetAppKeyWndAssoc");
  // Modules of this platform export names only: the entries known by
  // ordinal stay null.
  return true;
}

// Before a successful bBindAygShell each entry is null.
const ShellEntries& AygShell() noexcept { return gEntries; }
