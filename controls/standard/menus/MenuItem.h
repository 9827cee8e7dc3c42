#pragma once
// CMenuItem: one entry of a menu (control type 55): an option that runs its
// selection code (event 32) when it is chosen, a separator, or, as the base
// of CMenu, a sub-menu. It holds its caption (a tab or backspace may part
// the label from a shortcut text; an ampersand marks the mnemonic), its
// image name, state, visibility, command id, checked flag, shortcut key,
// groups and its four-state appearance, and reads and writes its record
// inside the window description.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/standard/menus/MenuItemAppearance.h"

class CMenu;
class CTextPainter;
class IAssignedProcedure;
class IPicture;

class CMenuItem : public CField, public IOwnerDrawnItem {
 public:
  static constexpr uint32_t kControlType = 55;
  static constexpr uint32_t kSelectionEvent = 32;
  static constexpr int32_t kWrittenVersion = 708, kOldestVersion = 701, kNewestVersion = 800;
  // Commands of this range are posted to the window instead of running code.
  static constexpr uint32_t kFirstPostedCommand = 29900, kLastPostedCommand = 32115;
  // Marks a shortcut key that stands for a mnemonic.
  static constexpr uint32_t kMnemonicMark = 0x40000000;
  // Flags of pFindByShortcut.
  static constexpr uint32_t kByMnemonic = 1, kOneLevel = 2, kNotBelow = 4, kUnmarked = 8, kNotSelf = 0x10;
  enum OwnerMode : int32_t { kWindowMenu = 1, kContextMenu = 3, kRunTimeMenu = 4 };
  enum ItemState : int32_t { kActive = 0, kNoInput = 1, kOldInvisible = 2, kNoInputGreyed = 3, kGreyed = 4 };

  CMenuItem() noexcept;
  CMenuItem(CMenu* parent, const std::u16string& caption) noexcept;
  ~CMenuItem() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The message that names the kind: an item, or (739) a menu.
  static constexpr uint32_t kItemTypeName = 7266, kMenuTypeName = 739;
  uint32_t nTypeNameMessage() noexcept override { return bIsMenu() ? kMenuTypeName : kItemTypeName; }
  bool bCanTakeFocus() noexcept override { return false; }
  // An item and a menu have one event: the selection (32).
  const int32_t* pElementList0() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The item's own record, whatever the object is (a menu writes its items
  // after it).
  bool bWriteItemPart(CBinaryStream& stream) noexcept;
  void ReadItemPart(CBinaryStream& stream) noexcept;

  virtual bool bIsMenu() const noexcept { return false; }
  virtual CMenu* pAsMenu() noexcept { return nullptr; }
  virtual void DestroyNative() noexcept {}
  virtual CMenuItem* pFindByCommand(uint32_t command) noexcept;
  virtual CMenuItem* pFindByShortcut(uint32_t key, uint32_t flags) noexcept;
  virtual CMenuItem* pFindByName(const std::u16string& name) noexcept;
  // The language's lookup of a name from the item: none in modes 0 and 4;
  // itself; in mode 2 its menu, the field it runs for, then its window.
  static constexpr uint32_t kLookupNone = 0, kLookupUpwards = 2, kLookupOther = 4;
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // An item has no native menu of its own.
  virtual bool bBuildNative(CField*, int32_t) noexcept { return true; }
  virtual bool bIsDisabled() noexcept;
  virtual void SetOwnerWindow(CField* window, int32_t mode) noexcept;
  virtual void AppendDump(std::u16string& text, int32_t depth) noexcept;
  virtual void CollectByGroup(const std::u16string& name, std::vector<CMenuItem*>& list) noexcept;
  virtual void CopyAppearanceFrom(const CMenuItemAppearance& appearance) noexcept { Appearance.CopyFrom(appearance); }
  virtual void CopyVisibilityTo(CMenuItem& target) noexcept { target.bItemVisible = bItemVisible; }
  virtual void Renumber(uint32_t& counter) noexcept { wCommand = uint16_t(counter++); }
  virtual void SetContextField(CField* field) noexcept { pContextField = field; }
  // The target takes this item's assigned procedure (a new reference) and
  // a copy of its parameter (none when this item has none).
  virtual void CopyHandlersTo(CMenuItem& target) noexcept;

