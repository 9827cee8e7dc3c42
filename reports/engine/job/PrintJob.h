#pragma once
// CPrintJob: one printed document. It sends the page setup and the fonts of
// its reports to the printing object, keeps the page geometry (usable page
// size, the height still free on the current page), the laid-out blocks
// waiting for the page to be output, and the page number.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Records.h"

class IPageItem;
class IPrintingObject;
class CXError;
struct IDatabaseContextFace;

namespace reports {

class CReportDefinition;
class CReportLayout;
class CReportManager;

// A font of the job: the logical font, its colour and extra style.
struct SFontEntry {
  platform::gdi::LogFont font{};
  uint32_t colour = 0;
  uint32_t extraStyle = 0;
};

inline constexpr int32_t kFirstFontNumber = 1001;

class CPrintJob {
 public:
  CPrintJob(CReportManager* manager, IPrintingObject* printing) noexcept;
  ~CPrintJob();
  CPrintJob(const CPrintJob&) = delete;
  CPrintJob& operator=(const CPrintJob&) = delete;

  IPrintingObject* pDevice() const noexcept { return m_printing; }
  CReportManager* pManager() const noexcept { return m_manager; }

  // The page setup as settings texts: orientation, paper format (or the
  // user-defined size lines), copies; false at the first refused one.
  bool bSendPageSetup(const CReportDefinition& definition) noexcept;
  // The font's number (1001 and up), declared to the printing object when new.
  int32_t nAddFont(const platform::gdi::LogFont& font, uint32_t colour, uint32_t extraStyle) noexcept;
  // The usable page, the fonts of the controls and the destination kind.
  void ComputeGeometry(CReportDefinition& definition) noexcept;
  // The height of the page footer on the current page (0 when hidden).
  double nPageFooterHeight(const CReportDefinition& definition) const noexcept;
  // The page header and second page header.
  double nPageHeaderHeight(const CReportDefinition& definition) const noexcept;
  // The height for body blocks on a fresh page.
  double nHeightLeft(const CReportDefinition& definition) const noexcept;
  bool bFitsOnPage(double height) const noexcept;
  // The right-to-left placement of an element by destination kind.
  void PlaceElement(IPageItem* item, double offset) noexcept;

  void Stop() noexcept;
  void Cancel(bool tellDevice) noexcept;
  // Takes over the caller's reference.
  void AddPending(IPageItem* item);
  std::vector<IPageItem*> TakePending() noexcept;
  void ReleasePending() noexcept;

  // The reports of the job: each its definition's layout, in the order
  // added. AddReport makes the layout (false when memory is short) and
  // adds the name when new.
  bool AddReport(CReportDefinition& definition, IDatabaseContextFace* context) noexcept;
  // The report of that name (no case); *first tells whether it is the
  // job's first report. Null when the job holds none of that name.
  CReportLayout* pFindReport(const std::u16string& name, bool* first) const noexcept;
  bool bHasReportName(const std::u16string& name) const noexcept;
  // The layout running; else, while a document is open, the last report.
  CReportLayout* pCurrentLayout() const noexcept;
  // Runs one report of the job, which then leaves it; true unless the
  // document could not be made (the error in `error`).
  bool RunReport(CReportLayout* report, CXError* error) noexcept;

  const std::vector<SFontEntry>& Fonts() const noexcept { return m_fonts; }
  const std::vector<std::u16string>& ReportNames() const noexcept { return m_names; }
  void AddReportName(const std::u16string& name);

  int32_t pageNumber = 1;
  int32_t state = -1;
  bool stopped = false;
  bool errorFlag = false;
  bool unpaged = false;
  bool rightToLeft = false;
  double heightLeft = 0;
  double pageWidth = 0;
  double pageHeight = 0;
  int32_t destinationKind = 0;

 private:
  CReportManager* m_manager;
  IPrintingObject* m_printing;
  std::vector<SFontEntry> m_fonts;
  std::vector<IPageItem*> m_pending;
  std::vector<std::u16string> m_names;
  std::vector<CReportLayout*> m_reports;
  CReportLayout* m_current = nullptr;
};

// Destination kinds without page height, and those left as designed for
// right-to-left reports or turned only in their contents.
bool bIsUnpagedKind(int32_t kind) noexcept;
bool bIsUntouchedKind(int32_t kind) noexcept;
bool bIsTurnedKind(int32_t kind) noexcept;

}  // namespace reports
