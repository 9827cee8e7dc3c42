/*
 * Loads a report description from a binary stream, writes it back in the current form, and finds,
 * resizes and manages the blocks, controls and sub-reports it holds. Loading runs from bLoad
 * through bLoadBody to bLoadTail and bLoadSubReports, which calls bLoad again for each nested
 * report. The member version decides which fields are read, so it keeps the stream's number until
 * the load has succeeded. Saving writes the fields in the order in which the current version is
 * read, so both sides have to change together. m_tailEnd carries the end of the tail section from
 * bLoadTail to bLoadSubReports.
 */
#include "reports/controls/ReportDefinition.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "platform/display/DeviceProfile.h"
#include "reports/controls/ValueText.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {

namespace {

// From this version on, the text source and its separator stand next to the source names. In older
// streams they follow the query description and are read by bLoadTail.
constexpr uint16_t kVersionTextSourceInPlace = 59;
constexpr uint16_t kVersionSortOfMemoryZone = 50;
constexpr uint16_t kVersionSortOfKind13 = 72;
constexpr uint16_t kVersionFirstOption = 62;
constexpr uint16_t kVersionTail = 65;
constexpr uint16_t kVersionSubReports = 69;
constexpr uint16_t kVersionPageImage = 70;
constexpr uint16_t kVersionPageImageOption = 74;
constexpr uint16_t kVersionWidthInPagesFlag = 77;
constexpr uint16_t kVersionWidthInPages = 78;
constexpr uint16_t kVersionKeepHistory = 79;
constexpr uint32_t kCodePage1252 = 1252;
// The least a block record takes: an element part without texts.
constexpr uint32_t kSmallestBlockRecord = 1 + 8 + 32 + 2;
constexpr int32_t kSortedSubKindOfHierarchy = 11;

// Older descriptions may stop after one of the trailing fields, so reaching the end there is a
// regular finish and not damage.
bool AtEnd(const CBinaryStream& stream) { return stream.nRemaining() == 0; }


// Whether criteria are present depends on kind and version together: a memory zone has them in
// version 50 but not in 49. A wrong answer here would shift every field that follows.
bool bCarriesSortCriteria(int32_t kind, uint16_t version) {
  return kind == kSourceSorted || (kind == kSourceMemoryZone && version >= kVersionSortOfMemoryZone) ||
         (kind == 13 && version >= kVersionSortOfKind13);
}

}  // namespace

// Computes a * b / c in 64 bits and rounds halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4,
// and -7 * 1 / 2 gives -4. A divisor of 0 or a result outside 32 bits gives -1.
int32_t nMulDiv(int32_t a, int32_t b, int32_t c) noexcept {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * b;
  const int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
  const int64_t rounded = ((product < 0) != (c < 0)) ? (product - ((c < 0) ? -half : half)) / c
                                                    : (product + ((c < 0) ? -half : half)) / c;
  if (rounded > INT32_MAX || rounded < INT32_MIN) return -1;
  return int32_t(rounded);
}

int32_t nScreenResolution() noexcept { return platform::display::CurrentDeviceProfile().dpi; }

CReportDefinition::CReportDefinition() noexcept = default;

// The definition holds one reference to each block and each sub-report and gives them back here.
CReportDefinition::~CReportDefinition() {
  ReleaseBlocks();
  for (CReportDefinition* sub : m_subReports) sub->Release();
}

void CReportDefinition::ReleaseBlocks() noexcept {
  for (CReportBlockElement* block : m_blocks) block->Release();
  // The list is emptied along with the releases, so no pointer to a released block is left for a
  // later load or search.
  m_blocks.clear();
}

// The list takes over the caller's reference without adding one, so the caller must not release
// the block afterwards. AddSubReport works differently and adds its own.
void CReportDefinition::AppendBlock(CReportBlockElement* block) {
  block->SetDefinition(this);
  m_blocks.push_back(block);
}

