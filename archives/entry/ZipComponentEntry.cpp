// The entry points of the archive component library (component 42): the
// component glue's, with the library object, the objects handed out by
// class id of this component and its language tables.
#include "archives/component/ArchiveLibrary.h"
#include "archives/component/ArchiveMessages.h"
#include "archives/language/FunctionTable.h"
#include "common/component/ComponentExports.h"

namespace {

// Library object operation 10 and InfoComposante(2).
constexpr uint32_t kArchiveElementCount = 32;

const ComponentDescription kArchiveComponent = {
    ArchiveModuleInfo(), &ArchiveMessageTable(), kArchiveElementCount, archives::pCreateArchiveLink,
    archives::CArchiveLibrary::pCreate,
    archives::pQueryArchiveObject, archives::nArchiveInfo, nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kArchiveComponent)

KP_EXPORT void* pQueryProxyEx(uint32_t classId, uintptr_t) noexcept { return archives::pQueryArchiveObject(classId); }
