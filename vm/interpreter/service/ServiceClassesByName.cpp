/*
 * Finds classes of the running project by name and pushes what is asked of them: a reference to a
 * static member, a new object, a new variable of the class type or the class name. Names read from
 * the code go through pClassByQualifiedName, except for new objects, which are created directly
 * from the name. Lookups and constructors report through a null or false result with the error
 * set, and the stack operations raise it. A variable returned by a constructor carries one
 * reference, which passes to the stack slot.
 */
#include "vm/interpreter/service/ServiceClassesByName.h"

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "common/text/NameKey.h"
#include "common/text/WideText.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrClassUnknown = 2411;
constexpr uint32_t kErrNoStaticMember = 2405;

bool bHasText(const char16_t* psz) noexcept { return psz && *psz; }

// A variable that owns its storage block: made for the code, it lives as
// long as the references to it and frees its value and block with the last.
class CStandaloneVariable final : public CFullVariable {
 public:
  CStandaloneVariable(const CValueType& type, void* pStorage) noexcept
      : CFullVariable(kVarDefined, type, pStorage, nullptr), m_pOwnStorage(pStorage) {}
  // The order matters: the value is freed while its block still exists, and the block pointer is
  // copied out before the destructor ends the life of the field. The memory of the object itself
  // is given back only when bFree is set.
  void DeleteThis(bool bFree) noexcept override {
    FreeVariableStorage();
    void* pStorage = m_pOwnStorage;
    this->~CStandaloneVariable();
    std::free(pStorage);
    if (bFree) ::operator delete(this);
  }

 private:
  // Kept apart from the pointer handed to the base class, so that the block can still be freed
  // after FreeVariableStorage has run.
  void* m_pOwnStorage;
};

// A new variable typed as an instance of the class, set up as a declared
// one is; null with the error set.
CVariable* pNewClassVariable(CClassDescription* pClass, CXError* pError) noexcept {
  CValueType type(kVtClassInstance, 0);
  type.SetDescription(pClass);
  const uint32_t nBytes = type.nStorageSize();
  // The block is zeroed and has at least 32 bytes: a type of 8 bytes gets 32, one of 48 gets 48.
  void* pStorage = std::calloc(1, nBytes > 32 ? nBytes : 32);
  CVariable* pVariable = pStorage ? new (std::nothrow) CStandaloneVariable(type, pStorage) : nullptr;
  type.Release();
  if (!pVariable) {
    // Reached when either allocation failed; freeing a null block does nothing.
    std::free(pStorage);
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  // Nonzero means success here. A failure that set no error is reported as lack of memory, so that
  // a null result comes with an error, and the release gives up the only reference to the new
  // variable.
  if (pVariable->bInitVariable(0, nullptr, pError) != 0) return pVariable;
  if (!pError->bIsError()) SetVmError(pError, kErrNoMemory);
  pVariable->Release();
  return nullptr;
}

}  // namespace

CClassDescription* pClassByQualifiedName(CExecContext* p, const char16_t* pszQualifier, const char16_t* pszName,
                                         CXError* pError) noexcept {
  // The class is found by its bare name first and its full name is checked afterwards, ignoring
  // case. Qualifier "lib" with name "Item" accepts only a class whose full name is "lib.Item"; a
  // class found under another library is refused, with no search for a second one.
  CClassDescription* pClass = pProjectClassByName(p, pszName, pError);
  if (!pClass || !bHasText(pszQualifier)) return pClass;
  try {
    const std::u16string qualified = std::u16string(pszQualifier) + u"." + pszName;
    if (nWideCompareNoCase(pClass->FullName().c_str(), qualified.c_str()) == 0) return pClass;
    SetVmError(pError, kErrClassUnknown, qualified.c_str());
  } catch (...) {
    // Building the qualified text can throw, and nothing may leave a noexcept function. The error
    // then carries the bare name, which needs no new string here.
    SetVmError(pError, kErrClassUnknown, pszName);
  }
  return nullptr;
}

