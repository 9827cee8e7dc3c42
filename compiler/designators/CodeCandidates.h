#pragma once
// The interpretations of one designator: each is an instruction list, an
// error found while compiling one stays on its list (the first one wins)
// or on the set (the last one wins) until a list is chosen, and the chosen
// list reports what it carries.
#include <cstdint>
#include <vector>

#include "compiler/designators/InstrList.h"

// Flag of pPickList: choose among the lists the selection test accepts.
inline constexpr uint32_t kPickSelected = 0x10;
// Error number of a weak reading that gives way to any other.
inline constexpr int32_t kErrorWeakReading = 307;
// Category word bit of an error that makes its list the answer.
inline constexpr int32_t kErrorPicked = 0x10000;
// Level from which an error of the set makes it unusable.
inline constexpr int32_t kErrorLevelUnusable = 5;

class CCodeCandidates {
 public:
  CCodeCandidates() noexcept = default;
  ~CCodeCandidates() { Destroy(); }
  CCodeCandidates(const CCodeCandidates&) = delete;
  CCodeCandidates& operator=(const CCodeCandidates&) = delete;

  // Replaces the set's error (the last one attached stays).
  void SetError(ICompileMessage* error) noexcept;
  ICompileMessage* pError() const noexcept { return m_error; }
  // Whether a candidate can be chosen.
  bool bUsable() const noexcept;
  // Moves every candidate to the stash (their slots stay, empty).
  void Stash() noexcept;
  // Compacts the candidates, then takes back the returned lists and the
  // stashed lists that end in an element.
  void Restore() noexcept;
  // The chosen candidate (still owned by the set), or null; ambiguous is
  // set when the selection found two.
  CInstrList* pPickList(uint32_t flags, int32_t* ambiguous) const noexcept;
  // Releases every list and the error.
  void Destroy() noexcept;

  std::vector<CInstrList*>& Candidates() noexcept { return m_candidates; }
  const std::vector<CInstrList*>& Candidates() const noexcept { return m_candidates; }
  std::vector<CInstrList*>& Returned() noexcept { return m_returned; }

 private:
  std::vector<CInstrList*> m_candidates;
  std::vector<CInstrList*> m_stash;
  std::vector<CInstrList*> m_returned;
  ICompileMessage* m_error = nullptr;
};
