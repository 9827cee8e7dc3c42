// The chart section of a chart field's description, after the image
// field's part: version, section length, two constants, then (when chart
// data is present) the texts, the three records, the series, the flags and
// the extra data, and by version four option words. Older versions are
// upgraded; a section that ends before its items do is refused (10011).
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/chart/ChartFieldBase.h"

namespace {

// Saves and restores a chart's state as one versioned section. Writing first pulls the live chart
// into the field's records and streams those. Reading fills only the records: the present part
// takes texts, records, series, flags and extra data in stream order, and the upgrade steps run as
// soon as the parameter record is in. Failures become a pending error that stops the later steps.
// A completed read sets bDescriptionLoaded, which makes AttachChart push the records into a chart
// it creates.
constexpr int32_t kConstantA = 2, kConstantB = 4;
constexpr uint32_t kShortParams = 112, kMiddleParams = 208;

// A word of a record by its index (byte 4n).
template <class Record>
void SetWord(Record& record, uint32_t index, int32_t value) noexcept {
  // Copying bytes means the record type need not expose a word array. The index is not checked, so
  // it must lie inside the record: index 27 writes bytes 108 to 111.
  std::memcpy(reinterpret_cast<uint8_t*>(&record) + 4 * index, &value, sizeof value);
}

bool bWriteRecord(CBinaryStream& stream, const void* record, uint32_t size) noexcept {
  return stream.WriteInt32(size) && stream.WriteBytes(record, size);
}

// A stored record: its size, then as many of its bytes as the record holds
// (the rest skipped); the first word becomes the record's size again.
// Answers the bytes taken; false when the bytes are not all present.
bool bReadRecord(CBinaryStream& stream, void* record, uint32_t size, uint32_t* taken) noexcept {
  const uint32_t stored = stream.ReadInt32();
  // The size is checked against the bytes left before anything is copied: a stored size of 400
  // with 100 bytes left is refused with the record untouched.
  if (stream.bReadPastEnd() || stored > stream.nSize() - stream.nPosition()) return false;
  *taken = std::min(stored, size);
  // When the stored record is shorter, the words beyond it keep what the record held before; the
  // upgrade steps rely on the taken count to find them.
  if (!stream.ReadBytes(record, *taken)) return false;
  std::memcpy(record, &size, sizeof size);
  // A stored size of 120 for a record of 100 takes 100 bytes and skips 20, so the next item starts
  // at the right place.
  return stream.bSetPosition(stream.nPosition() + (stored - *taken));
}

}  // namespace