CClassDescription* pClassByName(CExecContext* p, const char16_t* pszName, CXError* pError) noexcept {
  const std::u16string_view name = pszName ? pszName : u"";
  // The split is at the first point: "a.b.c" gives library "a" and name "b.c". A leading point
  // gives an empty library, which is treated as no qualifier.
  const size_t nPoint = name.find(u'.');
  if (nPoint == name.npos) return pProjectClassByName(p, pszName, pError);
  try {
    const std::u16string library(name.substr(0, nPoint));
    return pClassByQualifiedName(p, library.c_str(), pszName + nPoint + 1, pError);
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
}

CVariable* pNewStaticMemberRef(CExecContext* p, CClassDescription* pClass, const char16_t* pszMemberQualifier,
                               const char16_t* pszMember, CXError* pError) noexcept {
  // The statics must be set up before the lookup, which binds to their variables.
  if (!pClass->bInitStatics(p)) {
    if (!pError->bIsError()) SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  // The search starts from the class itself and moves to a part only if the qualifier names one;
  // an unknown qualifier leaves the whole class in scope. The error below names the class asked
  // for, not the part.
  CClassDescription* pScope = pClass;
  if (bHasText(pszMemberQualifier))
    if (CMemberTable* pPart = pClass->MemberTable().pFindNodeByName(pszMemberQualifier))
      pScope = pPart->pDescription();
  CNameKey key;
  key.source = pszMember ? pszMember : u"";
  UpdateNameKey(key);
  CVariable* pMember = pGetScopeStaticVariable(pScope, key);
  if (!pMember) SetVmError(pError, kErrNoStaticMember, key.source, pClass->Name().c_str());
  return pMember;
}

namespace {

// The names of a static member reference: qualified, the class's
// qualifier and name, then the member's; else the member's name, then the
// class's. False with the refusal raised when one is no text of the code.
struct SStaticMemberNames {
  const char16_t* pszClassQualifier = nullptr;
  const char16_t* pszClass = nullptr;
  const char16_t* pszMemberQualifier = nullptr;
  const char16_t* pszMember = nullptr;
};
// The order of the reads follows the layout of the code and differs between the forms: the member
// comes first without qualifiers, the class first with them. The && chain stops at the first
// failed read, which has already raised.
bool bReadStaticMemberNames(CExecContext* p, bool bQualified, SStaticMemberNames* pNames) noexcept {
  if (!bQualified)
    return (pNames->pszMember = ReadTextOperandOrRaise(p)) && (pNames->pszClass = ReadTextOperandOrRaise(p));
  return bReadOptionalTextOperand(p, &pNames->pszClassQualifier) && (pNames->pszClass = ReadTextOperandOrRaise(p)) &&
         bReadOptionalTextOperand(p, &pNames->pszMemberQualifier) && (pNames->pszMember = ReadTextOperandOrRaise(p));
}

}  // namespace

void PushStaticMemberRef(CExecContext* p, bool bQualified) noexcept {
  SStaticMemberNames names;
  if (!bReadStaticMemberNames(p, bQualified, &names)) return;
  CClassDescription* pClass = pClassByQualifiedName(p, names.pszClassQualifier, names.pszClass, &p->m_clError);
  // A null class skips the member lookup, so the error set by the class lookup is the one raised.
  CVariable* pMember =
      pClass ? pNewStaticMemberRef(p, pClass, names.pszMemberQualifier, names.pszMember, &p->m_clError) : nullptr;
  if (!pMember) {
    p->RaiseFatal();
    return;
  }
  IVariable* pObject = pMember;
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

void PushNewObjectOfClass(CExecContext* p) noexcept {
  // The first operand is not used, but it must be passed over to reach the class name.
  SkipOperand(p, 1);
  if (const char16_t* pszClass = ReadTextOperandOrRaise(p))
    nPushInstanceOrRaise(p, pNewObjectOfClass(p, pszClass, -1, &p->m_clError));
}

bool bPushNewClassVariable(CExecContext* p, const char16_t* pszQualifier, const char16_t* pszClass,
                           bool bNameOnly) noexcept {
  CClassDescription* pClass = pClassByQualifiedName(p, pszQualifier, pszClass, &p->m_clError);
  if (!pClass) return false;
  // The class is looked up even when only its name is wanted, so an unknown class is still
  // refused, and the text pushed is the name the class itself carries rather than the spelling in
  // the code.
  if (bNameOnly) return p->bPushString(pClass->Name().c_str(), &p->m_clError);
  CVariable* pVariable = pNewClassVariable(pClass, &p->m_clError);
  if (!pVariable) return false;
  IVariable* pObject = pVariable;
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  return p->bCheckStackEnd(&p->m_clError);
}

void PushNewClassVariable(CExecContext* p, bool bQualified, bool bNameOnly) noexcept {
  const char16_t* pszQualifier = nullptr;
  if (bQualified && !bReadOptionalTextOperand(p, &pszQualifier)) return;
  const char16_t* pszClass = ReadTextOperandOrRaise(p);
  // A failed read has already raised, so only a failure of the push is raised here.
  if (pszClass && !bPushNewClassVariable(p, pszQualifier, pszClass, bNameOnly)) p->RaiseFatal();
}
