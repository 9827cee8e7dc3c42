#include "vm/code/codestore/ValuePair.h"

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint32_t kValuePairVersion = 1;
// The size word, the version and the two values.
constexpr uint32_t kValuePairSize = 16;

}  // namespace

bool bReadValuePair(SValuePair& pair, CBinaryStream& stream) noexcept {
  uint32_t nSize = 0;
  const int64_t nEnd = stream.nReadInt32Checked(&nSize);
  if (nEnd < 0 || nSize < kValuePairSize)
    return false;
  stream.ReadInt32();  // version
  pair.nFirst = int32_t(stream.ReadInt32());
  pair.nSecond = int32_t(stream.ReadInt32());
  stream.bSetPosition(uint32_t(nEnd));
  return true;
}

bool WriteValuePair(CBinaryStream& stream, const SValuePair& pair) noexcept {
  const uint32_t nBlock = stream.nBeginSizedBlock();
  const bool bWritten = stream.WriteInt32(kValuePairVersion) && stream.WriteInt32(uint32_t(pair.nFirst)) &&
                        stream.WriteInt32(uint32_t(pair.nSecond));
  stream.nEndSizedBlock(nBlock);
  return bWritten;
}
