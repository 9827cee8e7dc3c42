// The window place, size and state functions of the function table.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowGeometry.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// Element 74's syntaxes from this one on change the state.
constexpr uint32_t kSetStateFirstSyntax = 2;

// No bUsable test is needed because ReturnText makes it. The catch keeps an exception from the
// name lookup out of the machine.
void MainWindowNameHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  try {
    call.ReturnText(pszMainWindowName());
  } catch (...) {
  }
}

// Coordinates the call omits reach SetWindowRect as -1, the default given to nInteger. A window
// that is not found has already raised its error in pCallWindow, and nothing is moved.
void SetWindowRectHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (CWindow* window = call.bUsable() ? pCallWindow(call, 0) : nullptr)
    SetWindowRect(*window, call.nInteger(1, -1), call.nInteger(2, -1), call.nInteger(3, -1), call.nInteger(4, -1));
}

void nWindowPlaceholder(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable() && pCallWindow(call, 0)) call.ReturnInteger(0);
}

// The measuring function is a template argument, so each measure gets its own handler with the
// plain signature the table needs. The syntax without a name reads as empty text and so measures
// the current window. When the window is not found, the result is 0 besides the raised error.
template <int32_t (*measure)(CWindow&) noexcept>
void MeasureHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  CWindow* window = call.bUsable() ? pCallWindow(call, 0) : nullptr;
  call.ReturnInteger(window ? measure(*window) : 0);
}

// The z-order markers of the open text.
int32_t nMarkerState(const char16_t* text) noexcept {
  // Testing the first character before the second keeps the read inside an empty text. Only a text
  // of exactly one character can be a marker, so a longer window name that starts with the same
  // character is still a name; 0 means no marker.
  if (text[0] && !text[1]) {
    if (text[0] == u'\x01') return kStateToTop;
    if (text[0] == u'\x02') return kStateTopmost;
  }
  return 0;
}

// (): the current window's state; (text): a window's state, or a z-order
// marker applied to the current window.
void WindowStateHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* text = call.pszText(0);
  // The marker test comes before the name lookup, which would otherwise search for a window named
  // by the control character.
  if (const int32_t marker = nMarkerState(text)) {
    CWindow* current = pFindWindow(u"");
    // The state is read before the change, so the call returns the previous state.
    call.ReturnInteger(nWindowState(current));
    if (current) SetWindowStateOf(*current, marker, call.pError());
    return;
  }
  // Uses pFindWindow rather than pCallWindow, so asking for the state of an unknown window raises
  // no window-not-found error here; nWindowState receives the null instead.
  call.ReturnInteger(nWindowState(pFindWindow(text)));
}

// (window, state), (state) for the current window, (window, z-order marker).
void nSetWindowState(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  constexpr uint32_t kStateOnly = 1, kMarker = 2;
  // The syntax number is taken relative to the first changing one: syntax 2 gives 0 (window and
  // state), 3 gives 1 (state alone) and 4 gives 2 (window and marker). In syntax 3 the state is
  // argument 0, because no window name precedes it.
  if (call.nSyntax() - kSetStateFirstSyntax == kStateOnly) {
    CWindow* current = pFindWindow(u"");
    call.ReturnInteger(nWindowState(current));
    if (current) SetWindowStateOf(*current, call.nInteger(0), call.pError());
    return;
  }
  CWindow* window = pCallWindow(call, 0);
  if (!window) return call.ReturnInteger(0);
  int32_t state = call.nInteger(1);
  if (call.nSyntax() - kSetStateFirstSyntax == kMarker) {
    state = nMarkerState(call.pszText(1));
    // A text that is no marker returns -1 and leaves the window as it was, while an unknown window
    // returned 0 above with an error raised.
    if (!state) return call.ReturnInteger(-1);
  }
  // The result must be set before the change, since it is the state the window had until now.
  call.ReturnInteger(nWindowState(window));
  SetWindowStateOf(*window, state, call.pError());
}

void RefreshWindowHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CWindow* window = pFindWindow(call.pszText(0))) return RefreshWindow(*window);
  // Reached when no window was found. Repeating the lookup through pCallWindow raises the error
  // for a name that was given; a call without a name, when no window is current, ends silently.
  if (*call.pszText(0)) pCallWindow(call, 0);
}

void ScreenSizeHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // A given name has to resolve, or the result is empty text with the error raised. The window
  // itself does not enter into the size, as pszScreenSize takes no argument.
  if (*call.pszText(0) && !pCallWindow(call, 0)) return call.ReturnText(u"");
  try {
    call.ReturnText(pszScreenSize());
  } catch (...) {
  }
}

