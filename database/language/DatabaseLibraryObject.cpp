/*
 * Creates the component object for database calls, looks up the running code's database context
 * anew for each variable read or write, and copies a context's last error into the component's
 * own.
 */
#include "database/language/DatabaseLibraryObject.h"

#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "database/context/DatabaseContext.h"
#include "vm/interpreter/context/IExecContext.h"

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
  // Only bit 0 frees the memory: flags 1 or 3 delete the object, 2 leaves it allocated.
  if (flags & 1) delete this;
}

void CDatabaseComponent::TakeContextError(IDatabaseContextFace* context) noexcept {
  if (!context) return;
  const auto* last = reinterpret_cast<const CXError*>(nCallContext(context, kOpGetLastError));
  CXError* error = pGetError();
  // A last error of level none leaves the component's earlier error standing.
  if (last && error && last != error && last->nLevel != kErrorLevelNone) error->CopyFrom(*last);
}

CDatabaseContext* CDatabaseComponent::pCallContext() noexcept {
  const auto* call = static_cast<const ComponentCall*>(context());
  auto* running = call ? reinterpret_cast<IExecContext*>(call->word0) : nullptr;
  void* face = running ? running->GetDatabaseContext(pGetError()) : nullptr;
  // The void pointer is taken as the face's address, so it becomes the face type first; only then
  // can the downcast adjust it to the whole context.
  return static_cast<CDatabaseContext*>(static_cast<IDatabaseContextFace*>(face));
}

uintptr_t CDatabaseComponent::Query(uintptr_t number) noexcept {
  CDatabaseContext* context = pCallContext();
  // Stays null without a context, which makes the answer 0.
  void* cell = nullptr;
  if (context) context->pGetVariable(uint32_t(number), &cell);
  return reinterpret_cast<uintptr_t>(cell);
}

void CDatabaseComponent::Action(uintptr_t number, uintptr_t) noexcept {
  if (CDatabaseContext* context = pCallContext()) context->VariableChanged(uint32_t(number));
}
