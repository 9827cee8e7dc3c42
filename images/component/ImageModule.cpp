/*
 * Binds the component's error ids to message numbers and levels in one constant descriptor.
 * RecordImageError hands that descriptor to the error object with the id, so the object has the
 * table and the message lookup at hand.
 */
#include "images/component/ImageModule.h"

#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "images/component/ImageMessages.h"

namespace {

constexpr uint32_t kImageComponentNumber = 25;

// The second number is the message: 250004 takes 4663, kMessageNoImageRead. The descriptor counts
// the rows with sizeof, so a new row needs no other edit.
const gstErrorDef kImageErrors[] = {
    {250001, 1867, 250001, kErrorLevelWarning}, {250002, 2283, 250002, kErrorLevelWarning},
    {250003, 4607, 250003, kErrorLevelWarning}, {250004, 4663, 250004, kErrorLevelWarning},
    {250005, 4837, 250005, kErrorLevelError},   {250006, 4838, 250006, kErrorLevelError},
    {250007, 4849, 250007, kErrorLevelError},   {250008, 4881, 250008, kErrorLevelWarning},
};

}  // namespace

// The entry points are the glue's (see ImageComponentEntry.cpp); error
// objects need the table, the names and the message lookup.
extern const ModuleInfo gstModuleInfo = {
    kImageErrors, sizeof(kImageErrors) / sizeof(kImageErrors[0]), kImageComponentNumber, u"kp200img.dll",
    u"20.0.1.0", bLookUpImageMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* ImageModuleInfo() noexcept { return &gstModuleInfo; }

void RecordImageError(CXError* error, uint32_t id) noexcept {
  if (error) error->SetError(ImageModuleInfo(), id);
}
