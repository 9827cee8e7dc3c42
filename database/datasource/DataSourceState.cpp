// The small state of a data source written to and read from a stream.
#include "common/binarystream/BinaryStream.h"
#include "database/datasource/DataSource.h"

namespace {

enum : uint32_t {
  kStatePlace = 0x1,     // out, found and keep-key mode
  kStateLastItem = 0x4,  // the item named last
};

}  // namespace

bool CDataSource::WriteState(CBinaryStream& stream, uint32_t flags) {
  if ((flags & kStateLastItem) && pGetLastItem()) return false;
  bool written = stream.WriteInt32(flags);
  if (flags & kStatePlace)
    written = written && stream.WriteInt32(bIsOut()) && stream.WriteInt32(bIsFound()) && stream.WriteInt32(m_keepKey);
  if (flags & kStateLastItem) written = written && stream.WriteByte(0);
  return written;
}

bool CDataSource::ReadState(CBinaryStream& stream) {
  SBaseState state;
  if (!bReadBaseState(stream, &state)) return false;
  ApplyBaseState(state);
  return true;
}

bool CDataSource::bReadBaseState(CBinaryStream& stream, SBaseState* state) {
  if (stream.nRemaining() < 4) return false;
  state->flags = stream.ReadInt32();
  const uint32_t size = (state->flags & kStatePlace ? 12 : 0) + (state->flags & kStateLastItem ? 1 : 0);
  if (stream.nRemaining() < size) return false;
  if (state->flags & kStatePlace) {
    state->out = stream.ReadInt32() != 0;
    state->found = stream.ReadInt32() != 0;
    state->keepKey = stream.ReadInt32() != 0;
  }
  return !(state->flags & kStateLastItem) || stream.ReadByte() == 0;
}

void CDataSource::ApplyBaseState(const SBaseState& state) noexcept {
  if (!(state.flags & kStatePlace)) return;
  SetOut(state.out);
  SetFound(state.found);
  m_keepKey = state.keepKey;
}