// There is no way back from a partial load: after a failure, the fields and blocks read so far
// stay in the definition.
bool CReportDefinition::bLoad(CReportManager* manager, CBinaryStream& stream, int32_t codePage, CXError* error) noexcept {
  SetCodePage(codePage);
  if (stream.nRemaining() == 0) {
    RaiseReportError(error, kErrDescriptionEmpty);
    return false;
  }
  version = stream.ReadInt16();
  if (stream.bReadPastEnd()) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  if (version < kOldestDescriptionVersion) {
    RaiseReportError(error, kErrVersionTooOld, u"20");
    return false;
  }
  if (version > kNewestDescriptionVersion) {
    RaiseReportError(error, kErrVersionTooNew);
    return false;
  }
  const bool loaded = bLoadBody(manager, stream, codePage, error);
  // The stream's version must remain in place until now, because the elements and the tail test it
  // while they are read. From here on the definition counts as one in the current form.
  if (loaded) version = kDescriptionVersion;
  return loaded;
}

void CReportDefinition::LoadSortCriteria(CBinaryStream& stream, uint32_t codePage) noexcept {
  const uint32_t count = stream.ReadInt32();
  sortCriteria.clear();
  // The loop also ends with the data, so a count larger than the stream can hold does not keep it
  // running.
  for (uint32_t i = 0; i < count && !stream.bReadPastEnd() && stream.nRemaining() > 0; ++i) {
    SSortCriterion criterion;
    bReadText(stream, &criterion.name, codePage);
    criterion.integer = int32_t(stream.ReadInt32());
    bReadText(stream, &criterion.expression, codePage);
    const uint32_t size = stream.ReadInt32();
    // The size is compared with the remaining bytes before memory is requested for it. At the
    // stream's end the reads after the loop find nothing more, and bLoadBody then reports the
    // damage.
    if (size > stream.nRemaining()) {
      stream.bSetPosition(stream.nSize());
      break;
    }
    criterion.code.resize(size);
    stream.ReadBytes(criterion.code.data(), size);
    sortCriteria.push_back(std::move(criterion));
  }
  // These flags stand after the criteria and exist only for source kinds that carry criteria.
  // nGetDeclaredParameterCount counts them for the sorted kind.
  firstParameterFlag = int32_t(stream.ReadInt32());
  secondParameterFlag = int32_t(stream.ReadInt32());
}

void CReportDefinition::SaveSortCriteria(CBinaryStream& stream) noexcept {
  stream.WriteInt32(uint32_t(sortCriteria.size()));
  for (const SSortCriterion& criterion : sortCriteria) {
    WriteText(stream, criterion.name);
    stream.WriteInt32(uint32_t(criterion.integer));
    WriteText(stream, criterion.expression);
    stream.WriteInt32(uint32_t(criterion.code.size()));
    stream.WriteBytes(criterion.code.data(), uint32_t(criterion.code.size()));
  }
  stream.WriteInt32(uint32_t(firstParameterFlag));
  stream.WriteInt32(uint32_t(secondParameterFlag));
}

// The settings are stored apart from the controls and carry no name. They belong to the barcode
// controls purely by the order of blocks and controls, so the blocks must be loaded first and
// bSave has to walk them the same way.
void CReportDefinition::LoadBarcodeSettings(CBinaryStream& stream) noexcept {
  ForEachControl([&](CReportBlockElement&, CReportControl& control) {
    if (control.nType() != kControlBarcode || stream.nRemaining() == 0) return;
    CBarcodeParameters& parameters = control.barcodeParameters;
    parameters.setting4 = stream.ReadInt16();
    parameters.setting5 = stream.ReadInt16();
    parameters.sizeA = stream.ReadInt64();
    const uint32_t fourth = stream.ReadInt32();
    // A non-zero second byte marks setting6 as present: 0xFF05 sets it to 5, while 0x0005 leaves
    // it alone.
    if (fourth & 0xFF00) parameters.setting6 = int32_t(fourth & 0xFF);
    parameters.setting7 = int32_t(stream.ReadInt32());
    stream.ReadInt32();
  });
}

