#include "database/component/DatabaseComponent.h"

#include "database/component/EngineManager.h"

void* pQueryDatabaseObject(uint32_t classId) noexcept {
  CEngineManager* manager = pEngineManager();
  if (classId != kClassEngineManager || !manager) return nullptr;
  return static_cast<IDatabaseManager*>(manager->pHandOut());
}

void* pQueryDatabaseObjectEx(uint32_t classId, uintptr_t) noexcept { return pQueryDatabaseObject(classId); }
