// The state of a data source's item in a stream, written when the source's
// state is handed on and read back by the source that takes it over.
#include "common/binarystream/BinaryStream.h"
#include "database/records/SourceItem.h"

namespace {

constexpr uint32_t kStreamWords = 5;  // the flags, three reserved words, the enabled word

}  // namespace

bool CSourceItem::bWriteToStream(CBinaryStream& stream, uint32_t flags) const {
  bool written = stream.WriteByte(kStreamTag) && stream.WriteInt32(flags);
  for (int reserved = 0; reserved < 3; ++reserved) written = written && stream.WriteInt32(0);
  written = written && stream.WriteInt32(m_enabled);
  if (!(flags & kStreamSearchState)) return written;
  return written && (m_search ? m_search->bWriteToStream(stream) : stream.WriteByte(0));
}

bool CSourceItem::bReadFromStream(CBinaryStream& stream, SItemStreamState* read) const {
  if (stream.nRemaining() < 4 * kStreamWords) return false;
  const uint32_t flags = stream.ReadInt32();
  for (int reserved = 0; reserved < 3; ++reserved) stream.ReadInt32();
  read->enabled = stream.ReadInt32();
  read->search.reset();
  if (!(flags & kStreamSearchState)) return true;
  if (stream.nRemaining() == 0) return false;
  const uint8_t tag = stream.ReadByte();
  if (tag == 0) return true;
  if (tag != CItemSearchState::kStreamTag || !m_search) return false;
  // Read over a copy, so that what the form does not carry stays as it is.
  auto search = std::make_unique<CItemSearchState>(0);
  search->CopyFrom(*m_search);
  if (!search->bReadFromStream(stream)) return false;
  read->search = std::move(search);
  return true;
}

void CSourceItem::TakeStreamState(const SItemStreamState& read) {
  if (read.search && m_search) m_search->CopyFrom(*read.search);
  m_enabled = read.enabled;
}
