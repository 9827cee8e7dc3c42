#pragma once
// The font-linking service of the device, carried by the platform as the
// module "mlang.dll": its entry "GetGlobalFontLinkObject" hands out the one
// font-link object, which tells which code pages hold a character and picks
// one code page out of a set. A set is a word of code-page bits (1252 is
// bit 0, 1250 bit 1, 1251 bit 2, 1253-1258 bits 3-8, 874 bit 16, 932-950
// bits 17-20, 1361 bit 21); code page 0 is the system code page, 1252.
// Operations answer 0 on success, kFontLinkFailed otherwise.
#include <cstdint>

#include "platform/Export.h"

namespace platform::font {

inline constexpr int32_t kFontLinkFailed = int32_t(0x80004005);

// The font-link object's interface, in the order of its operations.
class IFontLinkObject {
 public:
  virtual int32_t QueryInterface(const void* id, void** out) noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  virtual int32_t GetCharCodePages(char16_t character, uint32_t* codePages) noexcept = 0;
  // The code pages that hold every character of the longest start of the
  // text they share, narrowed to the priority set when it meets them.
  virtual int32_t GetStrCodePages(const char16_t* text, int32_t length, uint32_t priority, uint32_t* codePages,
                                  int32_t* processed) noexcept = 0;
  virtual int32_t CodePageToCodePages(uint32_t codePage, uint32_t* codePages) noexcept = 0;
  // The preferred code page when the set holds it, else the set's first.
  virtual int32_t CodePagesToCodePage(uint32_t codePages, uint32_t preferred, uint32_t* codePage) noexcept = 0;

 protected:
  ~IFontLinkObject() = default;
};

// The module's entry: the object, with a reference for the caller.
KP_PLATFORM_API int32_t GetGlobalFontLinkObject(IFontLinkObject** object) noexcept;

// Makes "mlang.dll" known to LoadModule (once).
void RegisterFontLinkModule() noexcept;

}  // namespace platform::font
