// Feeds arbitrary bytes to a window's description reader: nothing may
// crash or leak, and a window counts as loaded only when no error is left
// pending. The groups the description names are then asked for their
// members.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"

namespace {

// Stand-ins of the field and menu kinds: a field reads the common record.
template <uint32_t kKind>
class CFuzzField final : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return kKind; }
};

constexpr uint32_t kGroupsAsked = 64;

void AskGroups(CWindow& window) {
  for (uint32_t position = 0; position < kGroupsAsked; ++position) {
    const char16_t* found = window.pszGroupAt(position);
    if (!found) return;
    const std::u16string name = found;
    window.CollectGroup(name.c_str());
    window.bGroupVisible(name.c_str());
    window.nGroupState(name.c_str());
    if (CFieldGroup* group = window.pGroupObject(name.c_str())) group->pMemberByOrder(0, 9);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    nStartControlsLibrary(reinterpret_cast<void*>(0x7705));
    SetKindCreator(4, nCreateFieldOfKind<CFuzzField<4>>);
    SetKindCreator(CWindow::kMenuKind, nCreateFieldOfKind<CFuzzField<CWindow::kMenuKind>>);
    return true;
  }();
  (void)started;
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(CWindow::kControlType, &part) != 0) return 0;
  auto* window = static_cast<CWindow*>(pFieldOfInterface(part));
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  window->Load(stream);
  CXError* pending = pTakePendingError();
  if (window->bLoaded && pending) std::abort();
  AskGroups(*window);
  if (pending) pending->Release();
  window->nReleaseReference();
  return 0;
}