// Adds the option bits that older versions did not know. In version 60 a mask of 127 becomes 0xFF,
// then 0x10FF, 0x30FF and finally 0x33FF. A mask of 0 skips the version steps and ends as 0x300.
void CReportDefinition::FixOptionMask() noexcept {
  if (version <= 60 && optionMask == 127) optionMask = 255;
  if (version < 67 && optionMask != 0) optionMask |= 0x1000;
  if (version < 75 && optionMask != 0) optionMask |= 0x2000;
  optionMask |= 0x300;
}

void CReportDefinition::RescaleFonts(int32_t stored) noexcept {
  const int32_t screen = nScreenResolution();
  // With equal resolutions the heights are left alone, which spares them the rounding of the way
  // through points.
  if (stored == screen) return;
  ForEachControl([&](CReportBlockElement&, CReportControl& control) {
    // Heights go through whole points and keep their sign. A height of -16 stored at 96 dpi is -12
    // points, and on a screen of 120 dpi it becomes -20.
    const int32_t points = stored == 0 ? -1 : nMulDiv(control.font.height, 72, stored);
    control.font.height = -nMulDiv(-points, screen, 72);
  });
}

bool CReportDefinition::bLoadBody(CReportManager* manager, CBinaryStream& stream, int32_t codePage, CXError* error) noexcept {
  // Among the texts read directly here, only noDataText and waitText use the caller's code page;
  // the others are read with 1252. A code page of 0 or less also falls back to 1252.
  const uint32_t reportCodePage = codePage > 0 ? uint32_t(codePage) : kCodePage1252;
  std::u16string name;
  bReadText(stream, &name, kCodePage1252);
  SetName(name);
  // The identifier is also kept in its own field, so bSave writes the one from the description
  // even if the component's identifier changes later.
  descriptionIdentifier = stream.ReadInt64();
  SetIdentifier(descriptionIdentifier);
  bReadText(stream, &secondText, kCodePage1252);
  reportKind = int32_t(stream.ReadInt32());
  sourceKind = int32_t(stream.ReadInt32());
  tableOption = int32_t(stream.ReadInt32());
  pageChangeMode = int32_t(stream.ReadInt32());
  formImage = int32_t(stream.ReadInt32());
  tableSelection = int32_t(stream.ReadInt32());
  bReadText(stream, &noDataText, reportCodePage);
  bReadText(stream, &waitText, reportCodePage);
  bReadText(stream, &groupNames, kCodePage1252);
  // The five texts take the place of the source name, query path, query switch and key item, so a
  // stream contains one group or the other.
  if (sourceKind == kSourceFiveTexts) {
    for (std::u16string& text : fiveTexts) bReadText(stream, &text, kCodePage1252);
  } else {
    bReadText(stream, &sourceName, kCodePage1252);
    bReadText(stream, &queryPath, kCodePage1252);
    generatedQuery = int32_t(stream.ReadInt32());
    bReadText(stream, &keyItem, kCodePage1252);
    // This condition and the one at the start of bLoadTail divide the versions between them, so
    // the text source is read at one of the two places and never at both.
    if (version >= kVersionTextSourceInPlace && sourceKind == kSourceProgrammed) {
      bReadText(stream, &textSourceText, kCodePage1252);
      fieldSeparator = int32_t(stream.ReadInt32());
    }
  }
  if (bCarriesSortCriteria(sourceKind, version)) LoadSortCriteria(stream, kCodePage1252);
  heldInteger = int32_t(stream.ReadInt32());
  paperFormat = int32_t(stream.ReadInt32());
  // The order of this list is the order in the stream and has to match the list in bSave.
  for (double* length : {&pageHeight, &pageWidth, &leftMargin, &rightMargin, &topMargin, &bottomMargin, &labelGapH,
                         &labelGapV, &innerMarginH, &innerMarginV})
    *length = ReadReal(stream);
  labelsAcross = int32_t(stream.ReadInt32());
  labelCopies = int32_t(stream.ReadInt32());
  portrait = int32_t(stream.ReadInt32());
  options = stream.ReadInt16();
  footerOption = int32_t(stream.ReadInt32());
  keepTogether = int32_t(stream.ReadInt32());
  // The check stands before ReleaseBlocks, so damage in the fields up to here leaves the earlier
  // blocks in place.
  if (stream.bReadPastEnd()) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  ReleaseBlocks();
  const uint32_t blockCount = stream.ReadInt32();
  // A block takes at least 43 bytes, so a count of 100 needs 4300 remaining bytes. Impossible
  // counts fail here before any block is created, and the 64-bit product cannot wrap.
  if (stream.bReadPastEnd() || uint64_t(blockCount) * kSmallestBlockRecord > stream.nRemaining()) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  bool blocksRead = true;
  for (uint32_t i = 0; i < blockCount && blocksRead; ++i) {
    CReportBlockElement* block = new (std::nothrow) CReportBlockElement(this);
    if (!block) return false;
    blocksRead = block->bReadDescription(stream, codePage);
    // The block is appended even if its reading failed, so that the list owns it and releases it
    // later.
    AppendBlock(block);
  }
  if (!blocksRead || stream.bReadPastEnd()) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  const uint32_t byteCount = stream.ReadInt32();
  // The length is checked before the buffer is resized, so a damaged value cannot request more
  // memory than the stream has bytes left.
  if (stream.bReadPastEnd() || byteCount > stream.nRemaining()) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  queryDescription.resize(byteCount);
  stream.ReadBytes(queryDescription.data(), byteCount);
  if (!bLoadTail(stream, kCodePage1252)) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  if (version >= kVersionSubReports && !bLoadSubReports(manager, stream, codePage, error)) return false;
  return true;
}

