// Feeds arbitrary text to the link-description reader and the path
// functions: the reader either fails or gives descriptions whose segment
// lists run in step and end with the end entry, and a normal form never
// grows the path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vm/code/paths/LinkDescriptions.h"

namespace {

void CheckSegments(const SPathSegments& segments) {
  if (segments.names.empty() || segments.names.size() != segments.kinds.size()) std::abort();
  if (segments.kinds.back() != kSegmentEnd || !segments.names.back().bIsNull()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte sets the length of the prefix taken from the text's start.
  std::u16string text((size - 1) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8);
  const std::u16string prefix = text.substr(0, std::min<size_t>(data[0] % 8, text.size()));
  const std::u16string body = text.substr(prefix.size());

  std::vector<CLinkDescription> list;
  if (bReadLinkDescriptions(&list, prefix.c_str(), body.c_str())) {
    for (const CLinkDescription& description : list) {
      CheckSegments(description.own);
      CheckSegments(description.partner);
    }
  }
  std::u16string normal, rebased;
  int32_t levels = 0;
  if (size_t(nNormalizePath(body.c_str(), &normal, &levels)) > body.size()) std::abort();
  RebasePath(&rebased, body.c_str(), prefix.c_str(), u"R");
  return 0;
}