// Each write stands before "&& ok", so the later ones still run after a failure and the result
// remembers it.
bool CChartFieldBase::bWriteChartSection(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(kSectionVersion);
  // The position is taken after the version, where the length word lies. The 0 written next holds
  // its place, and bEndSizedRecord gets this position to close the section.
  const uint32_t start = stream.nPosition();
  ok = bWriteInts(stream, {0, kConstantA, kConstantB}) && ok;
  const bool present = chart_ || bDescriptionLoaded;
  ok = stream.WriteInt32(present ? 1 : 0) && ok;
  if (present) {
    if (chart_) bSyncAll(true);
    ok = stream.WriteInt32(kTexts) && ok;
    for (const std::u16string& text : texts_) ok = bWriteDescText(stream, text) && ok;
    ok = bWriteRecord(stream, pAxisRecord, sizeof(ChartAxisRecord)) && ok;
    // The kind and word 4 come from the field's own members, so they are set in a copy and the
    // live record stays as it is.
    ChartParamRecord written = *pParamRecord;
    written.word[kParamKind] = nChartKind;
    written.word[kParamWord4] = nWord4;
    ok = bWriteRecord(stream, &written, sizeof written) && ok;
    ok = bWriteRecord(stream, pViewRecord, sizeof(ChartViewRecord)) && ok;
    ok = bWriteSeries(stream) && ok;
    ok = stream.WriteInt32(kFlags) && ok;
    for (int32_t flag : nFlags) ok = stream.WriteInt32(flag) && ok;
    ok = bWriteExtra(stream) && ok;
  }
  // These words are written even when no chart data is present. The reader expects them from
  // versions 1007, 1017, 1018 and 1019 on, so kSectionVersion must cover all four.
  ok = bWriteInts(stream, {nStoredWord, nOptionWord, nChartOptionA, nChartOptionB}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CChartFieldBase::ReadChartSection(CBinaryStream& stream) noexcept {
  // With a chart attached, the pull also points the record pointers back at the field's own
  // records, so the reads below land there.
  if (chart_) bSyncAll(true);
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestSection, kNewestSection, &version)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = version >= 1003 ? stream.ReadInt32() : 0;
  ReadInt(stream);  // the two constants
  ReadInt(stream);
  const bool present = ReadInt(stream) != 0;
  if (present) ReadPresentPart(stream, version);
  // Returning here keeps the first error and avoids taking option words from a wrong position.
  if (bHasPendingError()) return;
  if (version >= 1007) nStoredWord = ReadInt(stream);
  // Option words the version lacks become 1 in design mode and 0 otherwise: a 1017 section reads
  // nOptionWord but gives the other two this value.
  const int32_t older = bDesignMode() ? 1 : 0;
  nOptionWord = version >= 1017 ? ReadInt(stream) : older;
  nChartOptionA = version >= 1018 ? ReadInt(stream) : older;
  nChartOptionB = version >= 1019 ? ReadInt(stream) : older;
  if (stream.bReadPastEnd()) return SetPendingError(kErrRecordOverrun, stream.nSize(), length);
  EndRecord(stream, start, length);
}

void CChartFieldBase::ReadPresentPart(CBinaryStream& stream, int32_t version) noexcept {
  // Texts past the fourteenth are read to move the stream on and then dropped; with a smaller
  // count the remaining texts keep their values.
  const uint32_t count = stream.ReadInt32();
  for (uint32_t i = 0; i < count && !stream.bReadPastEnd(); ++i) {
    std::u16string text;
    const uint32_t at = stream.nPosition();
    bReadDescText(stream, text);
    // A text that takes no bytes stands for none: the section is damaged.
    if (stream.nPosition() == at) return SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
    if (i < kTexts) texts_[i] = std::move(text);
  }
  if (!stream.bReadPastEnd()) ReadRecords(stream, version);
  const bool ok = !bHasPendingError() && bReadSeriesBlocks(stream);
  if (ok && version >= 1002) {
    const uint32_t flags = stream.ReadInt32();
    for (uint32_t i = 0; i < std::min(flags, kFlags); ++i) nFlags[i] = ReadInt(stream);
  }
  if (!ok || stream.bReadPastEnd() || (version >= 1003 && !bReadExtraBlock(stream))) {
    // An error set by an inner step is more exact and is not replaced.
    if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
    return;
  }
  // Set only after the whole present part was read, since AttachChart pushes everything once this
  // is set.
  bDescriptionLoaded = 1;
}

void CChartFieldBase::ReadRecords(CBinaryStream& stream, int32_t version) noexcept {
  uint32_t taken = 0;
  bool convertByte112 = false;
  bool ok = bReadRecord(stream, pAxisRecord, sizeof(ChartAxisRecord), &taken);
  if (ok && version < 1005) {
    SetWord(*pAxisRecord, 1, 0);
    SetWord(*pAxisRecord, 4, 0);
  }
  ok = ok && bReadRecord(stream, pParamRecord, sizeof(ChartParamRecord), &taken);
  if (ok) {
    // The upgrade must come before the next bReadRecord, which overwrites taken, and before the
    // kind and word 4 are copied out.
    UpgradeParams(version, taken, &convertByte112);
    UpgradeForVersion(version);
    nChartKind = pParamRecord->word[kParamKind];
    nWord4 = pParamRecord->word[kParamWord4];
    if (version < 1004) pParamRecord->word[27] = 0;
  }
  ok = ok && bReadRecord(stream, pViewRecord, sizeof(ChartViewRecord), &taken);
  if (!ok) return SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
  // The new byte is the complement of a view byte (0 gives 255), so it has to wait until the view
  // record, stored after the parameters, is read.
  if (convertByte112) pParamRecord->SetByte112(uint8_t(~pViewRecord->b36));
}

void CChartFieldBase::UpgradeParams(int32_t version, uint32_t taken, bool* convertByte112) noexcept {
  if (bDesignMode()) return;
  int32_t* word = pParamRecord->word;
  // 112 bytes are words 0 to 27 and 208 bytes are words 0 to 51. A short record passes both size
  // tests and so gets both sets of defaults.
  if (taken <= kShortParams) {
    const int32_t kind = word[kParamKind];
    if (kind >= 11 && kind <= 22)
      *convertByte112 = true;
    else
      word[26] = 0;
    word[47] = word[49] = word[50] = 0;
  }
  if (taken <= kMiddleParams) word[52] = word[53] = word[55] = word[57] = 0;
  // The version steps add up: version 1008 skips the first two and takes those for 1009, 1010 and
  // 1011.
  if (version < 1006) word[58] = 0;
  if (version < 1008) word[61] = 1, word[62] = 0;
  if (version < 1009) word[63] = 0;
  if (version < 1010) word[64] = word[65] = 10;
  if (version < 1011) word[68] = 0, word[66] = 1;
}

// Unlike UpgradeParams, this also runs in design mode. A 1014 section gets only words 78 and 79.
void CChartFieldBase::UpgradeForVersion(int32_t version) noexcept {
  int32_t* word = pParamRecord->word;
  if (version < 1013) {
    SetWord(*pAxisRecord, 27, 1);
    // Word 31 is left out of the list and keeps its value, as does parameter word 71 below.
    for (uint32_t i : {28u, 29u, 30u, 32u, 33u, 34u, 35u}) SetWord(*pAxisRecord, i, 0);
    word[69] = word[70] = 0;
    for (uint32_t i = 72; i <= 77; ++i) word[i] = 0;
  }
  if (version < 1014) {
    SetWord(*pAxisRecord, 37, 1);
    SetWord(*pAxisRecord, 38, 4);
    SetWord(*pAxisRecord, 36, 1);
  }
  if (version < 1015) word[78] = 1;
  if (version < 1016) word[79] = 0;
}
