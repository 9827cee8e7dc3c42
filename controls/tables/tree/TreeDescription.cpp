// The hierarchical table's block of the description, after the table's:
// version, block length, tree column, the stored setting and the colour
// table, each from the version that stores it. A later version's
// additions are skipped by the block length.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/tables/appearance/ListElementStyleDesc.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/tree/HierarchicalTable.h"

MadeAppearance CHierarchicalTable::CreateAppearance() noexcept { return pMakeTableAppearance<CCompactListStyleDesc>(); }

bool CHierarchicalTable::bWriteDescription(CBinaryStream& stream) noexcept {
  return CTable::bWriteDescription(stream) && bWriteTreePart(stream);
}

void CHierarchicalTable::ReadDescription(CBinaryStream& stream) noexcept {
  CTable::ReadDescription(stream);
  if (bHasPendingError()) return;
  TakeLevelSources(linkedFile);
  ReadTreePart(stream);
}

bool CHierarchicalTable::bWriteTreePart(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(kWrittenTreeVersion);
  const uint32_t blockAt = stream.nPosition();
  ok = bWriteInts(stream, {0, treeColumn, storedSetting}) && ok;
  ok = stream.WriteBytes(treeColours.data(), uint32_t(treeColours.size())) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}

void CHierarchicalTable::ReadTreePart(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, 0, kNewestTreeVersion, &version)) return;
  const uint32_t blockAt = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  treeColumn = version >= 1 ? ReadInt(stream) : 0;
  storedSetting = version >= 2 ? ReadInt(stream) : 0;
  // The colour table is kept as it stands, to the block's end.
  treeColours.clear();
  if (version >= 3) treeColours = BytesToBlockEnd(stream, uint64_t(blockAt) + length);
  EndRecord(stream, blockAt, length);
}
