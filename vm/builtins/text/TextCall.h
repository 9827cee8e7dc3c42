#pragma once
// What the text functions of the machine share: their string arguments (a
// text, its type code and an identity word), bringing several of them to one
// width, handing a result back to the call, the end-of-text result, the
// errors and the rules for lengths and positions, and the identity hash that
// keys the iteration table.
#include <cstdint>

#include "common/strings/CRefString.h"

class CVMLibraryObject;

// Type codes of the text functions' values.
constexpr uint16_t kTextNone = 0;          // ends a list of arguments
constexpr uint16_t kTextWide = 16;         // 16-bit text
constexpr uint16_t kTextAnsi = 19;         // 8-bit text
constexpr uint16_t kTextBuffer = 28;       // buffer of bytes
constexpr uint16_t kTextAnsiPointer = 18;  // zero-terminated 8-bit text (results only)
constexpr uint16_t kTextWidePointer = 110; // zero-terminated 16-bit text (results only)

// Whether a common type is one the operations work on.
inline bool bIsTextType(uint16_t nType) noexcept { return nType == kTextWide || nType == kTextAnsi; }

// Errors of the text functions.
enum : uint32_t {
  kErrNegativeLength = 1100,     // parameter 1024
  kErrBadPosition = 1101,        // parameter: the rejected number
  kErrNextWithoutFirst = 1113,   // parameter 1024
  kErrPreviousWithoutLast = 1115,// parameter 1024
  kErrCharacterCode = 2701,      // parameters: the code, the highest code
};
constexpr int32_t kErrorParameter1024 = 1024;

// The character that tells that a part does not exist.
constexpr char16_t kEndOfText = 4;

// The bit of the machine's option bits (nVmOptionBits) that accepts
// negative lengths and positions.
constexpr uint32_t kAcceptNegativeNumbers = 1;

// Length of a string in units of a width.
inline int32_t nUnitLength(const CRefString& text, bool bWide) noexcept {
  return bWide ? int32_t(text.nWideLength()) : int32_t(text.nByteLength());
}

// One string argument: the text (shared), its type code and its identity
// word (0 when the value has none).
struct STextArg {
  CRefString text;
  uint16_t nType = kTextNone;
  uint32_t nIdentity = 0;

  bool bIsString() const noexcept { return nType == kTextWide || nType == kTextAnsi || nType == kTextBuffer; }
  // Length in units of the width (characters of 16-bit text, bytes else).
  int32_t nLength() const noexcept { return nUnitLength(text, nType == kTextWide); }
};

// A list argument: arguments in order (the entry of type 0 that ends it is
// not kept).
struct STextList {
  const STextArg* pItems = nullptr;
  int32_t nCount = 0;
  bool bEmpty() const noexcept { return nCount <= 0; }
};

// The call object: the library object whose current call receives the
// result and whose error object takes the errors.
using STextCall = CVMLibraryObject;

// Result: the call's result entry shares the text with the type code (16,
// 19 or 28); a null handle gives the empty value of that type.
void ReturnText(STextCall& call, const CRefString& text, uint16_t nType) noexcept;
void ReturnInteger(STextCall& call, int32_t value) noexcept;
void ReturnTruth(STextCall& call, bool value) noexcept;
// The empty value of a type (16, 19, 28; any other gives 16-bit text).
void ReturnEmpty(STextCall& call, uint16_t nType) noexcept;
// The end-of-text string of the width of the type code: 16 and 110 give
// 16-bit text, 18 and 19 8-bit text; other codes return nothing. The
// pointers are ignored.
void ReturnEot(STextCall& call, const void* ignored1, const void* ignored2, uint16_t nType) noexcept;
// The end-of-text string of the width of an argument's type (8-bit for 19
// and 28, 16-bit otherwise).
void ReturnEotFor(STextCall& call, uint16_t nType) noexcept;
// A one-character end-of-text string of a width.
int nMakeEot(CRefString* out, bool bWide) noexcept;

// Records an error in the call's error object (reset first).
void ReportTextError(STextCall& call, uint32_t id, int32_t parameter) noexcept;

// A length n <= 0 given to a left- or right-part function: error 1100 and
// end-of-text for n < 0 unless negative numbers are accepted, else the
// empty value of the type.
void ReturnForShortLength(STextCall& call, int32_t n, uint16_t nType) noexcept;
// A 1-based position as a 0-based index; a rejected negative position
// reports error 1101, returns end-of-text and gives back the position.
int32_t nPositionToIndex(STextCall& call, int32_t position, const STextArg& arg) noexcept;

// Bringing up to three string arguments to one type: the common type is 16
// when one of them is 16-bit text, else 19 when one is 8-bit text or a
// buffer (a buffer is always converted); kTextNone when none is a string.
struct SUnifiedArgs {
  static constexpr int kMaxArgs = 3;
  const CRefString* values[kMaxArgs] = {};
  CRefString temporaries[kMaxArgs];
  int32_t nTemporaries = 0;
  uint16_t nType = kTextNone;

  SUnifiedArgs() noexcept = default;
  SUnifiedArgs(const SUnifiedArgs&) = delete;
  SUnifiedArgs& operator=(const SUnifiedArgs&) = delete;
  ~SUnifiedArgs();
  bool bWide() const noexcept { return nType == kTextWide; }
  const CRefString& operator[](int i) const noexcept { return *values[i]; }
};
// The common type of arguments (kTextNone when there is none).
uint16_t nCommonTextType(const STextArg* const* args, int32_t count) noexcept;
// Fills the block; answers its common type. A failed conversion leaves
// that value empty.
uint16_t nUnifyStringArgs(SUnifiedArgs& block, const STextArg* const* args, int32_t count) noexcept;
// The same to a given type (16 or 19; kTextNone shares every value).
uint16_t nUnifyStringArgsTo(SUnifiedArgs& block, const STextArg* const* args, int32_t count, uint16_t nType) noexcept;
uint16_t nUnifyStringArgs2(SUnifiedArgs& block, const STextArg& a, const STextArg& b) noexcept;
uint16_t nUnifyStringArgs1(SUnifiedArgs& block, const STextArg& a) noexcept;
// One value brought to a type (16 or 19): shared when it has it, else
// converted into out (a buffer read as UTF-16 for 16).
int nToTextType(const STextArg& arg, uint16_t nType, CRefString* out) noexcept;
// Releases the temporaries of the block (run on every exit; the block's
// destructor runs it).
void ReleaseUnifiedArgs(SUnifiedArgs& block) noexcept;

// Identity hash of a text: h = 5381, then h * 33 + unit for every unit
// (8-bit units read as signed), 32-bit wrap-around.
uint32_t nTextHashWide(const CRefString& text) noexcept;
uint32_t nTextHashAnsi(const CRefString& text) noexcept;
// The key of an argument: its identity word, else the hash of the text in
// the given width.
uint32_t nTextKey(const STextArg& arg, const CRefString& unified, bool bWide) noexcept;
