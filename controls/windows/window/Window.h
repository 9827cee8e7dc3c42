#pragma once
// CWindow: the object behind every window (form) of the application, control
// kind 1 of the control factory. It is a field that holds the field list of
// its window, its titles, its loop owner and wait counter, its code context
// and the flags its opening, modal run and closing go through.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/WindowPart.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/windows/styles/StyleWords.h"

class CBinaryStream;
class CXError;
class CImageFrame;
class CImageInterface;
class CMenu;
class CMenuItem;
class CStatusBarHook;
class CButton;
class CFieldGroup;
struct MarkupImageEntry;
class CMemoryCensus;

// The hook the application or a window installs around event code: told the
// object's name, the event number and the window's hook context.
using EventHookFunction = void (*)(const char16_t* name, uint32_t event, void* context);

// The active sub-element of a window (a pane, a group): it reports the
// field of its active part.
class IActiveElement {
 public:
  virtual CField* pActivePartField() noexcept = 0;

 protected:
  ~IActiveElement() = default;
};

class CWindowEventHandler;
class CWindowInterface;

class CWindow : public CField, public CWindowFieldList, public IWindowPart {
 public:
  static constexpr uint32_t kControlType = 1;
  static constexpr int32_t kNoMaximumSize = 20000;
  static constexpr int32_t kDefaultDpi = 96;
  // Where a window parked off screen stands (both coordinates).
  static constexpr int32_t kParkedAt = -4000;
  static constexpr uint32_t kMsgLoopOwnerClosed = 8877;
  // Opening positions.
  enum OpenPosition : int32_t {
    kAtStoredPosition = 0,
    kOffsetFromParent = 1,
    kScreenCentre = 2,
    kOwnerCentre = 3,
    kAtStoredPosition2 = 4,
    kParkedOffScreen = 5
  };
  // Border styles.
  enum BorderStyle : int32_t { kDialogFrame = 0, kThinBorder = 1, kNoBorder = 2, kSunkenFrame = 3 };

  static constexpr uint32_t kMenuKind = 55;
  static constexpr uint32_t kDescriptionKind = 2;

  CWindow() noexcept;

  // Reads a whole window description; a failure leaves the library's
  // pending error set, which the caller checks.
  void Load(CBinaryStream& stream) noexcept;
  // The window part, its menus and the item some versions store after
  // them; gives the part's version and the value of its item 57.
  void ReadWindowPart(CBinaryStream& stream, int32_t* version, int32_t* item57) noexcept;
  // The described client size from the window size, and back.
  void ComputeClientSize() noexcept;
  void AdjustSizeFromClient() noexcept;
  // The client size of the current outer size, less the frame of the styles.
  void UpdateClientSize() noexcept;
  // The styles the window's system window takes, added to `style` and
  // `exStyle`; the window part's style step is this.
  void ComputeStyles(uint32_t* style, uint32_t* exStyle) noexcept;
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override { ComputeStyles(style, exStyle); }
  // Re-applies the computed styles and frame to the live system window,
  // after one of the flags they come from changed.
  void UpdateStyles() noexcept;

