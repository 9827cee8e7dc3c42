// The functions of the function table that build menus at run time, and
// that name the options of a menu.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/MenuFunctions.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// The menu of a window (its main menu), or a menu of the current window
// by its name (10409 when it has none of that name).
CMenu* pMenuOfName(const CFunctionCall& call) noexcept {
  // A window is looked for first, so a window's name wins over a menu item of the same name, and
  // 10409 can only come from the second search. The result is also null, with nothing raised here,
  // when the item found is a plain option rather than a menu.
  const char16_t* name = call.pszText(0);
  if (CWindow* window = pFindWindow(name)) return dynamic_cast<CMenu*>(window->MenuBar);
  return dynamic_cast<CMenu*>(pMenuItemOf(name, call.pError()));
}

// The name of the index-th (1-based) option; the empty text one past the
// last, 10055 (2, index, 1, count) for an index outside the options.
void GetMenuOptionName(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CMenu* menu = pMenuOfName(call);
  const int32_t index = call.nInteger(1);
  // A missing menu counts as having no options, and the next test answers it before the range
  // check can raise anything.
  const int32_t count = menu ? int32_t(menu->Items.size()) : 0;
  // Calling code can walk the options until it gets an empty text. With three options, 1 to 3 give
  // names, 4 gives the empty text without an error, and 0 or 5 raises 10055. In an empty menu,
  // index 1 already gives the empty text.
  if (!menu || index == count + 1) return call.ReturnText(u"");
  if (index < 1 || index > count) {
    RaiseControlsError(call.pError(), kErrArgumentOutOfRange, 2, index, 1, count);
    return call.ReturnText(u"");
  }
  const char16_t* option = menu->Items[size_t(index - 1)]->pszGetName();
  call.ReturnText(option ? option : u"");
}

// The arguments: the menu, then the new entry's name and caption for a
// sub-menu, then the place when the entry is inserted.
template <MenuEntryKind kind, bool placed>
void AddEntryHandler(void* record, CComponentBase* library, void** arguments) {
  // Both template arguments are fixed by the syntax row that names the handler, so the argument
  // numbers below must agree with that row's signature.
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // Building the strings can throw. The exception is stopped here so that it does not leave the
  // handler.
  try {
    const bool named = kind == MenuEntryKind::kSubMenu;
    const std::u16string name = named ? call.pszText(1) : u"";
    const std::u16string caption = named ? call.pszText(2) : u"";
    // A separator has neither name nor caption, so its place directly follows the menu as argument
    // 1; for a sub-menu it is argument 3. Without a place, the null pointer makes nMenuPosition
    // choose the end.
    const CTypedValue* place = placed ? call.pValue(named ? 3 : 1) : nullptr;
    call.ReturnInteger(nAddMenuItem(call.pszText(0), kind, name, caption, place, call.pError()));
  } catch (...) {
  }
}

// The arguments: the menu, the option's name, caption and procedure, its
// value in the second form, then the place when it is inserted.
template <bool placed>
void AddOptionHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    // nSyntax is compared with the place of the row in kAddOption or kInsertOption: 1 is the
    // second row, the one with a value. Swapping the rows there would make this handler misread
    // its arguments.
    const bool valued = call.nSyntax() == 1;
    // The value is only pointed to, not copied, so this record must not outlive the call.
    MenuOptionCode code{call.pszText(3), valued ? call.pValue(4) : nullptr};
    // The place comes last: argument 4 after menu, name, caption and procedure, or argument 5 when
    // a value stands between.
    const CTypedValue* place = placed ? call.pValue(valued ? 5 : 4) : nullptr;
    call.ReturnInteger(nAddMenuItem(call.pszText(0), MenuEntryKind::kOption, call.pszText(1), call.pszText(2), place,
                                    call.pError(), &code));
  } catch (...) {
  }
}

// One handler serves the four syntaxes, since coordinates that are not given read as -1. Both at
// -1 mean the pointer's position. With x alone, say 50, PopupMenuAt receives (50, -1) and takes it
// as a point of the client area.
void PopupMenuHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) PopupMenuAt(call.pszText(0), call.nInteger(1, -1), call.nInteger(2, -1));
}

// In these signatures the first entry is the result, the following ones are the arguments in
// order, and 0 ends the list.
constexpr uint32_t kNothing[] = {kSigNone, 0};
constexpr uint32_t kMenu[] = {kSigNone, kSigText, 0};
constexpr uint32_t kMenuAndX[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kMenuAndPoint[] = {kSigNone, kSigText, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kPopupMenu[] = {{PopupMenuHandler, kNothing},
                                            {PopupMenuHandler, kMenu},
                                            {PopupMenuHandler, kMenuAndX},
                                            {PopupMenuHandler, kMenuAndPoint}};

// A position that is not given reads as -1, which InsertMenuItems takes as the end of the target.
void InsertItemsHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) InsertMenuItems(call.pszText(0), call.pszText(1), call.nInteger(2, -1), call.pError());
}

