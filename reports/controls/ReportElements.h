#pragma once
// The elements of a report definition: blocks (CReportBlockElement) and the
// controls in them (CReportControl, and CLinkedControl for the kinds that
// take their value from data). Each reads and writes its record of the
// compiled report description (its element part, then for controls the
// control part, the kind's part and a sized extension), keeps what the
// layout and the page items read, and answers the properties of its kind.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "platform/gdi/Records.h"
#include "reports/controls/BarcodeParameters.h"
#include "reports/controls/ReportObject.h"

class CBinaryStream;

class IItemAppearance;

namespace reports {

class CReportDefinition;
class CReportBlockElement;

// Block types (Part numbers of the layout).
enum BlockType : uint16_t {
  kBlockStartOfDocument = 1,
  kBlockPageHeader = 2,
  kBlockBody = 4,
  kBlockOnRequest = 5,
  kBlockBreakHeader = 6,
  kBlockBreakFooter = 7,
  kBlockFiller = 8,
  kBlockNoGrowth = 10,
  kBlockPageFooter = 11,
  kBlockEndOfDocument = 12,
  kBlockSecondPageHeader = 32,
  kBlockEndAlias = 268,
};

// Control types.
enum ControlType : uint16_t {
  kControlText = 14,
  kControlValue = 15,
  kControlItem = 16,
  kControlPlain17 = 17,
  kControlImage = 18,
  kControlRtf = 19,
  kControlSpecial = 20,
  kControlChart = 21,
  kControlPlain22 = 22,
  kControlDrawing = 23,
  kControlBarcode = 24,
  kControlSubReport = 25,
  kControlCheckBox = 26,
  kControlDualText = 27,
  kControlFormattedText = 28,
  kControlFileText = 33,
};
inline constexpr uint16_t kFirstControlType = 14;
inline constexpr uint16_t kLastControlType = 33;

// The kind number of a type (what the language and the page items see).
uint32_t nKindNumberOfType(uint16_t type) noexcept;

// A rectangle of the report: top, bottom, left, right in millimetres.
struct SReportRect {
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
  double Height() const { return bottom - top; }
  double Width() const { return right - left; }
  bool operator==(const SReportRect&) const = default;
};

// The element's border as the description gives it.
struct SBorder {
  uint32_t lineColour = 0;
  double lineWidth = 0;
  int32_t lineStyle = 1;
  uint32_t sides = 15;
  double cornerFirst = 0;
  double cornerSecond = 0;
  bool operator==(const SBorder&) const = default;
  // Passes the settings on to an appearance: its corners, which of its
  // four sides are shown (side 1 bit 0, side 2 bit 2, side 3 bit 1, side 4
  // bit 3), their line kind, then the line width and colour.
  void ApplyToAppearance(IItemAppearance* appearance) const noexcept;
};

// The line kind of the appearance's sides for a border line style.
uint32_t nLineKindOfStyle(int32_t style) noexcept;

class CReportElement : public CReportObject {
 public:
  explicit CReportElement(CReportDefinition* definition) noexcept;

  CReportDefinition* pDefinition() const noexcept { return m_definition; }
  void SetDefinition(CReportDefinition* definition) noexcept { m_definition = definition; }
  uint16_t nType() const noexcept { return m_type; }
  void SetType(uint16_t type) noexcept { m_type = type; }
  uint32_t nKindNumber() const noexcept { return nKindNumberOfType(m_type); }
  virtual bool bIsControl() const noexcept { return false; }

  // Element operations 289 and 290: the record of the description.
  virtual bool bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept;
  virtual bool WriteDescription(CBinaryStream& stream) noexcept;
  // Back to the described rectangle and visibility.
  virtual void Reset() noexcept;
  // The definition's path, ".", the element's name.
  std::u16string GetQualifiedName() const;

