/*
 * Builds byte records from field specifications, reads them into a plain field and compares the
 * members, the length consumed, the pending error and, for the full record, the bytes written
 * back. Most tests start from FullRecord and change a version, the tail or a single byte. Reading
 * does not return its errors but leaves them pending, so a test that expects one takes it before
 * the next record is read. The stream of the latest read stays in the fixture, where its position
 * can still be asked. Each field read is released by the test that read it.
 */
#include <gtest/gtest.h>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;

// Each Read replaces the stream, so stream_ always belongs to the record read last.
class FieldDescription : public KindsTest {
 protected:
  // Reads one record (its kind code first) into a new plain field.
  CPlainField* Read(const Bytes& record, uint32_t* consumed = nullptr) {
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(record.data(), uint32_t(record.size()));
    // Writing leaves the position at the end, so it goes back to the start before reading.
    stream_->bSetPosition(0);
    // ReadDescription starts after the kind code, so the code is taken off here. The position
    // still counts from the start of the stream, which is why consumed includes these four bytes
    // and can be compared with the size of the whole record.
    EXPECT_EQ(stream_->ReadInt32(), kPlainKind);
    CPlainField* field = Make();
    field->ReadDescription(*stream_);
    if (consumed) *consumed = stream_->nPosition();
    return field;
  }
  // Unlike ReadDescription, bWriteDescription deals with the kind code itself, so the result can
  // be compared with a whole record.
  Bytes Written(CField* field) {
    CBinaryStream out;
    EXPECT_TRUE(field->bWriteDescription(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }
  // Gives an empty string for an empty value, a failed conversion and a null text alike, so an
  // empty result does not tell which of them it was.
  static std::u16string ValueText(CField* field) {
    const char16_t* text = nullptr;
    if (field->Value.bIsEmpty() || field->Value.nGetTextW(&text) != 0 || !text) return {};
    return text;
  }

  std::unique_ptr<CBinaryStream> stream_;
};

// Gives the items mostly different values, so that one read from a neighbour's place shows up.
// Whatever is not set here keeps the default of the specification.
fixture::FieldRecordSpec FullRecord() {
  fixture::FieldRecordSpec spec;
  spec.kind = kPlainKind;
  spec.appearance = AppearancePart(0x00336699, 2);
  spec.base.name = u"Total";
  spec.base.identity = 0x0000000500000007ull;
  spec.base.x = 10, spec.base.y = 20, spec.base.width = 100, spec.base.height = 30;
  spec.base.minWidth = 40, spec.base.maxHeight = 90;
  spec.base.text5 = u"five", spec.base.text9 = u"nine", spec.base.state = 1;
  spec.base.toolTip = u"Tip", spec.base.text2 = u"Caption of message", spec.base.text3 = u"Message";
  spec.base.integer2 = 77, spec.base.text4 = u"four";
  // One more than the described 10 and 20, so a test can tell the position item from the geometry
  // in the base part.
  spec.x = 11, spec.y = 21;
  spec.caption = u"Montant dû";
  spec.plane = 2, spec.planes = {3, 5};
  spec.initialValue = u"42";
  spec.anchorFlags = 0x0A05;
  spec.binding = u"CLIENT.NOM";
  spec.formula = true, spec.formulaValue = 9;
  spec.tabStop = 1, spec.tabFlag2 = 0, spec.shortcut = 0x40000041, spec.followContainer = 1, spec.tabIndex = 4;
  spec.note = u"note", spec.order = 3;
  // Only the first and the fourth rate are set; they arrive as nAnchorRateX and nAnchorRateHeight.
  spec.rates[0] = 500, spec.rates[3] = 250;
  spec.rememberMode = 1, spec.extraText = u"extra", spec.alias = u":ALIAS";
  spec.extraValue[0] = 0xAB, spec.extraValue[7] = 0xCD;
  return spec;
}

TEST_F(FieldDescription, AFullRecordIsReadAndWrittenBackByteForByte) {
  const Bytes record = fixture::FieldRecord(FullRecord());
  uint32_t consumed = 0;
  CPlainField* field = Read(record, &consumed);
  EXPECT_TRUE(NoPendingError());
  // Equality means that the read ended exactly at the end of the record, with nothing left over
  // and nothing read twice.
  EXPECT_EQ(consumed, record.size());
  EXPECT_EQ(field->Appearance().background, 0x00336699u);
  EXPECT_EQ(std::u16string(field->pszGetName()), u"Total");
  EXPECT_EQ(field->qwUniqueId(), 0x0000000500000007ull);
  EXPECT_EQ(field->nDescWidth, 100);
  EXPECT_EQ(field->nBaseX, 10);
  EXPECT_EQ(field->nX, 11);  // the position item comes after the described geometry
  EXPECT_EQ(field->pszCaption, u"Montant dû");
  EXPECT_EQ(field->pExtraPlanes, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(ValueText(field), u"42");
  EXPECT_EQ(field->wAnchorFlags, 0x0A05);
  EXPECT_TRUE(field->Binding.formula);
  EXPECT_EQ(field->pszBindingText, u"CLIENT.NOM");
  EXPECT_EQ(field->Binding.formulaValue, 9);
  EXPECT_EQ(field->bTabFlag2, 0u);
  EXPECT_EQ(field->nShortcut, 0x40000041u);
  EXPECT_EQ(field->nTabIndex, 4);
  EXPECT_EQ(field->nOrder, 3);
  EXPECT_EQ(field->nAnchorRateX, 500);
  EXPECT_EQ(field->nAnchorRateHeight, 250);
  EXPECT_EQ(field->pszAlias, u":ALIAS");
  EXPECT_EQ(field->ExtraValue[7], 0xCD);
  EXPECT_EQ(field->pszBaseText4, u"four");
  // The byte comparison also covers items without a check of their own above, such as the note,
  // the tooltip and the remember mode.
  EXPECT_EQ(Written(field), record);
  field->nReleaseReference();
}

TEST_F(FieldDescription, OlderVersionsLeaveLaterItemsAtTheirConstructedValues) {
  fixture::FieldRecordSpec spec = FullRecord();
  // The common part and the base part carry separate version numbers, so both are set back.
  spec.version = 602;
  spec.base.version = 602;
  spec.formula = false;
  uint32_t consumed = 0;
  const Bytes record = fixture::FieldRecord(spec);
  CPlainField* field = Read(record, &consumed);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(consumed, record.size());
  // The specification still asks for order 3 and a first rate of 500, but a 602 record does not
  // carry them, so the field shows the 0 and 1000 it was constructed with.
  EXPECT_EQ(field->pszNote, u"");
  EXPECT_EQ(field->nOrder, 0);
  EXPECT_EQ(field->nAnchorRateX, 1000);
  EXPECT_EQ(field->nRememberMode, 0u);
  EXPECT_EQ(field->pszAlias, u"");
  EXPECT_TRUE(field->pExtraPlanes.empty());
  EXPECT_EQ(field->bTabFlag2, 1u);  // the old tab block has no second flag
  EXPECT_EQ(field->pszBaseText2, u"");
  field->nReleaseReference();
}

// Hand-written from the layout: a version-602 record of a field named "A"
// with an empty everything and tab index -5.
TEST_F(FieldDescription, AHandWrittenOldRecordReadsAsDocumented) {
  // These bytes do not come from the fixture's writer, so a misreading that the writer and the
  // reader share would show here.
  const Bytes record = {
      4, 0, 0, 0,                 // kind
      0x5A, 2, 0, 0,              // common version 602
      0, 0, 0, 0,                 // record size 0: nothing skipped
      12, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0,  // appearance: background 0xFF, inset 0
      0x5A, 2, 0, 0,              // base version 602
      0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'A', 0, 0xFE, 0xED, 0x98, 0xE1,  // name "A"
      9, 0, 0, 0, 0, 0, 0, 0,     // identity
      1, 0, 0, 0, 2, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0,  // x, y, width, height
      0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F,  // min, max
      0, 0, 0, 0,                 // hidden by the description
      0, 0, 0,                    // three texts
      0, 0, 0, 0,                 // state
      0, 0, 0,                    // tooltip and two texts
      7, 0, 0, 0, 8, 0, 0, 0,     // position
      0,                          // caption
      0, 0, 0, 0,                 // plane
      0,                          // initial value
      0xFF, 0xFF,                 // anchoring: only 12 bits kept
      0,                          // binding
      1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF,  // tab stop, shortcut, follow, -5
      0, 0, 0, 0, 0,              // the kind's empty block
  };
  uint32_t consumed = 0;
  CPlainField* field = Read(record, &consumed);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(consumed, record.size());
  EXPECT_EQ(std::u16string(field->pszGetName()), u"A");
  EXPECT_EQ(field->qwUniqueId(), 9u);
  EXPECT_EQ(field->nDescHeight, 40);
  EXPECT_EQ(field->nDescWord, 0u);
  EXPECT_EQ(field->nX, 7);
  // The record has 0xFFFF; keeping the low 12 bits gives 0x0FFF.
  EXPECT_EQ(field->wAnchorFlags, 0x0FFF);
  EXPECT_EQ(field->nShortcut, 0xFFFFu);
  // The -5 of the record becomes -1, the same index a newly made field has.
  EXPECT_EQ(field->nTabIndex, -1);
  EXPECT_TRUE(field->Value.bIsEmpty());
  field->nReleaseReference();
}

// Each row moves at most one number away from 617, 607 and 900, so an error can be traced to that
// part. Together with the 602 records above, the rows pin the limits: 602 to 700 for the common
// part, 602 to 704 for the base and 900 to 1000 for the formula.
TEST_F(FieldDescription, VersionsOutsideTheirRangesStopReadingWithTheirError) {
  struct Row {
    const char* what;
    int32_t common, base, formula;
    uint32_t error;
  } rows[] = {
      {"common too old", 601, 607, 900, kErrDescriptionTooOld},
      {"common too new", 701, 607, 900, kErrDescriptionTooNew},
      {"common newest", 700, 607, 900, 0},
      {"base too old", 617, 601, 900, kErrDescriptionTooOld},
      {"base too new", 617, 705, 900, kErrDescriptionTooNew},
      {"base newest", 617, 704, 900, 0},
      {"formula too old", 617, 607, 899, kErrDescriptionTooOld},
      {"formula too new", 617, 607, 1001, kErrDescriptionTooNew},
      {"formula newest", 617, 607, 1000, 0},
  };
  for (const Row& row : rows) {
    fixture::FieldRecordSpec spec = FullRecord();
    spec.version = row.common, spec.base.version = row.base, spec.formulaVersion = row.formula;
    CPlainField* field = Read(fixture::FieldRecord(spec));
    // Taking the code also clears it, so the next row starts without a pending error.
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    field->nReleaseReference();
  }
}

TEST_F(FieldDescription, Version606TakesAnchoringRatesOnlyWhenTheRecordHoldsThem) {
  for (bool withRates : {false, true}) {
    fixture::FieldRecordSpec spec = FullRecord();
    // The version is 606 in both rounds, so only the amount of data in the record can tell the
    // reader whether rates are there.
    spec.version = 606;
    // The four rates go in as 16 bytes, lowest byte first: 300 is 0x012C and becomes 2C 01 00 00.
    // Without them the field keeps the constructed 1000.
    if (withRates)
      for (int32_t rate : {100, 200, 300, 400})
        for (int i = 0; i < 4; ++i) spec.tail.push_back(uint8_t(uint32_t(rate) >> (8 * i)));
    uint32_t consumed = 0;
    const Bytes record = fixture::FieldRecord(spec);
    CPlainField* field = Read(record, &consumed);
    EXPECT_TRUE(NoPendingError()) << withRates;
    EXPECT_EQ(consumed, record.size()) << withRates;
    EXPECT_EQ(field->nAnchorRateX, withRates ? 100 : 1000);
    EXPECT_EQ(field->nAnchorRateHeight, withRates ? 400 : 1000);
    field->nReleaseReference();
  }
}

TEST_F(FieldDescription, ANewerWritersTailIsSkippedByTheRecordSize) {
  fixture::FieldRecordSpec spec = FullRecord();
  spec.version = 618;
  // Seven bytes that the reader has no items for; it can pass them only by going to the end that
  // the record size gives.
  spec.tail = {1, 2, 3, 4, 5, 6, 7};
  // The plain kind's own block takes five bytes, as in the handwritten record. The sixth, 0xEE, is
  // a sentinel that must stay unread, hence the size minus 1 below.
  spec.kindPart = {0, 0, 0, 0, 0, 0xEE};
  uint32_t consumed = 0;
  CPlainField* field = Read(fixture::FieldRecord(spec), &consumed);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(consumed, fixture::FieldRecord(spec).size() - 1);  // the kind's part, then the byte after it
  field->nReleaseReference();
}

TEST_F(FieldDescription, ARecordCutAnywhereIsReadWithoutHarm) {
  const Bytes record = fixture::FieldRecord(FullRecord());
  // Starts at 4 because Read needs a whole kind code, and stops one byte short of the complete
  // record.
  for (size_t length = 4; length < record.size(); ++length) {
    CPlainField* field = Read(Bytes(record.begin(), record.begin() + long(length)));
    EXPECT_LE(stream_->nPosition(), length);
    // Whether a given cut leaves an error is not checked; the code is only cleared for the next
    // length.
    TakePendingCode();
    field->nReleaseReference();
  }
}

TEST_F(FieldDescription, AListOfPlanesLongerThanItsRecordIsRefused) {
  fixture::FieldRecordSpec spec = FullRecord();
  spec.version = 616;
  Bytes record = fixture::FieldRecord(spec);
  // The plane count sits right before the two plane numbers and the kind part.
  const size_t countAt = record.size() - spec.kindPart.size() - 12;
  // Guards the computed offset: if the layout moved, the byte changed below would no longer belong
  // to the count.
  ASSERT_EQ(record[countAt], 2);
  record[countAt + 3] = 0x40;  // about a thousand million planes
  CPlainField* field = Read(record);
  EXPECT_EQ(TakePendingCode(), kErrRecordOverrun);
  // The list is still empty, so the count was held against the record before planes were stored.
  EXPECT_TRUE(field->pExtraPlanes.empty());
  field->nReleaseReference();
}

}  // namespace
