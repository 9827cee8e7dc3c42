#pragma once
// CApplication: the one application object of the control library (control
// type 0). It holds the virtual machine's component manager, the open
// windows, the busy cursor count, the character set and the features the
// application switched off; the virtual machine reaches it through its
// companion. The library start makes it and the library end releases it.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "controls/objectmodel/application/ApplicationTimers.h"
#include "controls/objectmodel/application/FeatureSet.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "platform/Modules.h"
#include "platform/ui/Types.h"

class CApplicationCompanion;
class CApplicationHook;
class ILanguageCompanion;
struct ImageDescription;
class CImageListProvider;
class CXError;
class IComponentManager;

// What the machine and its hosts store in the application through the
// companion, kept for the code that reads it.
struct ApplicationHostState {
  char16_t* hostText = nullptr;
  bool hostTextChanged = false;
  void* vmInterface = nullptr;
  // The machine interface's answer to its operation 108 with 1, taken when
  // the interface is given.
  bool vmKeyOption = false;
  uintptr_t hostObjectB = 0;
  char16_t* fieldText = nullptr;
  uintptr_t hostWindow = 0;
  bool hostWindowFlag = false;
  uintptr_t hostObject = 0;
  uintptr_t hostInteger = 0;
  void (*initialisationNotice)(uintptr_t user, uint32_t kind, const char16_t* text) noexcept = nullptr;
  uintptr_t noticeUser = 0;
  // Set with the notice; the first window shown (no built-in box) takes it.
  bool noticePending = false;
  std::u16string noticeName;
  char16_t* projectName = nullptr;
  char16_t* secondHostText = nullptr;
  void* windowHost = nullptr;
  uintptr_t hostValueC = 0;
  uintptr_t hostValueD = 0;
};

