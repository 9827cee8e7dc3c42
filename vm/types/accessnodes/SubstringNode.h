#pragma once
// A part of a string variable, presented as a variable: one character, from
// a position, the first characters, a position and a length, or two
// positions (positions from 1). Reading extracts the part from the parent's
// text; writing replaces it and writes the parent back.
#include <cstdint>

#include "vm/types/variablemodel/Variable.h"

constexpr int32_t kNodeKindSubstring = 6;

enum ESubstringMode : int32_t {
  kSubstringChar = 1,      // the character at p
  kSubstringFrom = 2,      // from p to the end
  kSubstringLeft = 3,      // the first n characters
  kSubstringMid = 4,       // from p, n characters
  kSubstringBetween = 5,   // from p to q, both included
};

enum : uint32_t { kErrSubstringOfValue = 1048, kErrSubstringMember = 1072 };

struct CStackEntry;

// The substring opcode on a plain value: the part of the entry's text
// (codes 16, 19, 28; any other value is converted to wide text first)
// replaces the entry's value. False with error 1048 when the value has no
// text.
bool bSubstringOfEntry(CStackEntry* pEntry, int32_t nMode, int32_t nFirst, int32_t nSecond,
                       CXError* pError) noexcept;

class CSubstringNode final : public CVariable {
 public:
  // A new node (count 1) holding a reference on the parent (a variable or
  // a component's value object); nSecond is -1 for the one-number modes.
  // Null when no block can be had.
  static CSubstringNode* pCreate(IVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept;

  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  // A part of a string has no members: error 1072 naming the member.
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kNodeKindSubstring; }

 private:
  CSubstringNode(IVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept;
  ~CSubstringNode() override;
  // The parent's text and its code (16, 19 or 28; any other kind is
  // converted to wide text only when bConvert); false with the error set.
  bool bReadParentText(CRefString* pText, uint16_t* pnCode, bool bConvert, CExecContext* pContext,
                       CXError* pError) noexcept;

  int32_t m_nMode;
  int32_t m_nFirst;
  int32_t m_nSecond;
  IVariable* m_pParentVariable;
};
