#pragma once
// CReportLayout: prints one report of a print job. It walks the report's
// data source record by record, lays out each printed block as a block
// page item holding its controls' items, places the laid-out blocks on the
// page, and at each page break hands the page's blocks to the printing
// object, with the page header at the top and the page footer at the
// bottom of every page.
#include <cstdint>
#include <string>

struct IDatabaseContextFace;
class CXError;

namespace reports {

class CPageItem;
class CPrintJob;
class CReportBlockElement;
class CReportDefinition;
class CReportSource;

class CReportLayout {
 public:
  CReportLayout(CPrintJob& job, CReportDefinition& definition, IDatabaseContextFace* context) noexcept;
  ~CReportLayout();
  CReportLayout(const CReportLayout&) = delete;
  CReportLayout& operator=(const CReportLayout&) = delete;

  // Prints the whole report; false when the document could not be made
  // (the error in `error`).
  bool Run(CXError* error) noexcept;
  // A block of the definition printed on request, by name (no case).
  void PrintBlockByName(const std::u16string& name, CXError* error) noexcept;
  // The first block of the type, laid out and placed.
  void PrintBlockByType(uint16_t type) noexcept;
  // Lays out a block: null when it is hidden or the job stopped.
  CPageItem* LayOutBlock(const CReportBlockElement& block) noexcept;
  // Puts a laid-out block on the page, breaking the page when it does not fit.
  void PlaceBlock(CPageItem* item) noexcept;
  // Outputs the page's blocks and its footer, then starts the next page.
  void BreakPage(bool last) noexcept;
  // The filler block with that height (-1: to the bottom of the page).
  void PrintFiller(double height, CXError* error) noexcept;
  int32_t nRecordsPrinted() const noexcept { return m_recordsPrinted; }
  CReportDefinition& Definition() const noexcept { return m_definition; }

 private:
  void StartDevicePage() noexcept;
  void PageStart() noexcept;
  void OutputPage() noexcept;
  void PageEnd() noexcept;
  bool bFirstRecord() noexcept;
  bool bNextRecord() noexcept;
  void RefreshControls() noexcept;
  void FillPageNumbers(CPageItem* item, const CReportBlockElement& block) noexcept;

  CPrintJob& m_job;
  CReportDefinition& m_definition;
  CReportSource* m_source = nullptr;
  int32_t m_recordsPrinted = 0;
  int32_t m_recordLimit = 0;
  bool m_pageOpen = false;
  bool m_layingOutPageBlock = false;
};

}  // namespace reports
