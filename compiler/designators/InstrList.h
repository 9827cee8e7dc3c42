#pragma once
// The intermediate form of a designator: while a name, a path or a call is
// read, each interpretation still open is an instruction list holding one
// instruction per element of the designator, in source order; the chosen
// list is then written as byte code by one of its final forms.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/syntax/SyntaxRecords.h"

class ICompileMessage;

// The instruction kinds this compiler produces or tests.
enum : int32_t {
  IK_NONE = 0,
  IK_CONSTANT = 2,
  IK_LOCAL_VARIABLE = 8,
  IK_LANGUAGE_FUNCTION = 13,
  IK_LANGUAGE_FUNCTION_CALL = 14,
  IK_METHOD = 17,       // a method of a class, named
  IK_METHOD_CALL = 18,  // its call, holding the arguments
  IK_INDEX_EXPRESSION = 27,
  IK_MEMBER_VARIABLE = 48,  // a data member of a class, reached by its offset
  IK_MEMBER_BY_NAME = 49,
  IK_NAMED_ELEMENT_239 = 50,
  IK_ACCESS_FORM_68 = 68,
  IK_ACCESS_FORM_115 = 115,  // the object the watched code runs for, written "objet"
  IK_EXPRESSION_PAIR = 69,
  IK_NULL_CONSTANT = 70,
  IK_LOCAL_NAME = 71,  // a project element found by the context object
  IK_ELEMENT_PROCEDURE = 74,
  IK_INSTANCE = 75,  // the object whose member follows made the current one
  IK_IMPLICIT_NAME = 77,
  IK_SUB_ELEMENT_BY_NAME = 55,
  IK_TABLE_CALL = 79,
  IK_AUTOMATION_OBJECT = 84,
  IK_NAME_AS_TEXT = 85,
  IK_AUTOMATION_INDEXED = 86,  // a member of an outside object at indexes: their count, their chain
  IK_AUTOMATION_MEMBER = 87,   // a member of an outside object named by its text, itself redirected
  IK_AUTOMATION_METHOD = 88,   // a method of an outside object named by its text, called: the arguments
  IK_AUTOMATION_METHOD_VALUE = 89,  // the same, its result redirected
  IK_IMPLICIT_NAME_WARNED = 110,
  IK_IMPLICIT_NAME_111 = 111,
  IK_ELEMENT_112 = 112,
  IK_ARGUMENT_REFERENCE = 122,  // the routine's parameters: their index form in nNumber
  IK_ELEMENT_113 = 113,
  IK_LANGUAGE_FUNCTION_VALUE = 198,  // a call of a language function whose result is used as a value
  IK_SKIP_TO = 197,  // the WITH subject pushed; the walk goes on after position nNumber
  IK_INTERNAL_PROCEDURE = 214,       // an internal procedure of the routine: its number
  IK_INTERNAL_PROCEDURE_CALL = 215,  // its call, holding the arguments
};

// A name the code does not know, in any of its forms.
inline bool bImplicitNameKind(int32_t kind) noexcept {
  return kind == IK_IMPLICIT_NAME || kind == IK_IMPLICIT_NAME_WARNED || kind == IK_IMPLICIT_NAME_111;
}

// The type code of an instruction no step has typed.
inline constexpr uint16_t kInstrUntyped = 50;

// The value type an instruction yields: a type code and its parameter.
struct CInstrType {
  uint16_t code = kInstrUntyped;
  uint32_t parameter = 0;
};

// One intermediate instruction.
struct CInstrRecord {
  int32_t nKind = IK_NONE;
  CInstrType ResultType;
  std::u16string pszName;
  std::u16string pszText2;
  int32_t nNumber = 0;
  int32_t nFlags = 0;
  uintptr_t pTable = 0;
  const void* pElement = nullptr;
  CAny* pCounted = nullptr;  // the counted constant of an IK_CONSTANT (one reference)
  const void* pExtra = nullptr;
  CSourceSpan Span;
  // The index chains of the further subscripts of an array element, each
  // with the count of indexes up to its end.
  std::vector<std::pair<const CNod*, uint32_t>> pIndexPairs;
  int32_t nBase = 0;
  // A member of a structure inside a structure, reached at its offset in
  // the outer one: the names of the structure members it lies in,
  // outermost first.
  std::vector<std::u16string> OuterMembers;
};

// List flags.
enum : uint32_t {
  kListForWrite = 0x1,
  kListSecond = 0x2,
  kListKeepLast = 0x4,     // kept at the end of a candidate set
  kListModified = 0x8,
  kListThird = 0x10,
  kListPlainStore = 0x20,  // its value pushed as for "=", the store is plain
};

// Error number an appended copy does not carry over.
inline constexpr int32_t kErrorNotCopied = 1010;

class CInstrList {
 public:
  // The three settings give flag bits 0, 1 and 4.
  CInstrList(bool first, bool second, bool third) noexcept;
  ~CInstrList();
  CInstrList(const CInstrList&) = delete;
  CInstrList& operator=(const CInstrList&) = delete;

  void AddRef() noexcept { ++m_refCount; }
  // Drops one reference; the list is destroyed at zero.
  void Release() noexcept;

  // Appends the pair (chain, count) to the current instruction's pairs.
  void AddPair(uint32_t count, const CNod* chain) noexcept;
  // Appends copies of the other list's instructions; its current index and
  // its error (unless numbered kErrorNotCopied) follow.
  void AppendCopy(const CInstrList& other) noexcept;
  // Attaches the error (a reference taken); the first one attached stays.
  void SetError(ICompileMessage* error) noexcept;
  ICompileMessage* pError() const noexcept { return m_error; }

  uint32_t nFlags() const noexcept { return m_flags; }
  void SetFlags(uint32_t flags) noexcept { m_flags = flags; }
  int32_t nCount() const noexcept { return int32_t(m_entries.size()); }
  int32_t nCurrent() const noexcept { return m_current; }
  void SetCurrent(int32_t index) noexcept { m_current = index; }
  CInstrRecord& Entry(int32_t index) noexcept { return m_entries[size_t(index)]; }
  const CInstrRecord& Entry(int32_t index) const noexcept { return m_entries[size_t(index)]; }
  // The current instruction, or null in an empty list.
  CInstrRecord* pCurrentEntry() noexcept;
  const CInstrRecord* pCurrentEntry() const noexcept;
  std::vector<CInstrRecord>& Entries() noexcept { return m_entries; }

 private:
  uint32_t m_flags = 0;
  std::vector<CInstrRecord> m_entries;
  int32_t m_current = -1;
  int32_t m_refCount = 1;
  ICompileMessage* m_error = nullptr;
};

// Kind of the list's current instruction (IK_NONE for an empty list).
int32_t nCurrentKind(const CInstrList& list) noexcept;

// The source's counted value goes to the destination, whose own value is
// released; the source holds none afterwards.
void MoveOperand(CAny*& destination, CAny*& source) noexcept;
