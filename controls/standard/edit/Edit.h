#pragma once
// CEdit: the edit field, control type 2. It wraps a native "EDIT" control,
// keeps its typed value apart from the text shown, and adds an input kind
// with its value type, a grey hint text that fades in steps of 20 ms, a
// password value saved scrambled, the edit commands with their context
// menu, and its description record. Texts are formatted and checked
// through the mask its mask value names (ApplyMask, EditMask.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboListOwner.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "controls/standard/masks/MaskHost.h"

class CCurrencyOptions;
class CDateMask;
class CXError;
class CNativeEdit;
class INativeEdit;
class CEditEventHandler;
class CStyleDesc;
class CFontFrameStyleDesc;
class CFieldEditorWindow;
class CListBox;
class CContextListSource;
struct BindingLink;

class CEdit : public CInteractiveField, public IMaskHost, public IComboListOwner {
 public:
  static constexpr uint32_t kControlType = 2;
  static constexpr int32_t kWrittenVersion = 642, kOldestVersion = 601, kNewestVersion = 710;
  enum EditInputKind : int32_t { kText = 0, kNumeric = 1, kDate = 2, kTime = 3, kCurrency = 4, kDuration = 5,
                                 kSecondNumeric = 7 };
  static constexpr uint16_t kNullValueFlag = 0x0400;
  static constexpr uint16_t kTextValueType = 110, kNumericValueType = 8, kCurrencyValueType = 10,
                            kSecondNumericValueType = 13;
  static constexpr uint32_t kHintTimer = 2469, kHintTimerMs = 20;
  static constexpr int32_t kHintDone = 100, kHintStepSize = 10, kHintStartGrey = 128;
  static constexpr uint32_t kEventModified = 17;
  // Commands of the edit menu.
  static constexpr uint32_t kCommandUndo = kMessageEditUndo, kCommandCut = kMessageEditCut,
                            kCommandCopy = kMessageEditCopy, kCommandPaste = kMessageEditPaste,
                            kCommandDelete = kMessageEditDelete, kCommandSelectAll = kMessageEditSelectAll;

  explicit CEdit(bool richInk = false) noexcept;
  ~CEdit() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // "EDIT", or the rich-ink wrapper's class in rich-ink mode.
  const char16_t* pszWindowClassName() noexcept override;
  MadeAppearance CreateAppearance() noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void AdjustStyles(uint32_t* style, uint32_t*) noexcept override { *style = ComputeStyle(*style); }
  // The text keeps within the margins as the field's size changes.
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  // The font the field's description gives (0: none of its own).
  platform::gdi::Hgdi hTextFont() noexcept;
  // The field's font is its description's font (none without one).
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  uint32_t nGetKindNameMessage() noexcept override { return kKindTextId; }

  // IMaskHost.
  int32_t nMaskKind() noexcept override { return nInputKind; }
  bool bIsCurrency() noexcept override { return nInputKind == kNumeric && nValueType == kCurrencyValueType; }
  void OnMaskChanged() noexcept override {}
  std::u16string MaskStorageFormat() noexcept override { return StorageFormat; }

