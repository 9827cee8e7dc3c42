#include "controls/objectmodel/text/TextStyle.h"

#include "common/binarystream/BinaryStream.h"

namespace {
constexpr uint32_t kFourWordsBytes = 16;
}  // namespace

CBinaryStream& CTextStyle::Read(CBinaryStream& stream, CTextStyle& style) noexcept {
  const uint32_t start = stream.nPosition();
  uint32_t version = stream.ReadInt32();
  if (version != kVersion && version != kVersionWithEffect) {
    stream.bSetPosition(start);
    version = kOldestVersion;
  }
  uint8_t words[kFourWordsBytes];
  if (stream.ReadBytes(words, sizeof words)) {
    uint32_t* targets[] = {&style.nBackColour, &style.bRichText, &style.nHorizontalAlignment,
                           &style.nVerticalAlignment};
    for (int i = 0; i < 4; ++i)
      *targets[i] = uint32_t(words[4 * i]) | uint32_t(words[4 * i + 1]) << 8 | uint32_t(words[4 * i + 2]) << 16 |
                    uint32_t(words[4 * i + 3]) << 24;
  }
  ReadFont(stream, style);
  style.nCachedMeasure = 0;
  if (version > kOldestVersion) style.bMultiLine = stream.ReadInt32();
  if (version < kVersionWithEffect) {
    style.nEffect = 0;
    return stream;
  }
  style.nEffect = stream.ReadInt32();
  style.nEffectColour = stream.ReadInt32();
  style.nEffectColour2 = stream.ReadInt32();
  return stream;
}

bool CTextStyle::bWrite(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(nEffect ? kVersionWithEffect : kVersion);
  for (uint32_t word : {nBackColour, bRichText, nHorizontalAlignment, nVerticalAlignment})
    ok = stream.WriteInt32(word) && ok;
  ok = bWriteFont(stream) && stream.WriteInt32(bMultiLine) && ok;
  if (nEffect)
    ok = stream.WriteInt32(nEffect) && stream.WriteInt32(nEffectColour) && stream.WriteInt32(nEffectColour2) && ok;
  return ok;
}

void CTextStyle::ReadFont(CBinaryStream& stream, CTextStyle& style) noexcept {
  LogFontRecord font{};
  if (ReadLogFont(stream, &font)) style.font = font;
  style.nFontColour = stream.ReadInt32();
}

bool CTextStyle::bWriteFont(CBinaryStream& stream) const noexcept {
  // The face name is a whole string record even when empty: a lone 0 byte
  // would not read back as one.
  return stream.WriteBytes(font.metrics, sizeof font.metrics) &&
         stream.WriteStringAs(font.faceName, kStringRecordAlways) && stream.WriteInt32(nFontColour);
}
