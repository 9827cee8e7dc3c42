// The language functions on tree views: nodes added, inserted beside a
// sibling, renamed, copied and moved by path, counted, their paths read
// (current and selected), the node under a point found, branches closed,
// levels sorted, every node handed to a procedure and nodes found by
// their identifiers. Each refuses
// a field that is not a tree view with 10132.
#include <algorithm>
#include <iterator>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "platform/ui/Window.h"

namespace {

using View = CTreeViewTable;

constexpr int32_t kNoImage = 0, kDefaultImage = 7;
constexpr uint32_t kCaptionAttribute = 4;
constexpr uint8_t kFirstTextType = 16, kLastTextType = 23;

// The tree view the first argument names; 10132 with the name when the
// field is of another kind (or none).
View* pResolveView(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field || field->nGetControlType() != View::kControlType) {
    RaiseControlsError(call.pError(), kErrNotATreeView, name ? name : u"");
    return nullptr;
  }
  return static_cast<View*>(field);
}

bool bTextValue(const CTypedValue* value) noexcept {
  return value && value->nLowType() >= kFirstTextType && value->nLowType() <= kLastTextType;
}

// An image argument: a name, or the integers 0 (none) and 7 (the default).
bool bImageArgument(const CFunctionCall& call, uint32_t index) noexcept {
  const CTypedValue* value = call.pValue(index);
  if (!value || value->bIsEmpty() || bTextValue(value)) return true;
  int32_t number = -1;
  return value->nGetInt32(&number) == 0 && (number == kNoImage || number == kDefaultImage);
}

// The name an image argument gives: absent or 0 stores "NULL" (no image)
// when adding and changes nothing when modifying (false); 7 the empty name
// of the default picture; any other value is the image's name.
bool bImageName(const CFunctionCall& call, uint32_t index, bool adding, std::u16string& name) {
  const CTypedValue* value = call.pValue(index);
  int32_t number = -1;
  const bool absent = !value || value->bIsEmpty();
  const bool numeric = !absent && !bTextValue(value) && value->nGetInt32(&number) == 0;
  if (absent || (numeric && number == kNoImage)) {
    if (!adding) return false;
    name = View::kNoImageName;
  } else {
    name = numeric ? std::u16string() : CTableColumn::TextOf(*value);
  }
  return true;
}

// The node's two images from the arguments at `first` and after it.
void SetNodeImages(const CFunctionCall& call, View& view, int32_t row, uint32_t first, bool adding) noexcept {
  try {
    std::u16string collapsed, expanded;
    const bool setCollapsed = bImageName(call, first, adding, collapsed);
    const bool setExpanded = bImageName(call, first + 1, adding, expanded);
    view.bSetNodeImages(row, setCollapsed ? &collapsed : nullptr, setExpanded ? &expanded : nullptr);
  } catch (...) {
  }
}

// After the two images at `firstImage`: the node's identifier, then (past
// an add's or an insert's mode) the text its cell keeps as caption.
void SetNodeDetails(const CFunctionCall& call, View& view, int32_t row, uint32_t firstImage, bool adding) noexcept {
  SetNodeImages(call, view, row, firstImage, adding);
  const uint32_t identifier = firstImage + 2, caption = identifier + (adding ? 2 : 1);
  if (call.nCount() > identifier) view.bSetNodeIdentifier(row, call.pszText(identifier));
  const CTypedValue* given = call.pValue(caption);
  if (call.nCount() <= caption || !given) return;
  try {
    CTypedValue text;
    text.SetString(CTableColumn::TextOf(*given).c_str());
    view.SetCellAttribute(kCaptionAttribute, row, 0, text);
  } catch (...) {
  }
}

// Path, collapsed image, expanded image, then the identifier, the mode
// and a value, each optional.
void bTreeViewAdd(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  if (!bImageArgument(call, 2) || !bImageArgument(call, 3)) {
    RaiseControlsError(call.pError(), kErrBadNodeImage);
    return call.ReturnBoolean(false);
  }
  const uint32_t mode = uint32_t(call.nInteger(5));
  int32_t row = -1;
  const bool added = view->bAddNode(call.pszText(1), mode, &row);
  if (added) SetNodeDetails(call, *view, row, 2, true);
  call.ReturnBoolean(added);
}

