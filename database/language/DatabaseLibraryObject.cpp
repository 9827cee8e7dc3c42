#include "database/language/DatabaseLibraryObject.h"

#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"

CComponentBase* CDatabaseComponent::pCreate() noexcept {
  auto* object = new (std::nothrow) CDatabaseComponent;
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

void CDatabaseComponent::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

void CDatabaseComponent::TakeContextError(IDatabaseContextFace* context) noexcept {
  if (!context) return;
  const auto* last = reinterpret_cast<const CXError*>(nCallContext(context, kOpGetLastError));
  CXError* error = pGetError();
  if (last && error && last != error && last->nLevel != kErrorLevelNone) error->CopyFrom(*last);
}
