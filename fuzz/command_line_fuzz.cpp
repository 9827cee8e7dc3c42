// The command-line objects and the test-run option parser on arbitrary
// text: no read outside the text, no endless loop, every kept text within
// its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vm/startup/options/TestRunOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(reinterpret_cast<const char16_t*>(data), size / 2);
  STestRunOptions options;
  ParseTestRunOptions(options, text);
  for (const std::u16string& value : options.texts)
    if (value.size() > kTestTextLimit) std::abort();
  CommandLineRef line(new CCommandLineText(text));
  std::u16string out;
  std::u16string name = text.substr(0, 3);
  line->bHasSwitch(name);
  line->bSwitchValue(out, name, u"");
  for (int32_t i = -1; i < 4; ++i) line->bArgument(out, i);
  CommandLineRef args(new CCommandLineArgs({text, name, text.substr(text.size() / 2)}));
  if (args->FullText().size() > kArgumentTextLimit) std::abort();
  args->bHasSwitch(name);
  args->bSwitchValue(out, name, u"");
  args->bArgument(out, 1);
  return 0;
}