  // The image of the image name: nothing for the resource marker, none for
  // an empty name or one holding markup (drawn instead), else loaded
  // through the application's image loader.
  static constexpr const char16_t* kResourceImage = u"OBJ:Ressource";
  void LoadImage() noexcept;
  // The image becomes resource number `id` of the module (the image name
  // the resource marker); a resource that does not load leaves no image.
  void SetImageFromResource(platform::ModuleHandle module, uint32_t id) noexcept;
  IPicture* pImage() const noexcept { return image_; }
  // The record through a byte buffer (a menu's with its items); the
  // write encodes the stream first.
  bool WriteToBuffer(std::vector<uint8_t>& buffer) noexcept;
  void ReadFromBuffer(const std::vector<uint8_t>& bytes) noexcept;
  // Copies this item into the target through a work stream: with flag 1
  // only the item part, else the full record (with flag 2 a menu target
  // also takes the visibility of each item); the target takes this item's
  // visible flag.
  static constexpr uint32_t kItemPartOnly = 1, kCopyVisibility = 2;
  void CopyRecordTo(CMenuItem& target, uint32_t flags) noexcept;
  // Turns an option into a sub-menu in place (the item itself when it is
  // one): the new menu takes the item's record and its place in the parent,
  // which holds it; without a parent the caller holds its one reference.
  CMenu* pConvertToMenu() noexcept;
  // A top-level entry of a window's menu bar.
  bool bIsBarItem() const noexcept;
  // Runs the option for the window or field that received its command.
  void Run(CField* target) noexcept;
  // The procedure that runs in place of the selection code (one reference
  // taken; null removes it), and the value it is given (an owned copy;
  // null clears it).
  void AssignProcedure(IAssignedProcedure* procedure) noexcept;
  IAssignedProcedure* pAssignedProcedure() const noexcept { return procedure_; }
  void SetParameter(const CTypedValue* value) noexcept;
  const CTypedValue* pParameter() const noexcept { return parameter_.get(); }
  // Runs the assigned procedure on the item's language value, with the
  // parameter as its one argument when there is one.
  void RunAssignedProcedure() noexcept;
  // Shows the change in the parent's native menu (and in the bar).
  void Refresh() noexcept;
  // The caption's mnemonic as a shortcut key (marked), 0 without one.
  uint32_t nMnemonicKey() const noexcept;
  // Splits a drop-down caption at its first backspace, else its first tab.
  bool bSplitCaption(std::u16string* label, std::u16string* keyText) const noexcept;
  // Whether the program draws the item (its native entry is owner-drawn).
  bool bIsOwnerDrawn() noexcept;
  // The size of the item's content; the window's owner-drawn entries ask
  // it (WM_MEASUREITEM) and have it drawn (WM_DRAWITEM).
  void Measure(platform::ui::Hdc dc, int32_t* width, int32_t* height, bool labelOnly) noexcept;
  void MeasureForWindow(CField* window, int32_t* width, int32_t* height) noexcept;
  void Draw(platform::ui::Hdc dc, const platform::ui::Rect& rect, bool selected) noexcept;
  void Draw(uint32_t dc, const int32_t rect[4], bool selected) noexcept override;
  void Measure(uint32_t* width, uint32_t* height) noexcept override;
  // Whether the item's window shows at high resolution, and its dots per
  // inch (the design resolution without a window).
  bool bIsHighResolution() noexcept;
  int32_t nResolution() noexcept;
  uint32_t nTextColour(int32_t style) const noexcept { return Appearance.nTextColour(style); }
  uint32_t nBackgroundColour(int32_t style) const noexcept { return Appearance.nBackgroundColour(style); }
  bool bIsImageOnlyBarItem() const noexcept { return bIsBarItem() && !ImageName.empty() && Caption.empty(); }

  // State and visibility as the language writes them (property 22).
  void SetStateValue(int32_t value) noexcept;
  void SetVisibleFlag(bool visible) noexcept;
  void SetCaptionText(const std::u16string& caption) noexcept;
  void SetChecked(bool checked) noexcept;

  // The parent's full name, a point and the item's name; a top menu's is
  // the common full name, a lone item's its name alone.
  void GetFullName(char16_t** text) noexcept override;
  // The font the language's font properties read (that of the first state
  // style) and change (that of all four).
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;

  // The caption is the kind's text (properties 5 and 143).
  std::u16string KindText() noexcept override { return Caption; }
  void SetKindText(const std::u16string& text) noexcept override { SetCaptionText(text); }
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty2(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty3(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty3(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty26(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty29(CTypedValue* value) noexcept override { return SetProperty22(value); }
  ILanguageObject* GetProperty29(CTypedValue* out) noexcept override { return GetProperty22(out); }
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty74(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty74(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty79(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty79(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty211(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty211(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty133(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty133(CTypedValue* out) noexcept override;

  std::u16string Caption, ImageName, SecondText, Groups;
  int32_t nItemState = kActive;
  int32_t nInitialVisibility = 1;
  int32_t bItemVisible = 1;
  uint16_t wCommand = 0;
  uint32_t bSeparator = 0, bChecked = 0;
  uint32_t nShortcutKey = 0;
  CMenuItemAppearance Appearance;
  CMenu* pParent = nullptr;
  int32_t nOwnerMode = kWindowMenu;
  CField* pRunFor = nullptr;
  CField* pContextField = nullptr;
  uint32_t bRunGuard = 0;
  // The item a copy of mode 3 was made from (a reference held), which the
  // copy's colour, checked and visible setters change too.
  CMenuItem* pSourceItem = nullptr;
  void SetSourceItem(CMenuItem* source) noexcept;

 protected:
  // The visible position of the item in its parent (-1 without one).
  int32_t nVisiblePosition() noexcept;

 private:
  void ReleaseImage() noexcept;
  // The image of a set image name that is not loaded yet, unless that
  // name failed to load already.
  void LoadImageIfNeeded() noexcept;
  void DrawImage(platform::ui::Hdc dc, const platform::ui::Rect& rect, CTextPainter& painter, bool disabled) noexcept;
  IPicture* image_ = nullptr;
  std::u16string failedImage_;  // the image name whose load failed last
  IAssignedProcedure* procedure_ = nullptr;
  std::unique_ptr<CTypedValue> parameter_;
  std::unique_ptr<FontDescription> fontDescription_;
};