// Sibling path, text, collapsed image, expanded image, then the
// identifier, the mode and a value, each optional.
void bTreeViewInsert(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  if (!bImageArgument(call, 3) || !bImageArgument(call, 4)) {
    RaiseControlsError(call.pError(), kErrBadNodeImage);
    return call.ReturnBoolean(false);
  }
  int32_t row = -1;
  const bool inserted = view->bInsertNode(call.pszText(1), call.pszText(2), uint32_t(call.nInteger(6)), &row);
  if (inserted) SetNodeDetails(call, *view, row, 3, true);
  call.ReturnBoolean(inserted);
}

// Path, new text, collapsed image, expanded image, then the identifier
// and a value, each optional.
void bTreeViewModify(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  if (!bImageArgument(call, 3) || !bImageArgument(call, 4)) {
    RaiseControlsError(call.pError(), kErrBadModifiedImage);
    return call.ReturnBoolean(false);
  }
  const std::u16string text = call.pszText(2);
  const int32_t row = view->nFindNode(View::kTopLevel, call.pszText(1));
  const bool modified = view->bModifyNode(call.pszText(1), &text);
  if (modified) SetNodeDetails(call, *view, row, 3, false);
  call.ReturnBoolean(modified);
}

// Source path, destination parent path (empty: the top level), mode.
// Copying writes the tree's refusals into the call's error; moving copies
// without them, then deletes the source's node.
void bTreeViewCopy(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  call.ReturnBoolean(view->bCopyNode(call.pszText(1), call.pszText(2), uint32_t(call.nInteger(3)), call.pError()));
}

void bTreeViewMove(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  const std::u16string source = call.pszText(1);
  if (!view->bCopyNode(source, call.pszText(2), uint32_t(call.nInteger(3)), nullptr)) return call.ReturnBoolean(false);
  if (const int32_t row = view->nFindNode(View::kTopLevel, source); row >= 0) view->bDeleteRow(row);
  call.ReturnBoolean(true);
}

// The path's count (empty or absent: the whole tree); children only when asked.
void nTreeViewCount(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnInteger(0);
  call.ReturnInteger(view->nCountNodes(call.nCount() > 1 ? call.pszText(1) : u"", call.bBoolean(2)));
}

void TreeViewCurrentPath(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  call.ReturnText(view ? view->nNodePath(view->nGetCurrentRow(), call.bBoolean(1)) : std::u16string());
}

// The index counts from 1; absent or below 1 is the selection's first row.
void TreeViewSelectedPath(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnText({});
  const int32_t index = call.nInteger(2);
  call.ReturnText(view->nSelectedPath(index < 1 ? 0 : index - 1, call.bBoolean(1)));
}

// Every branch closed, or the path's only; false for a path of no node.
void bTreeViewCollapseAll(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  if (call.nCount() < 2) {
    for (int32_t n = view->nTopLevelCount() - 1; n >= 0; --n) view->CollapseAllUnder(view->nChildRow(View::kTopLevel, n));
    return call.ReturnBoolean(true);
  }
  const int32_t row = view->nFindNode(View::kTopLevel, call.pszText(1));
  if (row >= 0) view->CollapseAllUnder(row);
  call.ReturnBoolean(row >= 0);
}

// Every level of the tree (the integer 0 in the path's place), or one
// node's children; direction 8 (the default) sorts increasingly.
void bTreeViewSort(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnBoolean(false);
  const CTypedValue* place = call.pValue(1);
  std::u16string path;
  if (bTextValue(place)) {
    path = CTableColumn::TextOf(*place);
  } else if (int32_t number = 0; place && !place->bIsEmpty() && (place->nGetInt32(&number) != 0 || number != 0)) {
    RaiseControlsError(call.pError(), kErrTreePathExpected);
    return call.ReturnBoolean(false);
  }
  if (!path.empty() && view->nFindNode(View::kTopLevel, path) < 0) return call.ReturnBoolean(false);
  view->SortNodes(path, uint32_t(call.nInteger(2, View::kSortIncreasing)));
  call.ReturnBoolean(true);
}

