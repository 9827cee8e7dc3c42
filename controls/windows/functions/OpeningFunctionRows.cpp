// The window opening and closing functions of the function table.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/functions/OpeningFunctions.h"
#include "controls/windows/functions/PopupWindows.h"
#include "controls/windows/functions/UseWindow.h"

namespace {

// The open text, then any number of parameters for the window's code.
constexpr uint32_t kOpenText[] = {kSigValue, kSigText, 0};
constexpr ControlsSyntaxRow kOpen[] = {{OpenWindowModal, kOpenText, true}};
// Unlike kOpenText, this form gives nothing back to the calling code.
constexpr uint32_t kModelessText[] = {kSigNone, kSigText, 0};
constexpr ControlsSyntaxRow kOpenSister[] = {{OpenSisterWindow, kModelessText, true}};
constexpr ControlsSyntaxRow kOpenChild[] = {{OpenChildWindow, kModelessText, true}};

constexpr uint32_t kNothing[] = {kSigNone, 0};
constexpr uint32_t kName[] = {kSigNone, kSigText, 0};
constexpr uint32_t kNameAndValue[] = {kSigNone, kSigText, kSigAnyValue, 0};
// The three forms share one handler, which does not ask for the syntax: a missing name means the
// current window, and a missing value leaves the return value as it is.
constexpr ControlsSyntaxRow kClose[] = {
    {CloseWindowByName, kNothing}, {CloseWindowByName, kName}, {CloseWindowByName, kNameAndValue}};

constexpr ControlsSyntaxRow kUse[] = {{UseWindow, kName}};

constexpr uint32_t kPopupText[] = {kSigValue, kSigText, 0};
constexpr uint32_t kPopupAt[] = {kSigValue, kSigText, kSigInteger, 0};
constexpr uint32_t kPopupAtField[] = {kSigValue, kSigText, kSigInteger, kSigText, 0};
constexpr ControlsSyntaxRow kPopup[] = {{vOpenPopup, kPopupText}};
// The two forms differ only by the field name at the end and go to the same handler.
constexpr ControlsSyntaxRow kPopupAtSyntaxes[] = {{vOpenPopupAt, kPopupAt}, {vOpenPopupAt, kPopupAtField}};

// The two rows with kOpen share handler and syntax, but the one for kElementOpenWindow has empty
// names. The rows that open windows carry kRunsWithoutLock; the closing row does not need to wait
// for a window, since CloseWindowByName only asks for a later close.
constexpr ControlsFunctionRow kRows[] = {
    {kElementOpenFirstWindow, u"Ouvre", u"Open", kOpen, kRunsWithoutLock},
    {2, u"Ferme", u"Close", kClose},
    {kElementOpenWindow, u"", u"", kOpen, kRunsWithoutLock},
    {12, u"OuvreSoeur", u"OpenSister", kOpenSister, kRunsWithoutLock},
    {73, u"UtiliseFenetre", u"UseWindow", kUse},
    {569, u"OuvreFille", u"OpenChild", kOpenChild, kRunsWithoutLock},
    {237, u"OuvreSurgissante", u"OpenPopup", kPopup, kRunsWithoutLock},
    {238, u"OuvreSurgissanteA", u"OpenPopupAt", kPopupAtSyntaxes, kRunsWithoutLock},
};

}  // namespace

std::span<const ControlsFunctionRow> WindowOpeningFunctionRows() noexcept { return kRows; }
