#pragma once
// CGroupField31: the internal window field, control types 31 and 32. It is
// a field group (type 40) whose children come from elsewhere. Type 31 shows
// the content of another window: it names a source window, opens that
// window's description when its own window is made, and takes over the
// children of the source window's single type-32 field; the source can be
// replaced while the field lives. Type 32 (the inline flag set) holds its
// children in its own description: it is what a source window consists of.
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"

class CGroupFieldInterface;
class CWindow;

class CGroupField31 final : public CFieldGroupField {
 public:
  static constexpr uint32_t kControlType = 31, kInlineType = 32;
  // The description part: 907 written, 900 to 999 read; what later
  // versions add is read only from them.
  static constexpr int32_t kVersion = 907, kOldestVersion = 900, kNewestVersion = 999;
  static constexpr int32_t kWithIndependentContext = 901, kWithRecordLength = 901, kWithOptionWordA = 902,
                           kWithOptionWordB = 903, kWithWordsDE = 904, kWithTexts = 905, kWithWordI = 906;
  static constexpr uint32_t kEventChanged = 173, kEventChanging = 174;
  static constexpr uint32_t kTransparent = 0xFF000000, kWhite = 0xFFFFFFFF;
  // The element kind of a window description the machine gives.
  static constexpr uint32_t kWindowElementKind = 2;
  static const int32_t kEvents[], kInlineEvents[];

  CGroupField31() noexcept = default;

  uint32_t nGetControlType() noexcept override { return inlineFlag ? kInlineType : kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameInternalWindow; }
  // The tagged inset description.
  MadeAppearance CreateAppearance() noexcept override;
  // Made for type 32: the children are held inline.
  void SetVariantFlag() noexcept override { inlineFlag = 1; }
  const int32_t* pGetEventList() const noexcept { return inlineFlag ? kInlineEvents : kEvents; }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The content is loaded as the field's window is made; the children
  // then get theirs inside it. A content that cannot be loaded leaves its
  // error text as the field's caption.
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;

  // The plane (property 36) of a field in a window, and of any inline
  // field, is the plane shown inside it, not its own.
  ILanguageObject* SetProperty36(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty36(CTypedValue* out) noexcept override;
  // Shows the children of the plane inside the field, hides the others.
  void ChangeCurrentPlane(int32_t plane) noexcept;
  // Each child tied to a plane is shown when the plane inside is one of its.
  void ShowPlaneChildren() noexcept;

  // The source window as the language sets it: the content is replaced
  // (event 174 may refuse it first, event 173 follows a change).
  bool bSetSourceWindow(const CTypedValue& value) noexcept;
  // The loaded window's name while content is loaded, else the source name.
  std::u16string SourceWindowName() noexcept;
  bool bChangeSourceWindow(const std::u16string& name, CXError& error) noexcept;
  // The first content of a type-31 field: false when there is none, the
  // reason in `error`.
  bool bLoadContent(CXError& error) noexcept;
  // The children and the loaded window go; false for an inline field.
  bool bCloseContent() noexcept;
  bool bHasContent() const noexcept { return loadedWindow != nullptr; }
  // The children get their windows inside the field's and their names in
  // the window.
  void CreateChildWindows() noexcept;
  // Its own, its derived and its home identifier answer to it (the
  // language asks with the identifier's two halves).
  bool bHasIdentity(uint64_t identity) noexcept;
  bool bHasIdentity(uint32_t uniqueId, uint32_t second) noexcept override {
    return bHasIdentity(uint64_t(second) << 32 | uniqueId);
  }
  // Its own name, and for type 31 the name of the content taken over.
  bool bIsNamed(const char16_t* name) noexcept override;
  // The group's search; a child searched for by any kind (0) may also be
  // the field itself, by its own or its content's name (so that a path
  // written in the source window through its content field still leads
  // to the children), or the window's field of that name when that is
  // this field or answers to its name.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // The size the content scrolls in: the group's until one is given; -1
  // keeps a dimension as it is.
  void SetContentSize(int32_t width, int32_t height) noexcept;
  int32_t nContentWidth() noexcept override;
  int32_t nContentHeight() noexcept override;
  // The content was designed at its source window's size: its anchored
  // children follow the field's difference from that size (none that
  // would shrink them when the content scrolls).
  void GetGrowth(int32_t* dx, int32_t* dy) noexcept override;
  // The language's interface object, made on first use (the field keeps it);
  // the field's companion is made with it.
  CGroupFieldInterface* pGetExternalInterface() noexcept;
  void* CreateCompanion() noexcept override;
  CGroupFieldInterface* pExternalInterface() const noexcept { return externalInterface; }
  void ForgetExternalInterface() noexcept { externalInterface = nullptr; }

  uint64_t homeIdentity = 0;
  int32_t inlineFlag = 0;
  int32_t optionWordA = 1, optionWordB = 0;
  std::u16string sourceName;
  std::u16string adoptedName;
  int32_t independentContext = 0;
  int32_t contentWidth = 0, contentHeight = 0, autoContentSize = 1;
  int32_t changing = 0;
  int32_t wordD = 0, wordE = 3, wordI = 0;
  std::u16string storedText1, storedText2;
  int32_t scrollFlag = 0;
  CXError loadError;

 protected:
  ~CGroupField31() override;

 private:
  void ReadPart(CBinaryStream& stream, int32_t version) noexcept;
  // The source window read from its description, or null with the reason.
  CWindow* pOpenSourceWindow(CXError& error) noexcept;
  // Whether the name is the window that holds this field or the source of
  // a field around it: such a content would include itself.
  bool bIsOwnSourceChain(const std::u16string& name) noexcept;
  // The children of the source's content field become this field's.
  void AdoptSourceDescription(CGroupField31& content) noexcept;
  void ForgetInnerCurrentField() noexcept;
  void FinishLoading() noexcept;
  // The window also knows the field by the name of the content it took over.
  void RegisterAdoptedName() noexcept;
  // Runs one of its events; false when its code stopped the action.
  bool bRunCheckedEvent(uint32_t event) noexcept;

  CWindow* loadedWindow = nullptr;
  CGroupFieldInterface* externalInterface = nullptr;
};

// Installs the creator of types 31 and 32 in the control factory.
void InstallGroupField31Kind() noexcept;
