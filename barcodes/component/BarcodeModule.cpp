#include "barcodes/component/BarcodeModule.h"

#include "barcodes/component/BarcodeMessages.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"

namespace {

// Error 22: the human-readable font could not be made.
const gstErrorDef kBarcodeErrors[] = {
    {22, 25859, 22, kErrorLevelError},
};

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    kBarcodeErrors, sizeof(kBarcodeErrors) / sizeof(kBarcodeErrors[0]), kBarcodeComponentNumber, u"kp200barc.dll",
    u"20.0.1.0", bLookUpBarcodeMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* BarcodeModuleInfo() noexcept { return &gstModuleInfo; }
