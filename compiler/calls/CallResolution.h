#pragma once
// The call of a language function (a function of the machine or of a
// component): its arguments are typed, every overload is scored against
// them, one is chosen, and the call instruction becomes a resolved call
// with the chosen overload and the result type.
#include <cstdint>
#include <vector>

#include "compiler/calls/ElementDictionary.h"
#include "compiler/designators/InstrList.h"

class CCodeGenerator;
struct CNod;

// The overload index of a call whose choice failed or is ambiguous.
inline constexpr uint32_t kNoOverload = 255;

// The score of one overload during one resolution.
struct COverloadScore {
  bool alive = true;
  int32_t conversions = 0;
  int32_t weakConversions = 0;
};

// The context the matching works on: the overloads and what the choice
// does with them.
class CCallResolver {
 public:
  CCallResolver(uint32_t component, uint32_t overloadCount, const SOverloadEntry* overloads, bool eightBitTexts) noexcept
      : m_component(component), m_overloadCount(overloadCount), m_overloads(overloads),
        m_eightBitTexts(eightBitTexts) {}

  // The type of the argument in the column.
  virtual void NoteArgumentType(uint32_t column, uint16_t type) noexcept = 0;
  // The result code of the overload taken; the first one set stays.
  virtual void SetResultType(uint32_t resultCode) noexcept = 0;
  virtual void EndChoice() noexcept = 0;
  // The chosen overload becomes the call.
  virtual void Commit(const CNod* arguments, uint32_t valueCount) noexcept = 0;
  // No overload takes the arguments, and that is reported: the call is
  // left without one.
  virtual void Fail(const CNod* arguments) noexcept = 0;

  uint32_t nComponent() const noexcept { return m_component; }
  uint32_t nOverloadCount() const noexcept { return m_overloadCount; }
  COverloadShape Overload(uint32_t index) const noexcept;
  bool bEightBitTexts() const noexcept { return m_eightBitTexts; }

  uint32_t m_chosen = kNoOverload;
  uint32_t m_best = 0;

 protected:
  ~CCallResolver() = default;

 private:
  uint32_t m_component;
  uint32_t m_overloadCount;
  const SOverloadEntry* m_overloads;
  bool m_eightBitTexts;
};

// The resolver of a call instruction of a list.
class CElementCallResolver final : public CCallResolver {
 public:
  CElementCallResolver(const SElementRecord& record, CInstrList& list, bool eightBitTexts) noexcept;

  void NoteArgumentType(uint32_t column, uint16_t type) noexcept override;
  void SetResultType(uint32_t resultCode) noexcept override;
  void EndChoice() noexcept override;
  void Commit(const CNod* arguments, uint32_t valueCount) noexcept override;
  void Fail(const CNod* arguments) noexcept override;

 private:
  CInstrList& m_list;
  CInstrType m_result;
  bool m_resultSet = false;
  int32_t m_keptColumn = -1;  // 0: the result has the type of the first argument
};

// Resolves the current instruction of the list (a language function, its
// record in pElement) against the call node's arguments (its child 1);
// answers 0 when no overload fits (the caller reports it), else 1.
int32_t ResolveElementCall(CCodeGenerator& generator, CInstrList& list, const CNod* call) noexcept;
// Types the arguments and scores the overloads; answers 1 when the call
// was committed, or failed with a report (an argument without type).
int32_t bResolveOverload(CCodeGenerator& generator, CCallResolver& resolver, const CNod* arguments) noexcept;
// Takes the live overload with the fewest conversions, then the fewest
// weak ones; two alike make the choice ambiguous. True when one was taken.
bool bChooseOverload(CCallResolver& resolver, std::vector<COverloadScore>& scores, uint32_t valueCount) noexcept;
// How an argument of the type (and of the final instruction kind) fits
// the parameter code: below 2 not at all, 2 exactly, 4 and 8 through a
// conversion, 5 through a weak one. targetSupport is the generator's
// support level of the targets (1: all of them take the 8-bit forms).
int32_t nArgumentMatch(uint32_t component, uint32_t parameter, uint16_t type, int32_t argumentKind,
                       bool eightBitTexts, int32_t targetSupport) noexcept;
// The value type of a result code (flags of the code kept).
uint16_t nResultTypeOfCode(uint32_t code, bool eightBitTexts) noexcept;
