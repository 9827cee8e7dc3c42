#pragma once
// The clipboard: one per process, opened by one window (or none) at a
// time; its data are local memory blocks that it owns once set. Unicode
// text also answers CF_TEXT (characters past U+00FF become '?'), and
// registered formats share the numbers of registered messages.
//
//   OpenClipboard / CloseClipboard / EmptyClipboard      OpenClipboard, CloseClipboard, EmptyClipboard
//   SetClipboardData / GetClipboardData                  SetClipboardData, ClipboardData
//   IsClipboardFormatAvailable / EnumClipboardFormats    HasClipboardFormat, NextClipboardFormat
//   CountClipboardFormats / RegisterClipboardFormatW     ClipboardFormatCount, RegisterClipboardFormat
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/memory/LocalMemory.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_BITMAP = 2;
inline constexpr uint32_t CF_UNICODETEXT = 13;

// Error 5 while another window holds it open.
KP_PLATFORM_API bool OpenClipboard(Hwnd owner) noexcept;
KP_PLATFORM_API bool CloseClipboard() noexcept;
// Error 1418 unless opened.
KP_PLATFORM_API bool EmptyClipboard() noexcept;
// Takes the block (the caller no longer frees it); answers it, null on error.
KP_PLATFORM_API LocalBlock SetClipboardData(uint32_t format, LocalBlock data) noexcept;
// The clipboard's own block (not to be freed); null when absent.
KP_PLATFORM_API LocalBlock ClipboardData(uint32_t format) noexcept;
KP_PLATFORM_API bool HasClipboardFormat(uint32_t format) noexcept;
KP_PLATFORM_API uint32_t NextClipboardFormat(uint32_t format) noexcept;
KP_PLATFORM_API int32_t ClipboardFormatCount() noexcept;
KP_PLATFORM_API uint32_t RegisterClipboardFormat(std::u16string_view name) noexcept;

// Text through the calls above, for the system controls.
KP_PLATFORM_API bool PutClipboardText(Hwnd owner, std::u16string_view text) noexcept;
KP_PLATFORM_API bool ClipboardText(Hwnd owner, std::u16string* text) noexcept;

}  // namespace platform::ui
