#pragma once
// CProcedureList: the value of a procedure value (type code 61). It holds
// procedures in the order they were added (each at most once), and may carry
// a list run before them and one run after them (properties 36 and 37).
// Calling the value calls every procedure in that order with the same
// arguments.
#include <atomic>
#include <cstdint>
#include <vector>

#include "vm/variables/procedures/ProcedureCalls.h"

class CExecContext;
class CXError;
struct CStackEntry;

constexpr uint16_t kCodeProcedureValue = 61;

// The call interface of a procedure value (its second table).
class IProcedureCallable {
 public:
  virtual void AddRef() noexcept = 0;                                  // 0
  virtual int32_t Release() noexcept = 0;                              // 1
  // 0 when every call succeeded, else the first failure's code.
  virtual int nCallAll(const SProcedureCall& call) noexcept = 0;       // 2
  // True when every procedure accepts the arguments.
  virtual bool bCheckAll(const SProcedureCall& call) noexcept = 0;     // 3

 protected:
  ~IProcedureCallable() = default;
};

class CProcedureList : public IProcedureCallable {
 public:
  // An empty list with one reference; null when no memory is left.
  static CProcedureList* pCreate() noexcept;
  // A copy (before and after lists copied, procedures shared); null when no
  // memory is left.
  static CProcedureList* pCreateCopy(const CProcedureList& source) noexcept;

  CProcedureList(const CProcedureList&) = delete;
  CProcedureList& operator=(const CProcedureList&) = delete;

  // Operation table.
  virtual void DeleteThis() noexcept;                                                    // 0
  // The add and remove operators by the value's type code (16, 19, 61, 140,
  // null 8); other values fail with a conversion failure report.
  virtual bool bAdd(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;     // 1
  virtual bool bRemove(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;  // 2
  // The before or after list, made empty when missing; null when no memory.
  CProcedureList* pMakeBefore() noexcept;                                                // 3
  CProcedureList* pMakeAfter() noexcept;                                                 // 4

  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  int nCallAll(const SProcedureCall& call) noexcept override;
  bool bCheckAll(const SProcedureCall& call) noexcept override;

  bool bIsEmptyList() const noexcept;
  // The only procedure when the list holds exactly one and no non-empty
  // before or after list; else null.
  SProcedureRef* pSingleProcedure() const noexcept;
  // Drops the before and after lists and every procedure.
  void Clear() noexcept;

  // Adds a procedure unless it is there already; false when no memory.
  bool bAddProcedure(SProcedureRef* pProcedure) noexcept;
  // Removes every occurrence of a procedure.
  void RemoveProcedure(SProcedureRef* pProcedure) noexcept;
  // Adds every procedure of another list, sub-list by sub-list.
  bool bMerge(const CProcedureList& source) noexcept;
  // Removes every procedure of another list, sub-list by sub-list.
  void RemoveList(const CProcedureList& source) noexcept;

  const std::vector<SProcedureRef*>& Procedures() const noexcept { return m_procedures; }
  CProcedureList* pBefore() const noexcept { return m_pBefore; }
  CProcedureList* pAfter() const noexcept { return m_pAfter; }
  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }

 protected:
  CProcedureList() noexcept = default;
  virtual ~CProcedureList();
  // Copies the sub-lists and procedures of another list into this empty one.
  bool bCopyFrom(const CProcedureList& source) noexcept;

 private:
  using ListOperation = bool (CProcedureList::*)(const CStackEntry&, CExecContext*, CXError*) noexcept;
  // A value of several procedures: converted to a procedure value, then added
  // or removed as one.
  bool bApplyToProcedureValue(const CStackEntry& value, ListOperation operation, CExecContext* pContext,
                              CXError* pError) noexcept;
  int nCallHeld(const SProcedureCall& call) noexcept;
  std::atomic<int32_t> m_nRefs{1};
  CProcedureList* m_pBefore = nullptr;
  std::vector<SProcedureRef*> m_procedures;
  CProcedureList* m_pAfter = nullptr;
};

// Makes an entry a procedure value holding a new reference to the list
// (over whatever it held).
void SetProcedureValue(CStackEntry* pEntry, CProcedureList* pList) noexcept;
// The list a procedure value entry holds (no reference), null for others.
CProcedureList* pProcedureListOf(const CStackEntry& entry) noexcept;
