/*
 * Runs a field made of one or more options, which it owns by reference and addresses by a
 * zero-based index. The constructor only reserves the slots and nInitialise fills them, so the
 * options exist only after it succeeds. Hit testing and the Next, Previous and column searches
 * pick an option; CycleOptionValue and SetOptionValue change its value and look without running
 * the change event, which NotifyValueChanged does separately. Captions and saved values travel as
 * separated text, one piece for each option in index order.
 */
#include "controls/standard/options/CheckBox.h"

#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/options/ItemFieldHandler.h"
#include "controls/standard/options/Option.h"
#include "controls/standard/options/RadioButton.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);
constexpr int32_t kEvents[] = {14, 15, 16, 17, -1};
// Five columns for 3 options become 3; with no options the result is still 1.
int32_t ClampColumns(int32_t columns, int32_t options) { return std::max(1, std::min(columns, options)); }

}  // namespace

void InstallOptionKinds() noexcept {
  SetKindCreator(CCheckBox::kControlType, nCreateFieldOfKind<CCheckBox>);
  SetKindCreator(CRadioButton::kControlType, nCreateFieldOfKind<CRadioButton>);
  SetKindCreator(COption::kCheckOptionType, COption::nCreate);
  SetKindCreator(COption::kRadioOptionType, COption::nCreateRadio);
}

const int32_t* CCheckBox::pElementList0() noexcept { return kEvents; }

CCheckBox::CCheckBox(int32_t optionCount, int32_t columns) noexcept
    : columnCount(ClampColumns(columns, optionCount)) {
  // The slots stay null until nInitialise, and after a failure there the rest remain null, which
  // is why the destructor tests each one.
  options_.resize(size_t(std::max(optionCount, 0)), nullptr);
  Value.SetInt32(0);
}

CCheckBox::~CCheckBox() {
  for (COption* option : options_)
    if (option) option->nReleaseReference();
}

MadeAppearance CCheckBox::CreateAppearance() noexcept { return pMakeDescAppearance(&style_); }

int32_t CCheckBox::nInitialise() noexcept {
  // The options are made only once the base has succeeded and a style is present; CaptionStyle
  // reads through that style without a test.
  if (CInteractiveField::nInitialise() < 0 || !style_) return kFailed;
  for (size_t i = 0; i < options_.size(); ++i) {
    options_[i] = CreateOption(int32_t(i));
    if (!options_[i]) return kFailed;
  }
  return 0;
}

CTextStyle& CCheckBox::CaptionStyle() noexcept { return style_->Frame.CaptionStyle; }

void* CCheckBox::pGetFont() noexcept { return captionFont_.pDescribe(style_ ? &CaptionStyle() : nullptr); }

void CCheckBox::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (CStyleFont::bWrite(style_ ? &CaptionStyle() : nullptr, logFont, colour)) InvalidateField(nullptr, 0);
}

WindowHandler CCheckBox::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (WindowHandler handler = CItemFieldHandler::GetMessageHandler(message)) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}

COption* CCheckBox::CreateOption(int32_t index) noexcept {
  auto* option = new (std::nothrow) COption(this, GetNewOptionState(), GetNewOptionValue(), index, false);
  // Options made later by SetOptionCount get the field's current three-state setting here too.
  if (option) option->threeState = threeState;
  return option;
}

COption* CCheckBox::pOption(int32_t index) const noexcept {
  return index >= 0 && index < nOptionCount() ? options_[size_t(index)] : nullptr;
}

void CCheckBox::SetOptionCount(int32_t count) noexcept {
  count = std::max(count, 0);
  // Options go from the end, so the remaining ones keep their indexes, and a new one takes the
  // current count as its index. Without memory the field keeps those made so far.
  while (nOptionCount() > count) {
    options_.back()->nReleaseReference();
    options_.pop_back();
  }
  while (nOptionCount() < count) {
    COption* option = CreateOption(nOptionCount());
    if (!option) return;
    options_.push_back(option);
  }
}

ILanguageObject* CCheckBox::pSubElementAt(uint32_t index) noexcept {
  // An index too large for a signed number turns negative here and pOption answers null.
  COption* option = pOption(int32_t(index));
  return option ? option->pGetLanguageObject() : nullptr;
}

ILanguageObject* CCheckBox::pGetElement(int32_t number, CXError* error) noexcept {
  // Numbers count from 1 and indexes from 0: number 1 is option 0, and with 3 options number 4
  // raises the error.
  if (number >= 1 && number <= nOptionCount()) return pSubElementAt(uint32_t(number - 1));
  RaiseControlsError(error, kErrNoSuchElement, number, pszGetName(), nOptionCount());
  return nullptr;
}

