#pragma once
// The candidate set of one designator being resolved: its readings, the
// three settings every new reading is made with, and the final choice
// once the whole designator has been read.
#include <cstdint>

#include "compiler/designators/CodeCandidates.h"

class CKeywordTables;
class CNameResolver;

// The second setting: a name found nowhere is a table call (whole elements).
struct CandidateSettings {
  bool first = false;
  bool second = false;
  bool third = false;
};

class CCandidateSet : public CCodeCandidates {
 public:
  explicit CCandidateSet(CandidateSettings settings = {}) noexcept : m_settings(settings) {}
  ~CCandidateSet();
  CCandidateSet(const CCandidateSet&) = delete;
  CCandidateSet& operator=(const CCandidateSet&) = delete;

  const CandidateSettings& Settings() const noexcept { return m_settings; }
  // A new empty reading, appended to the results; the set owns it.
  CInstrList* NewCandidate() noexcept;
  // A new reading that copies the given list.
  CInstrList* NewCandidateFrom(const CInstrList& list) noexcept;
  // Drops the set's readings and diagnostic and takes copies of the other
  // set's readings, each current instruction given the span.
  void ReplaceCandidates(const CCandidateSet& other, const CSourceSpan& span) noexcept;
  // The chosen reading (still owned by the set), or null.
  CInstrList* pChoose() const noexcept { return pPickList(0, nullptr); }
  // Whether the set holds a reading.
  bool bIsResolved() const noexcept { return !Candidates().empty(); }
  void SetDiagnostic(ICompileMessage* diagnostic) noexcept { SetError(diagnostic); }

  // One pass over one element of the designator: the results become the
  // pending readings; a step admits a reading (back into its slot) or sends
  // it on with priority; the pass ends with the admitted readings, the
  // ones sent on (those without diagnostic first) and the pending readings
  // that end in an element; the others are dropped.
  void BeginPass() noexcept;
  std::vector<CInstrList*>& Pending() noexcept { return m_pending; }
  void Admit(size_t pending) noexcept;
  void SendOn(size_t pending) noexcept;
  void EndPass() noexcept;

 private:
  CandidateSettings m_settings;
  std::vector<CInstrList*> m_pending;
  std::vector<CInstrList*> m_continue;
};

// After EndPass: with readings left the set's diagnostic is dropped and the
// pass has an outcome; without, only a diagnostic is one.
bool bPassHasOutcome(CCandidateSet& set) noexcept;

// The instruction kind of a name of the built-in name tables, 0 when it is
// in neither; canonical (may be null) gets the table's spelling.
int32_t nFindSymbol(const CKeywordTables* tables, const char16_t* name, const char16_t** canonical) noexcept;

// Ends a designator: drops unfinished readings beside finished ones and
// gives a lone unfinished one its final kind. Where names are not declared
// implicitly, a lone unfinished reading gets the resolver's unknown-name
// diagnostic: it stays, as a name kept after the warning (which it
// carries), when that is a notice of category 4, and is dropped (the set's diagnostic reports it) otherwise.
void ChooseFinalCandidates(CNameResolver& resolver, CCandidateSet& set) noexcept;
