/*
 * Describes the component to the shared error code in one constant record, which ties the error
 * definitions to the component number, the library's name and version, and the message search in
 * BarcodeMessages.
 */
#include "barcodes/component/BarcodeModule.h"

#include "barcodes/component/BarcodeMessages.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"

namespace {

// Error 22: the human-readable font could not be made; then the errors the
// language functions raise, each under its message's number.
const gstErrorDef kBarcodeErrors[] = {
    {22, 25859, 22, kErrorLevelError}, {32, 32, 32, kErrorLevelError}, {33, 33, 33, kErrorLevelError},
    {34, 34, 34, kErrorLevelError},    {35, 35, 35, kErrorLevelError}, {36, 36, 36, kErrorLevelError},
    {37, 37, 37, kErrorLevelError},    {38, 38, 38, kErrorLevelError}, {39, 39, 39, kErrorLevelError},
    {40, 40, 40, kErrorLevelError},    {41, 41, 41, kErrorLevelError}, {42, 42, 42, kErrorLevelError},
    {43, 43, 43, kErrorLevelError},    {44, 44, 44, kErrorLevelError}, {45, 45, 45, kErrorLevelError},
    {46, 46, 46, kErrorLevelError},    {47, 47, 47, kErrorLevelError}, {48, 48, 48, kErrorLevelError},
    {49, 49, 49, kErrorLevelError},    {50, 50, 50, kErrorLevelError}, {51, 51, 51, kErrorLevelError},
};

}  // namespace

// A const object at namespace scope has internal linkage in C++, so extern is needed for other
// files to link to it. The error count follows from the array's size, so new rows need no change
// here.
extern const ModuleInfo gstModuleInfo = {
    kBarcodeErrors, sizeof(kBarcodeErrors) / sizeof(kBarcodeErrors[0]), kBarcodeComponentNumber, u"kp200barc.dll",
    u"20.0.1.0", bLookUpBarcodeMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

// Hands out just the address, so static initializers such as that of kBarcodeComponent can call it
// at any time.
const ModuleInfo* BarcodeModuleInfo() noexcept { return &gstModuleInfo; }