// The nodes below a path (the integer 0: every node) handed one by one to
// the named procedure with the field's name, the parent's path, the
// node's text (both with identifiers when asked), its level and the user value; a procedure answering false
// (or 0) ends the walk. The answer is the count of nodes handed over.
bool bAnswersStop(const CTypedValue& answer) noexcept {
  int32_t number = 1;
  return !answer.bIsEmpty() && !bTextValue(&answer) && answer.nGetInt32(&number) == 0 && number == 0;
}

void nTreeViewListNodes(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnInteger(0);
  const CTypedValue* place = call.pValue(1);
  std::u16string path;
  if (bTextValue(place)) {
    path = CTableColumn::TextOf(*place);
  } else if (int32_t number = 0; place && !place->bIsEmpty() && (place->nGetInt32(&number) != 0 || number != 0)) {
    RaiseControlsError(call.pError(), kErrListPathExpected);
    return call.ReturnInteger(0);
  }
  void* context = call.pContext();
  uint32_t numbers[3] = {};
  if (!exec_context::bFindProcedure(context, call.pszText(2), numbers, call.pError())) return call.ReturnInteger(0);
  CTypedValue fieldName, user;
  fieldName.SetString(view->pszGetName());
  if (const CTypedValue* given = call.pValue(3)) user = *given;
  const auto visit = [&](const std::u16string& parentPath, const std::u16string& text, int32_t level) {
    CTypedValue values[5], answer;
    values[0] = fieldName;
    values[1].SetString(parentPath.c_str());
    values[2].SetString(text.c_str());
    values[3].SetInt32(level);
    values[4] = user;
    for (const CTypedValue& value : values)
      if (!exec_context::bPushValue(context, value, call.pError())) return false;
    exec_context::SetResultReceiver(context, &answer);
    const bool ran = exec_context::bRunProcedure(context, numbers, 5, call.pError());
    exec_context::SetResultReceiver(context, nullptr);
    // A procedure that closed the window ends the walk.
    return ran && !bAnswersStop(answer) && view->bHasLiveWindow();
  };
  call.ReturnInteger(view->nListNodes(path, visit, call.bBoolean(4)));
}

// The path (with identifiers) of the first node of an identifier below a
// start path (the whole tree without one); the language's kind 11 is the
// search among the children, a kind the tree does not know is refused by
// it. Without a kind every node of the subtree is compared.
constexpr int32_t kLanguageChildKind = 11, kTreeChildKind = 38, kTreeDeepKind = 27;
constexpr int32_t kSearchKinds[] = {13, 14, 24, 25, 27, 38};

void TreeViewFindByIdentifier(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  View* view = pResolveView(call);
  if (!view) return call.ReturnText({});
  int32_t kind = call.nInteger(3, kTreeDeepKind);
  if (kind == kLanguageChildKind) kind = kTreeChildKind;
  else if (std::find(std::begin(kSearchKinds), std::end(kSearchKinds), kind) == std::end(kSearchKinds)) kind = 0;
  call.ReturnText(view->nFindByIdentifier(call.pszText(2), call.pszText(1), kind, call.pError()));
}

// The node under a point: x, y and flags, whose bit 0x10000 gives screen
// coordinates; the rest is the mode (0 with bit 0x20000 is 2): 1 the
// row's place among the shown rows (0 on none), 2 its path (empty value
// on none), 3 the part of the row (1: the tree keeps no drawn parts).
constexpr uint32_t kScreenPoint = 0x10000, kPathWithNames = 0x20000;
constexpr int32_t kPlaceMode = 1, kPathMode = 2, kPartMode = 3;

