// Declarations blocks from outside: read with a class table that takes every
// declaration and reads the whole of each body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/codestore/CodeSource.h"
#include "vm/code/codestore/DeclarationsBlock.h"

namespace {

// Runs bReadDeclarationsBlock over the input with a table whose three callbacks all hand their
// body to bDrain, ignoring the name and the code source. bDrain asks the body how much is left and
// reads exactly that, so its answer tells whether the bytes counted could be read.
struct DrainingTable : IClassDeclarations {
  static bool bDrain(CBinaryStream& body) {
    std::vector<uint8_t> bytes(body.nRemaining());
    // An empty body counts as read, without asking for zero bytes.
    return bytes.empty() || body.ReadBytes(bytes.data(), uint32_t(bytes.size()));
  }
  bool bAddClass(const std::u16string&, CBinaryStream& body) noexcept override { return bDrain(body); }
  bool bReadTypeDeclaration(const std::u16string&, CCodeSource&, CBinaryStream& body) noexcept override {
    return bDrain(body);
  }
  bool bReadThirdKindDeclaration(const std::u16string&, CCodeSource&, CBinaryStream& body) noexcept override {
    return bDrain(body);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (size && !stream.WriteBytes(data, uint32_t(size))) return 0;
  stream.nRewind();
  CCodeSource source;
  DrainingTable table;
  bReadDeclarationsBlock(stream, source, table);
  return 0;
}
