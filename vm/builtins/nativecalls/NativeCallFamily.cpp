#include "vm/builtins/tables/NativeCallFamily.h"

#include "vm/builtins/nativecalls/ComObjectFunctions.h"
#include "vm/builtins/nativecalls/NativeCallFunctions.h"

namespace {

const SBuiltinNameRow kNames[] = {
    {18, u"AppelleFonctionNative", u"CallNativeFunction"},
    {23, u"ChargeBibliothèque", u"LoadLibrary"},
    {26, u"LibèreBibliothèque", u"FreeLibrary"},
    {30, u"ModuleProgramme", u"ProgramModule"},
    {42, u"CopieMémoire", u"CopyMemory"},
    {84, u"AppelleMéthodeInterface", u"CallInterfaceMethod"},
    {90, u"AppelleFonctionDécrite", u"CallDescribedFunction"},
    {161, u"OptionAppelNatif", u"NativeCallOption"},
    {220, u"COMObjetCrée", u"COMObjectCreate"},
    {221, u"COMObjetAppelleMéthode", u"COMObjectCallMethod"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {18, "v:tt*", &CallNativeByName},
    {18, "v:ti*", &CallNativeByOrdinal},
    {18, "v:i*", &CallNativeAtAddress},
    {23, "[14]:t", &LoadNativeLibrary},
    {26, "-:[14]", &FreeNativeLibrary},
    {30, "[14]:", &ProgramModuleHandle},
    {42, "-:iii", &CopyNativeMemory},
    {84, "v:ii*", &CallNativeInterfaceMethod},
    {84, "v:i[111/4]*", &CallDescribedInterfaceMethod},
    {90, "v:tt*", &CallNativeByName},
    {90, "v:ti*", &CallNativeByOrdinal},
    {90, "v:i*", &CallNativeAtAddress},
    {90, "v:[111/4]", &CallDescribedFunction},
    {90, "v:[111/4]*", &CallDescribedFunction},
    {161, "v:i", &NativeCallOption},
    {161, "v:i[73]", &NativeCallOption},
    {220, "[111/5]:tt", &CreateComObject},
    {220, "[111/5]:tti", &CreateComObject},
    {220, "[111/5]:[111/6][111/6]", &NullComObject},
    {220, "[111/5]:[111/6][111/6]i", &NullComObject},
    {221, "v:[111/5]i*", &CallComObjectMethodByNumber},
    {221, "v:[111/5][111/4]*", &CallComObjectDescribedMethod},
    {238, "[32]:t", &CreateAutomationObjectOfClass},
    {238, "[111/5]:[111/5]t", nullptr, &QueryComObjectInterface},
    {238, "[111/5]:[111/5][111/6]", nullptr, &NullComObjectInterface},
};

}  // namespace

SBuiltinFamily NativeCallFamily() noexcept { return {kNames, kSyntaxes}; }
