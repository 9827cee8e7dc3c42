// The tab's part of the window description: read in every version from
// 601 to 701 (each item from the version that stores it), written in
// version 606 with its block size; each page's part holds the page's
// fields, and the block ends with the field's colour table. A pane count the bytes present cannot hold is refused as damaged.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr int32_t kFirstWithBlock = 602, kFirstWithReserved = 603, kFirstWithExtension7 = 604, kFirstWithStyle = 605,
                  kFirstWithExtensions = 606;

bool bWritePanes(CTab& tab, CBinaryStream& stream, bool withFields) {
  bool ok = stream.WriteInt32(uint32_t(tab.nWrittenPaneCount()));
  return tab.bWritePaneParts(stream, withFields) && ok;
}

bool bWriteTab(CTab& tab, CBinaryStream& stream, bool withFields) {
  bool ok = tab.bWriteCommonPart(stream) && stream.WriteInt32(CTab::kWrittenVersion);
  ok = bWriteInts(stream, {tab.nDescTabHeight, tab.bWidthsFollowCaptions, tab.nOrientation, tab.nTabsPerRow}) && ok;
  ok = bWritePanes(tab, stream, withFields) && ok;
  const uint32_t blockAt = stream.nPosition();
  const int32_t* e = tab.nExtension;
  ok = bWriteInts(stream, {0, 0, e[6], tab.nStyle, e[1], e[3], e[2], e[4]}) && ok;
  ok = bWriteDescText(stream, tab.ExtensionText1) && bWriteDescText(stream, tab.ExtensionText2) && ok;
  ok = bWriteInts(stream, {e[5], e[0]}) && ok;
  ok = stream.WriteBytes(tab.ColourTable.data(), uint32_t(tab.ColourTable.size())) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}

}  // namespace

// The pages' fields are always written: a copy of the description keeps them.
bool CTab::bWriteDescription(CBinaryStream& stream) noexcept { return bWriteTab(*this, stream, true); }

void CTab::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t v = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  nDescTabHeight = ReadInt(stream);
  if (nDescTabHeight <= 0) nDescTabHeight = 1;
  bWidthsFollowCaptions = ReadInt(stream);
  nOrientation = ReadInt(stream);
  if (pTabAppearance) Look().nOrientation = nOrientation;
  nTabsPerRow = ReadInt(stream);
  ReadPanes(stream, ReadInt(stream), CTabPane::kSmallestPart);
  if (bHasPendingError()) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = v >= kFirstWithBlock ? stream.ReadInt32() : 0;
  if (v >= kFirstWithReserved) ReadInt(stream);
  if (v >= kFirstWithExtension7) nExtension[6] = ReadInt(stream);
  if (v >= kFirstWithStyle) nStyle = ReadInt(stream);
  if (v >= kFirstWithExtensions) {
    for (int32_t slot : {1, 3, 2, 4}) nExtension[slot] = ReadInt(stream);
    bReadDescText(stream, ExtensionText1);
    bReadDescText(stream, ExtensionText2);
    nExtension[5] = ReadInt(stream);
    nExtension[0] = ReadInt(stream);
    std::vector<uint8_t> colours = BytesToBlockEnd(stream, uint64_t(start) + length);
    if (!colours.empty()) ColourTable = std::move(colours);
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), length);
  if (length) EndRecord(stream, start, length);
}
