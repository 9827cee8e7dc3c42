/*
 * Answers which code page suits a character. ObtainFontLink stores the system's object in an
 * atomic pointer that the lookup reads, and ReleaseFontLink takes it out again. With no object
 * stored, the lookup tests the preferred code pages by conversion.
 */
#include "pcl/text/FontLink.h"

#include <atomic>

#include "common/text/CodePages.h"
#include "platform/Modules.h"

namespace {

// In the order they are tried; 0 is the system code page.
constexpr uint32_t kPreferredCodePages[] = {1252, 0,    874,  932,  936,  949,  950,  1250,
                                            1251, 1253, 1254, 1255, 1256, 1257, 1258, 1361};
constexpr uint32_t kFallbackCodePage = 1252;

using GetFontLinkFn = int32_t (*)(platform::font::IFontLinkObject** object);

std::atomic<platform::font::IFontLinkObject*> gFontLink{nullptr};

// Whether the code page writes the character and reads it back.
bool bCodePageHolds(uint32_t codePage, char16_t character) noexcept {
  char bytes[8] = {};
  const int32_t written = nWideToMultiByte(codePage, &character, 1, bytes, int32_t(sizeof bytes));
  // Written bytes alone prove nothing, because the conversion may put a substitute such as a
  // question mark for a character the code page lacks; reading them back shows the difference.
  if (written <= 0) return false;
  char16_t back[4] = {};
  return nMultiByteToWide(codePage, bytes, written, back, 4) == 1 && back[0] == character;
}

uint32_t nLinkedCodePage(platform::font::IFontLinkObject& link, char16_t character) noexcept {
  uint32_t codePages = 0;
  if (link.GetCharCodePages(character, &codePages) != 0) return kFallbackCodePage;
  for (uint32_t preferred : kPreferredCodePages) {
    // The service is asked with each preferred code page in turn, and its answer counts only when
    // it is that same page.
    uint32_t answer = 0;
    if (link.CodePagesToCodePage(codePages, preferred, &answer) == 0 && answer == preferred) return preferred;
  }
  return kFallbackCodePage;
}

}  // namespace

void ObtainFontLink() noexcept {
  // The module is not freed here, since the object's code lives in it.
  const platform::ModuleHandle module = platform::LoadModule(u"MLANG.DLL");
  auto entry = module ? reinterpret_cast<GetFontLinkFn>(platform::GetModuleExport(module, "GetGlobalFontLinkObject"))
                      : nullptr;
  platform::font::IFontLinkObject* object = nullptr;
  if (entry && entry(&object) != 0) object = nullptr;
  gFontLink.store(object);
}

void ReleaseFontLink() noexcept {
  // The exchange empties the pointer in the same step, so two calls cannot release the object
  // twice.
  if (platform::font::IFontLinkObject* object = gFontLink.exchange(nullptr)) object->Release();
}

platform::font::IFontLinkObject* pFontLink() noexcept { return gFontLink.load(); }

uint32_t nCharacterCodePage(char16_t character) noexcept {
  if (platform::font::IFontLinkObject* link = pFontLink()) return nLinkedCodePage(*link, character);
  for (uint32_t preferred : kPreferredCodePages)
    if (bCodePageHolds(preferred, character)) return preferred;
  return kFallbackCodePage;
}
