#include "database/component/DatabaseComponent.h"

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"

void* pQueryDatabaseObject(uint32_t classId) noexcept {
  CEngineManager* manager = pEngineManager();
  if (!manager) return nullptr;
  if (classId == kClassEngineManager) return static_cast<IDatabaseManager*>(manager->pHandOut());
  if (classId != kClassContext && classId != kClassContextOld) return nullptr;
  try {
    return static_cast<IDatabaseContextFace*>(manager->pCreateContext());
  } catch (...) {
    return nullptr;  // no number is left for a context, or no memory
  }
}

void* pQueryDatabaseObjectEx(uint32_t classId, uintptr_t) noexcept { return pQueryDatabaseObject(classId); }
