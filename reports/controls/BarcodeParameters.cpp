/*
 * Stores barcode parameters in a report description as one sized block and reads them back. Both
 * methods go through the fields in the same order with the same widths, so a field added to one
 * has to be added at the same place in the other.
 */
#include "reports/controls/BarcodeParameters.h"

#include "common/binarystream/BinaryStream.h"
#include "reports/controls/ReportElements.h"

namespace reports {

CBarcodeParameters::CBarcodeParameters() noexcept = default;

void CBarcodeParameters::WriteDescription(CBinaryStream& stream) const noexcept {
  const uint32_t start = stream.nBeginSizedBlock();
  stream.WriteInt32(nVersion);
  stream.WriteInt32(uint32_t(setting1));
  stream.WriteInt32(uint32_t(setting2));
  stream.WriteInt32(uint32_t(setting3));
  WriteText(stream, text);
  for (int32_t side : rectangle) stream.WriteInt32(uint32_t(side));
  stream.WriteInt32(uint32_t(setting4));
  stream.WriteInt32(uint32_t(setting5));
  stream.WriteInt32(uint32_t(setting6));
  stream.WriteInt64(sizeA);
  stream.WriteInt32(uint32_t(setting7));
  stream.WriteInt64(sizeB);
  stream.WriteInt32(uint32_t(setting8));
  stream.WriteInt32(uint32_t(setting9));
  stream.nEndSizedBlock(start);
}

void CBarcodeParameters::ReadDescription(CBinaryStream& stream) noexcept {
  const int64_t end = stream.nReadInt32Checked(nullptr);
  // A negative end leaves the parameters as they were.
  if (end < 0) return;
  stream.ReadInt32();
  setting1 = int32_t(stream.ReadInt32());
  setting2 = int32_t(stream.ReadInt32());
  setting3 = int32_t(stream.ReadInt32());
  bReadText(stream, &text, 1252);
  for (int32_t& side : rectangle) side = int32_t(stream.ReadInt32());
  setting4 = int32_t(stream.ReadInt32());
  setting5 = int32_t(stream.ReadInt32());
  setting6 = int32_t(stream.ReadInt32());
  sizeA = stream.ReadInt64();
  setting7 = int32_t(stream.ReadInt32());
  sizeB = stream.ReadInt64();
  setting8 = int32_t(stream.ReadInt32());
  setting9 = int32_t(stream.ReadInt32());
  // Moves to the end given by the block's size, so that bytes after the last known field are
  // passed over and the next reader starts at its own data.
  bSkipTo(stream, uint64_t(end));
}

}  // namespace reports
