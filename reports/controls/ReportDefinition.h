#pragma once
// CReportDefinition: one report in memory as the development environment
// compiled it: its name, data source, page and print settings, its blocks
// (each holding its controls), sort criteria, sub-reports and the values a
// run gives it. `bLoad` reads the compiled report description and `bSave`
// writes it (version 82); older descriptions from version 58 stay
// readable, and a later writer's fields are skipped by the tail length.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "reports/controls/ReportElements.h"
#include "reports/controls/ReportObject.h"

class CBinaryStream;
class CXError;

namespace reports {

class CReportManager;

inline constexpr uint16_t kDescriptionVersion = 82;
inline constexpr uint16_t kOldestDescriptionVersion = 58;
inline constexpr uint16_t kNewestDescriptionVersion = 250;

// Report kinds.
enum ReportKind : int32_t {
  kReportPlain = 1,
  kReportKeptReference = 2,
  kReportPlain3 = 3,
  kReportLabels = 4,
  kReportPlain5 = 5,
  kReportCrossTab = 6,
  kReportComposite = 7,
  kReportKeptReference11 = 11,
};

// Source kinds.
enum SourceKind : int32_t {
  kSourceNone = 0,
  kSourceDataFile = 1,
  kSourceTable = 2,
  kSourceMemoryZone = 3,
  kSourceNamed = 4,
  kSourceSorted = 5,
  kSourceProgrammed = 6,
  kSourceFiveTexts = 7,
  kSourceExecutedQuery = 9,
  kSourceVariable = 11,
};

struct SSortCriterion {
  std::u16string name;
  int32_t integer = 0;
  std::u16string expression;
  std::vector<uint8_t> code;
  bool operator==(const SSortCriterion&) const = default;
};

struct SBarcodeSettings {
  uint16_t first = 0;
  uint16_t second = 0;
  uint64_t third = 0;
  int32_t fourth = 0;
  int32_t fifth = 0;
};

class CReportDefinition : public CReportObject {
 public:
  CReportDefinition() noexcept;

  // Reads a description from the stream's cursor; false with the error set
  // (none for a stream without data) when it cannot be read. An empty
  // description is refused with 210078.
  bool bLoad(CReportManager* manager, CBinaryStream& stream, int32_t codePage, CXError* error) noexcept;
  // Writes the description (version 82); false when a block or a
  // sub-report could not be written.
  bool bSave(CBinaryStream& stream) noexcept;

  const std::vector<CReportBlockElement*>& Blocks() const noexcept { return m_blocks; }
  // Takes over the caller's reference.
  void AppendBlock(CReportBlockElement* block);
  // The first block of that type; 268 also finds 12.
  CReportBlockElement* pFindBlock(uint16_t type) const noexcept;
  CReportBlockElement* pFindBlockByName(const std::u16string& name) const noexcept;
  CReportControl* pFindControl(const std::u16string& name) const noexcept;
  int32_t nGetDeclaredParameterCount() const noexcept;
  bool bTakesParameters() const noexcept { return firstParameterFlag || secondParameterFlag; }
  bool bIsRightToLeft() const noexcept;
  void SetUsableSize(double width, double height) noexcept;
  void AdaptElements(double oldWidth, double newWidth, double oldHeight, double newHeight) noexcept;
  // Removes the control from its block; false when no block holds it.
  bool RemoveControl(CReportControl* control) noexcept;
  void AddSubReport(CReportDefinition* sub) noexcept;
  const std::vector<CReportDefinition*>& SubReports() const noexcept { return m_subReports; }
  void SetParameterValue(uint32_t index, const CTypedValue& value);
  void ClearParameterValues() noexcept { parameterValues.clear(); }
  // Resets every block and control for a run.
  void ResetElements() noexcept;
  double UsableWidth() const noexcept { return pageWidth - leftMargin - rightMargin; }
  double UsableHeight() const noexcept { return pageHeight - topMargin - bottomMargin; }
  // Every control of every block, in order.
  template <typename Visit>
  void ForEachControl(Visit visit) const {
    for (CReportBlockElement* block : m_blocks)
      for (CReportControl* control : block->Controls()) visit(*block, *control);
  }

