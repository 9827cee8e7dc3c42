// The multimedia field's description: after its type word, a marker, the
// word 17 and the hosted-control field's whole description, then its own
// sized block (version, size, display mode and two settings). Older files
// hold the hosted-control field's description alone.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/multimedia/Multimedia.h"

namespace {

constexpr uint32_t kMarker = 0xF1DE014Au;
constexpr uint32_t kWithHostedField = 17, kWithCommonPart = 0;
constexpr int32_t kMediaWrittenVersion = 14026, kMediaOldestVersion = 14024, kMediaNewestVersion = 14124;
constexpr int32_t kFirstWithSettings = 14026;

}  // namespace

bool CMultimedia::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(nGetControlType()) && stream.WriteInt32(kMarker) && stream.WriteInt32(kWithHostedField);
  ok = ok && CActiveXField::bWriteDescription(stream) && stream.WriteInt32(kMediaWrittenVersion);
  const uint32_t start = stream.nPosition();
  ok = ok && stream.WriteInt32(0);
  for (int32_t word : {nDisplayMode, nSettingA, nSettingB}) ok = ok && stream.WriteInt32(uint32_t(word));
  return ok && bEndSizedRecord(stream, start);
}

void CMultimedia::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t at = stream.nPosition();
  if (stream.ReadInt32() != kMarker) {
    stream.bSetPosition(at);
    CActiveXField::ReadDescription(stream);
    return;
  }
  const uint32_t held = stream.ReadInt32();
  stream.ReadInt32();  // the type word that opens the common part
  if (held == kWithHostedField) CActiveXField::ReadDescription(stream);
  else if (held == kWithCommonPart) ReadCommonPart(stream);
  int32_t version = 0;
  if (bHasPendingError() || !bReadVersion(stream, kMediaOldestVersion, kMediaNewestVersion, &version)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  nDisplayMode = int32_t(stream.ReadInt32());
  if (version >= kFirstWithSettings) {
    nSettingA = int32_t(stream.ReadInt32());
    nSettingB = int32_t(stream.ReadInt32());
  }
  EndRecord(stream, start, length);
}
