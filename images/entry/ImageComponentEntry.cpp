// The entry points of the image component library (component 25): the
// component glue's, with the component's own objects made at the start and
// freed at the end, the gate by attach mode, the main factory and the
// language tables.
#include "common/component/ComponentExports.h"
#include "images/component/ImageComponent.h"
#include "images/component/ImageMessages.h"
#include "images/component/ImageModule.h"
#include "images/language/ImageElementTables.h"

namespace {

// Library object operation 10 and InfoComposante(2).
constexpr uint32_t kImageElementCount = 84;

const ComponentDescription kImageComponent = {
    ImageModuleInfo(), &ImageMessageTable(), kImageElementCount, pCreateImageLink, nullptr, pQueryImageObject, nImageLanguageInfo,
    nullptr, 0, nullptr, 0, false};

bool bStartLibrary(void*) noexcept { return bStartImageComponent(); }

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(kImageComponent, bStartLibrary, EndImageComponent,
                               [](uint32_t, uintptr_t) noexcept {})

KP_EXPORT void* pQueryProxyEx(uint32_t classId, uintptr_t mode) noexcept { return pQueryImageGateEx(classId, mode); }

KP_EXPORT CImageFactory* pclQueryIMGFactory() noexcept { return pMainImageFactory(); }
