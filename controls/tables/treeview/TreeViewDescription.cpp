// The tree view's block of the description, after the field's common
// part (it takes the place of the list's and the table's): version,
// setting, block length, then the node options and the options of the
// field and the list base it carries, each from the version that stores
// it. What a shorter block lacks keeps its default; the reader always
// ends at the block's end.

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/treeview/TreeViewTable.h"

MadeAppearance CTreeViewTable::CreateAppearance() noexcept { return pMakeTableAppearance<CTripleFrameStyleDesc>(); }

bool CTreeViewTable::bWriteDescription(CBinaryStream& stream) noexcept {
  return bWriteCommonPart(stream) && bWriteViewPart(stream);
}

void CTreeViewTable::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (!bHasPendingError() && stream.nPosition() < stream.nSize()) ReadViewPart(stream);
}

bool CTreeViewTable::bWriteViewPart(CBinaryStream& stream) noexcept {
  bool ok = bWriteInts(stream, {kWrittenViewVersion, descriptionSetting});
  const uint32_t blockAt = stream.nPosition();
  ok = bWriteInts(stream, {0, editableTexts, checkBoxes, multiLineTexts, selectionMode, baseOptions[0],
                           baseOptions[1], baseOptions[2], listOption}) &&
       ok;
  ok = bWriteDescText(stream, levelSources) && bWriteDescText(stream, listTexts[0]) && ok;
  ok = stream.WriteInt32(uint32_t(listValue)) && ok;
  ok = bWriteDescText(stream, listTexts[1]) && bWriteDescText(stream, listTexts[2]) && ok;
  ok = bWriteInts(stream, {checkBoxOption, storedSetting}) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}

void CTreeViewTable::ReadViewPart(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, 0, kNewestViewVersion, &version)) return;
  descriptionSetting = ReadInt(stream);
  if (version == 0) return;
  const uint32_t blockAt = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= 2) {
    editableTexts = ReadInt(stream), checkBoxes = ReadInt(stream), multiLineTexts = ReadInt(stream);
    selectionMode = ReadInt(stream);
  }
  if (version >= 3) baseOptions[0] = ReadInt(stream);
  if (version >= 4) baseOptions[1] = ReadInt(stream), baseOptions[2] = ReadInt(stream);
  if (version >= 5) {
    listOption = ReadInt(stream);
    bReadDescText(stream, levelSources), bReadDescText(stream, listTexts[0]);
    listValue = ReadInt(stream);
    bReadDescText(stream, listTexts[1]), bReadDescText(stream, listTexts[2]);
  }
  if (version >= 6) checkBoxOption = ReadInt(stream);
  storedSetting = version >= 7 ? ReadInt(stream) : 0;
  EndRecord(stream, blockAt, length);
  if (version == 1) tableMenu = 0;
  TakeLevelSource();
}
