// Reads outside bytes as a launcher's library list block ("***KSL list***")
// into a component manager's records.
#include <cstddef>
#include <cstdint>

#include "common/errors/CXError.h"
#include "vm/startup/components/ComponentManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CComponentManager manager(kManagerForLauncher, 6, nullptr, nullptr);
  CXError error;
  manager.bReadLibraryList(data, size, &error);
  manager.NameOf(0);
  manager.ComponentFiles(true);
  return 0;
}
