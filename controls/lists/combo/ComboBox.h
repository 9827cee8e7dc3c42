#pragma once
// CComboBox: the field of control type 14, a native "ComboBox" window whose
// drop-down rows are kept and drawn by an embedded list box bound to the
// native drop-down list, and whose typed text (an editable combo) is shown
// by the native child edit and described by an embedded edit field. It
// opens and closes its drop-down, keeps its selected row in step with the
// list, completes typed text from the rows, keeps an input history, and
// reports its changes as the events 17, 33, 116, 117 and 175.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboListOwner.h"
#include "controls/lists/companions/CompanionField.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/ControlTypes.h"

class CListBox;
class CEdit;
class CFullScreenDropDown;

class CComboBox : public CCompanionField, public IComboListOwner {
 public:
  static constexpr uint32_t kControlType = control_types::kCombo;
  static constexpr int32_t kWrittenVersion = 12, kOldestVersion = 2, kNewestVersion = 103;
  static constexpr int32_t kListKind = 7, kImageListKind = 27;
  static constexpr int32_t kLegacyDropHeight = 100;
  // The kind codes property 2 answers.
  static constexpr int32_t kEditableKindCode = 10001, kFixedKindCode = 10002;
  // Events.
  static constexpr uint32_t kEventModified = 17, kEventSelection = 33, kEventBeforeOpen = 116, kEventAfterClose = 117,
                            kEventLeftUnlisted = 175;
  // Open reasons.
  static constexpr int32_t kOpenByKey = 1, kOpenByTap = 2, kOpenByProgram = 4;
  // Close reasons.
  static constexpr int32_t kCloseByEdit = 0, kCloseByFullScreen = 1, kCloseByTap = 2, kCloseByEscape = 3,
                           kCloseByEnter = 4, kCloseByFocus = 5, kCloseByProgram = 7, kCloseByPopup = 8;
  // A row chosen by the value a popup window returned.
  static constexpr int32_t kChosenByPopup = 6;
  // The private message the closing event is announced with.
  static constexpr uint32_t kMsgDropClosed = 1890;
  // Search flags of the list (whole text, trimmed, raw row text, case).
  static constexpr uint32_t kFindExactCase = 21, kFindExact = 5, kFindStart = 6;

