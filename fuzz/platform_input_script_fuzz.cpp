// Feeds arbitrary texts to the reader of scripted input: it never reads
// past the text, and a refused script leaves no steps.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ui/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<platform::ui::InputStep> steps;
  const bool read = platform::ui::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), &steps);
  if (!read && !steps.empty()) std::abort();
  for (const platform::ui::InputStep& step : steps)
    if (step.kind == platform::ui::InputStep::Kind::kKey && (step.key < 1 || step.key > 254)) std::abort();
  return 0;
}
