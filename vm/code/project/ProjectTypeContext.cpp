#include "vm/code/project/ProjectTypeContext.h"

#include <mutex>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "vm/code/project/ClassTable.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassesChanged.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/MachineTypes.h"
#include "vm/types/sequences/SequenceDescription.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

namespace {

constexpr uint32_t kErrClassUnknown = 2411;

// A component's types are registered with the component, which the run
// loads when its code first needs it: a type name not yet known has every
// component the machine can load registered, once for the process.
// The registration lives with the machine's start-up, which installs it.
void (*gRegisterEveryComponent)() noexcept = nullptr;

bool bRegisteredEveryComponent() noexcept {
  static std::once_flag done;
  bool ran = false;
  std::call_once(done, [&ran] {
    if (gRegisterEveryComponent) gRegisterEveryComponent();
    ran = true;
  });
  return ran;
}

}  // namespace

void SetEveryComponentRegistrar(void (*registrar)() noexcept) noexcept { gRegisterEveryComponent = registrar; }

CProjectTypeContext::~CProjectTypeContext() {
  nNoteClassesChanged();  // another context may come at this address
  for (IValueTypeDescription* made : m_made) made->Release();
}

IValueTypeContext* CProjectTypeContext::pBase() const noexcept {
  IValueTypeContext* base = pDefaultTypeContext();
  return base == this ? nullptr : base;
}

IValueTypeDescription* CProjectTypeContext::pFindClass(const char16_t* pszName) noexcept {
  if (!pszName || !m_classes.pFind(pszName)) {
    m_pending.SetError(VmModuleInfo(), kErrClassUnknown, pszName ? pszName : u"");
    return nullptr;
  }
  // A library's class is read from its element and nowhere else.
  if (m_classes.pLibraryOf(pszName)) return m_library.pFindClass(pszName, &m_pending);
  IValueTypeContext* base = pBase();
  if (IValueTypeDescription* found = base ? base->pFindClass(pszName) : nullptr) return found;
  m_pending.SetError(VmModuleInfo(), kErrClassUnknown, pszName);
  return nullptr;
}

// Arrays (34, 4130) describe themselves in the stream: without a context
// behind this one, the description the stream is read into is the
// machine's own.
IValueTypeDescription* CProjectTypeContext::pCreateStructureDescription(bool bVariant) noexcept {
  IValueTypeContext* base = pBase();
  if (base) return base->pCreateStructureDescription(bVariant);
  return pKeep(new (std::nothrow) CArrayDescription);
}

IValueTypeDescription* CProjectTypeContext::pKeep(IValueTypeDescription* made) noexcept {
  try {
    if (made) m_made.push_back(made);
  } catch (...) {
    made->Release();
    return nullptr;
  }
  return made;
}

// Structures (36, 4132) describe themselves too; the description answered
// before it is read is released with this context.
IValueTypeDescription* CProjectTypeContext::pReadStructure(CBinaryStream* stream, uint32_t nOptions) noexcept {
  IValueTypeDescription* made = pKeep(new (std::nothrow) CStructureDescription);
  if (!made || !stream) return made;
  return made->bRead(*stream, nOptions, this) ? made : nullptr;
}

IValueTypeDescription* CProjectTypeContext::pCreateObjectDescription(CBinaryStream& stream, uint32_t nOptions) noexcept {
  IValueTypeContext* base = pBase();
  if (base) return base->pCreateObjectDescription(stream, nOptions);
  return pReadStructure(nullptr, nOptions);
}

CKVUnknown* CProjectTypeContext::pFindNamedObject(const char16_t* pszName) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pFindNamedObject(pszName) : nullptr;
}

bool CProjectTypeContext::bAcceptUnknownCode(uint16_t nCode, const char16_t* pszName) noexcept {
  IValueTypeContext* base = pBase();
  return base && base->bAcceptUnknownCode(nCode, pszName);
}

IValueTypeDescription* CProjectTypeContext::pReadSizedObjectDescription(uint16_t nCode, CBinaryStream& stream,
                                                                        uint32_t nOptions, uint32_t nLength) noexcept {
  IValueTypeContext* base = pBase();
  if (base) return base->pReadSizedObjectDescription(nCode, stream, nOptions, nLength);
  return pReadStructure(&stream, nOptions);
}

IValueTypeDescription* CProjectTypeContext::pCreateObjectDescriptionFromStream(uint16_t nCode, CBinaryStream& stream,
                                                                               uint32_t nOptions) noexcept {
  IValueTypeContext* base = pBase();
  if (base) return base->pCreateObjectDescriptionFromStream(nCode, stream, nOptions);
  return nCode == 35 ? nullptr : pReadStructure(&stream, nOptions);
}

// An associative array's description is read into a holder of the
// machine's own, as arrays are.
IValueTypeDescription* CProjectTypeContext::pCreateArrayDescription() noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pCreateArrayDescription() : pKeep(NewTypeDescriptionHolder());
}

// A named type is the machine's type of that name (one of its own or a
// component's), whichever project reads it; an unknown name is refused
// with 2411 and the name.
const CValueType* CProjectTypeContext::pFindValueType(const char16_t* pszName) noexcept {
  IDictionaryTypes* types = pMachineTypes();
  const CValueType* found = types && pszName ? types->pFindTypeByName(pszName, nullptr) : nullptr;
  if (!found && types && pszName && bRegisteredEveryComponent()) found = types->pFindTypeByName(pszName, nullptr);
  if (!found) m_pending.SetError(VmModuleInfo(), kErrClassUnknown, pszName ? pszName : u"");
  return found;
}

const char16_t* CProjectTypeContext::pszClassName(IValueTypeDescription* pClass) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pszClassName(pClass) : nullptr;
}

uint32_t CProjectTypeContext::nObjectId(void* pObject) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->nObjectId(pObject) : 0xFFFFFFFFu;
}

void* CProjectTypeContext::pObjectFromId(uint32_t nId) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pObjectFromId(nId) : nullptr;
}

bool CProjectTypeContext::WriteObject(void* pObject, CBinaryStream& stream) noexcept {
  IValueTypeContext* base = pBase();
  return base && base->WriteObject(pObject, stream);
}

void* CProjectTypeContext::pReadObject(CBinaryStream& stream) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pReadObject(stream) : nullptr;
}

const char16_t* CProjectTypeContext::pszObjectName(void* pObject) noexcept {
  IValueTypeContext* base = pBase();
  return base ? base->pszObjectName(pObject) : nullptr;
}

IValueTypeDescription* CProjectTypeContext::pReadCode113Description(CBinaryStream& stream, uint32_t nOptions) noexcept {
  IValueTypeContext* base = pBase();
  if (base) return base->pReadCode113Description(stream, nOptions);
  return pKeep(CSequenceDescription::pRead(stream, nOptions, this));
}