class CApplication final : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 0;

  // What the control factory hands out for kind 0: the application itself,
  // one reference more each time.
  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }

  CApplication() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The companion the machine talks through (CApplicationCompanion).
  void* pGetCompanion() noexcept override;
  void* CreateCompanion() noexcept override;
  ApplicationHostState& Host() noexcept { return host_; }
  // The hook object's companion with one reference of the hook for the
  // caller (its operation 48); null without a hook or a companion.
  ILanguageCompanion* pHookCompanion() noexcept;
  uint32_t nTypeNameMessage() noexcept override;
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;

  // The component manager, stored once.
  void SetComponentManager(IComponentManager* manager) noexcept;
  IComponentManager* pComponentManager() const noexcept { return manager_; }
  void* pGetDefaultDataSource() noexcept override { return defaultDataSource_; }
  void SetDefaultDataSource(void* source) noexcept { defaultDataSource_ = source; }

  // Open windows, in opening order.
  void AddWindow(ILanguageObject* window) noexcept;
  void RemoveWindow(ILanguageObject* window) noexcept;
  const std::vector<ILanguageObject*>& Windows() const noexcept { return windows_; }

  // The busy cursor: the wait cursor shows from the first begin to the
  // matching last end, which puts back the cursor of the first begin.
  uint32_t BeginBusy() noexcept;
  void EndBusy() noexcept;
  bool bIsBusy() const noexcept { return busy_; }
  // Drops the busy flag alone; the count and the saved cursor stay.
  void ClearBusyFlag() noexcept { busy_ = false; }
  // Ends every busy begin at once and puts back the saved cursor; false
  // when no cursor was saved.
  bool bRestoreSavedCursor() noexcept;
  // The hook told about every event run (dialog boxes, test runners); null: none.
  void (*pEventHook)(const char16_t* name, uint32_t event, void* context) = nullptr;
  // The colour of edit fields' hint texts when they are not fading, and
  // whether texts put into edit fields lose their trailing blanks.
  uint32_t clrHintText = 0x808080;
  bool bTrimTrailingBlanks = false;
  // The RichInk control's module, loaded once for the whole library by the
  // first rich-ink edit field that asks; null when it did not load.
  platform::ModuleHandle hRichInk = nullptr;
  bool bRichInkLoadTried = false;
  // The field whose typed value was refused and waits for its error to be shown.
  ILanguageObject* pInputErrorField = nullptr;
  // Whether the project has the message box window (its own or the
  // built-in one), and whether the machine was asked (once per application).
  bool bUsesBoxWindows = false;
  bool bBoxWindowsAsked = false;
  // Whether the library of built-in elements was attached to the running
  // project, and whether that was tried (once per application).
  bool bBuiltInElementsLoaded = false;
  bool bBuiltInElementsAsked = false;
  // The window object made for the next box window to open (not owned):
  // the next window opened takes it instead of a new one.
  ILanguageObject* pPreCreatedBoxWindow = nullptr;
  uint32_t nBusyCount() const noexcept { return busyCount_; }

  // The character set and code page of the application's texts: the
  // previous character set byte, or -1 (error 10458) when the set's code
  // page is not valid; the byte then keeps the new value. Under the
  // machine's extended string order mode the byte stays, 134 becoming 127.
  int32_t nSetCharset(uint32_t charset, CXError* error) noexcept;
  uint8_t nCharsetByte() const noexcept { return charsetByte_; }
  uint32_t nCodePage() const noexcept { return codePage_; }

  // The automatic features switched off for every field of the project.
  CFeatureSet& DisabledFeatures() noexcept { return disabledFeatures_; }
  // Once per library life, with a machine interface: the project's feature
  // set read from its description's feature block.
  void LoadProjectFeatureSet() noexcept;
  // Stores the window host; a host that takes over the windows switches off
  // the features only the library's own windows offer.
  void SetWindowHost(void* host) noexcept;

  // Timers: the id, or 0 with error 10205 (a target that may not run on
  // another thread) or 10040 (no system timer).
  uint32_t nAddTimer(ITimerTarget* target, CXError* error, TimerRecord record) noexcept;
  uint32_t nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure, CXError* error) noexcept;
  uint32_t nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure, CXError* error) noexcept;
  void RemoveTimer(uint32_t id) noexcept;
  // Runs the due tick-based timers of the calling thread.
  void RunDueTimers() noexcept;
  // Runs the system timer of that id (ApplicationTimerProc).
  void RunSystemTimer(uint32_t systemId) noexcept;
  void SetTimerSuspension(uint32_t suspended) noexcept { timerSuspension_ = suspended; }
  uint32_t nTimerSuspension() const noexcept { return timerSuspension_; }
  size_t nTimerCount() const noexcept { return timers_.size(); }
  // Whether a tick-based timer runs (the message loops must poll then).
  bool bHasTickTimer() const noexcept {
    for (const TimerRecord& timer : timers_)
      if (timer.tickBased) return true;
    return false;
  }
  // Idle processing of the modal loops: the code contexts get idle calls.
  uint32_t bIdleProcessing = 0;
  uint32_t nUiThread() const noexcept { return uiThread_; }

  // The current window (one reference held) and copies of the window list.
  void SetCurrentWindow(ILanguageObject* window) noexcept;
  ILanguageObject* pCurrentWindow() const noexcept { return currentWindow_; }
  // The field whose code runs now (one reference held) and its full name.
  void SetCurrentField(ILanguageObject* field, const std::u16string& name) noexcept;
  ILanguageObject* pCurrentField() const noexcept { return currentField_; }
  const std::u16string& CurrentFieldName() const noexcept { return currentFieldName_; }
  // The current window's companion interface (its operation 48) and its
  // handle; null and 0 without a current window.
  void* pCurrentWindowInterface() noexcept;
  platform::ui::Hwnd hCurrentWindow() noexcept;
  void CollectWindows(std::vector<ILanguageObject*>& list) noexcept;
  // The windows whose parent object is the owner.
  void CollectWindowsOfOwner(ILanguageObject* owner, std::vector<ILanguageObject*>& list) noexcept;
  // The current window when its handle belongs to the user-interface
  // thread, else the first listed window whose handle does; null for none.
  ILanguageObject* pWindowOfUIThread() noexcept;
  // Its handle, read under the window list's lock (for other threads); 0 for none.
  platform::ui::Hwnd hWindowOfUIThread() noexcept;
  // Closes every listed window that is still a window: WM_CLOSE sent to
  // the windows of the calling thread, posted to those of other threads.
  void CloseAllWindows() noexcept;
  bool bClosingAllWindows() const noexcept { return closingAll_; }
  // Updates every visible window of the calling thread that does not hide
  // itself by its own flag.
  void UpdateVisibleWindows() noexcept;

  // Images. Every load first releases the image held in the out variable
  // and answers 0 with no image when it fails, or when the drawing or the
  // image component is not available. A name loads as a file without a
  // module, else as a resource of the module.
  bool bLoadImage(platform::ModuleHandle module, const char16_t* name, void* imageList, IPicture** image,
                  ImageSize* size, uint32_t flags) noexcept;
  // Only an image of a library container loads: from the description's
  // block first (fromBlock tells), else from the container.
  bool bLoadImageDescribed(const ImageDescription& description, void* imageList, IPicture** image,
                           ImageSize* size, uint32_t flags, bool* fromBlock) noexcept;
  bool bLoadImageFromBlock(const uint8_t* block, uint32_t blockSize, void* imageList, IPicture** image,
                           ImageSize* size, uint32_t flags) noexcept;
  // Through the image component's factory: by name (as a file, as a cached
  // file, then from the image list as a list provider when one is given),
  // or from a block of bytes read as a stream.
  CImageInterface* pLoadImageThroughModule(const char16_t* name, CImageListProvider* imageList, CImageInterface** image,
                                           ImageSize* size) noexcept;
  bool bLoadImageBlockThroughModule(const uint8_t* block, uint32_t blockSize, CImageInterface** image,
                                    ImageSize* size, CXError* error) noexcept;
  // The image component's factory, bound on first use; null when the
  // component is not available.
  CImageFactory* pImageFactory() noexcept;
  // The image component's factory goes back before the component manager
  // frees the components (the library itself ends only with the process).
  void ReleaseImageModule() noexcept { imageModule_.Release(); }
  // Message 1093 and 0: the image component describes image data, not an
  // image object of the drawing component.
  int32_t nDescribeImage(IPicture* image, char16_t** text) noexcept;
  // Set around the loading of an image given as a value: a module's
  // resource is then read with mode 2 when the load flags ask for it.
  void SetImageSourceSwitch(bool set) noexcept { imageSourceSwitch_ = set; }
  bool bImageSourceSwitch() const noexcept { return imageSourceSwitch_; }

  // Project facts from the machine's project object: the name (the host's
  // override first), value 14 (read once) and flag 22 (read once per
  // library); 0 or empty without a manager.
  const char16_t* pszGetProjectName() noexcept;
  void ReadProjectValue14() noexcept;
  uintptr_t nProjectValue14() const noexcept { return projectValue14_; }
  uintptr_t bProjectValue22() noexcept;
  // The project's registry key becomes the saved state's key path.
  void ReadProjectKeyPath() noexcept;
  // Non-zero while the database engine pumps window messages inside one of
  // its operations; 0 without a manager.
  uintptr_t bDatabasePumpingMessages() noexcept;

  // Closes every window and forgets the manager (project end).
  void Close() noexcept;

  // Saved state of fields and windows (SavedState.h): through the machine's
  // persistence store when it offers one, else in the registry.
  CSavedState& SavedState() noexcept { return savedState_; }
  void SaveStateValue(uint32_t flags, const char16_t* key, const char16_t* name, const char16_t* text) noexcept {
    pGetPersistence();
    savedState_.SaveStateValue(flags, key, name, text);
  }
  int32_t bLoadStateValue(void* context, const char16_t* key, const char16_t* name, char16_t** out) noexcept {
    pGetPersistence();
    return savedState_.bLoadStateValue(context, key, name, out);
  }
  // The store, kept once the machine gave one and asked again until then.
  IPersistenceStore* pGetPersistence() noexcept;
  // The display texts: shown for a number that is not finite, an item that
  // cannot be read, a missing linked value and a null value.
  static constexpr uint32_t kDisplayTextCount = 4;
  std::u16string DisplayTexts[kDisplayTextCount] = {u"+++++", u"#####", u"###", u""};

 private:
  ~CApplication() override;

  IComponentManager* manager_ = nullptr;
  void* defaultDataSource_ = nullptr;
  std::vector<ILanguageObject*> windows_;
  std::recursive_mutex windowsLock_;  // guards copies of the window list
  void RunTimer(TimerRecord& timer) noexcept;

  CApplicationCompanion* companion_ = nullptr;
  CApplicationHook* hook_;
  ILanguageObject* currentWindow_ = nullptr;
  ILanguageObject* currentField_ = nullptr;
  std::u16string currentFieldName_;
  std::u16string projectName_;
  bool projectValue14Read_ = false;
  uintptr_t projectValue14_ = 0;
  ApplicationHostState host_;
  bool busy_ = false;
  uint32_t busyCount_ = 0;
  uint32_t savedCursor_ = 0;
  uint8_t charsetByte_ = 127;  // none set: fonts keep their own character set
  uint32_t codePage_ = 0;
  CFeatureSet disabledFeatures_;
  std::vector<TimerRecord> timers_;
  uint32_t timerSuspension_ = 0;
  bool inTimer_ = false;
  uint32_t uiThread_;
  CSavedState savedState_;
  bool imageSourceSwitch_ = false;
  bool closingAll_ = false;
  CImageModule imageModule_;
};

// The application object made by the library start; null before and after.
CApplication* pTheApplication() noexcept;
void SetTheApplication(CApplication* application) noexcept;
