#include "vm/code/project/ClassContexts.h"

#include "vm/code/containers/LibraryContainer.h"

namespace {
constexpr int kBaseChainLimit = 64;  // a cycle in the base chain ends the climb
}  // namespace

SClassRecord* CClassContexts::pRecord(const std::u16string& className) {
  for (const auto& record : m_records)
    if (bSameText(record->className.c_str(), className.c_str())) return record.get();
  return nullptr;
}

size_t CClassContexts::nCount() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_records.size();
}

void* CClassContexts::pContextForClass(const std::u16string& className) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (SClassRecord* record = pRecord(className)) return record->context;
  void* context = m_host ? m_host->pMakeClassContext(className) : nullptr;
  if (!context) return nullptr;
  auto record = std::make_unique<SClassRecord>();
  record->className = className;
  record->context = context;
  m_records.push_back(std::move(record));
  return context;
}

SClassRecord* CClassContexts::pRegisterContext(const std::u16string& className, void* context) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (SClassRecord* record = pRecord(className)) return record;
  auto record = std::make_unique<SClassRecord>();
  record->className = className;
  record->context = context;
  m_records.push_back(std::move(record));
  return m_records.back().get();
}

void* CClassContexts::pNearestBaseInstance(const std::u16string& className) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_host) return nullptr;
  std::u16string base = m_host->BaseClass(className);
  for (int depth = 0; !base.empty() && depth < kBaseChainLimit; ++depth) {
    if (SClassRecord* record = pRecord(base); record && record->instance) return record->instance;
    base = m_host->BaseClass(base);
  }
  return nullptr;
}

void* CClassContexts::pInstanceForClass(const std::u16string& className) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_host) return nullptr;
  SClassRecord* record = pRecord(className);
  if (!record) {
    if (!m_mainInstance) m_mainInstance = m_host->pMakeMainInstance();
    return m_mainInstance;
  }
  if (record->instance) return record->instance;
  if (void* own = m_host->pOwnInstance(className, record->context)) {
    m_host->AddRefInstance(own);
    record->instance = own;
    if (!m_mainInstance) m_mainInstance = own;
    return own;
  }
  if (void* base = pNearestBaseInstance(className)) {
    record->instance = m_host->pInstanceOnBase(className, base);
    return record->instance;
  }
  record->instance = m_host->pFallbackInstance(className, record->context);
  return record->instance;
}

void CClassContexts::End(std::vector<std::unique_ptr<SClassRecord>>& records) {
  if (!m_host) return;
  for (const auto& record : records) {
    if (record->instance) m_host->ReleaseInstance(record->instance, record->context);
    if (record->context) m_host->EndContext(record->context);
  }
}

void CClassContexts::RemoveClassContexts(const std::u16string& className) {
  std::vector<std::unique_ptr<SClassRecord>> taken;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto it = m_records.begin(); it != m_records.end();) {
      if (!bSameText((*it)->className.c_str(), className.c_str())) {
        ++it;
        continue;
      }
      if ((*it)->instance == m_mainInstance) m_mainInstance = nullptr;
      taken.push_back(std::move(*it));
      it = m_records.erase(it);
    }
  }
  End(taken);
}

void CClassContexts::EndClassContexts() {
  std::vector<std::unique_ptr<SClassRecord>> taken;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    taken.swap(m_records);
    m_mainInstance = nullptr;
  }
  End(taken);
}