  SReportRect rect;
  SReportRect describedRect;
  std::u16string link;
  int32_t printState = 1;
  int32_t visible = 1;
  int32_t describedVisible = 1;
  int32_t canGrow = 1;
  SBorder border;
  int32_t colourIsDefault = 1;
  uint32_t describedColour = 0;
  uint32_t backgroundColour = 0xFF000000u;  // the appearance's colour
  std::u16string imageFile;
  uint16_t imageSubMode = 0;
  uint16_t imageMode = 0;
  SReportRect imageExtent;
  SReportRect imageCrop;
  int32_t keepSwitch = 0;
  int32_t ownImageParameters = 0;
  std::array<int32_t, 22> imageFrame{};

 protected:
  ~CReportElement() override = default;
  bool bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept override;
  bool bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept override;
  // The definition's format version (82 without a definition).
  uint16_t nVersion() const noexcept;

  CReportDefinition* m_definition;
  uint16_t m_type = 4;
};

// The kinds' own fields of a formatted text (type 28).
struct SFormattedTextPart {
  int32_t maskKind = 0;
  std::u16string text;
  platform::gdi::LogFont font{};
  int32_t keptWord1 = 0;
  uint32_t fillColour = 0xFF000000u;
  uint32_t textColour = 0;
  std::array<int32_t, 4> insets{};
  int32_t keptWord2 = 0;
  int32_t textFormat = 0;
};

class CReportControl : public CReportElement {
 public:
  CReportControl(CReportDefinition* definition, CReportBlockElement* container) noexcept;

  bool bIsControl() const noexcept override { return true; }
  bool bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept override;
  bool WriteDescription(CBinaryStream& stream) noexcept override;
  void Reset() noexcept override;
  // 293: the kinds that take their value from data.
  bool bIsLinked() const noexcept;
  CReportBlockElement* pContainer() const noexcept { return m_container; }
  void SetContainer(CReportBlockElement* container) noexcept { m_container = container; }

  // 300: the value core (mask conversion), then the copy-to control.
  void AssignValue(const CTypedValue& value) noexcept;
  // 297: the caption the control shows (empty for images, rich texts, charts).
  const std::u16string& pszGetCaption() const noexcept;
  // The text the control prints now: its caption for fixed texts, else its
  // value as text.
  std::u16string DisplayText() const;
  // Group membership (comma-separated names, no case).
  bool bInGroup(const std::u16string& name) const;
  // The font the control prints with.
  const platform::gdi::LogFont& Font() const noexcept { return font; }

  // Control part of the description.
  uint32_t controlColour = 0x00FFFFFF;
  int32_t controlColourIsDefault = 1;
  uint32_t describedControlColour = 0x00FFFFFF;
  int32_t describedControlColourIsDefault = 1;
  std::string richText;
  int32_t firstOption = 0;
  std::u16string groupNames;
  int32_t hideRepeated = 0;
  int32_t resetAfterPrinting = 0;
  int32_t groupHideRepeated = 0;
  uint16_t subtype = 0;
  std::array<int32_t, 2> barcodeWords{};
  CBarcodeParameters barcodeParameters;
  std::u16string text1;
  std::u16string text2;
  SFormattedTextPart formatted;
  int32_t wordWrap = 0;
  int32_t hideEmptyOrZero = 0;
  int32_t horizontalAlignment = 1;
  int32_t verticalAlignment = 4;
  platform::gdi::LogFont font{};
  uint32_t textColour = 0;
  uint32_t describedTextColour = 0;
  std::u16string caption;
  int32_t sortKey = 0;
  CTypedValue mask;
  int32_t maskType = -1;
  std::u16string maskText;
  int32_t maskOption = 0;
  int32_t labelColumns = 0;
  int32_t maximumLength = 0;
  int32_t currencyFlag = 0;
  int16_t sourceCurrency = -1;
  int16_t targetCurrency = -1;
  int32_t decimalCount = 0;
  std::u16string copyToName;
  int32_t outlineSwitch = 1;
  int32_t characterSetMark = 0;
  int32_t ownMargins = 0;
  double horizontalMargin = 0;
  double verticalMargin = 0;
  int32_t treeMode = 0;
  int32_t anchoringFlags = 0;
  std::array<int32_t, 4> anchoringRates{};  // right, width, down, height
  std::u16string anchorName;
  std::vector<int32_t> blockNumbers;
  int32_t rowLevel = 0;
  int32_t fontNumber = 0;  // 1001 and up: the print job's font table
  int32_t cloneMark = 0;
  int32_t threeState = 0;
  int32_t valueChanged = 0;

