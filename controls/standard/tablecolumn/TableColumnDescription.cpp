// The column's stored form: its name, identity, widths, title and options,
// the bound item, then (from 602) its cell field's own record and a tail
// of later additions whose length (from 606) lets a reader pass over what
// a newer writer added, and a trailer word.
#include <initializer_list>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/TableColumn.h"

namespace {

constexpr int32_t kHighestAlignment = 4;

// A text that is not there, or a record cut short, is an overrun.
bool bReadText(CBinaryStream& stream, std::u16string& text) {
  if (bReadDescText(stream, text) && !stream.bReadPastEnd()) return true;
  if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), stream.nSize() + 1);
  return false;
}

}  // namespace

bool CTableColumn::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!cell_) return false;
  bool ok = stream.WriteInt32(kWrittenVersion) && bWriteDescText(stream, Name()) &&
            bWriteInts(stream, {int32_t(nUniqueId()), int32_t(nSecondIdentity()), initialWidth_});
  ok = ok && bWriteDescText(stream, title) &&
       bWriteInts(stream, {options[0], options[1], options[2], options[3], options[4], 0, options[6], options[10]});
  ok = ok && bWriteDescText(stream, boundItem) && stream.WriteInt32(cellKind_) && cell_->bWriteDescription(stream);
  ok = ok && bWriteInts(stream, {flagC, visibleAtStart, keptOptions[0], options[7], options[9], property93, 0});
  return ok && bWriteTail(stream) && stream.WriteInt32(kTrailer);
}

// Items from the tail's length to the property 181 text; the length is
// filled in once the tail is written.
bool CTableColumn::bWriteTail(CBinaryStream& stream) noexcept {
  const uint32_t tailAt = stream.nPosition();
  bool ok = bWriteInts(stream, {0, 0, keptOptions[1], optionFlag}) && bWriteDescText(stream, {});
  ok = ok && bWriteInts(stream, {property154, inverted, keptOptions[2]}) && bWriteDescText(stream, property181);
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(tailAt) && stream.WriteInt32(end - tailAt) && stream.bSetPosition(end);
}

void CTableColumn::ReadDescription(CBinaryStream& stream) noexcept {
  int32_t v = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  std::u16string name;
  if (!bReadText(stream, name)) return;
  SetName(name.c_str());
  const uint32_t identity = stream.ReadInt32(), second = stream.ReadInt32();
  SetIdentity(identity, second);
  width_ = initialWidth_ = ReadInt(stream);
  if (!bReadText(stream, title)) return;
  // Eight words into option words 1 to 8: the stored word 11 stands in the
  // eighth place and is also kept as word 11.
  for (int32_t i = 0; i < 8; ++i) options[i] = ReadInt(stream);
  options[10] = options[7];
  if (options[0] < 0 || options[0] > kHighestAlignment) options[0] = 0;
  std::u16string bound;
  if (!bReadText(stream, bound)) return;
  SetBinding(bound);
  ConfigureCell();
  if (v >= 602) {
    stream.ReadInt32();
    if (!bReadCell(stream)) return;
    flagC = ReadInt(stream);
  }
  if (v >= 603) visibleAtStart = ReadInt(stream);
  visible = visibleAtStart;
  if (v >= 604) keptOptions[0] = ReadInt(stream);
  if (v >= 602) options[7] = ReadInt(stream);
  if (v >= 605) options[9] = ReadInt(stream);
  if (v >= 602) property93 = ReadInt(stream), stream.ReadInt32();
  ReadTail(stream, v);
  if (!bHasPendingError() && v >= 602) stream.ReadInt32();
  if (!bHasPendingError() && stream.bReadPastEnd())
    SetPendingError(kErrRecordOverrun, stream.nSize(), stream.nSize() + 1);
}

// The cell's own record after its kind word, read by the cell field.
bool CTableColumn::bReadCell(CBinaryStream& stream) noexcept {
  const uint32_t kind = stream.ReadInt32();
  if (stream.bReadPastEnd()) {
    SetPendingError(kErrRecordOverrun, stream.nSize(), stream.nSize() + 1);
    return false;
  }
  if (!cell_) {
    if (!bHasPendingError()) SetPendingError(kErrUnknownControlKind, cellKind_ ? cellKind_ : kind);
    return false;
  }
  cell_->ReadDescription(stream);
  ConfigureCell();
  return !bHasPendingError();
}

void CTableColumn::ReadTail(CBinaryStream& stream, int32_t v) noexcept {
  uint32_t tailAt = 0, length = 0;
  if (v >= 606) {
    tailAt = stream.nPosition();
    length = stream.ReadInt32();
  }
  if (v >= 607) stream.ReadInt32();
  if (v >= 608) keptOptions[1] = ReadInt(stream);
  optionFlag = v >= 609 ? ReadInt(stream) : v < 606 ? 1 : 0;
  std::u16string unused;
  if (v >= 610 && !bReadText(stream, unused)) return;
  if (v >= 611) property154 = ReadInt(stream);
  if (v >= 612) inverted = ReadInt(stream);
  if (v >= 613) keptOptions[2] = ReadInt(stream);
  if (v >= 614 && !bReadText(stream, property181)) return;
  if (length != 0) EndRecord(stream, tailAt, length);
}
