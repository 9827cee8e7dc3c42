#pragma once
// CContainerPane63: the page of the stacked-header container (language type
// 63): the pane base with the header, body and content rectangles the
// container's layout gives it, and its size-prefixed description part.
#include <cstdint>

#include "controls/lists/tabs/Pane.h"

class CContainerPane63 : public CPane {
 public:
  static constexpr uint32_t kPaneType = 63;
  static constexpr uint32_t kKindNameMessage = 7369;
  static constexpr int32_t kWrittenVersion = 601;
  static constexpr int32_t kNotLaidOut = -1000;
  // The fewest bytes a part can take: version, size, two empty texts, the
  // state, an empty text, the visibility and an empty field list.
  static constexpr uint32_t kSmallestPart = 23;
  // The type of the fields that do not count in a page's content size.
  static constexpr uint32_t kFixedFieldType = 22;

  CContainerPane63(CPaneContainer* owner, int32_t index) noexcept;

  bool bCreatePaneWindow(platform::ui::Hwnd parent, const platform::ui::Rect& rect) noexcept override;
  bool bWriteDescription(CBinaryStream& stream, bool withFields) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // Moves and sizes the pane window; its scroll bars follow the new size.
  void SetPaneRect(const platform::ui::Rect& rect) noexcept;
  // The fields' extent plus a margin: the pane window's content size.
  platform::ui::Point ContentSize() noexcept;
  uint32_t nGetControlType() noexcept override { return kPaneType; }
  uint32_t nTypeNameMessage() noexcept override { return kKindNameMessage; }
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;

  platform::ui::Rect rcHeader{};
  platform::ui::Rect rcContent{};
  platform::ui::Rect rcBody{kNotLaidOut, kNotLaidOut, kNotLaidOut, kNotLaidOut};

 private:
  // Stacks the field windows: reverse tab order, those in front on top.
  void StackFieldWindows() noexcept;
};
