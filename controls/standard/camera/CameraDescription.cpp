// The camera's kind part after the common part of its description: a
// version, the part's size, four reserved words, the text setting, then
// the flag word (version 2 on) and settings 3 (version 3 on), 4 and 5
// (version 4 on). An unknown version ends the part at once.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/camera/Camera.h"

bool CCamera::WriteKindDescription(CBinaryStream& stream) noexcept {
  if (!stream.WriteInt32(kWrittenVersion)) return false;
  const uint32_t start = stream.nPosition();
  bool ok = stream.WriteInt32(0);
  for (int i = 0; i < 4; ++i) ok = stream.WriteInt32(0) && ok;
  ok = bWriteDescText(stream, settingText) && ok;
  for (int32_t word : {nFlagWord, nSetting3, nSetting4, nSetting5}) ok = stream.WriteInt32(uint32_t(word)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CCamera::ReadKindDescription(CBinaryStream& stream) noexcept {
  const int32_t version = int32_t(stream.ReadInt32());
  if (version < 1 || version > kNewestVersion) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  for (int i = 0; i < 4; ++i) stream.ReadInt32();
  bReadDescText(stream, settingText);
  nFlagWord = version >= 2 ? int32_t(stream.ReadInt32()) : 0;
  if (version >= 3) nSetting3 = int32_t(stream.ReadInt32());
  if (version >= 4) {
    nSetting4 = int32_t(stream.ReadInt32());
    nSetting5 = int32_t(stream.ReadInt32());
  }
  EndRecord(stream, start, length);
}
