/*
 * Turns a class id into an object behind a void pointer, or null if the id is unknown or the
 * object cannot be made.
 */
#include "database/component/DatabaseComponent.h"

#include <new>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"

void* pQueryDatabaseObject(uint32_t classId) noexcept {
  // Descriptions are made before the manager is looked up, so they are available even without one.
  if (classId == kClassFileDescription) return new (std::nothrow) CFileDescription;
  if (classId == kClassItemDescription) return new (std::nothrow) CItemDescription;
  CEngineManager* manager = pEngineManager();
  if (!manager) return nullptr;
  if (classId == kClassEngineManager) return static_cast<IDatabaseManager*>(manager->pHandOut());
  if (classId != kClassContext && classId != kClassContextOld) return nullptr;
  try {
    // The cast fixes which interface the untyped pointer addresses; the receiver must convert it
    // back to that same type.
    return static_cast<IDatabaseContextFace*>(manager->pCreateContext());
  } catch (...) {
    return nullptr;  // no number is left for a context, or no memory
  }
}