constexpr uint32_t kTargetAndSource[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kTargetSourceAndPosition[] = {kSigNone, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kInsertItems[] = {{InsertItemsHandler, kTargetAndSource},
                                              {InsertItemsHandler, kTargetSourceAndPosition}};

// The fourth argument is read only for the second row of kInsertCopy. In the first form the null
// pointer makes nInsertMenuCopy place the copy after its source.
void InsertCopyHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnInteger(nInsertMenuCopy(call.pszText(0), call.pszText(1), call.pszText(2),
                                       call.nSyntax() == 1 ? call.pValue(3) : nullptr, call.pError()));
  } catch (...) {
  }
}

constexpr uint32_t kCopy[] = {kSigInteger, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kCopyPlaced[] = {kSigInteger, kSigText, kSigText, kSigText, kSigAnyValue, 0};
// InsertCopyHandler tells the forms apart by their order here, so the row with the place must stay
// second.
constexpr ControlsSyntaxRow kInsertCopy[] = {{InsertCopyHandler, kCopy}, {InsertCopyHandler, kCopyPlaced}};

constexpr uint32_t kOption[] = {kSigInteger, kSigText, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kOptionWithValue[] = {kSigInteger, kSigText, kSigText, kSigText, kSigText, kSigAnyValue, 0};
// This is the same list of types as kOptionWithValue, but the last argument is a place and not a
// value. Only the template argument of AddOptionHandler in the row tells them apart: the false
// form hands argument 4 over as the option's value, the true form as its place.
constexpr uint32_t kOptionPlaced[] = {kSigInteger, kSigText, kSigText, kSigText, kSigText, kSigAnyValue, 0};
constexpr uint32_t kOptionWithValuePlaced[] = {kSigInteger, kSigText,     kSigText,     kSigText,
                                               kSigText,    kSigAnyValue, kSigAnyValue, 0};
constexpr ControlsSyntaxRow kAddOption[] = {{AddOptionHandler<false>, kOption},
                                            {AddOptionHandler<false>, kOptionWithValue}};
// The row with a value must stay second, as in kAddOption, because AddOptionHandler tests for
// syntax 1 in both tables.
constexpr ControlsSyntaxRow kInsertOption[] = {{AddOptionHandler<true>, kOptionPlaced},
                                               {AddOptionHandler<true>, kOptionWithValuePlaced}};

constexpr uint32_t kSubMenu[] = {kSigInteger, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kSubMenuPlaced[] = {kSigInteger, kSigText, kSigText, kSigText, kSigAnyValue, 0};
constexpr uint32_t kSeparator[] = {kSigInteger, kSigText, 0};
// The place may be a text or a number, hence kSigAnyValue; nMenuPosition sorts out which one it
// was given.
constexpr uint32_t kSeparatorPlaced[] = {kSigInteger, kSigText, kSigAnyValue, 0};

constexpr ControlsSyntaxRow kAddSubMenu[] = {{AddEntryHandler<MenuEntryKind::kSubMenu, false>, kSubMenu}};
constexpr ControlsSyntaxRow kInsertSubMenu[] = {{AddEntryHandler<MenuEntryKind::kSubMenu, true>, kSubMenuPlaced}};
constexpr ControlsSyntaxRow kAddSeparator[] = {{AddEntryHandler<MenuEntryKind::kSeparator, false>, kSeparator}};
constexpr ControlsSyntaxRow kInsertSeparator[] = {
    {AddEntryHandler<MenuEntryKind::kSeparator, true>, kSeparatorPlaced}};

constexpr uint32_t kOptionName[] = {kSigTextResult, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kOptionNames[] = {{GetMenuOptionName, kOptionName}};

// Each row joins a function number and its two names to its table of syntaxes. A handler that
// tests nSyntax depends on the order inside that table, not on the order of the rows here.
constexpr ControlsFunctionRow kRows[] = {
    {208, u"MenuNomOption", u"MenuOptionName", kOptionNames},
    // The popup runs modally inside the call: without the lock.
    {249, u"MenuContextuelOuvre", u"PopupMenuOpen", kPopupMenu, kRunsWithoutLock},
    {253, u"MenuInsereOptions", u"MenuInsertItems", kInsertItems},
    {360, u"MenuInsereCopie", u"MenuInsertCopy", kInsertCopy},
    {361, u"MenuAjouteOption", u"MenuAddOption", kAddOption},
    {362, u"MenuInsereOption", u"MenuInsertOption", kInsertOption},
    {363, u"MenuAjouteSousMenu", u"MenuAddSubMenu", kAddSubMenu},
    {364, u"MenuInsereSousMenu", u"MenuInsertSubMenu", kInsertSubMenu},
    {365, u"MenuAjouteSeparateur", u"MenuAddSeparator", kAddSeparator},
    {366, u"MenuInsereSeparateur", u"MenuInsertSeparator", kInsertSeparator},
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const ControlsFunctionRow> MenuFunctionRows() noexcept { return kRows; }