// Reads the fields after the query description, which grew from version to version. Where the
// stream ends early, the remaining fields keep the values they have, except for those derived from
// others.
bool CReportDefinition::bLoadTail(CBinaryStream& stream, uint32_t codePage) noexcept {
  if (!AtEnd(stream) && version < kVersionTextSourceInPlace && sourceKind == kSourceProgrammed) {
    bReadText(stream, &textSourceText, codePage);
    fieldSeparator = int32_t(stream.ReadInt32());
  }
  if (AtEnd(stream)) {
    // Without a stored option, the presence of a text decides: an empty noDataText gives 0, any
    // other gives 1.
    noDataOption = noDataText.empty() ? 0 : 1;
    return true;
  }
  ownConnection = int32_t(stream.ReadInt32());
  if (AtEnd(stream)) {
    noDataOption = noDataText.empty() ? 0 : 1;
    return true;
  }
  noDataOption = int32_t(stream.ReadInt32());
  if (!AtEnd(stream) && sourceKind == kSourceFiveTexts) bReadText(stream, &kindSevenText, codePage);
  if (AtEnd(stream)) return true;
  noPageBreak = int32_t(stream.ReadInt32());
  if (AtEnd(stream)) return true;
  parameterSource = int32_t(stream.ReadInt32());
  // The mask is adjusted here for streams that end before it. If one is stored, it replaces this
  // value and is adjusted again below.
  FixOptionMask();
  if (!AtEnd(stream)) reserveFooterSpace = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) keepTrailingBlanks = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) {
    optionMask = int32_t(stream.ReadInt32());
    FixOptionMask();
  }
  if (!AtEnd(stream)) LoadBarcodeSettings(stream);
  if (!AtEnd(stream)) thirdOption = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) printFlags = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) bReadText(stream, &designPath, codePage);
  if (!AtEnd(stream)) {
    designResolution = int32_t(stream.ReadInt32());
    // The fonts belong to controls already loaded with the blocks. Descriptions that end before
    // this field keep their stored heights.
    RescaleFonts(designResolution);
  }
  if (!AtEnd(stream)) currentFormPage = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) alwaysFits = int32_t(stream.ReadInt32());
  if (!AtEnd(stream)) multiPageForm = int32_t(stream.ReadInt32());
  if (!AtEnd(stream) && version >= kVersionFirstOption) firstOption = int32_t(stream.ReadInt32());
  // Before version 70 the page image was kept in the body block. Its extent is copied in the order
  // top, bottom, left, right, which is the index order of pageImagePlacement.
  if (version < kVersionPageImage) {
    if (CReportBlockElement* body = pFindBlock(kBlockBody)) {
      pageImage = body->imageFile;
      pageImagePlacement = {body->imageExtent.top, body->imageExtent.bottom, body->imageExtent.left,
                            body->imageExtent.right};
    }
  }
  if (version < kVersionPageImageOption) pageImageOption = formImage == 0 ? 1 : 0;
  if (version < kVersionTail) return !stream.bReadPastEnd();
  // The position is noted before the length is read because the length counts its own four bytes:
  // a field at 1000 with the value 200 ends the section at 1200.
  const uint32_t tailField = stream.nPosition();
  const uint32_t tail = stream.ReadInt32();
  columns = int32_t(stream.ReadInt32());
  stream.ReadInt32();
  if (version >= kVersionPageImage) {
    bReadText(stream, &pageImage, codePage);
    pageImagePlacement[0] = ReadReal(stream);
    // The stream holds top, left, bottom, right, while the array holds top, bottom, left, right,
    // hence the index order 0, 2, 1, 3. bSave writes in the same order.
    pageImagePlacement[2] = ReadReal(stream);
    pageImagePlacement[1] = ReadReal(stream);
    pageImagePlacement[3] = ReadReal(stream);
  }
  if (version >= kVersionPageImageOption) pageImageOption = int32_t(stream.ReadInt32());
  if (version >= kVersionWidthInPagesFlag) widthInPagesFlag = int32_t(stream.ReadInt32());
  if (version >= kVersionWidthInPages) widthInPages = int32_t(stream.ReadInt32());
  if (version >= kVersionKeepHistory) keepHistory = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd()) return false;
  // From version 69 on, the sub-reports lie inside the tail, so the end is only remembered and
  // bLoadSubReports skips to it. A length of 0 leaves m_tailEnd at 0, meaning that there is
  // nothing to skip to.
  if (tail == 0 || version >= kVersionSubReports) {
    m_tailEnd = tail == 0 ? 0 : uint64_t(tailField) + tail;
    return true;
  }
  // A section that claims to end before the fields just read is damaged. A longer one is fine, and
  // the surplus is skipped.
  if (uint64_t(tailField) + tail < stream.nPosition()) return false;
  return bSkipTo(stream, uint64_t(tailField) + tail);
}

