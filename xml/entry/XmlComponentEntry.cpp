// The entry points of the XML component library (component 4).
#include "common/component/ComponentExports.h"
#include "xml/component/XmlComponent.h"
#include "xml/component/XmlModule.h"
#include "xml/language/ElementTables.h"

namespace {

// Library object operation 10 and InfoComposante(2).
constexpr uint32_t kXmlElementCount = 216;

const ComponentDescription kXmlComponent = {
    XmlModuleInfo(), nullptr, kXmlElementCount, nullptr, CXmlComponent::pCreate, pQueryXmlObject, nXmlLanguageInfo,
    nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kXmlComponent)

// libxml2's set-up (encoding aliases, input callbacks, the node hook) is
// made once, when the library is loaded, beside the entry points' own start.
__attribute__((constructor)) static void SetUpXmlAtLoad() { SetupXmlRuntime(); }
