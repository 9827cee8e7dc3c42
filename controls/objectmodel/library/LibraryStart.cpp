#include "controls/objectmodel/library/LibraryStart.h"

#include <new>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/library/FieldHeap.h"

namespace {

struct LibraryState {
  platform::ModuleHandle module = nullptr;
  CFieldHeap* heap = nullptr;
  platform::ThreadSlot creationSlot = platform::kNoThreadSlot;
};

LibraryState gLibrary;

}  // namespace

// The window-handle map and the library's window classes come with the
// window objects.
int32_t nStartControlsLibrary(platform::ModuleHandle module) noexcept {
  gLibrary.module = module;
  gLibrary.heap = new (std::nothrow) CFieldHeap;
  auto* application = new (std::nothrow) CApplication;
  if (!application) return 0;
  SetTheApplication(application);
  gLibrary.creationSlot = platform::AllocateThreadSlot();
  return 1;
}

int32_t nEndControlsLibrary() noexcept {
  platform::FreeThreadSlot(gLibrary.creationSlot);
  gLibrary.creationSlot = platform::kNoThreadSlot;
  if (CApplication* application = pTheApplication()) {
    SetTheApplication(nullptr);
    application->nReleaseReference();
  }
  delete gLibrary.heap;
  gLibrary.heap = nullptr;
  return 1;
}

platform::ModuleHandle ControlsModuleHandle() noexcept { return gLibrary.module; }
CFieldHeap* pFieldHeap() noexcept { return gLibrary.heap; }
platform::ThreadSlot nCreationSlot() noexcept { return gLibrary.creationSlot; }