// The section consists of its length, a count and one entry per report, each with a length and a
// complete description. Both kinds of length include their own four bytes.
bool CReportDefinition::bLoadSubReports(CReportManager* manager, CBinaryStream& stream, int32_t codePage,
                                        CXError* error) noexcept {
  const uint32_t sectionStart = stream.nPosition();
  const uint32_t sectionLength = stream.ReadInt32();
  const uint32_t count = stream.ReadInt32();
  // The length and count alone take 8 bytes. The count is limited to one report per 8 bytes of
  // section, so a section of 80 bytes allows at most 10.
  if (stream.bReadPastEnd() || sectionLength < 8 || uint64_t(sectionStart) + sectionLength > stream.nSize() ||
      uint64_t(count) * 8 > sectionLength) {
    RaiseReportError(error, kErrDescriptionDamaged);
    return false;
  }
  const uint64_t sectionEnd = uint64_t(sectionStart) + sectionLength;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t start = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    if (stream.bReadPastEnd() || length < 4 || uint64_t(start) + length > sectionEnd) {
      RaiseReportError(error, kErrDescriptionDamaged);
      return false;
    }
    // Each sub-report gets a stream of its own, because bLoadTail takes the end of the stream as
    // the end of the description. In the shared stream it would read on into the next entry.
    CBinaryStream part(CBinaryStream::kSmallGrowthStep);
    part.WriteBytes(stream.pData() + start + 4, length - 4);
    part.nRewind();
    CReportDefinition* sub = new (std::nothrow) CReportDefinition();
    if (!sub) return false;
    if (!sub->bLoad(manager, part, codePage, error)) {
      sub->Release();
      return false;
    }
    AddSubReport(sub);
    // AddSubReport has added its own reference if it accepted the report, so the one from creation
    // is given up. If it refused, this release lets the report go.
    sub->Release();
    // The next entry starts where the length says, regardless of how much the sub-report used.
    stream.bSetPosition(start + length);
  }
  stream.bSetPosition(uint32_t(sectionEnd));
  if (m_tailEnd != 0) {
    if (m_tailEnd < stream.nPosition()) {
      RaiseReportError(error, kErrDescriptionDamaged);
      return false;
    }
    bSkipTo(stream, m_tailEnd);
  }
  return true;
}

