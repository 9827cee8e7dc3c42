// Feeds arbitrary wide text to the reader of a window's open text: the
// markers never reach the name or the alias, and the alias has no
// trailing space.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "controls/windows/opening/OpenText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  const ParsedOpenText parsed = ParseWindowOpenText(text);
  const WindowOpenParameters& parameters = parsed.parameters;
  if (parsed.name.size() > text.size()) std::abort();
  if (!parameters.alias.empty() && std::iswspace(wint_t(parameters.alias.back()))) std::abort();
  if ((parameters.flags & WindowOpenParameters::kLeft) && !(parameters.flags & WindowOpenParameters::kTop))
    std::abort();
  if (parsed.name.find(u',') != std::u16string::npos) std::abort();
  return 0;
}
