// The exports through which the managed host reports an error of the call
// it serves into the execution context of the frame. Each does nothing
// without a frame; most append message 5267 after the error's own text.
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Turns failures reported by the managed host into errors on the execution context that made the
// call. Each export finds that context's error through pErrorOf, sets an error number with its
// text parameters, and in most cases then appends the shared message. The order matters, because
// the appended message and any formatted detail add to the error set just before. Nothing is
// returned to the host; the error stays in the context for the code that started the managed call.
enum : uint32_t {
  kErrInstanceNotAllocated = 560001,
  kErrUnknownMethod = 560002,
  kErrManagedException = 560007,
  kErrUnknownType = 560010,
  kErrMemberRead = 560012,
  kErrMemberAccess = 560013,
  kErrConversion = 560014,
  kErrMemberWrite = 561000,
  kErrAllocation = 561001,
  kManagedErrorMessage = 5267,
};

// Null when the handle leads to no frame or the frame has no context, which is why each export
// tests the result before using it. The pointer refers to the context's own error, not a copy.
CXError* pErrorOf(const void* pHandle) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  return pFrame && pFrame->pContext() ? &pFrame->pContext()->m_clError : nullptr;
}

// The error's message 5267 after it.
void AppendManagedMessage(CXError* pError) noexcept { pError->SetResourceError(VmModuleInfo(), kManagedErrorMessage); }

// Builds a string and so may throw; callers are noexcept and must catch, or the process would
// terminate.
std::u16string TypeName(uint16_t nType) { return TypeDisplayText(CValueType(nType, 0)); }

}  // namespace

// Sets the number alone, with no parameter and no appended message.
KP_EXPORT void ErreurDotNet_InstancePasAlloue(const void* pHandle) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) SetVmError(pError, kErrInstanceNotAllocated);
}

// The member number appears only in the added detail: 7 gives "Acces membre : 7".
KP_EXPORT void ErreurDotNet_AccesMembre(const void* pHandle, int32_t nMember) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrMemberAccess);
    AppendManagedMessage(pError);
    pError->AddFormattedText(u"Acces membre : %d", int(nMember));
  }
}

// Shares its error number with the member access report; only the detail line tells the two apart.
KP_EXPORT void ErreurDotNet_AccesPropriete(const void* pHandle, int32_t nProperty) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrMemberAccess);
    AppendManagedMessage(pError);
    pError->AddFormattedText(u"Acces propriete : %d", int(nProperty));
  }
}

// The record's third and first words are texts.
KP_EXPORT void ErreurDotNet_TypeInconnu(const void* pHandle, const char16_t* const* pRecord) noexcept {
  // The record must have at least three words when it is not null. Its third text becomes the
  // first parameter and its first text the second; a null record or null text becomes empty.
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrUnknownType, pszOrEmpty(pRecord ? pRecord[2] : nullptr),
               pszOrEmpty(pRecord ? pRecord[0] : nullptr));
    AppendManagedMessage(pError);
  }
}

// Same error as the record form, for a host that has just a name: the second parameter stays
// empty.
KP_EXPORT void ErreurDotNet_TypeInconnu_Nom(const void* pHandle, const char16_t* pszType) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrUnknownType, pszOrEmpty(pszType), u"");
    AppendManagedMessage(pError);
  }
}

// The texts go into the error in reverse: arguments "A", "B" become parameters "B", "A".
KP_EXPORT void ErreurDotNet_LectureMembrePropriete(const void* pHandle, const char16_t* pszFirst,
                                                   const char16_t* pszSecond) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrMemberRead, pszOrEmpty(pszSecond), pszOrEmpty(pszFirst));
    AppendManagedMessage(pError);
  }
}

// Keeps the reversed parameter order of the read report, under the number for writes.
KP_EXPORT void ErreurDotNet_EcritureMembrePropriete(const void* pHandle, const char16_t* pszFirst,
                                                    const char16_t* pszSecond) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrMemberWrite, pszOrEmpty(pszSecond), pszOrEmpty(pszFirst));
    AppendManagedMessage(pError);
  }
}

KP_EXPORT void ErreurDotNet_Allocation(const void* pHandle, const char16_t* pszParameter) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrAllocation, pszOrEmpty(pszParameter));
    AppendManagedMessage(pError);
  }
}

KP_EXPORT void ErreurDotNet_Exception(const void* pHandle, const char16_t* pszException) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrManagedException, pszOrEmpty(pszException));
    AppendManagedMessage(pError);
  }
}

// The second argument is the address of a text pointer, so both the address and the pointer it
// holds may be null; either gives an empty parameter.
KP_EXPORT void ErreurDotNet_MethodeInconnue(const void* pHandle, const char16_t* pszFirst,
                                            const char16_t* const* ppszSecond) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    SetVmError(pError, kErrUnknownMethod, pszOrEmpty(ppszSecond ? *ppszSecond : nullptr), pszOrEmpty(pszFirst));
    AppendManagedMessage(pError);
  }
}

KP_EXPORT void ErreurDotNet_ConversionVersKS(const void* pHandle, const char16_t* pszParameter,
                                             uint16_t nType) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    try {
      // The temporary string lives until the end of this statement, so its c_str stays valid
      // throughout the call.
      SetVmError(pError, kErrConversion, pszOrEmpty(pszParameter), TypeName(nType).c_str());
    } catch (...) {
      // If the type name cannot be built, the same error is still reported with an empty name.
      SetVmError(pError, kErrConversion, pszOrEmpty(pszParameter), u"");
    }
  }
}

// Mirrors the opposite conversion: the type name comes first here and the host's text second, so
// the parameter order shows the direction.
KP_EXPORT void ErreurDotNet_ConversionDepuisKS(const void* pHandle, uint16_t nType,
                                               const char16_t* pszParameter) noexcept {
  if (CXError* pError = pErrorOf(pHandle)) {
    try {
      SetVmError(pError, kErrConversion, TypeName(nType).c_str(), pszOrEmpty(pszParameter));
    } catch (...) {
      SetVmError(pError, kErrConversion, u"", pszOrEmpty(pszParameter));
    }
  }
}
