#pragma once
// A part of a string variable, presented as a variable: one character, from
// a position, the first characters, a position and a length, or two
// positions (positions from 1). Reading extracts the part from the parent's
// text; writing replaces it and writes the parent back.
#include <cstdint>
#include <string>

#include "vm/variables/Variable.h"

constexpr int32_t kNodeKindSubstring = 6;

enum ESubstringMode : int32_t {
  kSubstringChar = 1,      // the character at p
  kSubstringFrom = 2,      // from p to the end
  kSubstringLeft = 3,      // the first n characters
  kSubstringMid = 4,       // from p, n characters
  kSubstringBetween = 5,   // from p to q, both included
};

enum : uint32_t { kErrSubstringOfValue = 1048, kErrSubstringMember = 1072 };

// The part of the text a mode designates, as (offset, count) clamped to it.
void GetSubstringSpan(int32_t nMode, int32_t nFirst, int32_t nSecond, size_t nLength, size_t* pnOffset,
                      size_t* pnCount) noexcept;
// The text with the designated part replaced by the new text.
std::u16string ReplaceSubstring(const std::u16string& text, int32_t nMode, int32_t nFirst, int32_t nSecond,
                                const std::u16string& replacement);

class CSubstringNode final : public CVariable {
 public:
  // A new node (count 1) holding a reference on the parent; nSecond is -1
  // for the one-number modes. Null when no block can be had.
  static CSubstringNode* pCreate(CVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept;

  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kNodeKindSubstring; }

 private:
  CSubstringNode(CVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept;
  ~CSubstringNode() override;
  // The parent's value as wide text, with its code (16 or 19 kept, any
  // other kind converted to 16); false with the error set.
  bool bReadParentText(std::u16string* pText, uint16_t* pnCode, CExecContext* pContext, CXError* pError) noexcept;

  int32_t m_nMode;
  int32_t m_nFirst;
  int32_t m_nSecond;
  CVariable* m_pParentVariable;
};
