#pragma once
// Folded lookup key of a name (case and accents removed), kept inline for
// names up to 40 characters and in a reference-counted string beyond.
#include <string>

#include "common/strings/CRefString.h"

struct CNameKey {
  static constexpr int32_t kInlineLength = 40;

  const char16_t* source = nullptr;  // the name, not owned
  const char16_t* key = u"";         // the folded name, never null
  char16_t inlineKey[kInlineLength + 1] = {};
  CRefString longKey;
};

// Refreshes the key from the source text.
void UpdateNameKey(CNameKey& key);

// The folded form of a name, as a string of its own.
std::u16string FoldedNameKey(const char16_t* name);
