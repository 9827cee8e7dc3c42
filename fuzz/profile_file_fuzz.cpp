// Reads arbitrary bytes as a profile text file through a memory stream: the
// section list, one section's keys and a key's value.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/profile/ProfileFile.h"
#include "common/streams/MemoryStream.h"

namespace {

void Scan(std::vector<uint8_t>& bytes, void (*read)(IXStream&)) {
  auto* stream = new CMemoryStream();
  stream->bAttach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (stream->bOpen(u"fuzz.ini", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr)) read(*stream);
  stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  Scan(bytes, [](IXStream& stream) {
    char names[256];
    ReadProfileSectionNames(stream, names, sizeof names);
  });
  Scan(bytes, [](IXStream& stream) {
    char keys[64];
    if (bFindProfileSection(stream, "A")) bReadProfileKey(stream, nullptr, keys, sizeof keys);
  });
  Scan(bytes, [](IXStream& stream) {
    char value[16];
    if (bFindProfileSection(stream, "A")) bReadProfileKey(stream, "k", value, sizeof value);
  });
  return 0;
}
