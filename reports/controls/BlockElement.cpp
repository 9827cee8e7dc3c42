/*
 * Keeps the controls of a report block and reads and writes the block's part of the report
 * description. The block holds one reference to each control in its list and gives it up on
 * removal, on a new read and on destruction. Reading takes the base element's part, the fixed
 * words, the control records and then a sized rest whose words depend on the version; writing
 * follows the same order. The pair methods handle the block's own properties and leave the others
 * to the base class.
 */
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ReportElements.h"
#include "reports/controls/ValueText.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {

namespace {

// The first versions whose descriptions hold these words; when an older one is read, the words
// keep the values they had.
constexpr uint16_t kVersionWordF = 56;
constexpr uint16_t kVersionRest = 65;
constexpr uint16_t kVersionWordI = 66;
constexpr uint16_t kVersionWordJ = 68;
constexpr uint16_t kVersionWordsKL = 81;
constexpr uint16_t kVersionWordM = 82;
// The least a control record takes: its header's empty name, identifier,
// rectangle and type.
constexpr uint32_t kSmallestControlRecord = 1 + 8 + 32 + 2;
constexpr double kHeightTolerance = 0.1;

// Folds only the letters a to z, so "Total" matches "TOTAL" while accented letters must be
// identical.
bool SameNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The type a control record gives in its element part: after its name,
// its identifier and its rectangle (40 bytes); the cursor goes back to the
// record's start.
bool bPeekControlType(CBinaryStream& stream, uint16_t* type) {
  const uint32_t start = stream.nPosition();
  std::u16string name;
  bReadText(stream, &name, 1252);
  // Ten words of 4 bytes pass the identifier (8) and the rectangle (32).
  for (int i = 0; i < 10; ++i) stream.ReadInt32();
  *type = stream.ReadInt16();
  // Has to be worked out before the cursor goes back, as the position then no longer tells how far
  // the reads came.
  const bool complete = !stream.bReadPastEnd() && stream.nPosition() <= stream.nSize();
  stream.bSetPosition(start);
  return complete;
}

}  // namespace

CReportBlockElement::CReportBlockElement(CReportDefinition* definition) noexcept : CReportElement(definition) {}

CReportBlockElement::~CReportBlockElement() { ReleaseControls(); }

void CReportBlockElement::ReleaseControls() noexcept {
  for (CReportControl* control : m_controls) control->Release();
  m_controls.clear();
}

// Takes over the caller's reference: none is added here, and ReleaseControls or bRemoveControl
// gives it up.
void CReportBlockElement::AppendControl(CReportControl* control) {
  control->SetContainer(this);
  control->SetDefinition(pDefinition());
  m_controls.push_back(control);
}

// Finds the control by address. After true the block's reference is gone, so a caller without one
// of its own must not use the pointer again.
bool CReportBlockElement::bRemoveControl(CReportControl* control) noexcept {
  auto found = std::find(m_controls.begin(), m_controls.end(), control);
  if (found == m_controls.end()) return false;
  m_controls.erase(found);
  control->Release();
  return true;
}

