// Feeds arbitrary bytes, as a menu's record in a window description, to a
// menu made by the control factory: nothing may crash or leak, and a record
// that loads writes bytes that load again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/menus/Menu.h"

namespace {

constexpr uint32_t kMenuKind = 55;

// The menu's record read from the bytes; false when the read failed.
bool bRead(CMenu* menu, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  menu->ReadDescription(stream);
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

std::vector<uint8_t> Written(CMenu* menu) {
  CBinaryStream out;
  if (!menu->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

CMenu* pNewMenu() {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(kMenuKind, &part) != 0) std::abort();
  auto* menu = dynamic_cast<CMenu*>(pFieldOfInterface(part));
  if (!menu) std::abort();
  return menu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7707)) == 1; }();
  (void)started;
  CMenu* menu = pNewMenu();
  if (bRead(menu, data, size)) {
    const std::vector<uint8_t> first = Written(menu);
    CMenu* again = pNewMenu();
    if (!bRead(again, first.data(), first.size()) || Written(again) != first) std::abort();
    again->nReleaseReference();
  }
  menu->nReleaseReference();
  return 0;
}
