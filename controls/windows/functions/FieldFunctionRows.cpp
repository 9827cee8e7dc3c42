// The field naming, field array and focus functions of the function table.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// The field the call's first argument names, with the array index of the
// second when it has one: 10063 with the name and "?" when none exists.
CField* pFocusTarget(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field) {
    RaiseControlsError(call.pError(), kErrNotAFieldObject, name, u"?");
    return nullptr;
  }
  if (call.nCount() > 1)
    if (CField* element = pArrayElement(*field, call.nInteger(1))) return element;
  return field;
}

template <int32_t kind>
void FocusRequestHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CField* field = pFocusTarget(call)) GiveFocusByRequest(*field, kind);
}

void FieldExistsHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnBoolean(bFieldExists(call.pszText(0)));
}

void FirstFieldHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pCallWindow(call, 0);
  call.ReturnText(window ? pszFirstFieldName(*window) : u"");
}

void CountElementsHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CField* field = *name ? pFindFieldInCurrentWindow(name) : nullptr;
  call.ReturnInteger(field ? nCountArrayElements(*field) : 0);
}

constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr uint32_t kFieldAndIndex[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kExists[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kFirst[] = {kSigTextResult, 0};
constexpr uint32_t kFirstOfWindow[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kCount[] = {kSigInteger, kSigText, 0};

constexpr ControlsSyntaxRow kFocusNow[] = {{FocusRequestHandler<1>, kField}, {FocusRequestHandler<1>, kFieldAndIndex}};
constexpr ControlsSyntaxRow kFocusLater[] = {{FocusRequestHandler<2>, kField},
                                             {FocusRequestHandler<2>, kFieldAndIndex}};
constexpr ControlsSyntaxRow kFocusQuiet[] = {{FocusRequestHandler<3>, kField}};
constexpr ControlsSyntaxRow kExistsSyntaxes[] = {{FieldExistsHandler, kExists}};
constexpr ControlsSyntaxRow kFirstSyntaxes[] = {{FirstFieldHandler, kFirst}, {FirstFieldHandler, kFirstOfWindow}};
constexpr ControlsSyntaxRow kCountSyntaxes[] = {{CountElementsHandler, kCount}};

constexpr ControlsFunctionRow kRows[] = {
    {41, u"DonneFocus", u"SetFocus", kFocusNow},
    {127, u"DonneFocusPlusTard", u"SetFocusLater", kFocusLater},
    {263, u"DonneFocusSilencieux", u"SetFocusQuietly", kFocusQuiet},
    {129, u"ChampExiste", u"FieldExists", kExistsSyntaxes},
    {203, u"PremierChamp", u"FirstField", kFirstSyntaxes},
    {176, u"NombreElements", u"CountElements", kCountSyntaxes},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldReferenceFunctionRows() noexcept { return kRows; }
