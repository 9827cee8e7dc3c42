#pragma once
// Matching an evaluation-stack value against a class instance: the value
// goes through the evaluation stack's type visitor, and the first entry of
// the execution context's (key, condition, rule set) list that accepts the
// instance's class and the gathered object decides, by testing and then
// running its rules. The interpreter installs the visitor and the list.
#include <cstdint>
#include <vector>

class CClassDescription;
class CExecContext;
class CXError;
struct CStackEntry;

// What the visitor gathered from the value.
class IMatchGathered {
 public:
  // The outcome when no entry applies: 1 no match, 2 nothing to run.
  virtual int32_t nOutcomeWithoutEntry() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IMatchGathered() = default;
};

class IMatchKey {
 public:
  virtual bool bAcceptsClass(CClassDescription* pDescription) noexcept = 0;

 protected:
  ~IMatchKey() = default;
};

class IMatchCondition {
 public:
  virtual bool bAccepts(IMatchGathered& gathered) noexcept = 0;

 protected:
  ~IMatchCondition() = default;
};

class IMatchRule {
 public:
  virtual bool bFirstTest(IMatchGathered& gathered) noexcept = 0;
  virtual bool bHasSecondTest() noexcept = 0;
  virtual bool bSecondTest(IMatchGathered& gathered) noexcept = 0;
  // 1 or 2 let the next rule run; anything else stops the match.
  virtual int32_t nRun(IMatchGathered& gathered, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IMatchRule() = default;
};

struct SMatchEntry {
  IMatchKey* pKey;
  IMatchCondition* pCondition;
  std::vector<IMatchRule*> rules;
};

// Visitor answers.
enum : int32_t { kVisitNoMatch = 0, kVisitGoOn = 1, kVisitMatched = 3 };

class IInstanceMatching {
 public:
  // Passes the value through the type visitor (nMode: bit 1 of the match
  // flags); *ppGathered gets what it gathered (one reference), or null.
  virtual int32_t nVisit(const CStackEntry& value, uint32_t nMode, CExecContext* pContext, CXError* pError,
                         IMatchGathered** ppGathered) noexcept = 0;
  // The context's list of entries, in order.
  virtual const std::vector<SMatchEntry>& Entries(CExecContext* pContext) noexcept = 0;

 protected:
  ~IInstanceMatching() = default;
};

void SetInstanceMatching(IInstanceMatching* pMatching) noexcept;

enum : uint32_t {
  kErrNoMatch = 1149,
  kMatchAsked = 0x1,  // flags bit 0: the match is asked for
  kMatchMode = 0x2,   // handed to the visitor
};

// 1 when the value matches an instance of the class, else 0 (error 1149
// when the match cannot be made).
int32_t nMatchInstance(CClassDescription* pDescription, const CStackEntry& value, CExecContext* pContext,
                       CXError* pError, uint32_t nFlags) noexcept;