bool CReportBlockElement::bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept {
  CReportElement::bReadDescription(stream, codePage);
  const uint16_t version = nVersion();
  wordA = int32_t(stream.ReadInt32());
  if (wordA) keepSwitch = 1;
  breakNumber = int32_t(stream.ReadInt32());
  wordC = int32_t(stream.ReadInt32());
  wordD = int32_t(stream.ReadInt32());
  wordE = int32_t(stream.ReadInt32());
  if (version >= kVersionWordF) wordF = int32_t(stream.ReadInt32());
  wordG = int32_t(stream.ReadInt32());
  ReleaseControls();
  const uint32_t count = stream.ReadInt32();
  // Refuses a count that the remaining bytes cannot hold: at 43 bytes or more a record, 1000
  // controls need at least 43000. The 64-bit product cannot overflow.
  if (stream.bReadPastEnd() || uint64_t(count) * kSmallestControlRecord > stream.nRemaining()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t type = 0;
    // The type decides which object is created, yet it lies inside the record that this object
    // then reads from its start.
    if (!bPeekControlType(stream, &type)) return false;
    CReportControl* control = pCreateControl(type, pDefinition(), this);
    if (!control) return false;
    const bool read = control->bReadDescription(stream, codePage);
    // Appended before the result is looked at, so a control that failed to read still belongs to
    // the block and is released with it.
    AppendControl(control);
    if (!read || stream.bReadPastEnd()) return false;
  }
  if (version < kVersionRest) return !stream.bReadPastEnd();
  const uint32_t restField = stream.nPosition();
  const uint32_t rest = stream.ReadInt32();
  wordH = int32_t(stream.ReadInt32());
  if (version >= kVersionWordI) wordI = int32_t(stream.ReadInt32());
  if (version >= kVersionWordJ) wordJ = int32_t(stream.ReadInt32());
  if (version >= kVersionWordsKL) wordK = int32_t(stream.ReadInt32()), wordL = int32_t(stream.ReadInt32());
  if (version >= kVersionWordM) wordM = int32_t(stream.ReadInt32());
  // The size counts from its own field: a rest of 28 at position 200 leads to 228, just past the
  // field and six words. Words beyond the known ones are skipped.
  if (rest != 0) return bSkipTo(stream, uint64_t(restField) + rest);
  return !stream.bReadPastEnd();
}

bool CReportBlockElement::WriteDescription(CBinaryStream& stream) noexcept {
  CReportElement::WriteDescription(stream);
  for (int32_t word : {wordA, breakNumber, wordC, wordD, wordE, wordF, wordG}) stream.WriteInt32(uint32_t(word));
  stream.WriteInt32(uint32_t(m_controls.size()));
  bool written = true;
  // The call stands before written, so the remaining controls are still written after one has
  // failed.
  for (CReportControl* control : m_controls) written = control->WriteDescription(stream) && written;
  const uint32_t rest = stream.nBeginSizedBlock();
  for (int32_t word : {wordH, wordI, wordJ, wordK, wordL, wordM}) stream.WriteInt32(uint32_t(word));
  return stream.nEndSizedBlock(rest) != 0 && written;
}

void CReportBlockElement::Reset() noexcept {
  CReportElement::Reset();
  for (CReportControl* control : m_controls) control->Reset();
}

CReportControl* CReportBlockElement::pFindChildByName(const std::u16string& name) const {
  std::u16string rest = name;
  // Accepts a control's name alone or behind the block's name and one separating character: in
  // block "Detail", "Detail.Total" loses 7 characters and is searched as "Total".
  if (rest.size() > Name().size() && SameNoCase(rest.substr(0, Name().size()), Name()))
    rest = rest.substr(Name().size() + 1);
  for (CReportControl* control : m_controls)
    if (SameNoCase(control->Name(), rest)) return control;
  return nullptr;
}

bool CReportBlockElement::bCheckHeight(const CTypedValue& height, CXError* error) noexcept {
  // Control rectangles are measured from the block's top, so their bottoms compare with its
  // height. With the tolerance, a height of 20 accepts a bottom of 20.05 and refuses 20.2.
  rect.bottom = rect.top + dRealOf(height);
  for (CReportControl* control : m_controls)
    if (rect.Height() + kHeightTolerance < control->rect.bottom) {
      RaiseReportError(error, kErrNegativeTop);
      return false;
    }
  return true;
}

// The return value tells whether the pair was handled, and done whether it succeeded. A block
// number that is not numeric is handled with done false and leaves the old number in place.
bool CReportBlockElement::bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept {
  if (pair == kPairHeight) {
    *done = bCheckHeight(value, error);
    return true;
  }
  if (pair == kPairBlockNumbers) {
    double number = 0;
    if (!bNumberOf(value, &number)) {
      *done = false;
      return true;
    }
    blockNumber = nIntegerOf(value);
    *done = true;
    return true;
  }
  return CReportElement::bSetPair(pair, value, error, done);
}

bool CReportBlockElement::bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept {
  if (pair == kPairBlockNumbers) {
    result->SetInt32(blockNumber);
    *done = true;
    return true;
  }
  // The height is not answered here, although bSetPair takes it; it goes to the base class like
  // the other pairs.
  return CReportElement::bGetPair(pair, result, error, done);
}

}  // namespace reports