  // Build flag of ApplyMask: the mask the field is created with (the
  // creation shows the value itself).
  static constexpr uint32_t kMaskAtCreation = 1;
  // Build flag: a field of the second numeric form takes the number
  // mask's value type too (descriptions older than 626).
  static constexpr uint32_t kMaskRetypesSecondNumeric = 2;
  // Makes the mask that a mask value names: dates, times and durations in
  // the field's own storage format, else the given one; a refused
  // expression leaves no mask and an empty mask value, its error in
  // `error` (null: the pending error); a predefined mask is kept as its
  // number. The control then shows the value through the new mask. 1.
  int32_t ApplyMask(const CTypedValue& mask, CXError* error, const std::u16string& storageFormat,
                    uint32_t buildFlags) noexcept;
  // The input kind and its value type; 4 makes a numeric field of
  // currency values, 7 one of the second numeric form.
  void SetInputKind(int32_t kind) noexcept;
  int32_t nReportedInputKind() const noexcept;
  // The native control's style for the field's settings.
  uint32_t ComputeStyle(uint32_t style) noexcept;
  // Text to and from the control: trailing blanks trimmed unless raw, a
  // marked-up text kept while the control shows it plain.
  void SetControlText(const std::u16string& text, bool raw) noexcept;
  std::u16string GetControlText(uint32_t flags) noexcept;
  const std::u16string& MarkedUpText() const noexcept { return markedUp_; }
  // The value: assigned and shown, read back from the control.
  void SetValue(CTypedValue* value) noexcept;
  bool bHoldsEqualValue(const CTypedValue& value) noexcept;
  bool bCaretAtEnd() noexcept;
  void GetValue(CTypedValue* out) noexcept;
  // After every change: the user's runs the modification event.
  void OnModified(bool byUser) noexcept;
  // The configuration signature of the field's kind and settings.
  std::u16string SignatureText() noexcept;
  // The longest text: the mask's when it has a limit, else the field's
  // (none for numbers).
  int32_t nGetMaxLength() noexcept;
  // After a change by the user: a field filled to its length with the
  // caret at the end gives the focus to the next field.
  void AutoAdvance() noexcept;
  int32_t nAdvanceLength() noexcept;
  // Makes the native control again for a setting that changes its style,
  // keeping its text, its selection and the focus.
  void Recreate() noexcept;

  // The hint text and its fade.
  void StartHintFade() noexcept;
  void HintFadeStep() noexcept;
  void StopHintFade() noexcept;
  // The field has a hint that has not faded out yet.
  bool bHintShown() const noexcept { return !HintText.empty() && hintShown_; }
  // ... and its control is empty, so the hint is drawn.
  bool bHintVisible() noexcept;
  uint32_t nHintColour() const noexcept { return hintColour_; }

  // The saved form of the value: a password text scrambled and in Base64.
  std::u16string GetSavedValueText() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;