  CTypedValue value;
  CTypedValue previousValue;

 protected:
  ~CReportControl() override = default;
  bool bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept override;
  bool bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept override;

 private:
  void ReadKindPart(CBinaryStream& stream) noexcept;
  void WriteKindPart(CBinaryStream& stream) noexcept;
  void ReadExtension(CBinaryStream& stream, int32_t version) noexcept;
  void WriteExtension(CBinaryStream& stream) noexcept;
  void AssignCore(const CTypedValue& value) noexcept;

  CReportBlockElement* m_container;
};

// The kinds that take their value from a data item or an expression.
class CLinkedControl : public CReportControl {
 public:
  using CReportControl::CReportControl;

 protected:
  ~CLinkedControl() override = default;
};

// Makes the control of a type (a plain control for the types that have no
// class of their own), with its type stored; null when memory is short.
CReportControl* pCreateControl(uint16_t type, CReportDefinition* definition, CReportBlockElement* container) noexcept;

class CReportBlockElement : public CReportElement {
 public:
  explicit CReportBlockElement(CReportDefinition* definition) noexcept;

  bool bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept override;
  bool WriteDescription(CBinaryStream& stream) noexcept override;
  void Reset() noexcept override;

  const std::vector<CReportControl*>& Controls() const noexcept { return m_controls; }
  // Takes over the caller's reference.
  void AppendControl(CReportControl* control);
  // Removes the control and releases the block's reference; false when the
  // block does not hold it.
  bool bRemoveControl(CReportControl* control) noexcept;
  // BlockName.Control or Control.
  CReportControl* pFindChildByName(const std::u16string& name) const;
  // The block's height changed by the program: false with 210021 when a
  // control would no longer fit.
  bool bCheckHeight(const CTypedValue& height, CXError* error) noexcept;

  int32_t wordA = 0;
  int32_t breakNumber = 0;
  int32_t wordC = 0;
  int32_t wordD = 0;
  int32_t wordE = 0;
  int32_t wordF = 0;
  int32_t wordG = 0;
  int32_t wordH = 0;
  int32_t wordI = 0;
  int32_t wordJ = 0;
  int32_t wordK = 0;
  int32_t wordL = 0;
  int32_t wordM = 0;
  int32_t blockNumber = 0;
  // The block printed in this one's place (not owned), or null.
  CReportBlockElement* substitute = nullptr;

 protected:
  ~CReportBlockElement() override;
  bool bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept override;
  bool bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept override;

 private:
  void ReleaseControls() noexcept;
  std::vector<CReportControl*> m_controls;
};

// Text helpers of the description records.
bool bReadText(CBinaryStream& stream, std::u16string* text, uint32_t codePage) noexcept;
bool WriteText(CBinaryStream& stream, const std::u16string& text) noexcept;
void ReadLogFont(CBinaryStream& stream, platform::gdi::LogFont* font) noexcept;
void WriteLogFont(CBinaryStream& stream, const platform::gdi::LogFont& font) noexcept;
double ReadReal(CBinaryStream& stream) noexcept;
void WriteReal(CBinaryStream& stream, double value) noexcept;
void ReadRect(CBinaryStream& stream, SReportRect* rect) noexcept;
void WriteRect(CBinaryStream& stream, const SReportRect& rect) noexcept;
// Moves to the end of a sized block that starts at `start` (never past the
// end of the data); false when the block's end lies outside the data.
bool bSkipTo(CBinaryStream& stream, uint64_t end) noexcept;

}  // namespace reports
