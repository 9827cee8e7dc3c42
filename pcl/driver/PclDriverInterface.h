#pragma once
// The driver interface of the PCL component as the printing caller sees it:
// the operations in the order the caller calls them by (see PclDriver.h).
#include <cstdint>

class CPclPrintDocument;
class CPclSettings;
class CRefString;
class CXError;
class IPageElement;
struct PageSetupRecord;

class IPclDriver {
 public:
  // 0-5
  virtual uint32_t nInterfaceKind() noexcept = 0;
  virtual uint32_t nVersion() noexcept = 0;
  virtual uint32_t nComponentNumber() noexcept = 0;
  virtual void Reserved3() noexcept = 0;
  virtual void Reserved4() noexcept = 0;
  virtual void Reserved5() noexcept = 0;
  // 6-14
  virtual uint32_t Destroy() noexcept = 0;
  virtual uint32_t OpenPort(const char16_t* portName) noexcept = 0;
  virtual uint32_t AddElement(IPageElement* element) noexcept = 0;
  virtual uint32_t EndPage() noexcept = 0;
  virtual uint32_t NewPage() noexcept = 0;
  virtual uint32_t SetupPage(PageSetupRecord* record) noexcept = 0;
  virtual uint32_t Cancel() noexcept = 0;
  virtual CXError* GetError() noexcept = 0;
  virtual uint32_t ListPrinters(CRefString* text) noexcept = 0;
  // 15-22
  virtual uint32_t nReserved15() noexcept = 0;
  virtual uint32_t nReserved16() noexcept = 0;
  virtual CPclPrintDocument* CreateDocument() noexcept = 0;
  virtual CPclSettings* GetSettingsAgain() noexcept = 0;
  virtual uint32_t nReserved19() noexcept = 0;
  virtual uint32_t nReserved20() noexcept = 0;
  virtual void Delete(uint32_t free) noexcept = 0;
  virtual CPclSettings* GetSettings() noexcept = 0;

 protected:
  ~IPclDriver() = default;
};
