#pragma once
// Procedure references: a procedure found by name together with the
// context it runs in, the owner element of the code that asked for it and,
// for a method, the object it applies to. A context keeps the references it
// shares (asking twice answers the same one) until it ends; a reference
// made for its caller is the caller's to free.
#include <cstdint>
#include <memory>
#include <vector>

#include "vm/interpreter/slots/ObjectHolder.h"

class CCodeEntry;
class CExecContext;

// Error of a stack slot that holds no procedure reference.
enum : uint32_t { kErrNoProcedureReference = 1177 };

// Flags of a reference request.
enum : uint32_t {
  kRefRunHere = 0x1,    // a global procedure runs in the asking context
  kRefNew = 0x2,        // a new reference, kept by the context
  kRefForCaller = 0x4,  // a new reference owned by the caller
};

// What a reference is asked for: the procedure's name (in any form the
// search takes), its owner (may be empty) and the method mode.
struct SProcedureRefRequest {
  const char16_t* pszName = nullptr;
  const char16_t* pszOwner = nullptr;
  int32_t nMethodMode = 0;
};

struct SProcedureReference {
  CExecContext* pContext = nullptr;  // counted when the caller owns the reference
  void* pOwnerElement = nullptr;
  uint32_t anNumbers[3] = {0, 0, 0};
  bool bHasCode = false;
  SObjectHolder object{};  // a method's object, one reference held
  CCodeEntry* pProcedure = nullptr;
  bool bOwnedByCaller = false;
};

// Frees a reference its caller owns (null: nothing).
void FreeProcedureReference(SProcedureReference* pReference) noexcept;

// The references a context shares, freed with it.
class CProcedureReferenceStore {
 public:
  CProcedureReferenceStore() = default;
  CProcedureReferenceStore(const CProcedureReferenceStore&) = delete;
  CProcedureReferenceStore& operator=(const CProcedureReferenceStore&) = delete;
  ~CProcedureReferenceStore();

  // The kept reference equal to the one given, else a kept copy of it
  // (bIntern false: always a new one); null when out of memory. The kept
  // reference takes over the given one's object reference.
  SProcedureReference* pKeep(SProcedureReference& reference, bool bIntern) noexcept;
  size_t nCount() const noexcept { return m_references.size(); }

 private:
  std::vector<std::unique_ptr<SProcedureReference>> m_references;
};
