#pragma once
// The code page of a character, asked of the platform's font-link service
// (the global font-link object of MLANG.DLL) when the library obtained it
// at its start; on a device without that service, the first preferred
// code page that holds the character.
#include <cstdint>

// The font-link object's interface, in the order of its operations.
class IFontLinkObject {
 public:
  virtual int32_t QueryInterface(const void* id, void** out) noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  virtual int32_t GetCharCodePages(char16_t character, uint32_t* codePages) noexcept = 0;
  virtual int32_t GetStrCodePages(const char16_t* text, int32_t length, uint32_t priority, uint32_t* codePages,
                                  int32_t* processed) noexcept = 0;
  virtual int32_t CodePageToCodePages(uint32_t codePage, uint32_t* codePages) noexcept = 0;
  virtual int32_t CodePagesToCodePage(uint32_t codePages, uint32_t preferred, uint32_t* codePage) noexcept = 0;

 protected:
  ~IFontLinkObject() = default;
};

// Obtains the font-link object (MLANG.DLL loaded and kept, its entry
// "GetGlobalFontLinkObject" called); none when the library, the entry or
// its answer is missing.
void ObtainFontLink() noexcept;
// Releases the object and forgets it.
void ReleaseFontLink() noexcept;
// The object, or null.
IFontLinkObject* pFontLink() noexcept;

// The code page of a character (1252 when no preferred one holds it).
uint32_t nCharacterCodePage(char16_t character) noexcept;