  static int32_t CreateComboBox(IFieldWindowPart** out) noexcept;
  CComboBox() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The kind's name in error texts; the combo holding a table shares it.
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameComboBox; }
  CField* pEditableCombo() noexcept override { return bEditable ? this : nullptr; }
  // The shown value takes the focused look and gives it back; only a combo
  // the user types in goes on to process the focus messages.
  void OnFocusNotification(uint32_t, uint32_t, int32_t) noexcept override { InvalidateField(nullptr, 0); }
  bool bHandlesFocusMessages() noexcept override { return bEditable != 0; }
  const char16_t* pszWindowClassName() noexcept override { return u"ComboBox"; }
  int32_t nInitialise() noexcept override;
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  // Waits for the list part's window: the value is applied once, when the
  // native list is bound.
  void ApplyDescribedValue() noexcept override;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  void LayOutChildren(const platform::ui::Rect& area) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  bool bDroppedDown() noexcept override { return bIsDroppedDown(); }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  // The two parts: made by nInitialise (the list) and on demand (the edit).
  CListBox* pListPart() const noexcept { return pList; }
  // COMBO[n]: the object of the list part's row n, as for a list box.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  CEdit* pGetEditPart() noexcept;
  // The edit part of an editable combo (made when missing), else none.
  CEdit* pEditablePart() noexcept;
  // The list part is an image list box when the combo shows images.
  virtual CListBox* CreateListPart() noexcept;
  virtual void InitListPart() noexcept;
  // Switches the list part to the other kind, keeping its description.
  void SetImageList(bool images) noexcept;
  void ReleaseListPart() noexcept;
  virtual bool WriteListDescription(CBinaryStream& stream) noexcept;
  virtual void ReadListDescription(CBinaryStream& stream) noexcept;
  // The native drop-down list and child edit of the combo's window.
  platform::ui::Hwnd hNativeList() noexcept;
  platform::ui::Hwnd hNativeEdit() noexcept;
  // Whether a window is the combo's own, its list's or its edit's.
  bool bOwnsWindow(platform::ui::Hwnd window) noexcept;
  // The combo's memory with its list and edit parts'.
  uint64_t nGetFieldMemory(uint32_t flags) noexcept override;

  // The drop-down.
  bool bOpenDropDown(int32_t reason) noexcept;
  void FillListPartOnce() noexcept;
  // Rows not read yet for a kept value: they are read and its row shown.
  void ApplyKeptValue() noexcept;
  bool bCloseDropDown(int32_t reason) noexcept;
  int32_t nCloseIfOpen(int32_t reason) noexcept;
  bool bIsDroppedDown() noexcept;
  // The drop-down is the full-screen window of a Smartphone.
  bool bUseFullScreenDrop() noexcept;
  // "OK" or Enter in the full-screen window: it closes and its list's
  // current row is chosen.
  void OnFullScreenChoice() noexcept;
  // Told to close and released with the combo's window.
  void DropFullScreenWindow() noexcept;
  // The pushed look; pushing cancels an opening under way.
  void SetPushedState(int32_t pushed) noexcept;
  void ShowDropDown(bool open) noexcept;
  // The drop-down is an application window named by the description.
  bool bPopupWindowMode() const noexcept { return !pszPopupWindow.empty(); }
  // The popup window opened with the combo's value and closed: the value
  // it returns selects its row. A failure is shown, or copied into the
  // caller's error object when one is given.
  void OpenPopupWindow(CXError* error) noexcept;
  void PlaceDropDown() noexcept;
  int32_t nGetDropDownHeight() noexcept;
  void ComputeDropDownPosition(int32_t width, int32_t* height, int32_t* x, int32_t* y, bool* above) noexcept;
  // The screen rectangle of the field's content area, which the drop-down
  // and the windows placed on the field are positioned by.
  void GetDropDownAnchorRect(platform::ui::Rect* out) noexcept;
  // What the native control reports: the list opens (7) or closes (8),
  // the typed text changed (5).
  int32_t OnNativeNotice(uint32_t code) noexcept;

  // Selection and value.
  void SelectRow(int32_t row) noexcept;
  void ResetValue(int32_t how) noexcept override;
  void UpdateTableCell() noexcept;
  void ResetDisplayedRow() noexcept { displayedRowText.clear(); }
  void DisplaySelectedRow() noexcept;
  void SyncSelectionFromText() noexcept;
  bool bIsEditOnly() noexcept;
  // A closed list of numbered rows that answers the chosen row's text
  // instead of its number.
  bool bReturnsValuesAsText() noexcept;
  // The type of its values: the typed text's, a row number's for numbered
  // rows, else text (the stored item of a bound list is only known row by
  // row).
  uint16_t nValueType() noexcept;
  void GetValue(CTypedValue* out) noexcept;
  virtual void SetValue(const CTypedValue& value) noexcept;
  // The list part takes the value (its row selected, or the value kept
  // while the rows are not read yet).
  void SelectRowByValue(const CTypedValue& value, uint32_t flags) noexcept;
  // What the closed field shows: the value kept for rows not read yet, or
  // the current row's text.
  void GetDisplayedValue(CTypedValue* out) noexcept;
  const std::u16string& DisplayedRowText() const noexcept { return displayedRowText; }
  void OnRowChosen(CListBox* list, int32_t reason) noexcept override;
  // A press beside the open list closes it (reason 1) and goes on to the
  // window under it, unless that window is the combo's own.
  void OnPressedOutside(CListBox* list) noexcept override;
  bool bResendsOutsidePress(platform::ui::Hwnd under) noexcept override { return !bOwnsWindow(under); }
  // The sorted list's current row is shown again.
  void OnRowsSorted(CListBox*) noexcept override { DisplaySelectedRow(); }
  void NotifySelectionChange(int32_t reason) noexcept;
  void OnEditChange() noexcept;

  // Rows.
  virtual int32_t nAddRow(const std::u16string& text, uint32_t flags) noexcept;
  virtual void ModifyRow(int32_t row, const std::u16string& text) noexcept;
  void DeleteRow(int32_t row) noexcept;
  void DeleteAllRows() noexcept;
  // A row by value with the list's search flags, from a row on.
  virtual int32_t nFindRow(const CTypedValue& value, uint32_t flags, int32_t start) noexcept;
  virtual int32_t nFindRowForText(const std::u16string& text) noexcept;
  // The first row that starts with the text, blanks trimmed, in any case.
  virtual int32_t nFindRowByText(const std::u16string& text) noexcept;
  int32_t nSelectByPrefix(const std::u16string& text) noexcept;
  virtual void GetRowText(int32_t row, std::u16string* out) noexcept;
  // Whether the drop-down takes the list's width when no size was set.
  virtual bool bDropDownFitsList() noexcept { return bDropUsesListWidth != 0; }
  // Its modification or selection event runs, or the field's entry.
  bool bInEvent() noexcept override { return bNotifying != 0 || CCompanionField::bInEvent(); }
  // A row inserted, moved or swapped: the selected row follows its row.
  // In popup-window mode the rows keep their order.
  void InsertRow(const std::u16string& text, int32_t position) noexcept;
  bool bInsertRow(const std::u16string& text, int32_t position) noexcept override {
    InsertRow(text, position);
    return true;
  }
  void MoveRow(int32_t from, int32_t to) noexcept;
  void SwapRows(int32_t a, int32_t b) noexcept;
  // A row text carrying an embedded key marks the rows as keyed.
  void NoteRowKey(const std::u16string& text) noexcept;
  // The row of a value selected (a fixed combo of own rows adds the value
  // as a row when none has it); false for a value without type.
  bool bSelectRowByValue(const CTypedValue& value) noexcept;

  // Keys and typing.
  // Only an enabled combo in the active state takes keys, characters and
  // openings.
  bool bTakesInput() noexcept { return nState == kActive && bIsEnabled(); }
  int32_t OnKeyDown(uint32_t key, uint32_t keyData) noexcept;
  void RestoreTextBeforeDrop() noexcept;
  void AutoComplete() noexcept;
  void MergeTypedCase(const std::u16string& typed, const std::u16string& shown) noexcept;
  // The native edit's text and selection.
  std::u16string EditText() noexcept;
  void SetEditText(const std::u16string& text) noexcept;
  void SetEditSelection(int32_t start, int32_t end) noexcept;
  void GetEditSelection(int32_t* start, int32_t* end) noexcept;
  // The start or the end of the native edit's selection.
  int32_t nEditSelectionEdge(bool end) noexcept;
  // While the combo itself puts a text into the edit.
  bool bSettingText() const noexcept;
  // The messages of the combo's window and of its native edit seen before
  // they are handled; handled set when the combo took the message.
  void PreTranslateMessage(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam,
                           int32_t* result, int32_t* handled) noexcept;
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;

  // The input history and the saved state: the text left in the field
  // joins the history, which the window's opening loads back with the
  // drop-down's saved size.
  bool bInputHistoryEnabled() noexcept;
  void SaveInputHistory() noexcept;
  void LoadInputHistory() noexcept;
  void LoadDropSize() noexcept;
  // The drop-down's size once it changed, when it is kept and the window's
  // flags (bit 0 clear) let it be saved; then the field's own state and
  // the histories kept.
  void SaveDropSize(uint32_t flags) noexcept;
  void SaveClosingState(uint32_t flags) noexcept override;
  // The saved state of the window's opening: the input history of an
  // editable combo and the selection history, each when kept.
  void LoadState() noexcept;
  // The selection history: rows chosen recently, kept by the list part as
  // its history band and saved as their texts.
  bool bSelectionHistoryEnabled() noexcept;
  void AddToSelectionHistory() noexcept;
  void SaveSelectionHistory() noexcept;
  void LoadSelectionHistory() noexcept;
  // The entries the band keeps for the list part's page rows.
  int32_t nSelectionHistoryLimit() noexcept;
  // The remembered value: beside it the displayed value, so a value is
  // put back only while it shows as it did (false: the value of before
  // stays). A value put back runs no event; one refused runs the event of
  // the value kept.
  bool bLoadValue(const std::u16string& saved) noexcept;
  void SaveDisplayedValue() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;
  void OnValueRestored() noexcept override;
  std::u16string DisplayedValueText() noexcept;
  bool bOnLeave() noexcept override;
  void RestoreState() noexcept override;
  std::u16string GetChecksumText() noexcept override;

  // The automatic context menu: remember the value, sort the rows, clear
  // the input history.
  static constexpr uint32_t kCommandRemember = 31938, kCommandSort = 32020, kCommandClearHistory = 31927,
                            kCommandHistorySwitch = 31939, kCommandClearSelectionHistory = 31928;
  bool bInTable() noexcept;
  bool bHasAutoOptions() noexcept override;
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override;
  bool bRunCommand(uint32_t command) noexcept override { return bOnContextCommand(command); }
  // The commands of the menu; false for a command that is not the combo's.
  bool bOnContextCommand(uint32_t command) noexcept;
  bool bSortFromMenu() noexcept;
  void SortRows() noexcept;
  void ClearInputHistory() noexcept;
  // The input history switched by the user, and read back when the window
  // opens.
  void SwitchInputHistory() noexcept;
  void LoadOptions() noexcept;

  // Properties: value (1), kind code (2), rows (66), displayed value
  // (46), options (65), null when no row (266).
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty27(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty66(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty66(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty68(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty68(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty266(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty266(CTypedValue* out) noexcept override;
  // The edit part's properties: the context menu (6, also the combo's),
  // mask (16), largest length (17), selection end (23) and start (28),
  // input mode (139), hint (153), selected text (160); the list part's
  // image properties (107, 109) when it shows images.
  ILanguageObject* SetProperty6(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty16(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty17(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty17(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty23(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty23(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty28(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty28(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty107(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty107(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty109(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty109(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty139(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty139(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty149(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty153(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty153(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty160(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty160(CTypedValue* out) noexcept override;
  // The list part's own properties, read and written on it: the source
  // (48), the browse item (49 written), the displayed (50 read) and stored
  // (51) items, memory list (58), the search value (62) and option (63),
  // row height (81), sort options (154), content (164) and fill mode
  // (174); the selected row's stored value (96).
  ILanguageObject* SetProperty48(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty48(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty49(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty50(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty51(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty51(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty58(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty58(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty62(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty62(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty63(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty63(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty81(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty81(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty96(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty154(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty154(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty164(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty164(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty174(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty174(CTypedValue* out) noexcept override;

  // Description fields and state (see the description's order).
  int32_t nButtonWidth = 15;
  int32_t bEditable = 1;
  CListBox* pList = nullptr;
  CEdit* pEdit = nullptr;
  int32_t bAutoComplete = 1;
  std::u16string pszTyped;
  int32_t bCompleteCase = 1;
  int32_t bDropUsesListWidth = 0;
  int32_t bNullWhenNoRow = 0;
  int32_t bPressed = 0, bPushedState = 0;
  int32_t bDroppedDownFlag = 0;
  int32_t bListNotFilled = 1;
  int32_t bOpenCancelled = 0;
  int32_t nSelectedRow = -1;
  CTypedValue valueBeforeDrop;
  int32_t bForwardingChar = 0;
  std::u16string pszPopupWindow;
  int32_t bNotifying = 0;
  int32_t bClosing = 0;
  int32_t bKeepDropSize = 1, bRememberDropSize = 1;
  int32_t bDropSizeSet = 0, nDropWidth = 0, nDropHeight = 0, bDropSizeChanged = 0;
  int32_t bInputHistory = 0, bSelectionHistory = 0, bSelectionHistoryChanged = 0;
  std::u16string pszInputHistory;
  int32_t bInputHistoryChanged = 0;
  // The user typed into the edit since the field was entered.
  int32_t bEditModified = 0;
  int32_t bRowValueIsText = 0;
  int32_t bRowsHaveKeys = 0;
  int32_t bFullScreenDrop = 1;
  CFullScreenDropDown* pFullScreenWindow = nullptr;
  int32_t bImageList = 0;
  std::u16string pszTextBeforeDrop;
  int32_t bTextBeforeDropSaved = 0;
  int32_t nExtraOption = 0;

 protected:
  ~CComboBox() override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  void BindListWindow() noexcept;
  void MakeFullScreenWindow() noexcept;
  void ShowFullScreenDrop() noexcept;
  void PlaceFullScreenList() noexcept;
  void MoveListPart(platform::ui::Hwnd list, const platform::ui::Rect& rect) noexcept;
  void BindEditWindow() noexcept;
  void ApplyTextFont() noexcept;
  void LayOutEdit() noexcept;
  // Moves in the rows with a key, the drop-down placed first.
  void MoveInRows(uint32_t key, uint32_t keyData) noexcept;
  void SaveTypedText() noexcept;
  void AddSettingsMenu(platform::ui::Hmenu menu) noexcept;
  int32_t nForwardCharacter(uint32_t character, int32_t keyData) noexcept;
  bool bMovesFocusOnSmartphone(uint32_t key) noexcept;
  void RunClosingEvent(int32_t reason) noexcept;
  void Repaint() noexcept;

  // The selected row's text, as the closed field shows it.
  std::u16string displayedRowText;
  int32_t settingText_ = 0;
  bool valueLoaded_ = false;
};

// Installs the combo box as the creator of its kind in the control factory.
void InstallComboBoxKind() noexcept;