  // Opening, in the order the opening request calls them.
  // Binds the context handed over by the opener; a use the window counted
  // of its former context is given back.
  void SetDatabaseContext(void* context) noexcept;
  // The context of the window's code: the parent's or the application's,
  // counted as used by the window, or a copy of it made by the database
  // engine's manager for a window with a context of its own.
  void SetupDatabaseContext() noexcept;
  void CreateIndependentContext() noexcept;
  // The context is told that the window's code no longer uses it.
  void ReleaseContextUse() noexcept;
  // The database context the window's fields and code work with.
  void* pGetDefaultDataSource() noexcept override;
  // Makes the system window and the fields' windows; false with the
  // pending error set.
  bool CreateSystemWindow(bool modal) noexcept;
  platform::ui::Rect ComputeCreateRect() noexcept;
  // The fields' initialisation code, then the window's: false when it failed.
  bool RunInitCode(CXError* error) noexcept;
  // Refresh, remembered values, events 234 and 34, showing and activation.
  void RunOpening() noexcept;
  // Each field held by the window itself runs its initialisation step,
  // until the window goes.
  void InitFields() noexcept;
  void Show() noexcept;
  // The handheld presentation of nHandheldMode (0: none).
  void ApplyHandheldMode(bool withCommandBar) noexcept;
  bool bInFullScreenChain() noexcept;
  void SetVisible(bool visible) noexcept;
  // The visible property of a window shows or hides it as a window.
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  // The caption of a window is its title.
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  void ShowPlaneFields(int32_t plane) noexcept;
  // The window's own properties (window/WindowProperties.cpp): the title
  // (1, 32), the background colour (18), the parked state (19), the current plane (33), the return value
  // (42), two free texts (45, 46), the option bits (62), the alias (64), the
  // status bar (112), moving by the background (123), the scroll area (181).
  static constexpr int32_t kStateParked = 16;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty17(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty17(CTypedValue* out) noexcept override;
  // The background colour: -3 brings back the one of the native window's
  // creation, -2 the default; no colour reads as -1.
  ILanguageObject* SetProperty18(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty18(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty19(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty19(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty32(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty32(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty33(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty33(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty42(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty42(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty45(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty45(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty46(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty62(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty62(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty64(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty64(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty112(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty112(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty123(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty123(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty181(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty181(CTypedValue* out) noexcept override;
  // 16 while parked off screen, else the field's state.
  int32_t nGetState() noexcept;
  // Parks the window off screen (its position kept) or brings it back.
  void Park(bool parked) noexcept;
  // Replaces the project name markers with the project's title.
  void SetTitle(const std::u16string& text) noexcept;
  CField* pGetDefaultButton() noexcept;
  void PickDefaultButton() noexcept;
  void GlideCursorToDefault() noexcept;

  // The scroll area (a virtual size taller than the client area): active
  // with a code context and scroll bars, for a window that is not bare.
  bool bScrollAreaActive() const noexcept;
  // The vertical bar's range; false (and no bar) when the page holds it all.
  bool bSetScrollRange(int32_t bar, int32_t total, int32_t page) noexcept;
  void InitScrollArea() noexcept;
  void UpdateScrollBars() noexcept;
  // Moves the fields and the pixels by (-dx, -dy).
  void ScrollContent(int32_t dx, int32_t dy) noexcept;
  void ScrollFieldIntoView(CField* field) noexcept;
  // A new scroll area size (-1 keeps a side): the content scrolls back to
  // the origin and the vertical bar follows the new height.
  void SetScrollArea(int32_t width, int32_t height) noexcept;

  // The status bar: the platform's status window while the window has one.
  void SyncStatusBar() noexcept;
  // The status bar's window comes last, above the fields, while the window
  // has a status bar.
  void ListChildWindows(std::vector<platform::ui::Hwnd>& children) noexcept override;
  // The flag stored; a live window gains or loses its status bar and is
  // laid out again; the styles and frame are refreshed in every case.
  void SetStatusBarShown(bool shown) noexcept;
  void SetStatusText(const std::u16string& text, bool keep) noexcept;
  int32_t nStatusBarHeight() noexcept;

  // The background image (WindowBackground.cpp): (re)loaded from
  // pszImageName, shown as the appearance's first image settings say or
  // through the image frame; drawn with its origin at (dx, dy) within the
  // clip (none: the device context's clip box); painted under a rectangle
  // of the client area onto a device context whose origin is the
  // rectangle's corner.
  void LoadBackgroundImage() noexcept;
  // The image (its reference taken over; null: none) becomes the
  // background image, shown as the settings say.
  void UseBackgroundImage(CImageInterface* image) noexcept;
  CImageInterface* pBackgroundPictureOf(CTypedValue& value) noexcept;
  void ReleaseBackgroundImage() noexcept;
  void ApplyBackgroundSettings() noexcept;
  bool SetBackgroundImageAndMode(const std::u16string& name, uint32_t mode) noexcept;
  void DrawBackgroundImage(platform::ui::Hdc dc, int32_t dx, int32_t dy, const platform::ui::Rect* clip) noexcept;
  void PaintBackgroundUnder(platform::ui::Hdc dc, const platform::ui::Rect& rect) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  struct BackgroundShowing {
    uint32_t mode, secondMode;
    int32_t columns, rows;
  };
  bool bGetBackgroundShowing(BackgroundShowing* out) noexcept;
  void SetBackgroundDisplayMode(uint32_t mode) noexcept;
  CImageInterface* pBackgroundImage() const noexcept { return pImage; }
  ILanguageObject* SetProperty51(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty51(CTypedValue* out) noexcept override;
  // The erase (window/WindowErase.cpp): the background colour goes only
  // where the image leaves the client area above the status bar uncovered.
  bool bNeedsErase() noexcept;
  void PaintImageBands(platform::ui::Hdc dc) noexcept;
  void PaintAppearance(platform::ui::Hdc dc) noexcept override;
  // The image's display mode (0: no image) and whether it is at least as
  // large as the client area.
  uint32_t nBackgroundPictureKind() noexcept;
  bool bPictureCoversClient() noexcept;
  // After a resize by (dw, dh) from the described size: the client area
  // (grown by the growth) when the image's place or size follows it.
  bool bBackgroundRepaintRect(int32_t dw, int32_t dh, platform::ui::Rect* rect) noexcept;
  void OnFieldsResized(int32_t dw, int32_t dh) noexcept;
  // The background colour over a rectangle; nothing when it is transparent.
  void FillBackground(platform::ui::Hdc dc, const platform::ui::Rect& rect) noexcept;
  // The bar's rectangle at the client area's bottom; answers its height.
  int32_t nStatusBarRect(platform::ui::Rect* rect) noexcept;
  platform::ui::Hwnd hStatusBar() noexcept override { return hStatusWindow; }
  bool bHandleNotYetShown() noexcept override { return hWnd() && !bShown; }
  // The gauge mode of the status bar: a gauge and a text side by side in
  // place of the platform's status window (statusbar/StatusGauge.cpp). The
  // update answers 0 when nothing changed or the window has no status bar;
  // a colour other than kNoGaugeColour becomes the bar's.
  static constexpr uint32_t kNoGaugeColour = 0xFBADC0DE;
  void EnterGaugeMode() noexcept;
  int32_t UpdateGauge(int32_t value, int32_t maximum, const std::u16string& text,
                      uint32_t colour = kNoGaugeColour) noexcept;
  void LayoutGaugeMode(bool first) noexcept;
  void EndGaugeMode() noexcept;
  CField* pStatusGauge = nullptr;      // one reference; null outside the mode
  CField* pStatusGaugeText = nullptr;  // one reference; null outside the mode

  // The window part the application asks of its listed windows (when it
  // closes them all, or repaints the visible ones).
  platform::ui::Hwnd hGetWindowHandle() noexcept override { return hWnd(); }
  bool bIsHiddenByOwnFlag() noexcept override { return !bVisible; }

  // Binds the window to a new code context made below the parent window's
  // code context, else below `machine` (the machine's context that opens
  // it), of kind 1 for a child or popup window, else 2, and 8 for the
  // machine's preview and wait windows opened by another thread than the
  // user interface's; a bare window gets none. False, with the error, when none could be
  // made.
  bool bCreateCodeContext(void* machine, bool child, CXError* error) noexcept;
  // The window's code context, and the own context of every field that
  // has another one, find the fields by name afresh.
  void RefreshCodeContextFields() noexcept;

  // Remembered values and saved states of the fields, restored on opening.
  void RememberField(CField* field) noexcept override;
  void RestoreRemembered() noexcept;
  void RestoreSavedState() noexcept;
  void OnOpenedRestore() noexcept;
  // Event 234; false when the window died in it.
  bool bRunOpenedEvent() noexcept;

  // The modal run: returns when the window's loop has ended (and the loop
  // of a window it passed its loop to).
  int32_t RunModal() noexcept;
  void GetMessageLoop() noexcept;
  void PeekMessageLoop() noexcept;
  bool bIdleStep(const platform::ui::Message& message) noexcept;
  CWindow* pMakeApplicationCurrent() noexcept;
  // Activation: the window becomes the application's current window (the
  // previous one runs its focus-lost event, this one its focus-gained
  // event) and its current field gets the focus again. bMakeCurrent is
  // true when the window is the current one afterwards.
  bool bMakeCurrent() noexcept;
  void OnActivated() noexcept;
  CWindow* pFindWaitingWindow() noexcept;
  static void TransferLoopOwner(CWindow* from, CWindow* to) noexcept;
  // Itself by its own name, else (kind 1, a child) its field of that name,
  // a column of one of its tables, a group, then an element of its menus.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // A popup menu by its name, an element of the main menu (the main menu
  // itself included), then one of a popup menu; the main menu's help option
  // is known by a reserved name that stands for the window. Null: none.
  ILanguageObject* pFindMenuElement(const char16_t* name) noexcept;
  // The runtime's own windows, known by name: the message, question and
  // dialog boxes (case ignored), and the assertion, error and exception
  // displays (case and accents ignored).
  bool bIsMessageWindow() noexcept;
  bool bIsDisplayWindow() noexcept;
  // The message box window alone (case ignored).
  bool bIsMessageBoxWindow() noexcept;
  // The question and dialog box windows (case ignored): the windows of
  // the project's own that a timed box counts down on.
  bool bIsQuestionOrDialogBoxWindow() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The window's appearance: its description of two images around a frame.
  MadeAppearance CreateAppearance() noexcept override;

  // The name known outside: the alias unless empty or "ALIAS_..."; else
  // the window's own name.
  const char16_t* pszExternalName() noexcept;
  // The alias unless empty, else the window's name (windows are found by it).
  const char16_t* pAliasOrName() noexcept;
  // The name shown for the window: the alias unless empty, else its name.
  void GetDisplayName(std::u16string& name);
  // The title as a text value.
  CTypedValue GetTitleValue() const noexcept;
  const char16_t* pTitleText() const noexcept { return pszTitle.c_str(); }
  // A bare window has no code context and ignores the application's styles.
  bool bIsBare() const noexcept { return bBareWindow != 0; }
  // The message that names the window's kind in error texts.
  uint32_t nKindMessage() const noexcept;
  uint32_t nTypeNameMessage() noexcept override { return nKindMessage(); }
  // The window's two event lists, each ended by -1.
  const int32_t* pElementList0() noexcept override;
  const int32_t* pElementList1() noexcept override;
  // The current field while it is still one of the window's fields (or in
  // the list of one of them), else null.
  CField* pGetCurrentField() const noexcept;
  // The image list by index (window/WindowImageList.cpp): the language's
  // images, and those the captions' markup loaded by name. AddListImage
  // loads into an entry (columns x rows cells) through the window's image
  // loading; 1 when the image loaded.
  std::vector<MarkupImageEntry> Images;
  std::vector<MarkupImageEntry>* pMarkupImages() noexcept override { return &Images; }
  int32_t AddListImage(uint32_t index, const std::u16string& name, int32_t columns, int32_t rows) noexcept;
  // The window has the focus again: its live current field takes it back;
  // without one, a modally running window gives it to its first field.
  void OnFocusReceived() noexcept;
  // The tooltip popup, made again when its system window has gone.
  CToolTipPopup* pGetToolTip() noexcept override;
  // Opened without modal run for a host program (KSE_bOuvre2): the host
  // may run it modally later, once.
  uint32_t bHostReference = 0;
  // The modal group: a window keeps its loop owner's loop alive. Nothing
  // for a window kept out of the application's list.
  void EnterWait() noexcept;
  void LeaveWait() noexcept;
  // The forced owner handle, else the parent window's system window, else 0.
  platform::ui::Hwnd hGetOwnerWindow() noexcept;
  // A command code (29900-32115) is allowed while none of its bits is set
  // in the window's style words, nor (unless bare) in the application's
  // switched-off features; setting it allowed clears its bits, else sets them.
  bool bCommandAllowed(uint32_t code) const noexcept override;
  void SetCommandAllowed(uint32_t code, bool allowed) noexcept;
  // Signature text of the window's geometry and identity.
  std::u16string FormatSignature() noexcept;
  // Requests of kind 0 always; any other once the initialisation code was started.
  bool bAcceptsRequest(uint32_t kind) const noexcept { return kind == 0 || bInitStarted != 0; }
  // The field the active element reports for its active part; null
  // without an active element.
  CField* pGetActiveField() noexcept { return pActiveElement ? pActiveElement->pActivePartField() : nullptr; }
  // Updates the window at once, then each field, while the window exists.
  void RefreshAll() noexcept;
  // A new client size: the window's outer size is read again and its
  // anchored fields follow the growth since the described size.
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  // The resize pass: nothing while frozen; the client size, the anchored
  // fields and the status bar follow the outer size.
  void OnResized() noexcept;
  // Set when the system window is made: the first resize pass tells every
  // field before and during its first layout, clears it, then tells after.
  uint32_t bFirstLayoutPending = 0;
  void FinishFirstLayout() noexcept;
  // Moves the system window, or stores the position without one.
  void MoveTo(int32_t x, int32_t y) noexcept;
  // The frozen flag of the window and of every field of Fields.
  void SetFreeze(bool frozen) noexcept;
  // Fields registered with the window (also those inside panes and groups).
  void AddField(CField* field, uint32_t flags = 0) noexcept override;
  bool bRemoveField(CField* field, uint32_t flags = 0) noexcept override;
  // The field leaves the window while the window lives: its popup menus and
  // its system window go, the window forgets it as its current or previous
  // field (the focus moves on from a current one), its container lets go
  // of it and the code contexts find the fields by name afresh.
  void DetachField(CField* field) noexcept;
  // The window's objects to a callback (memory/): mode 0 everything, 1
  // without the window and its main menu object, 2 the window and its main
  // menu only.
  enum ObjectWalk : int32_t { kAllObjects = 0, kInnerObjects = 1, kWindowAndMenu = 2 };
  void ForEachObject(const std::function<void(CField*)>& callback, int32_t mode) noexcept;
  // Every field of Fields of that name (all of them for an empty name), in
  // order, runs the step; the first that answers false stops the walk,
  // which then answers false.
  bool bForEachMatchingField(std::u16string_view pattern, const std::function<bool(CField&)>& step) noexcept;
  // The window, then each of its objects, to the machine's memory census.
  static constexpr uint64_t kWindowObjectSize = 1840;
  void ReportMemory(const CMemoryCensus& census) noexcept;
  // A field of the window changed (kind 1: by the user).
  virtual void OnFieldChanged(CField*, int32_t) noexcept {}
  // Tells the field's window, unless it is closing, that the user changed the field.
  static void TellFieldChangedByUser(CField* field) noexcept;

  // The window's messages go to its event handler first (made on first
  // need); its destruction is the window's own.
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  CWindowEventHandler* pEventHandler() noexcept;
  // A new companion of the kind for the window, the caller's to delete: the
  // event handler for kind 1, null for every other kind (and when memory
  // runs out).
  static constexpr int32_t kEventHandlerKind = 1;
  CWindowEventHandler* pCreateCompanion(int32_t kind) noexcept;
  // The window follows the stylus when dragged.
  uint32_t bMovableByDrag = 0;

  // The event hook of the window, replacing the application's; null: none.
  EventHookFunction pEventHook = nullptr;
  void* pHookContext = nullptr;

  uint32_t bLoaded = 0;
  std::u16string pszDescTitle, pszTitle, pszSpare;
  int32_t nOpenPosition = kOwnerCentre;
  int32_t nDescValueA = 0;
  CTypedValue vReturnValue;
  // The values the opening call gave, which the window's initialisation
  // code receives as its parameters (then they are let go).
  std::vector<CTypedValue> OpenArguments;
  CWindow* pParentWindow = nullptr;
  CWindow* pLoopOwner = nullptr;
  int32_t nWaitCount = 0;
  int32_t nBehaviourWord = 0;
  void* pDatabaseContext = nullptr;
  uint32_t bIndependentContext = 0, bOwnsContextUse = 0;
  std::u16string pszImageName, pszImageName2;
  uint32_t bStatusBar = 0, bTitleBar = 1, bSystemMenu = 1, bMinimizeBox = 1, bMaximizeBox = 1, bScrollBars = 0,
           bResizable = 1;
  int32_t nDescValueB = 0;
  uint32_t bHelpButton = 0;
  int32_t nDescValueC = 1;
  std::u16string pszAliasName;
  int32_t nBehaviourWord2 = 0;
  int32_t nBorderStyle = kDialogFrame;
  int32_t nClientWidth2 = 0, nClientHeight2 = 0, nClientWidth3 = 0, nClientHeight3 = 0;
  uint32_t bHasImageFrame = 0;
  CImageFrame* ImageFrame = nullptr;  // owned, read when described
  CImageInterface* pImage = nullptr;   // the background image, one reference
  std::u16string pszDescStringB, pszDescStringC, pszDescStringD, pszDescStringE, pszDescStringF, pszDescStringG;
  uint32_t bDoneButton = 0, bMoveCursorToDefault = 0, bNoDefaultBackground = 0;
  int32_t nDescValueF = 0, nDescValueG = 0, nDescValueH = 0, nDescValueI = 0;
  platform::ui::Rect rcDesc{};
  // The main menu and the popup menus (kind 55), one reference each.
  CField* MenuBar = nullptr;
  std::vector<CField*> PopupMenus;
  // The bar that shows the main menu, made with the system window (0: none).
  platform::ui::Hwnd hMenuBar = 0;
  // The popup menu tracked last, with a reference, until a command takes it.
  CField* pPendingPopup = nullptr;
  // Releases the menus, which then know no window.
  void ReleaseMenus() noexcept;
  // Lets go of the first popup menu whose name compares equal (case and
  // accents ignored); false when no popup menu has the name.
  bool bRemovePopupMenu(const char16_t* name) noexcept;
  // The name of the popup menu at a 0-based position; null past the end.
  const char16_t* pszPopupMenuNameAt(uint32_t position) const noexcept;
  // The menu read first is the main menu: its items are the bar's.
  void TakeMainMenu() noexcept;
  // The main menu's bar, when the window has a main menu.
  void CreateMenuBar() noexcept;
  // Every field's described and current place moves down by dy (a command
  // bar above them); their reference places become the described ones.
  void ShiftFields(int32_t dy) noexcept;
  // Whether the main menu holds items (its bar then takes room).
  bool bMenuHasItems() noexcept;
  // The main menu's system menu, made on first need; 0 for a bare window
  // or a main menu without items.
  platform::ui::Hmenu hGetMenu() noexcept;
  // The main menu, then the popup menus.
  std::vector<CMenu*> Menus() const;
  // The first popup menu of this name (null: none); the loose search drops
  // a leading '+', else a trailing one, first.
  CMenu* pFindPopupMenu(const char16_t* name) const noexcept;
  CMenu* pFindPopupMenuLoose(const std::u16string& name) const noexcept;
  // The popup menus of a window shown inside a field of another window go
  // over to that window: bound to the field, numbered above the other
  // window's commands, none left here. The first name the other window
  // already has becomes the pending error 10136 once all have moved.
  void MovePopupMenusTo(CWindow* other, CField* owner) noexcept;
  // The field of Fields, but `except`, whose popup menu is this menu.
  CField* pFindPopupMenuOwner(CMenu* menu, CField* except) noexcept;
  // The popup menus bound to the field or to a field inside it: one that
  // another field still shows is bound to that field, the others go.
  void RemovePopupMenusOf(CField* field) noexcept;
  // The element of the main menu, else of the first popup menu, with the id.
  CMenuItem* pFindMenuElementById(uint32_t command) const noexcept;
  // The largest command id of the main menu and the popup menus.
  int32_t nHighestCommandId() const noexcept;
  // The system menu of the popup menu of that name, made on first need
  // (0: none); a field's context menu takes its options from it.
  platform::ui::Hmenu hFindNamedMenu(const std::u16string& name) noexcept override;
  bool bHasPopupMenuNamed(const std::u16string& name) noexcept override { return pFindPopupMenuLoose(name); }
  std::u16string PopupMenuNameOfId(uint32_t id) noexcept override;
  // Menu commands: the option of the main or a popup menu runs for the
  // target; a sub-menu's command opens it above its bar button.
  bool bRunMenuOption(CField* target, uint32_t command) noexcept override;
  void SetPendingPopup(CField* menu) noexcept override;
  bool bRunPendingPopup(CField* target, uint32_t command) noexcept override;
  bool bHoldsMenu(platform::ui::Hmenu menu) noexcept override;
  int32_t nMenuOptionWithShortcut(platform::ui::Hmenu menu, uint32_t key) noexcept override;
  // Keys (keys/): every key-down of the window, or of a field of it that
  // does not keep the key, passes through OnKeyDown first: 1 when the
  // window took the key, 0 when the control is to process it.
  bool bWindowTakesKey(uint32_t key, int32_t lParam) noexcept override;
  int32_t OnKeyDown(uint32_t vk, int32_t lParam, uint32_t flags) noexcept;
  bool bDispatchShortcut(uint32_t key) noexcept;
  // Whether a field of the window has the virtual key, with the modifiers
  // held now (Alt: bit 29 of the flags), as its shortcut; shown or not.
  bool bHandlesShortcut(uint32_t vk, uint32_t flags) noexcept;
  // The shortcut search in the current pane of every shown pane container
  // of the window (null: no field of those panes has the key).
  CField* FindShortcutFieldInPanes(uint32_t key, uint32_t flags) noexcept;
  bool bDispatchAccelerator(uint32_t key) noexcept;
  // An option found by its key: a top-level option of the bar with
  // sub-options opens its menu instead (false).
  bool bRunMenuOption(CMenuItem* option, uint32_t key) noexcept;
  bool bMoveFocus(bool backwards, bool ctrl) noexcept;
  bool bArrowsMoveFocus(CField* field, platform::ui::Hwnd focus, bool up) noexcept;
  // The window's one field when it is its only one and holds its children
  // inline (type 32): what a window shown inside another consists of.
  bool bSingleGroupChild(CField** part) noexcept;
  // Each edit field of Fields checks its content as when it is left; the
  // first that refuses it shows its error and takes the focus: false.
  bool bValidateEditFields() noexcept;
  // Closing (closing/): the sequence the close message runs (the window's
  // closing code may keep it open: *refused is then set, and a close asked
  // while one runs is refused too), the button Escape presses, the open
  // combo, and the countdown's stop on a key.
  static constexpr uint32_t kEventClosing = 2, kEventValidation = 40;
  void RunClosing(bool* refused) noexcept;
  // The program's close: the close message carries the close mark and the
  // window (compared, never followed), so the user's close request (event
  // 40) does not run. Sent on the window's own thread, posted from another.
  // CloseLater always posts it, then wakes the message loop: the code that
  // asked (it may be the window's own) ends first.
  void Close() noexcept;
  void CloseLater() noexcept;
  // The user's OK command: the validation event, then the validation
  // button's click, else the close.
  void CloseByUser() noexcept;
  CField* pFindValidationButton() noexcept;
  bool bHasValidationButton() noexcept { return pFindValidationButton() != nullptr; }
  // Commands of the window: the OK command closes it by the user (in a
  // handheld mode on a Pocket PC or Smartphone only when it came with a
  // notification code); the others go on as menu commands.
  bool bIsOkCommand(uint32_t wParam) noexcept;
  bool bMayClose(bool byDefault) noexcept;
  // Every open child window (not already closing) agrees to close; false on
  // a refusal or when this window's system window went meanwhile. A child
  // of another thread is told by message that it agreed.
  bool bChildrenMayClose() noexcept;
  // Once per window, when it closes or its system window goes: every field
  // keeps its state (its remembered value, a table's position...) unless
  // the window is not registered or bit 1 of nStateSaveFlags is set.
  void AnnounceClosing() noexcept;
  void SaveFieldStates() noexcept;
  void AnnounceClosingWithChildren() noexcept;
  static constexpr uint32_t kNoStateSave = 2;
  uint32_t nStateSaveFlags = 0;
  // The destruction of the system window: the countdown stops, a request
  // waiting to be handed on goes to the parent window, the window no longer
  // keeps its loop owner waiting and leaves the application's list.
  static constexpr uint32_t kMsgHandOnToParent = 1868;
  void OnDestroy() noexcept;
  // Modality: a window opened as a child disables its parent, the popups
  // the parent owns and the parent's enabled ancestors, and enables them
  // again when it closes; a window of another thread is asked by message.
  static constexpr uint32_t kMsgEnableRequest = 1891;
  // A focus the code asked for later (wParam: the field's system window):
  // given when that request still waits.
  static constexpr uint32_t kMsgFocusLater = 1893;
  uint32_t bOpenedAsChild = 0;
  std::vector<platform::ui::Hwnd> DisabledWindows;
  void DisableOthers(platform::ui::Hwnd parent) noexcept;
  void EnableDisabled() noexcept;
  int32_t OnEnableRequest(uint32_t enable) noexcept;
  // The child windows open below this one, counted on every ancestor: a
  // child window adds 1 up its chain when created and takes it back when
  // destroyed (`nOpenDescendants`).
  void CountOpenDescendant(int32_t step) noexcept;
  // Enables the system window unless a child window of its own is still
  // open (its count is above that of its child windows together).
  void UpdateEnabled() noexcept;
  CField* pFindCancelButton() noexcept;
  CField* pFindOpenCombo() noexcept;
  // The image another button of the window loaded for that state image
  // name, so that buttons share one loaded image (no reference added);
  // null when none has it, and always when `refused` is set.
  CImageInterface* pFindSharedButtonImage(const std::u16string& name, bool refused) noexcept;
  // The parent's child-closing event as this window closes (not for a
  // window opened as a child, nor while the parent runs that event for
  // another window): true when this window is still alive afterwards.
  static constexpr uint32_t kEventChildClosing = 177;
  uint32_t bNotifiesParent = 1, bRunningChildClosing = 0;
  bool bNotifyParentOfClose() noexcept;
  // Another window of the application opened from this one is enabled.
  bool bHasEnabledChild() noexcept;
  // A closing window activates its parent again.
  void GiveBackActivation() noexcept;
  // The parent window object while its system window, which owns this
  // one, lives; null else (the parent object may be gone).
  CWindow* pLiveParent() noexcept;
  // The timed close: the named button (none: the window) is pressed when
  // the delay has run out; the button shows the seconds left meanwhile.
  static constexpr uint32_t kCountdownTimer = 0x3fff;
  void StartCountdown() noexcept;
  void StopCountdown() noexcept;
  // 0 puts the button's own caption back.
  void ShowCountdown(int32_t seconds) noexcept;
  // False when the timer is not the countdown's.
  bool OnCountdownTimer(uint32_t id) noexcept;
  int64_t nCountdownSecondsLeft(uint32_t now) const noexcept;
  CButton* pCountdownButton() noexcept;
  void TellCountdownListener() noexcept;
  uint32_t bVerticalBarShown = 0, bRangeGuard = 0, bScrollAreaStarted = 0;
  int32_t nScrollX = 0, nScrollY = 0;
  platform::ui::Hwnd hStatusWindow = 0;
  CStatusBarHook* pStatusHook = nullptr;  // one reference
  std::u16string pszStatusText;
  uint32_t bStatusTextKept = 0;
  CWindow* pPreviousCurrent = nullptr;
  platform::ui::Hwnd hPreviousCurrent = 0;
  uint32_t bFirstWindowNotified = 0, bStateRestored = 0;
  CField* pDefaultButton = nullptr;  // not owned: one of Fields
  platform::ui::Rect rcCreate{};
  // The execution context of the window's code in the machine (one
  // reference); it is the window's interface to the machine.
  void* pCodeContext = nullptr;
  void* pCodeContextInterface() const noexcept { return pCodeContext; }
  // The current event record of that context.
  CurrentEventRecord CurrentEvent;
  int32_t nCodeElement = 0;
  int32_t nOpenDescendants = 0;
  uint32_t bRunsModally = 0, bInitStarted = 0, bInitDone = 0, bShown = 0, bShowing = 0, bClosing = 0,
           bDestroyed = 0, bDestroying = 0;
  int32_t nBehaviourFlag = 1;
  uint32_t bOpened = 0, bOpeningAnnounced = 0, bClosingAnnounced = 0;
  std::vector<CField*> Fields;  // one reference each
  std::u16string pszGroups;
  uint32_t bPainted = 0, bNotRegistered = 0;
  int32_t nImageMode = 1;
  int32_t nZOrder = 0;
  CField *pCurrentField = nullptr, *pPreviousField = nullptr;
  IActiveElement* pActiveElement = nullptr;  // not owned
  std::u16string pszHelpText;
  uint32_t bPopup = 0;
  int32_t nDpiX = kDefaultDpi, nDpiY = kDefaultDpi;
  uint32_t bLoading = 0;
  std::u16string pszCountdownButton;
  int32_t nCountdownDelay = 0;
  uint32_t idCountdownTimer = 0;
  int32_t nCountdownStart = -1;
  uint32_t bShowCountdown = 1;
  std::u16string pszCountdownCaption;  // the button's caption before the count
  uint32_t bBareWindow = 0;
  uint32_t nCreationColour = kNotYetKnownColour, nCreationColour2 = kNotYetKnownColour;
  uint32_t bNoActivate = 0;
  std::u16string pszOpenName;
  int32_t nHandheldMode = 0;
  CStyleWords Styles = DefaultStyleWords();
  int32_t nZoom = 0;
  // The name of the field a popup window was opened for (empty: none).
  std::u16string pszOpenerField;
  // Where the window stood before it was parked off screen.
  int32_t nSavedX = 0, nSavedY = 0;
  uint32_t nShowTick = 0;

  // Geometry beside the resize pass (window/WindowPopup.cpp and
  // window/WindowGeometryHelpers.cpp): a popup window opens beside the
  // field it was opened for, by the placement flags of its opening.
  uint32_t nPopupFlags = 0;
  platform::ui::Rect rcPopup{};
  // The field of the parent window the popup was opened for (the parent
  // itself when opened for it); null when it is gone or has no window.
  CField* pPopupAnchor() noexcept;
  // Moves `rect` (only its size counts) beside the anchor, fitted into the
  // screen unless the flags say otherwise; nothing without an anchor.
  void PlacePopup(platform::ui::Rect* rect) noexcept;
  // The window dragged larger by its bottom (edge 6) or right (edge 2)
  // edge: a scrolled content scrolls back first, never below 0.
  void OnSizingBottom(const platform::ui::Rect& rect, int32_t edge) noexcept;
  void OnSizingRight(const platform::ui::Rect& rect, int32_t edge) noexcept;
  // The visible field that can take the focus with the smallest top.
  bool bIsTopmostField(CField* field) noexcept;
  // The client height; with an active scroll area the taller of it and the area.
  int32_t nUsableHeight() noexcept;
  // The window's own area (rect or all), then the part of each shown field
  // the area covers; not while the window is hidden.
  void Invalidate(const platform::ui::Rect* rect, uint32_t flags) noexcept override;
  // A press at (x, y) of `parent` on the frame (not the client part) of a
  // shown field of that parent goes to the field as a press on its border,
  // relative to its outer corner: 1 when one took it.
  int32_t nForwardBorderClick(uint32_t wParam, int32_t x, int32_t y, platform::ui::Hwnd parent) noexcept;
  // A field of the window took the focus: the countdown stops, the field is
  // the current field (the one before it the previous), scrolled into view
  // in a scroll area; its outermost container field, then the window, run
  // event 17.
  void OnFieldFocus(CField* field, uint32_t flags) noexcept override;
  // The field becomes the current field, the one before it the previous.
  void NoteCurrentField(CField* field) noexcept;
  void GetScrollOrigin(int32_t* x, int32_t* y) noexcept override { *x = nScrollX, *y = nScrollY; }

 protected:
  ~CWindow() override;
  CField* pOwnerField() noexcept override { return this; }
  CWindowFieldList* pEnclosingList() noexcept override { return nullptr; }
  void OwnerLearns(CField* field) noexcept override { field->pWindow = this; }
  void OwnerForgets(CField* field) noexcept override { field->pWindow = nullptr; }

 private:
  void ReadScreenDpi() noexcept;
  void ReadMenus(CBinaryStream& stream) noexcept;
  CField* pReadMenu(CBinaryStream& stream) noexcept;
  void SettleClientSize() noexcept;
  // Releases the window's own references and empties the field list.
  void EmptyFields() noexcept;
  void TellFirstWindowShown() noexcept;
  void DropStatusWindow() noexcept;
  void ApplyStandardShellMode(bool withCommandBar) noexcept;
  void ShowCommandBar() noexcept;
  void ShowTitleAgain() noexcept;
  // On a device of the standard shell the task bar comes back when the
  // last full-screen window of a chain goes.
  void ShowTaskBarAfterFullScreen() noexcept;
  platform::ui::Rect FrameAround(const platform::ui::Rect& client) noexcept;
  void Cascade(platform::ui::Rect& rect) noexcept;
  // Shows and hides the fields for a plane coming after the previous one.
  void ApplyPlane(int32_t previous, int32_t plane) noexcept;
  static int32_t OnDestroyMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnEnableRequestMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnFocusLaterMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnCommandMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnActivateMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnPositionChangedMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  static int32_t OnNotifyMessage(CWindowObject* object, uint32_t wParam, int32_t lParam);
  CField* pFieldFromFocus() noexcept;
  std::unique_ptr<CWindowEventHandler> eventHandler_;

 public:
  // ---- Groups of fields (window/WindowGroups.cpp) ----
  // The window's group names, each followed by CR LF in pszGroups; a field
  // belongs to a group whose name stands in its own comma list (property
  // 79). Names compare with case and accents ignored.
  bool bHasGroup(const char16_t* name) noexcept;
  void AddGroup(const char16_t* name) noexcept;
  void RemoveGroup(const char16_t* name) noexcept;
  void RenameGroup(const char16_t* oldName, const char16_t* newName) noexcept;
  // The name at a 0-based position; null past the end.
  const char16_t* pszGroupAt(uint32_t position) noexcept;
  // The members: the fields of Fields with the columns of their tables (a
  // column belongs to the groups its cell names), then the menus' items.
  std::vector<ILanguageObject*> CollectGroup(const char16_t* name) noexcept;
  // A property given to every member (members without it are skipped),
  // and read from the first member that answers (false: none did).
  void SetGroupProperty(const char16_t* name, uint32_t property, CTypedValue* value) noexcept;
  bool bGetGroupProperty(const char16_t* name, uint32_t property, CTypedValue* out) noexcept;
  void SetGroupVisible(const char16_t* name, bool visible) noexcept;
  bool bGroupVisible(const char16_t* name) noexcept;
  bool bGroupHasProperty24(const char16_t* name) noexcept;
  // The state of the group's first field of Fields; 0 when none.
  int32_t nGroupState(const char16_t* name) noexcept;
  // The fields (of a group) back to their initial value; the mode of the
  // language's reset is passed on.
  void ResetFields(int32_t mode) noexcept;
  void ResetGroup(const char16_t* name, int32_t mode) noexcept;
  // 16 while parked off screen, else the field's state.
  int32_t nGetDisplayState() noexcept override { return nGetState(); }
  // The language's object of a group (one per name, kept by the window);
  // null when the name is no group of the window.
  CFieldGroup* pGroupObject(const char16_t* name) noexcept;
  struct GroupObjectRelease {
    void operator()(CFieldGroup* group) const noexcept;
  };
  std::vector<std::unique_ptr<CFieldGroup, GroupObjectRelease>> GroupObjects;
  // The copy of the name pszGroupAt answered last.
  std::u16string pszGroupSlot_;

  // ---- External interface (window/WindowInterface.cpp) ----
  // The window's companion is made with its external interface, which the
  // window keeps until it goes (null when memory runs out).
  void* CreateCompanion() noexcept override { return pCreateExternalInterface(); }
  void* pCreateExternalInterface() noexcept;
  CWindowInterface* pExternalInterface() const noexcept { return externalInterface_.get(); }

 private:
  std::unique_ptr<CWindowInterface> externalInterface_;
};

// The application's windows, in its list's order.
std::vector<CWindow*> ApplicationWindows() noexcept;
// The window object of a system window (its object is of kind 1); null else.
CWindow* pWindowFromHwnd(platform::ui::Hwnd window) noexcept;
// The creator of kind 1 in the control factory, installed at library start.
int32_t nCreateWindowObject(IFieldWindowPart** out) noexcept;
// The handle every window's owner becomes when set (0: none).
void SetForcedOwnerWindow(platform::ui::Hwnd owner) noexcept;
