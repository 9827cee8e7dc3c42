/*
 * Describes this component to the error objects through a constant table of error definitions and
 * a ModuleInfo that points at it. RecordXmlError passes that description, the error number, the
 * common message parameter and an optional text to CXError::SetError. The description has static
 * storage, so the pointer from XmlModuleInfo stays valid as long as the module is loaded.
 */
#include "xml/component/XmlModule.h"

#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"

namespace {

// The message parameter every error of this component carries.
constexpr uint32_t kXmlMessageParameter = 39936;

// Each row gives its number three times, then its level; 40057 is the one warning. The numbers
// ascend with gaps (40026 is followed by 40028), so a number cannot be turned into an index by
// subtraction. The count in gstModuleInfo comes from sizeof and follows when a row is added.
const gstErrorDef kXmlErrors[] = {
    {40022, 40022, 40022, kErrorLevelError},
    {40023, 40023, 40023, kErrorLevelError},
    {40024, 40024, 40024, kErrorLevelError},
    {40025, 40025, 40025, kErrorLevelError},
    {40026, 40026, 40026, kErrorLevelError},
    {40028, 40028, 40028, kErrorLevelError},
    {40029, 40029, 40029, kErrorLevelError},
    {40030, 40030, 40030, kErrorLevelError},
    {40031, 40031, 40031, kErrorLevelError},
    {40032, 40032, 40032, kErrorLevelError},
    {40033, 40033, 40033, kErrorLevelError},
    {40034, 40034, 40034, kErrorLevelError},
    {40035, 40035, 40035, kErrorLevelError},
    {40036, 40036, 40036, kErrorLevelError},
    {40037, 40037, 40037, kErrorLevelError},
    {40038, 40038, 40038, kErrorLevelError},
    {40039, 40039, 40039, kErrorLevelError},
    {40040, 40040, 40040, kErrorLevelError},
    {40041, 40041, 40041, kErrorLevelError},
    {40042, 40042, 40042, kErrorLevelError},
    // A document that is not well formed: callers may raise it themselves.
    {40057, 40057, 40057, kErrorLevelWarning},
    {40059, 40059, 40059, kErrorLevelError},
    {40060, 40060, 40060, kErrorLevelError},
    {40061, 40061, 40061, kErrorLevelError},
    {40063, 40063, 40063, kErrorLevelError},
    {40064, 40064, 40064, kErrorLevelError},
    {40065, 40065, 40065, kErrorLevelError},
    {40074, 40074, 40074, kErrorLevelError},
    {40075, 40075, 40075, kErrorLevelError},
    {40095, 40095, 40095, kErrorLevelError},
    {40098, 40098, 40098, kErrorLevelError},
    {40100, 40100, 40100, kErrorLevelError},
    {40101, 40101, 40101, kErrorLevelError},
    {40102, 40102, 40102, kErrorLevelError},
    {40103, 40103, 40103, kErrorLevelError},
    {40108, 40108, 40108, kErrorLevelError},
    {40109, 40109, 40109, kErrorLevelError},
    {40129, 40129, 40129, kErrorLevelError},
    {40130, 40130, 40130, kErrorLevelError},
};

}  // namespace

// The entry points are the glue's (see XmlComponentEntry.cpp); error objects
// only need the table and the names.
extern const ModuleInfo gstModuleInfo = {
    kXmlErrors, sizeof(kXmlErrors) / sizeof(kXmlErrors[0]), 4, u"kp200xml.dll", u"20.0.1.0", nullptr,
    nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* XmlModuleInfo() noexcept { return &gstModuleInfo; }

// RecordXmlError(error, 40023) leaves the insert null, so SetError receives 40023, 39936 and an
// empty string instead of a null pointer.
void RecordXmlError(CXError* error, uint32_t id, const char16_t* insert) noexcept {
  if (!error) return;
  error->SetError(XmlModuleInfo(), id, kXmlMessageParameter, insert ? insert : u"");
}
