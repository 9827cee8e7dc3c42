// The engine manager's own tables: the memory settings made at start, the
// contexts by number, the handles of engine objects and the string pool.
#include <algorithm>
#include <cstdint>
#include <string>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordObjectErrors.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineError.h"

namespace {

constexpr uint64_t kSmallMemory = 73400320;       // 70 MB
constexpr uint64_t kMemoryKeptBack = 52428800;    // 50 MB
constexpr uint32_t kSmallCacheBudget = 2097152;   // 2 MB
constexpr uint32_t kLargestCacheBudget = 209715200;  // 200 MB
constexpr uint32_t kModuleManager = 10;

}  // namespace

bool CEngineManager::Initialise(uint64_t physicalMemory) noexcept {
  if (m_initialised) return true;
  const uint32_t memory = uint32_t(std::min<uint64_t>(physicalMemory, UINT32_MAX));
  m_memoryCeiling = uint64_t(memory) * 80 / 100;
  // Without a figure for the memory, memory files keep the budget's own limit.
  if (memory > 0) m_memoryBudget.limit = int64_t(m_memoryCeiling);
  if (memory < kSmallMemory) {
    m_cacheBudget = kSmallCacheBudget;
  } else {
    const double budget = double(memory - kMemoryKeptBack) * 0.1;
    m_cacheBudget = budget >= kLargestCacheBudget ? kLargestCacheBudget : uint32_t(budget);
  }
  m_initialised = true;
  return true;
}

void CEngineManager::Terminate() noexcept {
  if (!m_initialised) return;
  std::map<uint32_t, CDatabaseContext*> contexts;
  {
    std::lock_guard<std::mutex> lock(m_contextsLock);
    contexts.swap(m_contexts);
  }
  for (auto& [number, context] : contexts) delete context;
  // A provider's files run on its library: they go before it is unloaded.
  ReleaseOpenFiles();
  FreeAccessLibraries();
  m_initialised = false;
}

CDatabaseContext* CEngineManager::pCreateContext() {
  uint32_t number = 0;
  {
    std::lock_guard<std::mutex> lock(m_contextsLock);
    number = m_nextContextNumber;
    if (number == 0) ThrowInternalError(kModuleManager, 1, kErrContextNumbers);
    ++m_nextContextNumber;
  }
  auto* context = new CDatabaseContext(*this, number, m_runWithoutInterface);
  std::lock_guard<std::mutex> lock(m_contextsLock);
  m_contexts[number] = context;
  return context;
}

CDatabaseContext* CEngineManager::pDuplicateContext(CDatabaseContext& source, uint32_t flags,
                                                    CXError* error) noexcept {
  constexpr uint32_t kDuplicateLocation = 9;
  CDatabaseContext* copy = nullptr;
  try {
    copy = pCreateContext();
    std::lock_guard<std::recursive_mutex> held(source.CallLock());
    CCloneMap map;
    copy->CopySettingsFrom(source, map, flags);
    return copy;
  } catch (...) {
    ReportRecordFailure(error, kModuleManager, kDuplicateLocation);
  }
  if (copy) RemoveContext(copy);
  return nullptr;
}

IDatabaseContextFace* CEngineManager::pDuplicateContext(IDatabaseContextFace* source, uint32_t flags,
                                                        CXError* error) noexcept {
  CDatabaseContext* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_contextsLock);
    for (const auto& [number, known] : m_contexts)
      if (static_cast<IDatabaseContextFace*>(known) == source) context = known;
    if (context) context->AddRef();
  }
  if (!context) return nullptr;
  CDatabaseContext* copy = pDuplicateContext(*context, flags, error);
  nReleaseContext(context);
  return copy;
}

void CEngineManager::AddRefContext(CDatabaseContext* context) noexcept {
  std::lock_guard<std::mutex> lock(m_contextsLock);
  context->AddRef();
}

uint32_t CEngineManager::nReleaseContext(CDatabaseContext* context) noexcept {
  {
    std::lock_guard<std::mutex> lock(m_contextsLock);
    const uint32_t left = context->ReleaseRef();
    if (left != 0) return left;
    m_contexts.erase(context->nGetNumber());
  }
  delete context;
  return 0;
}