bool CCheckBox::bCanTakeFocus() noexcept {
  if (!CInteractiveField::bCanTakeFocus()) return false;
  // Without a focused option, one active and visible option anywhere is enough.
  return focusIndex != kNoOption || NextActiveOption(kNoOption) != kNoOption;
}

bool CCheckBox::bAcceptsInput() noexcept { return nState == kActive && !bIsDisabled(); }

int32_t CCheckBox::HitTestOption(ui::Point point, bool acceptGreyed) noexcept {
  for (int32_t i = 0; i < nOptionCount(); ++i) {
    const COption* option = options_[size_t(i)];
    const bool stateTakes = option->state == COption::kActive || (acceptGreyed && option->state == COption::kGreyed);
    if (!option->visible || !stateTakes) continue;
    const ui::Rect& rect = useSecondRect ? option->hitRect : option->optionRect;
    // The right and bottom edges are outside, so a point on the border of two touching options
    // belongs to just one.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) return i;
  }
  return kNoOption;
}

void CCheckBox::InvalidateOption(int32_t index) noexcept {
  const COption* option = pOption(index);
  if (!option || !hWnd()) return;
  ui::Rect rect = option->optionRect;
  if (useSecondRect) {
    const ui::Rect& second = option->hitRect;
    // The smallest rectangle around both is repainted, since the option may show in either.
    rect = {std::min(rect.left, second.left), std::min(rect.top, second.top), std::max(rect.right, second.right),
            std::max(rect.bottom, second.bottom)};
  }
  InvalidateField(&rect, 0);
}

int32_t CCheckBox::NextActiveOption(int32_t index) noexcept {
  // A negative index starts the search at option 0, so passing kNoOption finds the first active
  // option.
  for (int32_t i = std::max(index + 1, 0); i < nOptionCount(); ++i)
    if (options_[size_t(i)]->bIsActiveAndVisible()) return i;
  return kNoOption;
}

int32_t CCheckBox::PreviousActiveOption(int32_t index) noexcept {
  // An index at or past the count starts at the last option; index 0 finds nothing before it.
  for (int32_t i = std::min(index, nOptionCount()) - 1; i >= 0; --i)
    if (options_[size_t(i)]->bIsActiveAndVisible()) return i;
  return kNoOption;
}

int32_t CCheckBox::OptionOneColumnLeft(int32_t index) noexcept {
  if (columnCount < 2) return kNoOption;
  // Options run down the columns, and the row count is rounded up: 7 options in 3 columns give 3
  // rows, with indexes 0 to 2, 3 to 5 and 6. A step of one column is thus 3 indexes, and from 4
  // the left neighbour is 1; inactive options are stepped over.
  const int32_t rows = (nOptionCount() + columnCount - 1) / columnCount;
  for (int32_t i = index - rows; i >= 0; i -= rows)
    if (options_[size_t(i)]->bIsActiveAndVisible()) return i;
  return kNoOption;
}

int32_t CCheckBox::OptionOneColumnRight(int32_t index) noexcept {
  if (columnCount < 2) return kNoOption;
  const int32_t rows = (nOptionCount() + columnCount - 1) / columnCount;
  // In the same layout of 7 options, 1 leads to 4, while 4 leads to 7, which is past the end and
  // gives kNoOption.
  for (int32_t i = index + rows; i >= 0 && i < nOptionCount(); i += rows)
    if (options_[size_t(i)]->bIsActiveAndVisible()) return i;
  return kNoOption;
}

// The pressed look stays only while the pointer is over the option.
void CCheckBox::SetHotOption(int32_t index, bool pressed, bool notify) noexcept {
  // The cursor comes in screen coordinates, but the option rectangles are tested in those of the
  // window.
  ui::Point cursor = ui::CursorPosition();
  if (hWnd()) ui::ScreenToClient(hWnd(), &cursor);
  if (COption* previous = pOption(hotIndex)) {
    const bool stillPressed = previous->pressed && HitTestOption(cursor, false) == hotIndex;
    if (previous->UpdateLook(false, stillPressed, false) || hWnd()) InvalidateOption(hotIndex);
  }
  // Compared before hotIndex is overwritten. Naming the same option again refreshes its look but
  // notifies nobody.
  const bool changed = index != hotIndex;
  hotIndex = index;
  if (notify && changed && hWnd()) NotifyValueChanged();
  if (index == kNoHot) return;
  if (COption* option = pOption(index)) {
    option->UpdateLook(true, pressed, false);
    InvalidateOption(index);
  }
}

