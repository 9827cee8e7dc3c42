// Reads outside bytes as a text-triple list of a project description, in
// both entry forms (with and without the word).
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/code/project/TextTripleList.h"

namespace {

struct SDiscard final : ITextTripleTarget {
  void Add(uintptr_t, const char16_t*, const char16_t*, const char16_t*, uint32_t, CXError*) noexcept override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t version : {356u, kTripleWordVersion}) {
    CBinaryStream stream;
    stream.WriteBytes(data, static_cast<uint32_t>(size));
    stream.nRewind();
    SDiscard target;
    ReadTextTripleList(target, stream, version, 0);
  }
  return 0;
}
