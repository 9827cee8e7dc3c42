#pragma once
// The PCL driver object: the state of one print job for the printing
// caller. Page set-up chooses the printer model and paper and makes the
// printing kit's services and print context; opening the port starts the
// kit's job; pages end with EndPage or NewPage; Destroy ends the job and
// closes the port. Every failure is reported in the driver's error object.
// Operations are in the order the caller calls them by.
#include <cstdint>

#include "common/errors/CXError.h"
#include "pcl/driver/PageSetup.h"
#include "pcl/driver/PclDriverInterface.h"
#include "pcl/page/PageItemList.h"
#include "pcl/page/PclPageItem.h"

class CPclPrintDocument;
class CPclSettings;
class CPclSystemServices;
class CPclPageItem;
class IPageElement;
class CPrintContext;
class CPrinterJob;
class CRefString;

class CPclDriver final : public IPclDriver {
 public:
  // Null when memory is short.
  static CPclDriver* pCreate() noexcept;
  CPclDriver(const CPclDriver&) = delete;
  CPclDriver& operator=(const CPclDriver&) = delete;

  uint32_t nInterfaceKind() noexcept override { return 9; }
  uint32_t nVersion() noexcept override { return 1; }
  uint32_t nComponentNumber() noexcept override;
  void Reserved3() noexcept override {}
  void Reserved4() noexcept override {}
  void Reserved5() noexcept override {}
  uint32_t Destroy() noexcept override;
  uint32_t OpenPort(const char16_t* portName) noexcept override;
  uint32_t AddElement(IPageElement* element) noexcept override;
  uint32_t EndPage() noexcept override;
  uint32_t NewPage() noexcept override;
  uint32_t SetupPage(PageSetupRecord* record) noexcept override;
  uint32_t Cancel() noexcept override;
  CXError* GetError() noexcept override;
  uint32_t ListPrinters(CRefString* text) noexcept override;
  uint32_t nReserved15() noexcept override { return 0; }
  uint32_t nReserved16() noexcept override { return 0; }
  CPclPrintDocument* CreateDocument() noexcept override;
  CPclSettings* GetSettingsAgain() noexcept override { return GetSettings(); }
  uint32_t nReserved19() noexcept override { return 0; }
  uint32_t nReserved20() noexcept override { return 1; }
  void Delete(uint32_t free) noexcept override;
  CPclSettings* GetSettings() noexcept override;

  // 0 when no model was named, 1 when one was.
  uint32_t nModelMode() const noexcept { return m_modelMode; }
  bool bCancelled() const noexcept { return m_cancelled; }

 private:
  explicit CPclDriver(CPclSettings* settings) noexcept;
  ~CPclDriver();

  // Sets the driver's error for a nonzero kit result; answers the result.
  int32_t nMapKitResult(int32_t result) noexcept;
  // False (the error set) when a kit object is missing or failed to build.
  bool bKitObjectBuilt(const void* object, int32_t constructorResult) noexcept;
  bool bChoosePrinterModel(const PageSetupRecord& record) noexcept;
  void FillSetupRecord(PageSetupRecord* record) const noexcept;
  void DestroyKitObjects() noexcept;
  // Page contents (PclDriverPage.cpp).
  bool bPrintText(IPageElement* element) noexcept;
  bool bAddText(IPageElement* element) noexcept;
  bool bAddBarcode(IPageElement* element) noexcept;
  bool bAddImage(IPageElement* element) noexcept;
  DotRect ElementBox(IPageElement* element) const noexcept;
  bool bAddShape(IPageElement* element, int32_t kind) noexcept;
  bool bAddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, bool fill,
                     int32_t width) noexcept;
  bool bAddItem(CPclPageItem* item) noexcept;
  bool bSendFills() noexcept;
  bool bRasterize() noexcept;
  bool bSendRow(uint32_t row, bool moveFirst, const uint8_t* black, const uint8_t* colour) noexcept;
  // The mapped kit result is an error.
  bool bFailed(int32_t result) noexcept { return result != 0 && nMapKitResult(result) > 0; }

  CPclSettings* m_settings;
  CXError m_error;
  CPclSystemServices* m_services = nullptr;
  CPrintContext* m_context = nullptr;
  CPrinterJob* m_job = nullptr;
  CPageItemList m_items;
  PageSetupRecord m_setupCopy = {};
  bool m_setupDone = false;
  uint32_t m_modelMode = 0;
  bool m_cancelled = false;
};

// The printer type of the last page set-up of any driver (28, universal
// PCL, at first and for every new driver).
int32_t nCurrentPrinterType() noexcept;
