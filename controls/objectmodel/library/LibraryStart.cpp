#include "controls/objectmodel/library/LibraryStart.h"

#include <cstdio>
#include <new>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/drawingtarget/DrawingTarget.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/objectmodel/fields/GlobalEventProcedures.h"
#include "controls/windows/exports/WindowExports.h"
#include "controls/windows/functions/ContextItemValues.h"
#include "controls/windows/functions/HardwareKeys.h"
#include "controls/windows/opening/ModelessWindows.h"
#include "controls/windows/window/Window.h"
#include "controls/objectmodel/library/FieldHeap.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/standard/StandardKinds.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "platform/DebugOutput.h"
#include "platform/memory/MemoryRegions.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace {

struct LibraryState {
  platform::ModuleHandle module = nullptr;
  CFieldHeap* heap = nullptr;
  platform::ThreadSlot creationSlot = platform::kNoThreadSlot;
};

LibraryState gLibrary;

void WriteDebugWord(const char* format, uintptr_t word) {
  char line[64];
  int length = std::snprintf(line, sizeof line, format, unsigned(word));
  if (length <= 0) return;
  if (length >= int(sizeof line)) length = int(sizeof line) - 1;
  char16_t text[sizeof line];
  for (int i = 0; i < length; ++i) text[i] = char16_t(line[i]);
  text[length] = u'\0';
  platform::OutputDebugStringW(text);
}

// Where the library sits: its handle and the region of its own code.
void WriteLoadLines(platform::ModuleHandle module) {
  WriteDebugWord("OBJ: hModule=%08X\n", uintptr_t(module));
  platform::MemoryRegionInfo region;
  platform::VirtualQuery(reinterpret_cast<const void*>(&nStartControlsLibrary), &region);
  WriteDebugWord("stMbi.BaseAddress=%08X\n", region.BaseAddress);
  WriteDebugWord("stMbi.AllocationBase=%08X\n", region.AllocationBase);
}

// Windows still owned by the library's objects would keep its classes
// registered and call into its code after it left: the calling thread's go
// now, other threads' are asked to close.
void DestroyLibraryWindows() {
  CHwndMap* map = pHwndMap();
  if (!map) return;
  for (platform::ui::Hwnd window : map->Windows()) {
    if (!platform::ui::IsWindow(window)) continue;
    if (platform::ui::WindowThread(window) == platform::CurrentThreadId()) platform::ui::DestroyWindow(window);
    else platform::ui::PostMessage(window, platform::ui::WM_CLOSE, 0, 0);
  }
}

}  // namespace

// A class that cannot be registered leaves the start going on without it.
int32_t nStartControlsLibrary(platform::ModuleHandle module) noexcept {
  WriteLoadLines(module);
  gLibrary.module = module;
  gLibrary.heap = new (std::nothrow) CFieldHeap;
  auto* application = new (std::nothrow) CApplication;
  if (!application) return 0;
  SetTheApplication(application);
  CHwndMap::Create(module);
  gLibrary.creationSlot = platform::AllocateThreadSlot();
  bRegisterWindowClass(kFieldClassName, FieldWndProc, module);
  bRegisterWindowClass(kScrollBarClassName, FieldWndProc, module);
  InstallListBoxKind();
  InstallImageListBoxKind();
  InstallComboBoxKind();
  InstallTableComboKind();
  InstallStandardKinds();
  InstallTableKind();
  InstallTabKind();
  InstallSplitterKind();
  InstallPaneContainer29Kind();
  InstallHierarchicalTableKind();
  InstallTreeViewKind();
  InstallRepeaterKind();
  SetKindCreator(CWindow::kControlType, nCreateWindowObject);
  SetGenericKindCreator(CFieldGroup::nCreate);
  SetItemValues(&TheContextItemValues());
  return 1;
}

int32_t nEndControlsLibrary() noexcept {
  // The drawing target lets its field go before the field heap does.
  TheDrawingTarget().DetachDrawing(false);
  ReleaseGlobalEventProcedures();
  ReleaseHardwareKeys();
  ReleaseAllModelessWindows();
  ReleaseWindowExportsState();
  DestroyLibraryWindows();
  platform::FreeThreadSlot(gLibrary.creationSlot);
  gLibrary.creationSlot = platform::kNoThreadSlot;
  // The hook's class goes too: its procedure leaves with the library, and a
  // class left behind would call into freed code after a reload.
  platform::ui::UnregisterWindowClass(kHookClassName, gLibrary.module);
  platform::ui::UnregisterWindowClass(kFieldClassName, gLibrary.module);
  platform::ui::UnregisterWindowClass(kScrollBarClassName, gLibrary.module);
  if (CApplication* application = pTheApplication()) {
    SetTheApplication(nullptr);
    application->nReleaseReference();
  }
  CHwndMap::Destroy();
  if (gLibrary.heap) gLibrary.heap->Retire();
  gLibrary.heap = nullptr;
  return 1;
}

platform::ModuleHandle ControlsModuleHandle() noexcept { return gLibrary.module; }
CFieldHeap* pFieldHeap() noexcept { return gLibrary.heap; }
platform::ThreadSlot nCreationSlot() noexcept { return gLibrary.creationSlot; }
