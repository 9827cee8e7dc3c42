#pragma once
// Choosing the overload of a call by the arguments on the evaluation stack.
// Each declared parameter is compared with its argument slot and the
// comparison scored: an overload whose every argument fits exactly wins at
// once, otherwise the one with the fewest conversions. Language functions
// declare their parameters with compact signature words; procedures of the
// compiled code with full value types.
#include <cstdint>

#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/types/valuetypes/ValueType.h"

struct CStackEntry;

// Results of comparing one declared parameter with one argument.
enum : int {
  kMatchRefused = 0,
  kMatchRefusedToo = 1,
  kMatchExact = 2,
  kMatchExactFromObject = 3,  // exact once the value of an object was read
  kMatchConversion = 4,
  kMatchFamily = 5,           // a conversion within the same family
  kMatchUncounted = 7,        // fits without being counted (14 for a 32-bit integer)
  kMatchAnyValue = 8,         // the parameter takes any value (code 50)
  kMatchDerived = 9,          // an instance of a derived class, with its distance
};
// What ChooseElementSyntax answers when no overload fits.
constexpr int kNoSyntaxFits = 999;

// Chooses the overload of a language function for the arguments on top of
// the context's stack; the chosen index goes into the record (kSyntaxChoose
// when none fits). Answers the family conversions of the chosen overload
// (kNoSyntaxFits when none fits).
int ChooseElementSyntax(CExecContext* pContext, SSyntaxChoice& choice) noexcept;
// Records error 1037 for a language function no overload of which fits:
// the function's name and the line "Fonction (%d,%d)".
void ReportNoBuiltinOverload(CExecContext* pContext, uint32_t nComponent, uint32_t nElement) noexcept;

// One parameter word of a language function against its argument slot,
// from the two built-in tables.
int nMatchSimpleParameter(uint32_t nDeclaredWord, const CStackEntry& argument) noexcept;
// A simple declared code of a procedure parameter (low 16 bits of the word,
// bit 15 accepting conversions) against an argument code.
int nArgumentCompatibility(uint32_t nDeclaredWord, uint16_t nArgumentCode) noexcept;

// --- Procedures: the candidates as their parameter descriptions.

// Bit of a procedure parameter's flags: a dynamic array must also match the
// declared element type.
constexpr uint32_t kParameterMatchesElementType = 0x2;

struct SProcedureParameter {
  CValueType type;     // declared value type (code and description)
  uint16_t nDeclared;  // declared code word (bit 15 accepts conversions)
  uint32_t nFlags;
};
struct SProcedureDescription {
  const SProcedureParameter* pParameters = nullptr;
  uint32_t nParameterCount = 0;
  uint32_t nMandatory = 0;
  bool bOpenList = false;  // takes more arguments than declared
};
// The seven-word score of a candidate.
struct SProcedureScore {
  uint32_t nConversions = 0;        // results 4
  uint32_t nFamilyConversions = 0;  // results 5
  uint32_t nAnyValue = 0;           // results 8
  uint32_t nDerived = 0;            // results 9
  uint32_t nDistance = 0;           // sum of class distances
  uint32_t nNotExact = 0;           // declared parameters not yet exact
  uint32_t bValid = 0;
};
static_assert(sizeof(SProcedureScore) == 28);

// Answers of loading a candidate's description.
enum : int {
  kCandidateNoDescription = 0,  // skipped and counted
  kCandidateLoaded = 1,
  kCandidateStop = 2,           // 2 and 3 end the choice with nothing
  kCandidateStopToo = 3,
  kCandidateUnreadable = 4,     // error 1185, the choice goes on
};
// The overloads of one procedure, as the code store resolves them.
class IProcedureCandidates {
 public:
  virtual uint32_t nCount() noexcept = 0;
  virtual int nLoad(uint32_t nIndex, SProcedureDescription* pOut) noexcept = 0;
  // The element the choice hands back for a candidate.
  virtual void* pElement(uint32_t nIndex) noexcept = 0;
  // The procedure's name (may be null).
  virtual const char16_t* pszName() noexcept = 0;

 protected:
  ~IProcedureCandidates() = default;
};
// The chosen candidate's element, or null with error 1037 (or the stop of
// a load) in the context's error.
void* ChooseProcedureOverload(CExecContext* pContext, IProcedureCandidates& candidates, uint32_t nArgCount) noexcept;
// Records error 1037 with the procedure's name (empty when it has none).
void ReportNoProcedureOverload(CExecContext* pContext, const char16_t* pszName) noexcept;
