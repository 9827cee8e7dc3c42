// Feeds arbitrary bytes to the reader of a project's switched-off feature
// block: it uses no byte past the block, leaves the set alone when it
// refuses, and what it accepts writes back and reads again the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/FeatureSet.h"
#include "controls/objectmodel/errors/ControlsError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFeatureSet set;
  set.SwitchOff(5, true);
  CFlagSet before = set.Words();
  size_t used = set.nRead({data, size});
  if (used > size) std::abort();
  if (used == 0 && std::memcmp(&before, &set.Words(), sizeof before) != 0) std::abort();
  if (used != 0) {
    std::vector<uint8_t> written = set.Write();
    CFeatureSet again;
    if (again.nRead(written) != written.size() || std::memcmp(&again.Words(), &set.Words(), sizeof before) != 0)
      std::abort();
  }
  if (CXError* pending = pTakePendingError()) pending->Release();
  return 0;
}