  // The description's fields, in their order.
  uint16_t version = kDescriptionVersion;
  uint64_t descriptionIdentifier = 0;
  std::u16string secondText;
  int32_t reportKind = 0;
  int32_t sourceKind = 0;
  int32_t tableOption = 0;
  int32_t pageChangeMode = 1;
  int32_t formImage = 0;
  int32_t tableSelection = 0;
  std::u16string noDataText;
  std::u16string waitText;
  std::u16string groupNames;
  std::array<std::u16string, 5> fiveTexts;
  std::u16string sourceName;
  std::u16string queryPath;
  int32_t generatedQuery = 0;
  std::u16string keyItem;
  std::u16string textSourceText;
  int32_t fieldSeparator = 0;
  std::vector<SSortCriterion> sortCriteria;
  int32_t firstParameterFlag = 0;
  int32_t secondParameterFlag = 0;
  int32_t heldInteger = 0;
  int32_t paperFormat = 2;
  double pageHeight = 297;
  double pageWidth = 210;
  double leftMargin = 0;
  double rightMargin = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  double labelGapH = 0;
  double labelGapV = 0;
  double innerMarginH = 0;
  double innerMarginV = 0;
  int32_t labelsAcross = 0;
  int32_t labelCopies = 1;
  int32_t portrait = 1;
  uint32_t options = 0;
  int32_t footerOption = 0;
  int32_t keepTogether = 0;
  std::vector<uint8_t> queryDescription;
  int32_t ownConnection = 0;
  int32_t noDataOption = 0;
  std::u16string kindSevenText = u"ODBC";
  int32_t noPageBreak = 0;
  int32_t parameterSource = 0;
  int32_t reserveFooterSpace = 1;
  int32_t keepTrailingBlanks = 1;
  int32_t optionMask = 0x1ffff;
  std::vector<SBarcodeSettings> barcodeSettings;
  int32_t thirdOption = 0;
  int32_t printFlags = 0;
  std::u16string designPath;
  int32_t designResolution = 0;
  int32_t currentFormPage = -1;
  int32_t alwaysFits = 0;
  int32_t multiPageForm = 0;
  int32_t firstOption = 0;
  int32_t columns = 1;
  std::u16string pageImage;
  std::array<double, 4> pageImagePlacement{};
  int32_t pageImageOption = 0;
  int32_t widthInPagesFlag = 0;
  int32_t widthInPages = 1;
  int32_t keepHistory = 0;

  // Values of a run.
  int32_t copies = -1;
  int32_t embedded = 0;
  int32_t chained = 0;
  int32_t readingDirection = 0;
  int32_t filterProcedure = 1;
  int32_t readProcedure = 1;
  int32_t recordObject = 0;
  int32_t inOpenProcedure = 0;
  int32_t pageChanged = 0;
  CTypedValue firstParameter;
  CTypedValue secondParameter;
  CTypedValue sourceArgument;
  std::vector<CTypedValue> parameterValues;
  CTypedValue closingValue;
  CTypedValue resultValue;
  std::u16string filePath;
  std::u16string runPath;

 protected:
  ~CReportDefinition() override;
  bool bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept override;
  bool bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept override;

 private:
  bool bLoadBody(CReportManager* manager, CBinaryStream& stream, int32_t codePage, CXError* error) noexcept;
  bool bLoadTail(CBinaryStream& stream, uint32_t codePage) noexcept;
  bool bLoadSubReports(CReportManager* manager, CBinaryStream& stream, int32_t codePage, CXError* error) noexcept;
  bool bSaveSubReports(CBinaryStream& stream) noexcept;
  void LoadSortCriteria(CBinaryStream& stream, uint32_t codePage) noexcept;
  void SaveSortCriteria(CBinaryStream& stream) noexcept;
  void LoadBarcodeSettings(CBinaryStream& stream) noexcept;
  void FixOptionMask() noexcept;
  void RescaleFonts(int32_t storedResolution) noexcept;
  void ReleaseBlocks() noexcept;

  std::vector<CReportBlockElement*> m_blocks;
  std::vector<CReportDefinition*> m_subReports;
  uint64_t m_tailEnd = 0;  // where the tail length puts the end (0: nowhere)
};

// The screen's vertical resolution (dots per inch) the fonts are measured in.
int32_t nScreenResolution() noexcept;
// a x b / c through a 64-bit intermediate, to the nearest; -1 when c is 0.
int32_t nMulDiv(int32_t a, int32_t b, int32_t c) noexcept;

// Whether two names are equal, the letters a to z taken as capitals.
bool bSameNameNoCase(const std::u16string& a, const std::u16string& b) noexcept;

}  // namespace reports
