#include "controls/appearance/descriptions/FontSetStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kVersionColours = 1002, kVersionTailLength = 1003;
}  // namespace

CFontSetStyleDesc::CFontSetStyleDesc() noexcept {
  Frame.CaptionStyle.bMultiLine = 1;
  Frame.CaptionStyle.bPrefix = 0;
}

bool CFontSetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (!stream.WriteInt32(uint32_t(kVersionWritten)) || !CPlainStyleDesc::bWrite(stream) ||
      !stream.WriteInt32(uint32_t(kFonts)))
    return false;
  for (CFieldFont& font : Fonts)
    if (!font.bWrite(stream)) return false;
  const uint32_t tail = stream.nPosition();
  if (!stream.WriteInt32(0)) return false;
  for (uint32_t colour : Colours)
    if (!stream.WriteInt32(colour)) return false;
  return bEndSizedRecord(stream, tail);
}

void CFontSetStyleDesc::Read(CBinaryStream& stream) noexcept {
  int32_t version = kOldestVersion;
  if (!bTakeWordIn(stream, kOldestVersion + 1, kNewestVersion, &version)) version = kOldestVersion;
  CPlainStyleDesc::Read(stream);
  if (version == kOldestVersion) return;
  ReadFonts(stream);
  const uint32_t tail = stream.nPosition();
  const uint32_t length = version >= kVersionTailLength ? stream.ReadInt32() : 0;
  if (version >= kVersionColours)
    for (uint32_t& colour : Colours) colour = stream.ReadInt32();
  if (length) EndRecord(stream, tail, length);
}

// The first five fonts are kept, any further one is read and dropped; a
// count beyond the bytes present stops at their end, or at a font cut short.
void CFontSetStyleDesc::ReadFonts(CBinaryStream& stream) noexcept {
  const int32_t count = ReadInt(stream);
  for (int32_t i = 0; i < count && stream.nPosition() < stream.nSize(); ++i) {
    const uint32_t start = stream.nPosition();
    CFieldFont dropped;
    (i < kFonts ? Fonts[i] : dropped).Read(stream);
    if (stream.nPosition() == start) return;
  }
}