void CEngineManager::RemoveContext(CDatabaseContext* context) noexcept {
  {
    std::lock_guard<std::mutex> lock(m_contextsLock);
    m_contexts.erase(context->nGetNumber());
  }
  delete context;
}

uint32_t CEngineManager::nRegisterHandle(void* object, uint8_t kind) {
  if (!object) return 0;
  std::lock_guard<std::mutex> lock(m_handlesLock);
  uint32_t handle = 0;
  do {
    handle = m_nextHandle;
    m_nextHandle = handle + 1 == 0 ? 1 : handle + 1;
  } while (m_handles.count(handle));
  m_handles[handle] = {object, kind};
  return handle;
}

void* CEngineManager::pGetHandleObject(uint32_t handle, uint8_t kind) const {
  if (handle == 0) return nullptr;
  uint32_t location = 0;
  {
    std::lock_guard<std::mutex> lock(m_handlesLock);
    const auto entry = m_handles.find(handle);
    if (entry != m_handles.end() && entry->second.second == kind) return entry->second.first;
    location = entry == m_handles.end() ? 7 : 8;
  }
  try {
    ThrowInternalError(kModuleManager, location, kErrHandleKind);
  } catch (_CXErrorModule7& error) {
    error.Error().AddText(u"##InternalError##");
    throw;
  }
}

void CEngineManager::UnregisterHandle(uint32_t handle) noexcept {
  std::lock_guard<std::mutex> lock(m_handlesLock);
  m_handles.erase(handle);
}

const char16_t* CEngineManager::pInternString(const char16_t* text) {
  if (!text) return nullptr;
  std::lock_guard<std::mutex> lock(m_stringsLock);
  const auto entry = m_strings.try_emplace(text, 0).first;
  ++entry->second;
  return entry->first.c_str();
}

void CEngineManager::AddRefPooledString(const char16_t* text) noexcept {
  if (!text) return;
  std::lock_guard<std::mutex> lock(m_stringsLock);
  const auto entry = m_strings.find(text);
  if (entry != m_strings.end()) ++entry->second;
}

void CEngineManager::ReleasePooledString(const char16_t* text) noexcept {
  if (!text) return;
  std::lock_guard<std::mutex> lock(m_stringsLock);
  const auto entry = m_strings.find(text);
  if (entry == m_strings.end()) return;
  if (--entry->second == 0) m_strings.erase(entry);
}

namespace {

std::u16string AnalysisKey(const CAnalysis& analysis) {
  std::u16string key = FoldedName(analysis.Name()) + u"_";
  for (char c : std::to_string(analysis.nNumber())) key += char16_t(c);
  return key;
}

}  // namespace

CAnalysis* CEngineManager::pAcquireAnalysis(const std::u16string& path, const std::u16string&) {
  CXError error;
  CAnalysis* opened = CAnalysis::pOpen(path.c_str(), &error);
  if (!opened) {
    _CXErrorModule7 failure;
    failure.Error().CopyFrom(error);
    throw failure;
  }
  std::lock_guard<std::mutex> lock(m_analysesLock);
  const auto [entry, added] = m_analyses.try_emplace(AnalysisKey(*opened), opened);
  if (!added) opened->Release();
  entry->second->AddRef();
  return entry->second;
}

void CEngineManager::ReleaseAnalysis(CAnalysis* analysis) noexcept {
  if (!analysis) return;
  std::lock_guard<std::mutex> lock(m_analysesLock);
  const auto entry = m_analyses.find(AnalysisKey(*analysis));
  const bool shared = entry != m_analyses.end() && entry->second == analysis;
  if (analysis->Release() == 1 && shared) {
    m_analyses.erase(entry);
    analysis->Release();
  }
}

size_t CEngineManager::nSharedAnalysisCount() const {
  std::lock_guard<std::mutex> lock(m_analysesLock);
  return m_analyses.size();
}