void vTreeViewNodeAt(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTypedValue result;
  View* view = pResolveView(call);
  if (!view) return call.ReturnValue(result);
  const uint32_t flags = uint32_t(call.nInteger(3));
  int32_t mode = int32_t(flags & ~(kScreenPoint | kPathWithNames));
  if (mode == 0 && (flags & kPathWithNames)) mode = kPathMode;
  if (mode < kPlaceMode || mode > kPartMode) {
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, mode);
    return call.ReturnValue(result);
  }
  platform::ui::Point point{call.nInteger(1), call.nInteger(2)};
  if (flags & kScreenPoint) platform::ui::ScreenToClient(view->hWnd(), &point);
  const int32_t row = view->nRowAtPoint(point.x, point.y);
  const bool onNode = view->nRowNode(row) != nullptr;
  if (mode == kPlaceMode) {
    result.SetInt32(onNode ? view->nVisibleIndex(row) + 1 : 0);
  } else if (mode == kPathMode) {
    if (onNode) result.SetString(view->nNodePath(row).c_str());
  } else {
    result.SetInt32(1);
  }
  call.ReturnValue(result);
}

constexpr uint32_t kAdd[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kAddNamed[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, kSigAnyValue, kSigText, 0};
constexpr uint32_t kAddMode[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, kSigAnyValue, kSigText, kSigInteger, 0};
constexpr uint32_t kAddValue[] = {kSigBoolean,  kSigText, kSigText,    kSigAnyValue, kSigAnyValue,
                                  kSigText, kSigInteger, kSigAnyValue, 0};
constexpr uint32_t kInsert[] = {kSigBoolean, kSigText, kSigText, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kInsertNamed[] = {kSigBoolean, kSigText, kSigText, kSigText, kSigAnyValue, kSigAnyValue, kSigText, 0};
constexpr uint32_t kInsertMode[] = {kSigBoolean, kSigText,     kSigText, kSigText, kSigAnyValue,
                                    kSigAnyValue, kSigText, kSigInteger, 0};
constexpr uint32_t kInsertValue[] = {kSigBoolean,  kSigText, kSigText,    kSigText,     kSigAnyValue,
                                     kSigAnyValue, kSigText, kSigInteger, kSigAnyValue, 0};
constexpr uint32_t kModify[] = {kSigBoolean, kSigText, kSigText, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kModifyNamed[] = {kSigBoolean, kSigText, kSigText, kSigText, kSigAnyValue, kSigAnyValue, kSigText, 0};
constexpr uint32_t kModifyValue[] = {kSigBoolean,  kSigText, kSigText, kSigText, kSigAnyValue,
                                     kSigAnyValue, kSigText, kSigAnyValue, 0};
constexpr uint32_t kCopy[] = {kSigBoolean, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kCopyMode[] = {kSigBoolean, kSigText, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kNodeAt[] = {kSigValue, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kCountAll[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kCountPath[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kCountChildren[] = {kSigInteger, kSigText, kSigText, kSigBoolean, 0};
constexpr uint32_t kPath[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kPathFlag[] = {kSigTextResult, kSigText, kSigBoolean, 0};
constexpr uint32_t kPathIndex[] = {kSigTextResult, kSigText, kSigBoolean, kSigInteger, 0};
constexpr uint32_t kCollapseAll[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kCollapsePath[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr uint32_t kSortPlace[] = {kSigBoolean, kSigText, kSigAnyValue, 0};
constexpr uint32_t kList[] = {kSigInteger, kSigText, kSigAnyValue, kSigText, 0};
constexpr uint32_t kListValue[] = {kSigInteger, kSigText, kSigAnyValue, kSigText, kSigAnyValue, 0};
constexpr uint32_t kListNamed[] = {kSigInteger, kSigText, kSigAnyValue, kSigText, kSigAnyValue, kSigBoolean, 0};
constexpr uint32_t kFind[] = {kSigTextResult, kSigText, kSigText, 0};
constexpr uint32_t kFindFrom[] = {kSigTextResult, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kFindKind[] = {kSigTextResult, kSigText, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kSortDirection[] = {kSigBoolean, kSigText, kSigAnyValue, kSigInteger, 0};

constexpr ControlsSyntaxRow kAddRows[] = {
    {bTreeViewAdd, kAdd}, {bTreeViewAdd, kAddNamed}, {bTreeViewAdd, kAddMode}, {bTreeViewAdd, kAddValue}};
constexpr ControlsSyntaxRow kInsertRows[] = {{bTreeViewInsert, kInsert},
                                             {bTreeViewInsert, kInsertNamed},
                                             {bTreeViewInsert, kInsertMode},
                                             {bTreeViewInsert, kInsertValue}};
constexpr ControlsSyntaxRow kModifyRows[] = {
    {bTreeViewModify, kModify}, {bTreeViewModify, kModifyNamed}, {bTreeViewModify, kModifyValue}};
constexpr ControlsSyntaxRow kMoveRows[] = {{bTreeViewMove, kCopy}, {bTreeViewMove, kCopyMode}};
constexpr ControlsSyntaxRow kCopyRows[] = {{bTreeViewCopy, kCopy}, {bTreeViewCopy, kCopyMode}};
constexpr ControlsSyntaxRow kNodeAtRows[] = {{vTreeViewNodeAt, kNodeAt}};
constexpr ControlsSyntaxRow kCountRows[] = {
    {nTreeViewCount, kCountAll}, {nTreeViewCount, kCountPath}, {nTreeViewCount, kCountChildren}};
constexpr ControlsSyntaxRow kCurrentRows[] = {{TreeViewCurrentPath, kPath}, {TreeViewCurrentPath, kPathFlag}};
constexpr ControlsSyntaxRow kSelectedRows[] = {
    {TreeViewSelectedPath, kPath}, {TreeViewSelectedPath, kPathFlag}, {TreeViewSelectedPath, kPathIndex}};
constexpr ControlsSyntaxRow kCollapseRows[] = {{bTreeViewCollapseAll, kCollapseAll},
                                               {bTreeViewCollapseAll, kCollapsePath}};
constexpr ControlsSyntaxRow kSortRows[] = {{bTreeViewSort, kSortPlace}, {bTreeViewSort, kSortDirection}};

constexpr ControlsSyntaxRow kListRows[] = {
    {nTreeViewListNodes, kList}, {nTreeViewListNodes, kListValue}, {nTreeViewListNodes, kListNamed}};

constexpr ControlsSyntaxRow kFindRows[] = {{TreeViewFindByIdentifier, kFind},
                                           {TreeViewFindByIdentifier, kFindFrom},
                                           {TreeViewFindByIdentifier, kFindKind}};

constexpr ControlsFunctionRow kRows[] = {
    {42, u"VueArbreAjoute", u"bTreeViewAdd", kAddRows},
    {43, u"VueArbreDeplace", u"bTreeViewMove", kMoveRows},
    {49, u"VueArbreInsere", u"bTreeViewInsert", kInsertRows},
    {50, u"VueArbreModifie", u"bTreeViewModify", kModifyRows},
    {51, u"VueArbreNombre", u"nTreeViewCount", kCountRows},
    {52, u"VueArbreCourant", u"TreeViewCurrentPath", kCurrentRows},
    {54, u"VueArbreSelection", u"TreeViewSelectedPath", kSelectedRows},
    {85, u"VueArbreListe", u"nTreeViewListNodes", kListRows},
    {87, u"VueArbreTrie", u"bTreeViewSort", kSortRows},
    {243, u"VueArbreEnroule", u"bTreeViewCollapseAll", kCollapseRows},
    {246, u"VueArbreCopie", u"bTreeViewCopy", kCopyRows},
    {251, u"VueArbreElementXY", u"vTreeViewNodeAt", kNodeAtRows},
    {303, u"VueArbreChercheIdentifiant", u"TreeViewFindByIdentifier", kFindRows},
};

}  // namespace

std::span<const ControlsFunctionRow> TreeViewFunctionRows() noexcept { return kRows; }
