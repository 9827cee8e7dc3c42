#include "controls/objectmodel/component/ControlsLink.h"

#include <new>

#include "common/component/ComponentGlue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/windows/memory/MemoryCensus.h"

namespace {

void* gPositionType = nullptr;

// UTF-16 form of a UTF-8 descriptor of the type list (its texts are ASCII
// but for the accented letters, which the list writes as two-byte UTF-8).
std::u16string WideDescriptor(const char* utf8) {
  std::u16string wide;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
    if ((*p & 0xE0) == 0xC0 && p[1]) {
      wide.push_back(char16_t(((*p & 0x1F) << 6) | (p[1] & 0x3F)));
      ++p;
    } else {
      wide.push_back(char16_t(*p));
    }
  }
  return wide;
}

}  // namespace

CComponentLink* CControlsLink::pCreate() noexcept { return new (std::nothrow) CControlsLink; }

void CControlsLink::Detach(uint32_t) noexcept {
  if (CApplication* application = pTheApplication()) application->ReleaseImageModule();
}

bool bBindGeoPositionType(ITypeRegistry* registry) noexcept {
  if (!registry) return false;
  try {
    std::u16string descriptor = WideDescriptor(TypeDescriptorList()[kPositionTypeDescriptor]);
    gPositionType = registry->FindOrCreateType(descriptor.c_str(), 0);
  } catch (...) {
    gPositionType = nullptr;
  }
  return gPositionType != nullptr;
}

void* pPositionType() noexcept { return gPositionType; }

bool CControlsLink::bCheckElements(uintptr_t) noexcept {
  return bBindGeoPositionType(static_cast<ITypeRegistry*>(component::Services().typeRegistry));
}

// The machine collects its memory state: the block is its census.
bool CControlsLink::bSaveState(uintptr_t block, uintptr_t) noexcept {
  return ReportWindowsMemory(reinterpret_cast<void*>(block));
}
