#include "controls/appearance/descriptions/KindStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kOlderRecord = 0;
constexpr int32_t kVersionWord = 16, kVersionSecondWord = 18, kVersionColour = 19, kVersionText = 20;
constexpr int32_t kVersionReserved = 21, kVersionLastWord = 22, kVersionFirstTailWord = 23;
constexpr uint32_t kSecondBackground = 0xF5000000, kSecondFrameColour = 0xF5800000;
}  // namespace

CKindStyleDesc::CKindStyleDesc() noexcept {
  SecondFrame.nBackground = kSecondBackground;
  SecondFrame.nFrameColour = kSecondFrameColour;
  SecondText.bMultiLine = 1;
  SecondText.bPrefix = 0;
}

bool CKindStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && stream.WriteByte(kVersionWritten) && stream.WriteByte(nKind) &&
         KindFrame.bWrite(stream) && stream.WriteInt32(FirstColours[0]) && stream.WriteInt32(FirstColours[1]) &&
         Text.bWrite(stream) && stream.WriteInt32(SecondColours[0]) && stream.WriteInt32(SecondColours[1]) &&
         stream.WriteInt32(nWord) && bWriteSized(stream, [&] { return bWriteTail(stream); });
}

bool CKindStyleDesc::bWriteTail(CBinaryStream& stream) noexcept {
  if (!SecondFrame.bWrite(stream) || !SecondText.bWrite(stream)) return false;
  for (uint32_t word : TailWords)
    if (!stream.WriteInt32(word)) return false;
  if (!Image.bWrite(stream) || !stream.WriteInt32(nSecondWord) || !stream.WriteInt32(nColour) ||
      !bWriteDescText(stream, pszText) || !stream.WriteInt32(nTextColour))
    return false;
  for (uint32_t word : Reserved)
    if (!stream.WriteInt32(word)) return false;
  return stream.WriteInt32(nThirdWord) && stream.WriteInt32(nLastWord);
}

void CKindStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  const uint32_t start = stream.nPosition();
  int32_t version = stream.ReadByte();
  if (version < kFirstVersion && version != kVersionTen) {
    stream.bSetPosition(start);
    version = kOlderRecord;
  }
  nKind = stream.ReadByte();
  KindFrame.Read(stream);
  for (uint32_t& colour : FirstColours) colour = stream.ReadInt32();
  CTextStyle::Read(stream, Text);
  if (version != kOlderRecord)
    for (uint32_t& colour : SecondColours) colour = stream.ReadInt32();
  if (version >= kVersionWord) nWord = stream.ReadInt32();
  if (version <= kVersionWord) {
    TailWords[2] = kUntailedThirdWord;
    return;
  }
  ReadSized(stream, [&] { ReadTail(stream, version); });
}

void CKindStyleDesc::ReadTail(CBinaryStream& stream, int32_t version) noexcept {
  SecondFrame.Read(stream);
  CTextStyle::Read(stream, SecondText);
  for (uint32_t& word : TailWords) word = stream.ReadInt32();
  if (version < kVersionFirstTailWord) TailWords[0] = 0;
  Image.Read(stream);
  if (version >= kVersionSecondWord) nSecondWord = stream.ReadInt32();
  if (version >= kVersionColour) nColour = stream.ReadInt32();
  if (version >= kVersionText) bReadDescText(stream, pszText);
  if (version < kVersionReserved) return;
  nTextColour = stream.ReadInt32();
  for (uint32_t& word : Reserved) word = stream.ReadInt32();
  nThirdWord = stream.ReadInt32();
  if (version >= kVersionLastWord) nLastWord = stream.ReadInt32();
}