  // The edit menu and its commands (0: not handled).
  platform::ui::Hmenu BuildContextMenu() noexcept;
  int32_t OnCommand(uint32_t command) noexcept;
  // Shows the calendar under a date field and takes the date picked in it.
  static constexpr uint32_t kCommandCalendar = 31996;
  void DropDownCalendar() noexcept;
  // The calendar button.
  ILanguageObject* SetProperty168(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty168(CTypedValue* out) noexcept override;
  bool bRunCommand(uint32_t command) noexcept override { return OnCommand(command) != 0; }

  // The input history (EditHistory.cpp): the texts left in the field, kept
  // in its saved state and offered in a drop-down list while typing.
  static constexpr uint32_t kCommandKeepHistory = 31939, kCommandClearHistory = 31927;
  static constexpr uint32_t kEventHistoryChosen = 166;
  enum HistoryCloseReason : int32_t { kClosedByClick = 2, kClosedByEscape = 3, kClosedByEnter = 4,
                                      kClosedByFocus = 5, kClosedNoMatch = 9 };
  // Whether the field offers a history (`regardless`: even when it cannot
  // be entered now).
  bool bHistoryApplies(bool regardless) noexcept;
  void LoadHistory() noexcept;
  void SaveHistory() noexcept;
  // Prefix mode 1: only the entries that start with the text typed,
  // ignoring case; else every entry.
  void FillHistoryList(int32_t prefixMode) noexcept;
  void OpenHistoryList() noexcept;
  void CloseHistoryList(int32_t reason) noexcept;
  void TakeHistoryEntry() noexcept;
  void PlaceHistoryList(bool fitContent) noexcept;
  void LoadDropDownSize() noexcept;
  void SaveDropDownSize() noexcept;
  void OnHistoryTyping() noexcept;
  // Completion from the item the field's binding shows through a link:
  // after a user change that lengthened the text, with the caret at the
  // end, the first record of the link's file whose shown item starts with
  // the typed text (ignoring case) completes it, the completed part
  // selected; in a table cell the table's search in the cell's column
  // finds it instead. A file that cannot be opened switches completion
  // off.
  void AutoComplete() noexcept;
  const std::u16string& CompletionText() const noexcept { return completionText_; }
  void AddToHistory() noexcept;
  void ClearHistory() noexcept;
  // Switches remembering the history, kept in the saved state.
  void ToggleKeptHistory() noexcept;
  // Down and F4 open the list; with it open, Up, Down, Enter and Escape
  // act on it. True when the key was the history's.
  bool bHistoryKey(uint32_t key) noexcept;
  bool bHistoryListOpen() const noexcept { return historyOpen_; }
  const std::u16string& HistoryText() const noexcept { return historyText_; }
  CListBox* pHistoryList() const noexcept { return historyList_; }
  const platform::ui::Rect& HistoryRect() const noexcept { return historyRect_; }
  // Opens the list with every entry; false when it has none.
  bool bOpenWholeHistoryList() noexcept;

  // The button area on the right of the field (EditButtonArea.cpp): the
  // full-screen button of a Smartphone's multiline field, or the history's
  // drop-down button. The text keeps out of it.
  static constexpr int32_t kFullScreenButtonWidth = 28, kDropDownButtonWidth = 16;
  int32_t nButtonAreaWidth() noexcept;
  // The history is kept and offered here: its drop-down button shows.
  bool bShowsHistoryButton() noexcept;
  // The area in the field's client coordinates; empty without a button.
  platform::ui::Rect ButtonArea() noexcept;
  // The content frame of the field's description (null without one), the
  // client area it frames (left of the button area), the area inside it,
  // and the frame drawn over the control's edge.
  CFrameStyle* pContentFrame() noexcept;
  platform::ui::Rect FrameArea() noexcept;
  platform::ui::Rect TextArea() noexcept;
  void PaintContentFrame(platform::ui::Hdc dc) noexcept;
  void PaintButtonArea(platform::ui::Hdc dc) noexcept;
  // A press at a point of the field's client area: true when it was on the
  // button, which then opens (or closes) what it stands for.
  bool bPressButtonArea(int32_t x, int32_t y) noexcept;
  void OnRowChosen(CListBox* list, int32_t reason) noexcept override;
  // A press away from the open list closes it, the text kept.
  bool bOnHistoryPress(platform::ui::Point screen, uint32_t keys) noexcept override;
  void RetakeHistoryCapture() noexcept;
  void OnPressedOutside(CListBox* list) noexcept override;

  // Through the mask (EditMask.cpp). A typed character or a deletion:
  // true when the mask dealt with it (the control must not see it).
  bool OnMaskChar(char16_t character) noexcept;
  bool OnMaskDelete(bool backspace) noexcept;
  // The keypad's plus and minus move a date a day on or back.
  bool StepDate(int32_t days) noexcept;
  // A pasted text, as far as the mask lets it in.
  void PasteText(const std::u16string& text) noexcept;
  // The text an input method composed over `before` (whose selection ran
  // from start to end) goes through the mask as typed text does.
  void CheckComposedText(const std::u16string& before, int32_t start, int32_t end) noexcept;
  // Leaving the field: false keeps the user in it.
  bool bValidateOnExit() noexcept;
  bool bIsOutOfRange(CTypedValue* value) noexcept;
  void ReportOutOfRange() noexcept;
  // An assigned value as the field stores it: rounded for integer value
  // types, then converted to the value type.
  CTypedValue ConvertForAssign(const CTypedValue& value) noexcept;
  // A value's text in the mask's edit or display form.
  std::u16string FormatValue(CTypedValue* value, bool editForm) noexcept;
  void ShowValue(bool focused) noexcept;
  std::u16string FittedText(std::u16string text, bool focused) noexcept;
  // The control shows the display form (the user is not editing).
  bool bShowsDisplayForm() const noexcept { return showsDisplayForm_; }
  // The stored value is null (the field's null flag, until a new value).
  bool bValueIsNull() const noexcept { return (value_.nType() & kNullValueFlag) != 0; }
  CInputMask* pMask() const noexcept { return mask_; }
  // The colour the display mask gives a value (a mask of sections may
  // colour one), 0xFBADC0DE when none.
  uint32_t nFormatColour(const CTypedValue& value) noexcept;
  // The field's beep: for a typed text the mask refused, or a text that
  // no longer fits; each one is counted.
  void Refuse() noexcept { ++nRefusals; }
  int32_t nRefusals = 0;
  // Set by the key that precedes a character: the keypad's minus.
  bool bKeypadMinus = false;

  // The wrapper of the native child and the message handler, of the
  // rich-ink kinds when the field is in rich-ink mode as they are made.
  INativeEdit* pGetControlInterface() noexcept;
  CEditEventHandler* pEventHandler() noexcept;
  void ForgetNativeKinds() noexcept;
  bool bHasFocus() noexcept;
  // A tap gives the field the focus: it is active and enabled.
  bool bTakesFocusOnTap() noexcept { return nState == kActive && !bIsDisabled(); }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty16(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty17(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty17(CTypedValue* out) noexcept override;
  // The option bits: scroll bars 0x4 and 0x8, automatic scrolling 0x10 and
  // 0x20, advance 0x40, mandatory 0x80, currency conversion 0x100 (it makes
  // the field a currency field) and the typing option 0x200.
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  // The displayed and the stored currency of the conversion (0 without one).
  ILanguageObject* SetProperty18(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty18(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty19(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty19(CTypedValue* out) noexcept override;
  // Rich-ink mode (text fields only) and the ink view.
  ILanguageObject* SetProperty42(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty42(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty158(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty158(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty43(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty43(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty61(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty61(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty75(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty75(CTypedValue* out) noexcept override;
  // The state: the show bit first closes the history list; a state the
  // field refuses is an error naming the field.
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty153(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty153(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty159(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty159(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty23(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty23(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty28(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty28(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty39(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty39(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty56(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty149(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty149(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty160(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty160(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty268(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty268(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty266(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty266(CTypedValue* out) noexcept override;
  // The keypad's input mode on a Smartphone (EditInputMode.cpp).
  static constexpr int32_t kInputModeAutomatic = -1;
  ILanguageObject* SetProperty139(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty139(CTypedValue* out) noexcept override;
  void ApplyInputMode() noexcept;

  // Settings (the description's items).
  CTypedValue Minimum, Maximum;
  uint32_t bRichInk = 0, nInkView = 0;
  int32_t nMaxLength = 0;
  uint32_t bMultiline = 0;
  int32_t nInputKind = kText;
  uint16_t nValueType = kTextValueType;
  int32_t nAlignment = 0;
  uint32_t bZeroIsEmpty = 1, bSelectAllOnFocus = 0, bKeptOption = 0, bTypingOption = 0, bPassword = 0;
  uint32_t bAutoVScroll = 0, bAutoHScroll = 1, bAutoAdvance = 0, bMandatory = 0;
  int32_t nVScroll = 2, nHScroll = 2;
  int32_t nLeftMargin = 0, nRightMargin = 0;
  uint32_t bCurrencyConversion = 0, bNumericEmptyIsNull = 0;
  int32_t nInputMode = kInputModeAutomatic;
  // The currency options of a field with currency conversion, and the
  // secondary amount text they give it.
  std::unique_ptr<CCurrencyOptions> pCurrency;
  std::u16string SecondaryText;
  CCurrencyOptions* pCurrencyOptions() const noexcept { return bCurrencyConversion ? pCurrency.get() : nullptr; }
  // Through the currency options (EditCurrency.cpp): the change handling
  // of a new value, the popup menu of currencies and its commands.
  void NotifyCurrencyChange() noexcept;
  // A stored amount in the displayed currency (other values as given), an
  // amount typed in it stored in the main currency, and the "~" of a
  // displayed amount that does not give the stored one back.
  CTypedValue DisplayedAmount(const CTypedValue& value) noexcept;
  void StoreTypedAmount() noexcept;
  void MarkApproximateAmount(const CTypedValue& shown, std::u16string* text) noexcept;
  bool bShowCurrencyMenu(int32_t x, int32_t y) noexcept;
  bool bRunCurrencyCommand(uint32_t command) noexcept;
  CTypedValue MaskValue;
  std::u16string StorageFormat;
  uint32_t bRememberHistory = 0, bFullScreen = 1, bCalendarButton = 0, bRangeHint = 0;
  // The full-screen editor of a Smartphone (one reference; null: none).
  CFieldEditorWindow* pFullScreenEditor = nullptr;
  std::u16string HintText, TextOption;
  // Option words kept from the description and written back.
  int32_t OptionWords[8] = {};
  // The drop-down calendar's type code and record, as read or made for the
  // calendar button (empty without the button).
  std::vector<uint8_t> CalendarRecord;
  // What the description holds after the options (the colour table);
  // written back as read.
  std::vector<uint8_t> KeptTail;

 private:
  void ReadItems(CBinaryStream& stream, int32_t version) noexcept;
  // The calendar's record at the stream's cursor, kept whole; false when
  // it is not a calendar's (the pending error says why).
  bool bReadCalendarRecord(CBinaryStream& stream) noexcept;
  // The type code and record of a calendar with the defaults (empty when
  // none can be made).
  static std::vector<uint8_t> PlainCalendarRecord() noexcept;
  void BuildMask(uint32_t buildFlags = 0) noexcept;
  void BuildMask(const std::u16string& storage, uint32_t buildFlags, uint32_t* error) noexcept;
  void SetMaskDigits() noexcept;
  void TakeMaskValueType(uint32_t buildFlags) noexcept;
  void PassBoundsToMask() noexcept;
  void ShowText(const std::u16string& text) noexcept;
  CDateMask* pDateMask() noexcept;
  bool bMaskTypesFully() noexcept;
  bool bWritable() noexcept;
  void ShowMaskedText(const std::u16string& text, int32_t selStart, int32_t selEnd) noexcept;
  void TypeIntoControl(char16_t character) noexcept;
  void CheckChangedText(const std::u16string& before, int32_t start, int32_t end) noexcept;
  void StoreMaskedText() noexcept;
  bool bIsEmptyForExit() noexcept;
  bool bDateIncomplete() noexcept;
  void ShowValidationMessage(CXError* error) noexcept;
  void RefuseMaskedText() noexcept;
  CFontFrameStyleDesc* pTextDescription() noexcept;

  CTypedValue value_;
  std::unique_ptr<CNativeEdit> native_;
  std::unique_ptr<CEditEventHandler> handler_;
  std::unique_ptr<FontDescription> fontDescription_;
  CInputMask* mask_ = nullptr;
  std::u16string markedUp_;
  uint32_t hintColour_;
  bool hintShown_ = true;
  bool fadeTimer_ = false;
  int32_t fadeStep_ = 0;
  bool nullValue_ = false;
  bool showsDisplayForm_ = true;
  // Set while the field puts a text into its control itself.
  bool settingText_ = false;
  void CreateHistoryList() noexcept;
  void ReleaseHistoryList() noexcept;
  CListBox* historyList_ = nullptr;
  platform::ui::Hwnd historyPopup_ = 0;
  platform::ui::Rect historyRect_{};
  std::u16string historyText_;
  bool historyChanged_ = false, historyOpen_ = false, takingEntry_ = false;
  bool dropSizeSet_ = false, dropSizeChanged_ = false;
  int32_t dropWidth_ = 0, dropHeight_ = 0;
  // The item shown through the binding's last link; null without one.
  const BindingLink* pCompletionLink() const noexcept;
  // The value that completes the text: from the cell search of a table
  // holding the field, else the shown item of the link's first record that
  // starts with it; false when none does. The file keeps its current record.
  bool bFindCompletion(const BindingLink& link, const CTypedValue& typed, CTypedValue* found) noexcept;
  bool bFindInLinkedFile(const BindingLink& link, const CTypedValue& typed, CTypedValue* found) noexcept;
  // A found value as a completion shows it: a text with its markup
  // rendered plain, another value in the field's edit form; leading blanks
  // removed, the first line only.
  std::u16string CompletionLine(CTypedValue& value) noexcept;
  CContextListSource* completionSource_ = nullptr;  // kept while the link works
  bool completionOff_ = false;
  std::u16string completionText_;
  size_t completionTyped_ = 0;

 public:
  bool bSettingText() const noexcept { return settingText_; }
};

void InstallEditKind() noexcept;