void CCheckBox::SetOptionValue(int32_t index, int32_t value) noexcept {
  COption* option = pOption(index);
  if (!option) return;
  option->checkValue = value;
  option->UpdateLook(false, option->pressed != 0, false);
  Repaint();
}

void CCheckBox::CycleOptionValue(int32_t index) noexcept {
  COption* option = pOption(index);
  if (!option) return;
  int32_t& value = option->checkValue;
  // With three states the cycle is unchecked, checked, indeterminate and back to unchecked. With
  // two, anything other than unchecked becomes unchecked, an indeterminate value included.
  if (threeState) value = value == COption::kUnchecked ? COption::kChecked
                          : value == COption::kIndeterminate ? COption::kUnchecked
                                                             : COption::kIndeterminate;
  else value = value == COption::kUnchecked ? COption::kChecked : COption::kUnchecked;
  // A value chosen by cycling is a real one, so the option stops being null.
  option->valueIsNull = 0;
  option->UpdateLook(option->hot != 0, option->pressed != 0, false);
  Repaint();
}

void CCheckBox::NotifyValueChanged() noexcept {
  CField* window = pWindow;
  // The extra reference keeps the window object alive until the end, even if the event's code lets
  // go of it. The local pointer matters too, because pWindow may have changed by then.
  if (window) window->nAddReference();
  valueIsNull = 0;
  if (CField* holder = pGetHoldingContainer()) holder->OnTemplateValueModified(this, 1);
  bRunEvent(kEventValueChanged);
  CWindow::TellFieldChangedByUser(this);
  if (window) window->nReleaseReference();
}

void CCheckBox::SetThreeState(bool on) noexcept {
  // The field's own copy serves options created later, the loop those that exist now.
  threeState = on ? 1 : 0;
  for (COption* option : options_) option->threeState = threeState;
}

// The i-th tab-separated piece names option i; an empty piece leaves it.
void CCheckBox::SetOptionCaptions(const std::u16string& text) noexcept {
  // A line feed ends the list, or character 4 if there is none, and the rest becomes the field's
  // own caption: "A", tab, "B", line feed, "Group" names two options and captions the field
  // "Group". Without a separator that caption stays.
  size_t separator = text.find(u'\n');
  if (separator == std::u16string::npos) separator = text.find(u'\x0004');
  const std::u16string list = text.substr(0, separator);
  if (separator != std::u16string::npos) pszCaption = text.substr(separator + 1);
  size_t start = 0;
  for (int32_t i = 0; i < nOptionCount() && start <= list.size(); ++i) {
    const size_t tab = list.find(u'\t', start);
    const std::u16string piece = list.substr(start, tab == std::u16string::npos ? std::u16string::npos : tab - start);
    if (!piece.empty()) options_[size_t(i)]->caption = piece;
    if (tab == std::u16string::npos) break;
    start = tab + 1;
  }
  Relayout();
}

bool CCheckBox::StoreRememberedValue() noexcept {
  // The exit event runs only when the base has stored the value.
  if (!CInteractiveField::StoreRememberedValue()) return false;
  bRunEvent(kEventAfterExit);
  return true;
}

// One option: its value. Several: "x" checked, "?" indeterminate, " "
// anything else, joined by ",".
std::u16string CCheckBox::GetSavedValueText() noexcept {
  if (nOptionCount() == 1) return options_[0]->ValueText();
  std::u16string text;
  // Three options that are checked, unchecked and indeterminate give "x, ,?".
  for (int32_t i = 0; i < nOptionCount(); ++i) {
    if (i) text += u',';
    const int32_t value = options_[size_t(i)]->checkValue;
    text += value == COption::kChecked ? u'x' : value == COption::kIndeterminate ? u'?' : u' ';
  }
  return text;
}

void CCheckBox::SetSavedValueText(const std::u16string& text) noexcept {
  if (nOptionCount() == 1) {
    CTypedValue value;
    value.SetString(text.c_str());
    // A single option takes the text through its own value property, as its saved text is its
    // value and not one of the state marks.
    options_[0]->SetProperty1(&value);
    return;
  }
  size_t start = 0;
  for (int32_t i = 0; i < nOptionCount() && start <= text.size(); ++i) {
    const size_t comma = text.find(u',', start);
    const std::u16string item = text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
    // Reading "x, ,?" restores checked, unchecked and indeterminate. An unknown or empty piece
    // leaves its option as it was, and so does text that ends early: "x" alone sets option 0 only.
    if (item == u"x") SetOptionValue(i, COption::kChecked);
    else if (item == u"?") SetOptionValue(i, COption::kIndeterminate);
    else if (item == u" ") SetOptionValue(i, COption::kUnchecked);
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
}
