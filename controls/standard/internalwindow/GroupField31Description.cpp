// The internal window field's record after the common part of the field:
// its version (907 written, 900 to 999 read), the inline flag, the source
// window's name, from 901 the independent-context flag and the length of
// the rest, the inline children's field list, from 902 option word A and
// the scroll flag, from 903 option word B, from 904 words D and E, from
// 905 two texts, from 906 word I.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/internalwindow/GroupField31.h"

bool CGroupField31::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteCommonPart(stream) && bWriteInts(stream, {kVersion, inlineFlag}) &&
            bWriteDescText(stream, sourceName) && bWriteInts(stream, {independentContext});
  const uint32_t start = stream.nPosition();
  ok = ok && stream.WriteInt32(0);
  if (inlineFlag) ok = ok && WriteFieldList(stream);
  ok = ok && bWriteInts(stream, {optionWordA, scrollFlag, optionWordB, wordD, wordE}) &&
       bWriteDescText(stream, storedText1) && bWriteDescText(stream, storedText2) && bWriteInts(stream, {wordI});
  return ok && bEndSizedRecord(stream, start);
}

void CGroupField31::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &version)) return;
  ReadPart(stream, version);
  if (inlineFlag && version < kVersion && pAppearance) pAppearance->SetBackColour(kTransparent);
}

void CGroupField31::ReadPart(CBinaryStream& stream, int32_t version) noexcept {
  inlineFlag = ReadInt(stream);
  bReadDescText(stream, sourceName);
  if (!inlineFlag) homeIdentity = qwUniqueId();
  if (version >= kWithIndependentContext) independentContext = ReadInt(stream);
  const uint32_t start = stream.nPosition();
  const uint32_t length = version >= kWithRecordLength ? stream.ReadInt32() : 0;
  if (inlineFlag && !ReadFieldList(stream)) return;
  if (version >= kWithOptionWordA) {
    optionWordA = ReadInt(stream);
    scrollFlag = ReadInt(stream);
  }
  if (version >= kWithOptionWordB) optionWordB = ReadInt(stream);
  if (version >= kWithWordsDE) {
    wordD = ReadInt(stream);
    wordE = ReadInt(stream);
  }
  if (version >= kWithTexts) {
    bReadDescText(stream, storedText1);
    bReadDescText(stream, storedText2);
  }
  if (version >= kWithWordI) wordI = ReadInt(stream);
  if (stream.bReadPastEnd()) {
    SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    return;
  }
  if (version >= kWithRecordLength) EndRecord(stream, start, length);
}