bool CReportDefinition::bSaveSubReports(CBinaryStream& stream) noexcept {
  const uint32_t section = stream.nBeginSizedBlock();
  stream.WriteInt32(uint32_t(m_subReports.size()));
  bool written = true;
  for (CReportDefinition* sub : m_subReports) {
    const uint32_t start = stream.nBeginSizedBlock();
    // bSave stands before written, so it still runs for the remaining sub-reports after one has
    // failed, and the count stays true to the entries.
    written = sub->bSave(stream) && written;
    stream.nEndSizedBlock(start);
  }
  return stream.nEndSizedBlock(section) != 0 && written;
}

// Writes every field of the current version without testing where the description came from, so an
// old description is saved in the new form.
bool CReportDefinition::bSave(CBinaryStream& stream) noexcept {
  stream.WriteInt16(kDescriptionVersion);
  WriteText(stream, Name());
  stream.WriteInt64(descriptionIdentifier);
  WriteText(stream, secondText);
  for (int32_t word : {reportKind, sourceKind, tableOption, pageChangeMode, formImage, tableSelection})
    stream.WriteInt32(uint32_t(word));
  WriteText(stream, noDataText);
  WriteText(stream, waitText);
  WriteText(stream, groupNames);
  if (sourceKind == kSourceFiveTexts) {
    for (const std::u16string& text : fiveTexts) WriteText(stream, text);
  } else {
    WriteText(stream, sourceName);
    WriteText(stream, queryPath);
    stream.WriteInt32(uint32_t(generatedQuery));
    WriteText(stream, keyItem);
    if (sourceKind == kSourceProgrammed) {
      WriteText(stream, textSourceText);
      stream.WriteInt32(uint32_t(fieldSeparator));
    }
  }
  if (sourceKind == kSourceSorted || sourceKind == kSourceMemoryZone || sourceKind == 13) SaveSortCriteria(stream);
  stream.WriteInt32(uint32_t(heldInteger));
  stream.WriteInt32(uint32_t(paperFormat));
  for (double length : {pageHeight, pageWidth, leftMargin, rightMargin, topMargin, bottomMargin, labelGapH, labelGapV,
                        innerMarginH, innerMarginV})
    WriteReal(stream, length);
  stream.WriteInt32(uint32_t(labelsAcross));
  stream.WriteInt32(uint32_t(labelCopies));
  stream.WriteInt32(uint32_t(portrait));
  stream.WriteInt16(uint16_t(options));
  stream.WriteInt32(uint32_t(footerOption));
  stream.WriteInt32(uint32_t(keepTogether));
  stream.WriteInt32(uint32_t(m_blocks.size()));
  bool written = true;
  for (CReportBlockElement* block : m_blocks) written = block->WriteDescription(stream) && written;
  stream.WriteInt32(uint32_t(queryDescription.size()));
  stream.WriteBytes(queryDescription.data(), uint32_t(queryDescription.size()));
  stream.WriteInt32(uint32_t(ownConnection));
  stream.WriteInt32(uint32_t(noDataOption));
  if (sourceKind == kSourceFiveTexts) WriteText(stream, kindSevenText);
  stream.WriteInt32(uint32_t(noPageBreak));
  stream.WriteInt32(uint32_t(parameterSource));
  stream.WriteInt32(uint32_t(reserveFooterSpace));
  stream.WriteInt32(uint32_t(keepTrailingBlanks));
  stream.WriteInt32(uint32_t(optionMask));
  ForEachControl([&](CReportBlockElement&, CReportControl& control) {
    if (control.nType() != kControlBarcode) return;
    const CBarcodeParameters& parameters = control.barcodeParameters;
    stream.WriteInt16(uint16_t(parameters.setting4));
    stream.WriteInt16(uint16_t(parameters.setting5));
    stream.WriteInt64(parameters.sizeA);
    // The 0xFF00 tells LoadBarcodeSettings that setting6 is present. Only its low byte is kept: 5
    // is written as 0xFF05.
    stream.WriteInt32((uint32_t(parameters.setting6) & 0xFF) | 0xFF00);
    stream.WriteInt32(uint32_t(parameters.setting7));
    stream.WriteInt32(0);
  });
  stream.WriteInt32(uint32_t(thirdOption));
  stream.WriteInt32(uint32_t(printFlags));
  WriteText(stream, designPath);
  // A stored 0 would make RescaleFonts set every font to one point, so the screen's resolution is
  // written in its place.
  stream.WriteInt32(uint32_t(designResolution ? designResolution : nScreenResolution()));
  stream.WriteInt32(uint32_t(currentFormPage));
  stream.WriteInt32(uint32_t(alwaysFits));
  stream.WriteInt32(uint32_t(multiPageForm));
  stream.WriteInt32(uint32_t(firstOption));
  // The block stays open until the sub-reports are written, because the loader expects them within
  // the tail's length.
  const uint32_t tail = stream.nBeginSizedBlock();
  stream.WriteInt32(uint32_t(columns));
  stream.WriteInt32(0);
  WriteText(stream, pageImage);
  for (size_t i : {0u, 2u, 1u, 3u}) WriteReal(stream, pageImagePlacement[i]);
  stream.WriteInt32(uint32_t(pageImageOption));
  // The flag is derived from the width itself, so the two agree in the stream: a width of 1 gives
  // 0, any other gives 1.
  stream.WriteInt32(widthInPages != 1 ? 1u : 0u);
  stream.WriteInt32(uint32_t(widthInPages));
  stream.WriteInt32(uint32_t(keepHistory));
  written = bSaveSubReports(stream) && written;
  stream.nEndSizedBlock(tail);
  return written;
}

