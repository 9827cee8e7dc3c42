/*
 * Reads, writes and nulls single items of a data file by name, and finds the database context to
 * do it through. Each item access goes through bWithItem, which gets the item's binding from the
 * context, runs one operation on it and releases it again, so no binding outlives a call.
 */
#include "controls/lists/source/ContextItemAccess.h"

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/component/MachineInterface.h"
#include "common/errors/CXError.h"
#include "common/values/MemoReference.h"
#include "controls/objectmodel/application/Application.h"

namespace {

// Element -1 is the item itself.
constexpr int32_t kWholeItem = -1;

uintptr_t Word(const void* p) noexcept { return reinterpret_cast<uintptr_t>(p); }

// The context's binding of the item, held for one call.
template <class Work>
bool bWithItem(IDatabaseContextFace* context, const char16_t* file, const char16_t* item, Work&& work) noexcept {
  if (!context || !file || !item) return false;
  IDatabaseItemFace* binding = nullptr;
  // The binding starts as null, so a call that leaves it unset is caught here before the work uses
  // it.
  if (nCallContext(context, kOpGetItem, Word(file), Word(item), Word(&binding)) != 0 || !binding) return false;
  const bool done = work(binding) != 0;
  // Released whether or not the work succeeded; the work must therefore not keep the pointer.
  binding->pOperations->Release(binding);
  return done;
}

}  // namespace

IDatabaseContextFace* pApplicationDatabaseContext() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return nullptr;
  if (void* given = application->pGetDefaultDataSource()) return static_cast<IDatabaseContextFace*>(given);
  return pMachineProjectContext();
}

IDatabaseContextFace* pMachineProjectContext() noexcept {
  CApplication* application = pTheApplication();
  void* machine = application ? application->Host().vmInterface : nullptr;
  if (!machine) return nullptr;
  CXError error;
  return static_cast<IDatabaseContextFace*>(pMachineDatabaseContext(machine, Word(&error)));
}

bool bReadContextItem(IDatabaseContextFace* context, const char16_t* file, const char16_t* item,
                      CTypedValue* value, int32_t element) noexcept {
  // Controls show an object memo by its bytes.
  return value && bWithItem(context, file, item, [value, element](IDatabaseItemFace* binding) {
           // The memo conversion runs only after a successful read. If it fails the answer is
           // false although the value has already been handed to the read, so callers should not
           // use the value then.
           return binding->pOperations->nRead(binding, value, element) && bMemoReferenceToBytes(*value);
         });
}

bool bWriteContextItem(IDatabaseContextFace* context, const char16_t* file, const char16_t* item,
                       const CTypedValue& value) noexcept {
  return bWithItem(context, file, item, [&value](IDatabaseItemFace* binding) {
    return binding->pOperations->nWrite(binding, &value, kWholeItem);
  });
}

bool bMarkContextItemNull(IDatabaseContextFace* context, const char16_t* file, const char16_t* item) noexcept {
  // Element 1 stands for the whole item in the property operations.
  constexpr int32_t kWholeItemProperty = 1;
  // Null is set as a property of the item with a true value, not by writing an empty value, which
  // bWriteContextItem would store as ordinary content.
  CTypedValue null;
  null.SetBoolean(1);
  return bWithItem(context, file, item, [&null](IDatabaseItemFace* binding) {
    return binding->pOperations->nWriteProperty(binding, &null, kWholeItemProperty, kItemPropertyNull);
  });
}

void CopyContextError(IDatabaseContextFace* context, CXError* error) noexcept {
  // An error already held stays, so the first failure is the one reported.
  if (!context || !error || error->bIsError()) return;
  const auto* last = reinterpret_cast<const CXError*>(nCallContext(context, kOpGetLastError));
  if (last && last->bIsError()) error->CopyFrom(*last);
}
