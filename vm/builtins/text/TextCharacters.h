#pragma once
// Single characters and the representation of texts: the character of a
// code, the class of a character, the words of a text, case mapping by
// table or by the text service, accent removal and the text at an address
// of the machine's own texts.
#include <array>
#include <cstdint>

class CComponentBase;
class CExecContext;
class CRefString;

// Error of a character code out of range: (code, largest code).
constexpr uint32_t kErrCharacterCodeOutOfRange = 2701;

// Whether the running code handles its strings as 16-bit text (string
// mode 1 or 2); false without running code.
bool bUnicodeStringMode(const CExecContext* context) noexcept;

// The one-character string of code c: in Unicode string mode a 16-bit text
// (codes up to 255 read as code page 1252), else an 8-bit text. A code past
// the mode's range reports error 2701 and gives the empty string. Answers
// the result's type code.
uint16_t TextCharFromCode(bool bUnicode, uint32_t code, CComponentBase* library, CRefString* out) noexcept;

// Character classes (bits).
enum : uint32_t {
  kClassBlank = 0x001,
  kClassSymbol = 0x002,
  kClassDecimalDigit = 0x010,
  kClassLetterOrOther = 0x100,
  kClassLowerCase = 0x200,
  kClassUpperCase = 0x400,
  kClassAccentedLetter = 0x800,
};
uint32_t nCharClass(char16_t c) noexcept;

// Receives the words of a text one by one; answers false to stop the walk.
class IWordReceiver {
 public:
  virtual bool bWord(const char16_t* word, uint32_t length) noexcept = 0;

 protected:
  ~IWordReceiver() = default;
};
// Hands each word (a run of characters of class letter or digit) to the
// receiver; false when it stopped the walk.
bool TextForEachWord(IWordReceiver& receiver, const char16_t* text, uint32_t length) noexcept;
class WordCounter final : public IWordReceiver {
 public:
  bool bWord(const char16_t*, uint32_t) noexcept override { return ++count, true; }
  int32_t count = 0;
};

// The 256-byte case tables of code page 1252.
using CaseTable = std::array<uint8_t, 256>;
const CaseTable& UpperCaseTable() noexcept;
const CaseTable& LowerCaseTable() noexcept;
// Every byte (every 16-bit unit up to 255) replaced by its table entry.
int TextMapAnsiByTable(const CRefString& text, const CaseTable& table, CRefString* out) noexcept;
int TextMapWideByTable(const CRefString& text, const CaseTable& table, CRefString* out) noexcept;
// The whole text mapped by the text service with the mapping flags
// (kTextUpperCase, kTextLowerCase, kTextIgnoreAccents, ...).
int TextMapAnsi(const CRefString& text, uint32_t flags, CRefString* out) noexcept;
int TextMapWide(const CRefString& text, uint32_t flags, CRefString* out) noexcept;
// The text mapped without its accents.
int TextRemoveAccents(const CRefString& text, bool wide, CRefString* out) noexcept;

// Widths of the text at an address.
enum : int32_t {
  kAddressAnsi = 0,
  kAddressWide = 1,
  kAddressWideToo = 2,
};
// The zero-terminated text at address: only the text of a string that the
// context's evaluation stack holds is read (never past that string's end).
// Answers the result's type (19 or 16), 0 when the address is none of the
// machine's texts or the width is unknown.
uint16_t TextFromAddress(const CExecContext& context, uintptr_t address, int32_t width, CRefString* out) noexcept;
