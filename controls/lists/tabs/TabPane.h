#pragma once
// CTabPane: the page of a tab control (language type 57): the pane base
// with its tab in the strip (width and row set by the strip layout), its
// caption colours, an alias name it answers to, and its description part.
#include <cstdint>
#include <string>

#include "controls/lists/tabs/Pane.h"

class CTabPane : public CPane {
 public:
  static constexpr uint32_t kPaneType = 57;
  static constexpr uint32_t kKindNameMessage = 744;
  static constexpr int32_t kWrittenVersion = 602, kOldestVersion = 601, kOldVersion = 600;
  static constexpr uint32_t kNotSet = 0xFBADC0DE;
  // The fewest bytes a pane part can take (an old part: two empty texts,
  // its state and an empty field list).
  static constexpr uint32_t kSmallestPart = 10;

  CTabPane(CPaneContainer* owner, int32_t index) noexcept;

  bool bCreatePaneWindow(platform::ui::Hwnd parent, const platform::ui::Rect& rect) noexcept override;
  bool bWriteDescription(CBinaryStream& stream, bool withFields) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // Moves and sizes the page; its anchored fields follow, and over a body
  // frame drawn by state shape or image the open page is drawn again.
  void SetPaneRect(const platform::ui::Rect& rect) noexcept;
  void RedrawOverBodyFrame(platform::ui::Hwnd window) noexcept;
  // Whether a field lies outside the page's area.
  bool bIsOutsidePane(CField* field) noexcept;
  // Makes the window of a field of the page: in the pane window, or, for a
  // field outside the page, in the window that holds the tab.
  bool bAttachFieldWindow(CField* field, bool showAllowed) noexcept;
  // A field added at run time, its position in the coordinates of the
  // window that holds the tab: a field that meets the page's area moves
  // into the page's coordinates, any other stays outside. True when its
  // window was made; false when the page has no window yet.
  bool bAddFieldAtRunTime(CField* field) noexcept;

  uint32_t nGetControlType() noexcept override { return kPaneType; }
  uint32_t nTypeNameMessage() noexcept override { return kKindNameMessage; }
  // The page answers to its alias as to its name, in any case.
  bool bIsNamed(const char16_t* name) noexcept override;
  void SetAlias(const char16_t* alias) noexcept { Alias = alias ? alias : u""; }
  // A caption holding the image markup (escape, "BN", the name, "[]")
  // names the page's image instead; one holding a line feed makes every
  // tab caption of the container multi-line.
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  // The caption colour (20) and the body's colour (21): -3 the described
  // one, -2 the system's face colour.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // The second name the page answers to.
  ILanguageObject* SetProperty67(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty67(CTypedValue* out) noexcept override;

  int32_t nTabWidth = 0;
  int32_t nTabRow = 0;
  uint32_t clrBackground = kNotSet, clrSavedBackground = kNotSet;
  uint32_t clrCaption = kNotSet, clrSavedCaption = kNotSet;
  std::u16string Alias;
};
