// The stacked-header container's part of the window description: read in
// every version from 600 to 700, written in version 601 with its block
// size; each page's part holds the page's fields. A pane count the bytes
// present cannot hold is refused as damaged.
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

bool CPaneContainer29::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteCommonPart(stream) && stream.WriteInt32(kWrittenVersion);
  const uint32_t blockAt = stream.nPosition();
  ok = bWriteInts(stream, {0, nDescHeaderHeight, nWrittenPaneCount(), nImageStates, bAnimate, bStretchHeaderImage}) &&
       ok;
  ok = bWriteDescText(stream, ImageName) && stream.WriteInt32(uint32_t(bImageNamed)) && ok;
  ok = bWritePaneParts(stream, true) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}

void CPaneContainer29::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t v = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  nDescHeaderHeight = ReadInt(stream);
  nHeaderHeight = nDescHeaderHeight;
  const int32_t count = ReadInt(stream);
  nImageStates = std::clamp(ReadInt(stream), 1, kMostImageStates);
  bAnimate = ReadInt(stream);
  bStretchHeaderImage = ReadInt(stream);
  bReadDescText(stream, ImageName);
  bImageNamed = ReadInt(stream);
  ReadPanes(stream, count, CContainerPane63::kSmallestPart);
  if (bHasPendingError()) return;
  if (stream.bReadPastEnd()) SetPendingError(kErrRecordOverrun, stream.nPosition(), length);
  else if (length) EndRecord(stream, start, length);
}
