#pragma once
// The printing component's identity for its error objects, its errors and
// its messages.
#include <cstdint>

#include "common/component/MessageTable.h"

class CXError;
struct ModuleInfo;

namespace printing {

inline constexpr uint32_t kPrintingComponentNumber = 9;

enum PrintingError : uint32_t {
  kErrNoDestination = 90001,      // no destination chosen
  kErrUnknownExtension = 90002,   // (file name)
  kErrNoPrinter = 90003,          // a printer destination, where there is none
  kErrCannotWrite = 90004,        // (file name)
  kErrBadItemRectangle = 90005,   // (item name)
  kErrUnknownSetting = 90006,     // (settings text)
  kErrNoDrawingComponent = 90007,
  kErrNoPage = 90008,
  kErrPageTooLarge = 90009,
};

const ModuleInfo* PrintingModuleInfo() noexcept;
const CMessageTable& PrintingMessageTable() noexcept;
void RaisePrintingError(CXError* error, uint32_t number, const char16_t* text = nullptr) noexcept;

}  // namespace printing