// Gives the first block of the type in list order, or null. kBlockEndAlias also finds a block of
// type kBlockEndOfDocument, but not the other way round. The block remains owned by the
// definition.
CReportBlockElement* CReportDefinition::pFindBlock(uint16_t type) const noexcept {
  for (CReportBlockElement* block : m_blocks)
    if (block->nType() == type || (type == kBlockEndAlias && block->nType() == kBlockEndOfDocument)) return block;
  return nullptr;
}

CReportBlockElement* CReportDefinition::pFindBlockByName(const std::u16string& name) const noexcept {
  for (CReportBlockElement* block : m_blocks)
    if (bSameNameNoCase(block->Name(), name)) return block;
  return nullptr;
}

// Searches block by block, so if two controls share a name, the one in the earlier block is found.
CReportControl* CReportDefinition::pFindControl(const std::u16string& name) const noexcept {
  for (CReportBlockElement* block : m_blocks)
    for (CReportControl* control : block->Controls())
      if (bSameNameNoCase(control->Name(), name)) return control;
  return nullptr;
}

// A sorted source declares 0 to 3 parameters: with both flags set and no parameterSource the
// result is 2. The memory zone and named kinds always declare one.
int32_t CReportDefinition::nGetDeclaredParameterCount() const noexcept {
  if (sourceKind == kSourceSorted)
    return (firstParameterFlag ? 1 : 0) + (secondParameterFlag ? 1 : 0) + (parameterSource ? 1 : 0);
  if (sourceKind == kSourceMemoryZone || sourceKind == kSourceNamed) return 1;
  return 0;
}

