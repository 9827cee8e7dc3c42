// The machine's numbered query and its small services: type lookups by
// descriptor and by name, the clipboard copy, and the once-only record of
// reported warnings.
#include "vm/startup/queries/VmQueries.h"

#include <cstring>
#include <mutex>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/memory/LocalMemory.h"
#include "platform/ui/Clipboard.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/queries/PreciseClock.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/types/dictionary/ComponentType.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/values/ValueErrorReports.h"

namespace {

const char16_t* pszTypeName(const CValueType& type, const char16_t* descriptor) noexcept {
  const auto* description = static_cast<CComponentType*>(type.pNamedType());
  return description && !description->name.empty() ? description->name.c_str() : descriptor;
}

}  // namespace

CDebuggerLink* pCurrentDebuggerLink() noexcept {
  CExecContext* context = pGetCurrentExecContext(nullptr);
  return context ? pActiveDebuggerLink(context->m_pProjectLink) : nullptr;
}

const char16_t* pszAnalysisFileAnswer(const CProjectDescription* description, bool runMode20,
                                      std::u16string& cache) noexcept {
  if (!description) return nullptr;
  try {
    std::u16string file = description->AnalysisFile(runMode20);
    if (file != cache) cache = std::move(file);
  } catch (...) {
    cache.clear();
  }
  return cache.empty() ? nullptr : cache.c_str();
}

uintptr_t nDatabaseModeAnswer(const CProjectDescription* description, uintptr_t argument) noexcept {
  if (argument != 1) return 0;
  return description ? description->Settings().databaseMode : 1;
}

uintptr_t CVM::pQuery(uint32_t number, uintptr_t argument) noexcept {
  const CProjectDescription* description = m_run && m_run->project ? m_run->project->pDescription() : nullptr;
  switch (number) {
    case kQueryAnalysisFile: {
      std::lock_guard<std::mutex> guard(m_analysisFileLock);
      return reinterpret_cast<uintptr_t>(
          pszAnalysisFileAnswer(description, nRunModes[0] == kRunDescribed, m_analysisFileAnswer));
    }
    case kQueryDescribedMode:
      return nRunModes[0] == kRunDescribed ? 1 : 0;
    case kQueryRunMode:
      return nRunModes[0];
    case kQueryCharacterSet:
      return nCharacterSet == kCharacterSetNone ? 0 : nCharacterSet;
    case kQuerySetAnalysisOption:
      bAnalysisOption = true;
      return 1;
    case kQueryFatalBoxShown:
      return bFatalBoxShown ? 1 : 0;
    case kQueryPreciseLocalTime:
      if (argument) *reinterpret_cast<platform::SystemTime*>(argument) = ProcessPreciseClock().LocalTime();
      return 1;
    case kQueryApplicationObject:
      if (bInitControlLibrary()) return 1;
      if (argument) reinterpret_cast<CXError*>(argument)->CopyFrom(Error());
      return 0;
    case kQueryDebuggerActive:
      return pCurrentDebuggerLink() != nullptr ? 1 : 0;
    case kQueryDatabaseMode:
      return nDatabaseModeAnswer(description, argument);
    default:
      return 0;
  }
}

const CValueType* CVM::pFindClassType(const char16_t* descriptor, CXError* error) noexcept {
  if (!descriptor || !m_dictionary) return nullptr;
  const int32_t component = ParseTypeDescriptor(descriptor).component;
  // The machine's own types need no load; every other component is loaded
  // first so that its type records are registered.
  if (component > 0 && !pLoadComponent(uint32_t(component), 0, nullptr)) {
    if (error) error->MoveFrom(Error());
    return nullptr;
  }
  const CValueType* type = m_dictionary->pFindOrCreateType(descriptor);
  if (!type || type->nCode() != kVtNamedType) return type;
  const auto* description = static_cast<CComponentType*>(type->pNamedType());
  // The machine's own classes are always there; a component's class is
  // there when the component registered its record.
  if (component <= 0 || (description && description->record)) return type;
  if (error) error->SetError(VmModuleInfo(), kErrClassNotAvailable, pszTypeName(*type, descriptor));
  return nullptr;
}

const CValueType* CVM::pGetTypeByName(const char16_t* name, CXError* error) noexcept {
  const CValueType* type = name && m_dictionary ? m_dictionary->pFindTypeByName(name) : nullptr;
  if (!type) ReportInternalErrorAt(error, kTypeByNameUel, kTypeByNameMessage, name ? name : u"");
  return type;
}

bool CVM::bCopyToClipboard(const char16_t* text) noexcept {
  const std::u16string_view value = text ? std::u16string_view(text) : std::u16string_view();
  const size_t bytes = (value.size() + 1) * sizeof(char16_t);
  platform::LocalBlock block = platform::LocalAlloc(platform::LMEM_MOVEABLE, bytes);
  if (!block) return false;
  auto* target = static_cast<char16_t*>(platform::LocalLock(block));
  if (!value.empty()) std::memcpy(target, value.data(), value.size() * sizeof(char16_t));
  target[value.size()] = u'\0';
  platform::LocalUnlock(block);
  if (!platform::ui::OpenClipboard(0)) {
    platform::LocalFree(block);
    return false;
  }
  platform::ui::EmptyClipboard();
  if (!platform::ui::SetClipboardData(platform::ui::CF_UNICODETEXT, block)) platform::LocalFree(block);
  return platform::ui::CloseClipboard();
}

bool CReportedWarnings::bNoteOnce(const void* owner, uint32_t value, int32_t position, bool bAdd) noexcept {
  if (!owner) return true;
  const STripleKey key{value, uint32_t(uintptr_t(owner)), uint32_t(position)};
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_keys.bContains(key)) return false;
  if (bAdd) m_keys.bAdd(key, 0);
  return true;
}

bool CVM::bNoteWarningOnce(const void* owner, uint32_t value, int32_t position, bool add) noexcept {
  return m_reportedWarnings.bNoteOnce(owner, value, position, add);
}
