#pragma once
// CFieldGroupField: the field of control type 40, which holds its own
// list of child fields, shows them inside its own (scrollable) area and
// passes the focus between them. Its value is computed by its code:
// reading it runs event 42, assigning it runs event 43; a read or write
// from inside those events takes the stored value and runs nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/fieldgroup/ContainerScrolling.h"
#include "controls/standard/interactive/InteractiveField.h"

class CFieldGroupField : public CInteractiveField, public CWindowFieldList {
 public:
  static constexpr uint32_t kControlType = 40;
  static constexpr uint32_t kKindNameMessage = kTypeNameFieldGroupField;
  // The description's extension after the child field list.
  static constexpr uint32_t kExtensionMarker = 0xDB3450A5;
  static constexpr int32_t kExtensionVersion = 1203, kOldestExtension = 1201, kNewestExtension = 1301;
  static constexpr int32_t kWithAreaSize = 1202, kWithGroupMode = 1203;
  static constexpr uint32_t kEventValueRead = 42, kEventValueWritten = 43;
  static constexpr int32_t kHighestGroupMode = 3;
  // The events its code may have, then its second list; each ends with -1.
  static const int32_t kEvents[], kExtraEvents[];

  CFieldGroupField() noexcept = default;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  const int32_t* pGetEventList() const noexcept { return kEvents; }
  const int32_t* pGetExtraEventList() const noexcept { return kExtraEvents; }
  MadeAppearance CreateAppearance() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The group's window clips its children; once it exists they get theirs
  // and the window learns their names.
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void Detach() noexcept override;
  // The children show the group's new state with it: each is repainted.
  void ShowStateChange(int32_t state) noexcept override;
  // The group takes the focus only through a child: it can when it is a
  // tab stop with a child that can. Given the focus, its first child in
  // tab order takes it; a Shift+Tab by the user gives it to its last one.
  bool bCanTakeFocus() noexcept override;
  bool bSetFocus(int32_t reason, CField** previous) noexcept override;
  // Tab on the group itself goes on to its first child that takes the
  // focus (Shift+Tab and a group without one go the window's way).
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;
  void CollectSubFields(std::vector<CField*>& list) noexcept override { CollectFields(list); }
  // A child by name: kinds 0 and 4 ask the child list alone; kind 2 its
  // map of named elements, then the field's own search; other kinds the
  // group itself by its own name, else the child list.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // The scroll bars follow the client size and answer their messages; a
  // child taking the focus is scrolled into view. The anchored children
  // follow the group's growth since its described size.
  void OnClientSize(int32_t, int32_t) noexcept override;
  // The anchored children take the places their anchors give for the
  // list's growth.
  void AnchorChildren() noexcept;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void OnFieldFocus(CField* field, uint32_t) noexcept override { Scrolling.EnsureFieldVisible(field); }
  // What the children cover: the described area of a scrollable group,
  // else the field's own size.
  virtual int32_t nContentWidth() noexcept { return areaWidth == -1 && areaHeight == -1 ? nWidth : areaWidth; }
  virtual int32_t nContentHeight() noexcept { return areaWidth == -1 && areaHeight == -1 ? nHeight : areaHeight; }
  // A bar came or went: the children take their places again.
  void OnScrollBarsChanged() noexcept { PlaceChildren(); }
  // Shown again: a child whose window stayed hidden while the group was,
  // and that its planes show, gets its window shown.
  void OnWindowShown() noexcept override;
  // The window showed another plane: the group's own window follows it
  // when the group is tied to a plane, and the children of a type-40 or
  // type-43 group follow it too (an internal window's children follow the
  // plane shown inside it instead).
  void OnPlaneChange(int32_t oldPlane, int32_t newPlane, uint32_t flags) noexcept override;

  // Scrolls the area to (x, y), -1 keeping a coordinate, within the area
  // beyond the field's own size; the children move with it.
  void ScrollTo(int32_t x, int32_t y) noexcept;
  void ResetChildren(int32_t how) noexcept;
  // A reset of the group resets its value and every child.
  void ResetValue(int32_t how) noexcept override;
  // Event 0 on the first entry, every child entered, then event 14.
  void OnEnter() noexcept;
  void RunEvent14() noexcept override { OnEnter(); }

  // Field-list owner: the group answers for its children; the focus moves
  // through them, past the last one (before the first) out of the group.
  CField* pOwnerField() noexcept override { return this; }
  CField* pFocusAfter(CField* field) noexcept override { return FocusNextChild(field); }
  CField* pFocusBefore(CField* field) noexcept override { return FocusPreviousChild(field); }
  CField* FocusNextChild(CField* current) noexcept;
  CField* FocusPreviousChild(CField* current) noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty24(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty24(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty48(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty48(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty49(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty49(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty174(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty174(CTypedValue* out) noexcept override;

  int32_t entered = 0;
  CTypedValue value;
  int32_t inValueEvent = 0;
  std::u16string firstText, secondText;
  int32_t groupMode = 2;
  int32_t areaWidth = -1, areaHeight = -1;
  int32_t scrollable = 0;
  int32_t scrollX = 0, scrollY = 0;
  CContainerScrolling Scrolling{*this};

 protected:
  ~CFieldGroupField() override;
  void OwnerLearns(CField* field) noexcept override;
  void OwnerForgets(CField* field) noexcept override;

 private:
  void ReadExtension(CBinaryStream& stream) noexcept;
  // Every child with a window at its place less the scroll offset.
  void PlaceChildren() noexcept;
};

// Installs the creator of type 40 in the control factory.
void InstallFieldGroupFieldKind() noexcept;