bool CReportDefinition::bIsRightToLeft() const noexcept { return readingDirection == 2; }

void CReportDefinition::SetUsableSize(double width, double height) noexcept {
  if (reportKind == kReportLabels || formImage) return;
  // The old sizes must be taken before the page size changes, since AdaptElements needs them for
  // its ratio.
  const double oldWidth = UsableWidth(), oldHeight = UsableHeight();
  // Differences below 0.1 in both directions count as no change, so the elements are not rescaled
  // and rounded again for nothing.
  if (std::fabs(width - oldWidth) < 0.1 && std::fabs(height - oldHeight) < 0.1) return;
  pageWidth = leftMargin + rightMargin + width;
  pageHeight = topMargin + bottomMargin + height;
  AdaptElements(oldWidth, width, oldHeight, height);
}

// Everything is scaled by the ratio of the widths, heights included, so proportions are kept.
// Going from 200 to 100, a control from 40 to 80 then lies from 20 to 40.
void CReportDefinition::AdaptElements(double oldWidth, double newWidth, double oldHeight, double newHeight) noexcept {
  if (pageChangeMode != 1 || oldWidth <= 0) return;
  const double ratio = newWidth / oldWidth;
  for (CReportBlockElement* block : m_blocks) {
    const bool columned = block->nType() >= 4 && block->nType() <= 8 &&
                          (reportKind == 1 || reportKind == 2 || reportKind == 5) && columns > 1;
    block->rect.bottom = block->rect.top + block->rect.Height() * ratio;
    // Blocks keep their left and top edges. In reports with columns, types 4 to 8 get one column's
    // share: 180 over 3 columns gives 60.
    block->rect.right = block->rect.left + newWidth / (columned ? columns : 1);
    for (CReportControl* control : block->Controls()) {
      control->rect.top *= ratio;
      control->rect.bottom *= ratio;
      control->rect.left *= ratio;
      control->rect.right *= ratio;
      // The widths are multiplied by 1000 so that three decimals survive the integer arithmetic. A
      // height of -20 with widths from 200 to 100 becomes -10.
      control->font.height = nMulDiv(control->font.height, int32_t(newWidth * 1000), int32_t(oldWidth * 1000));
    }
  }
  (void)oldHeight;
  (void)newHeight;
}

bool CReportDefinition::RemoveControl(CReportControl* control) noexcept {
  for (CReportBlockElement* block : m_blocks)
    if (block->bRemoveControl(control)) return true;
  return false;
}

// Only a composite report that is not itself embedded accepts sub-reports, and each one only once.
// Other calls change nothing, so the caller keeps its own reference in every case.
void CReportDefinition::AddSubReport(CReportDefinition* sub) noexcept {
  if (reportKind != kReportComposite || embedded) return;
  if (std::find(m_subReports.begin(), m_subReports.end(), sub) != m_subReports.end()) return;
  sub->embedded = 1;
  sub->AddRef();
  m_subReports.push_back(sub);
}

void CReportDefinition::SetParameterValue(uint32_t index, const CTypedValue& value) {
  // The array grows by about half more than needed, so rising indexes do not resize it each time:
  // index 4 on an empty array makes 4 + 2 + 1 = 7 entries.
  if (parameterValues.size() <= index) parameterValues.resize(index + (index + 1) / 2 + 1);
  parameterValues[index] = value;
}

void CReportDefinition::ResetElements() noexcept {
  for (CReportBlockElement* block : m_blocks) block->Reset();
}

// Only the letters a to z are folded, so Body matches BODY, but accented letters must be
// identical. The lengths are compared first, which keeps the index valid for both names.
bool bSameNameNoCase(const std::u16string& a, const std::u16string& b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace reports
