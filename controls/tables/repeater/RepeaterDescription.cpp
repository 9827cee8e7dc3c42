// The repeater's description: the table's, then the template field list,
// then the repeater's block. The block is versioned (1001 to 1100) and
// sized from its length word, so that the items of newer writers are
// skipped; what an older block lacks keeps its initial value.
#include <algorithm>
#include <utility>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/tables/repeater/Repeater.h"

namespace {

constexpr int32_t kGroupWrittenVersion = 1005, kGroupOldest = 1001, kGroupNewest = 1100;
constexpr int32_t kGroupWrittenWord = 24, kStreamFormat = 1;
constexpr uint32_t kVersion1002Skip = 24;

// A template-group record of older writers: it carries no behaviour and
// is read past. Its fields, when it has some, are dropped with it.
bool bSkipTemplateGroup(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kGroupOldest, kGroupNewest, &version)) return false;
  std::u16string name;
  bReadDescText(stream, name);
  ReadInt(stream), ReadInt(stream);
  CWindowFieldList fields;
  if (!fields.ReadFieldList(stream)) return false;
  ReadInt(stream), ReadInt(stream);
  const uint32_t at = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  EndRecord(stream, at, length);
  return !stream.bReadPastEnd() && !bHasPendingError();
}

bool bWriteEmptyTemplateGroup(CBinaryStream& stream) noexcept {
  CWindowFieldList none;
  bool ok = bWriteInts(stream, {kGroupWrittenVersion}) && bWriteDescText(stream, {});
  ok = bWriteInts(stream, {0, 0}) && none.WriteFieldList(stream) && ok;
  return bWriteInts(stream, {kGroupWrittenWord, kStreamFormat, 4}) && ok;
}

}  // namespace

// The list's columns per line in the description are the items per line;
// the list's own flow of rows in columns is not the repeater's layout.
bool CRepeater::bWriteDescription(CBinaryStream& stream) noexcept {
  columnsPerLine = itemsPerLine;
  const bool listWritten = CTable::bWriteDescription(stream);
  columnsPerLine = 1;
  return listWritten && template_.WriteFieldList(stream) && bWriteRepeaterBlock(stream);
}

void CRepeater::ReadDescription(CBinaryStream& stream) noexcept {
  CTable::ReadDescription(stream);
  SetItemsPerLine(std::min(std::exchange(columnsPerLine, 1), kMostItemsPerLine));
  if (bHasPendingError() || !template_.ReadFieldList(stream)) return;
  LinkDescribedColumns();
  ReadRepeaterBlock(stream);
}

bool CRepeater::bWriteRepeaterBlock(CBinaryStream& stream) noexcept {
  bool ok = bWriteInts(stream, {kWrittenBlockVersion, fixedBreadth, itemBreadth, itemLength, boundedBreadth});
  const uint32_t lengthAt = stream.nPosition();
  ok = bWriteInts(stream, {0, 0, 0}) && bWriteDescText(stream, {}) && bWriteInts(stream, {0}) && ok;
  ok = bWriteEmptyTemplateGroup(stream) && bWriteEmptyTemplateGroup(stream) && ok;
  ok = bWriteInts(stream, {0, breadthResizing, reserveScrollBarWidth, resizeOption}) && ok;
  ok = bWriteDescText(stream, optionText) && bWriteInts(stream, {textOption, setting1008}) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(lengthAt) && stream.WriteInt32(end - lengthAt) && stream.bSetPosition(end);
}

void CRepeater::ReadRepeaterBlock(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestBlockVersion, kNewestBlockVersion, &version)) return;
  fixedBreadth = ReadInt(stream);
  itemBreadth = ReadInt(stream);
  itemLength = ReadInt(stream);
  if (itemLength < 1) itemLength = kDefaultItemLength;
  boundedBreadth = ReadInt(stream);
  const uint32_t lengthAt = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= 1002) {
    std::u16string ignored;
    ReadInt(stream), ReadInt(stream), bReadDescText(stream, ignored), ReadInt(stream);
  }
  if (version == 1002) stream.bSetPosition(stream.nPosition() + kVersion1002Skip);
  if (version >= 1003) {
    if (!bSkipTemplateGroup(stream) || !bSkipTemplateGroup(stream)) return;
    ReadInt(stream);
  }
  if (version >= 1004) breadthResizing = ReadInt(stream);
  if (version >= 1005) reserveScrollBarWidth = ReadInt(stream);
  resizeOption = version >= 1006 ? ReadInt(stream) : 0;
  if (version >= 1007) bReadDescText(stream, optionText);
  if (version >= 1008) textOption = ReadInt(stream), setting1008 = ReadInt(stream);
  EndRecord(stream, lengthAt, length);
  SetRowHeight(itemLength);
}
