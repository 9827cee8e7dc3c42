// The entry points of the drawing component library (component 61): the
// component glue's, with the component's library object, its gate object
// and its language tables.
#include "common/component/ComponentExports.h"
#include "drawing/component/DrawingGate.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/component/DrawingModule.h"
#include "drawing/elements/ElementTables.h"

namespace {

// Library object operation 10 and InfoComposante(2).
constexpr uint32_t kDrawingElementCount = 144;

CComponentBase* pCreateLibrary() noexcept { return CDrawingLibrary::pCreate(); }

const ComponentDescription kDrawingComponentDescription = {
    DrawingModuleInfo(), &DrawingMessageTable(), kDrawingElementCount, nullptr, pCreateLibrary, pQueryDrawingObject,
    nDrawingInfo, nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kDrawingComponentDescription)
