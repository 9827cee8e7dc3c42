// The zip archive reader on arbitrary bytes: the end records and directory
// are read, and every entry (up to a bound) is opened and read to its end,
// with and without a password, through a memory stream. No input may crash,
// leak or produce more than an entry's listed size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archives/engine/ZipEngine.h"
#include "common/streams/MemoryStream.h"

namespace {

constexpr size_t kMaxEntries = 64;
constexpr uint64_t kMaxOutputPerEntry = 1 << 20;

void ReadAll(const uint8_t* data, size_t size, const char16_t* password) {
  std::vector<uint8_t> copy(data, data + size);
  CMemoryStream stream;
  if (!stream.bAttach(copy.data(), uint32_t(copy.size())) ||
      !stream.bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr))
    return;
  zip::CZipEngine engine;
  engine.SetStream(&stream);
  if (engine.nOpen(u"fuzz.zip", false) != zip::kZipOk) return;
  engine.SetPassword(password);
  std::vector<uint8_t> buffer(zip::kReadOutputSize);
  const size_t count = engine.Entries().size() < kMaxEntries ? engine.Entries().size() : kMaxEntries;
  for (size_t i = 0; i < count; ++i) {
    if (engine.nLocate(engine.Entries()[i].name, true) != zip::kZipOk || engine.nOpenEntry() != zip::kZipOk) continue;
    const uint64_t listed = engine.pCurrent()->uncompressedSize;
    uint64_t produced = 0;
    uint32_t n = 0;
    while (produced < kMaxOutputPerEntry && engine.bReadEntry(buffer.data(), &n) && n > 0) {
      produced += n;
      if (produced > listed) __builtin_trap();
    }
    engine.nCloseEntry(true, false);
  }
  stream.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAll(data, size, u"");
  ReadAll(data, size, u"pw");
  return 0;
}