// Each signature lists the result type first, then the parameter types in order, and ends with 0.
// In kRect, for example, kSigNone stands for no result, followed by one text and four integers,
// which SetWindowRectHandler reads as arguments 0 to 4.
constexpr uint32_t kTextResult[] = {kSigTextResult, 0};
constexpr uint32_t kTextOfWindow[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kTextOfWindowAndMore[] = {kSigTextResult, kSigText, kSigAnyValue, 0};
constexpr uint32_t kInteger[] = {kSigInteger, 0};
constexpr uint32_t kIntegerOfWindow[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kIntegerOfWindowAndMore[] = {kSigInteger, kSigText, kSigAnyValue, 0};
constexpr uint32_t kRect[] = {kSigNone, kSigText, kSigInteger, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kStateOfWindow[] = {kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kStateAlone[] = {kSigInteger, kSigInteger, 0};
constexpr uint32_t kMarkerOfWindow[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kNothing[] = {kSigNone, 0};
constexpr uint32_t kWindow[] = {kSigNone, kSigText, 0};

constexpr ControlsSyntaxRow kMainName[] = {{MainWindowNameHandler, kTextResult}};
constexpr ControlsSyntaxRow kRectSyntaxes[] = {{SetWindowRectHandler, kRect},
                                               {nWindowPlaceholder, kInteger},
                                               {nWindowPlaceholder, kIntegerOfWindow},
                                               {nWindowPlaceholder, kIntegerOfWindowAndMore}};
// One pair of syntaxes per measuring function: the current window's measure, or that of a named
// window.
template <int32_t (*measure)(CWindow&) noexcept>
constexpr ControlsSyntaxRow kMeasure[] = {{MeasureHandler<measure>, kInteger},
                                          {MeasureHandler<measure>, kIntegerOfWindow}};
// The order here is the syntax number the handlers see. The two reading syntaxes must stay at 0
// and 1 and the changing ones at 2, 3 and 4, because nSetWindowState subtracts
// kSetStateFirstSyntax to tell its forms apart.
constexpr ControlsSyntaxRow kState[] = {{WindowStateHandler, kInteger},
                                        {WindowStateHandler, kIntegerOfWindow},
                                        {nSetWindowState, kStateOfWindow},
                                        {nSetWindowState, kStateAlone},
                                        {nSetWindowState, kMarkerOfWindow}};
constexpr ControlsSyntaxRow kRefresh[] = {{RefreshWindowHandler, kNothing}, {RefreshWindowHandler, kWindow}};
constexpr ControlsSyntaxRow kScreen[] = {{ScreenSizeHandler, kTextResult},
                                         {ScreenSizeHandler, kTextOfWindow},
                                         {ScreenSizeHandler, kTextOfWindowAndMore}};

// Each row ties an element number and the function's two names to its syntaxes. Rows 192 and 207
// share kRefresh, so both functions run the same handler and act alike.
constexpr ControlsFunctionRow kRows[] = {
    {19, u"FenNomPrincipale", u"MainWindowName", kMainName},
    {89, u"FenModifiePosition", u"SetWindowRect", kRectSyntaxes},
    {64, u"FenHauteur", u"WindowHeight", kMeasure<nWindowHeight>},
    {65, u"FenLargeur", u"WindowWidth", kMeasure<nWindowWidth>},
    {66, u"FenGauche", u"WindowScreenLeft", kMeasure<nWindowScreenLeft>},
    {67, u"FenHaut", u"WindowScreenTop", kMeasure<nWindowScreenTop>},
    {68, u"FenHauteurInterieure", u"WindowInteriorHeight", kMeasure<nWindowInteriorHeight>},
    {69, u"FenLargeurInterieure", u"WindowInteriorWidth", kMeasure<nWindowInteriorWidth>},
    {70, u"FenGaucheInterieure", u"WindowInteriorLeft", kMeasure<nWindowInteriorLeft>},
    {71, u"FenHautInterieur", u"WindowInteriorTop", kMeasure<nWindowInteriorTop>},
    {74, u"FenEtat", u"WindowState", kState},
    {192, u"FenRafraichit", u"RefreshWindow", kRefresh},
    {207, u"FenRedessine", u"RedrawWindow", kRefresh},
    {343, u"TailleEcran", u"ScreenSize", kScreen},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const ControlsFunctionRow> WindowGeometryFunctionRows() noexcept { return kRows; }
