// The small state of a data source written to and read from a stream.
#include "common/binarystream/BinaryStream.h"
#include "database/datasource/DataSource.h"
#include "database/records/SourceItem.h"

namespace {

enum : uint32_t {
  kStatePlace = 0x1,     // out, found and keep-key mode
  kStateLastItem = 0x4,  // the item named last
};

}  // namespace

// Writes the flags word first, since bReadBaseState learns from it which parts follow. Flags 0x1
// give 16 bytes: the word and three 32-bit values.
bool CDataSource::WriteState(CBinaryStream& stream, uint32_t flags) {
  bool written = stream.WriteInt32(flags);
  if (flags & kStatePlace)
    written = written && stream.WriteInt32(bIsOut()) && stream.WriteInt32(bIsFound()) && stream.WriteInt32(m_keepKey);
  if (!(flags & kStateLastItem)) return written;
  const CSourceItem* item = pGetLastItem();
  // A single zero byte stands for no last item; bReadBaseState takes it as a complete state.
  return written && (item ? item->bWriteToStream(stream, flags) : stream.WriteByte(0));
}

// The stream is read into a separate state first, so a short or unfit stream leaves the place, the
// keep-key mode and the item as they were.
bool CDataSource::ReadState(CBinaryStream& stream) {
  SBaseState state;
  if (!bReadBaseState(stream, &state)) return false;
  ApplyBaseState(state);
  return true;
}

bool CDataSource::bReadBaseState(CBinaryStream& stream, SBaseState* state) const {
  if (stream.nRemaining() < 4) return false;
  state->flags = stream.ReadInt32();
  // The last item counts with its tag byte alone, its content being read by the item itself. Flags
  // 0x5 ask for 12 + 1 = 13 bytes after the flags word.
  const uint32_t size = (state->flags & kStatePlace ? 12 : 0) + (state->flags & kStateLastItem ? 1 : 0);
  if (stream.nRemaining() < size) return false;
  if (state->flags & kStatePlace) {
    state->out = stream.ReadInt32() != 0;
    state->found = stream.ReadInt32() != 0;
    state->keepKey = stream.ReadInt32() != 0;
  }
  if (!(state->flags & kStateLastItem)) return true;
  const uint8_t tag = stream.ReadByte();
  if (tag == 0) return true;
  const CSourceItem* item = pGetLastItem();
  // The content belongs to whichever item this source named last, so without such an item it
  // cannot be taken.
  if (tag != CSourceItem::kStreamTag || !item) return false;
  state->item = std::make_shared<SItemStreamState>();
  return item->bReadFromStream(stream, state->item.get());
}

void CDataSource::ApplyBaseState(const SBaseState& state) {
  if (state.item) pGetLastItem()->TakeStreamState(*state.item);
  if (!(state.flags & kStatePlace)) return;
  SetOut(state.out);
  SetFound(state.found);
  m_keepKey = state.keepKey;
}
