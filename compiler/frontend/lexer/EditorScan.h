#pragma once
// The lexer's scan of one run of a line of wide text for the editor: where a
// number, a word or quoted name, or a string that starts at a place ends.
#include <cstdint>

// Kinds of runs.
enum EditorRunKind : int32_t {
  kRunNone = 0,
  kRunBlank = 1,
  kRunCharacter = 2,
  kRunNumber = 3,
  kRunWord = 4,
  kRunKeyword = 5,
  kRunString = 6,
  kRunComment = 7,
};

// Scan modes: mode 2 is used inside a string (only the word test applies).
enum EditorScanMode : int32_t {
  kScanNormal = 1,
  kScanInString = 2,
};

// The end of the run that starts at the text position and its kind.
const char16_t* EditorScanRun(const char16_t* at, int32_t* kind, int32_t mode) noexcept;

// Whether a UTF-16 character may start, or continue, an identifier.
bool bIsIdentStartChar(char16_t c) noexcept;
bool bIsIdentChar(char16_t c) noexcept;
