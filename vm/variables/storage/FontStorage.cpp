// Font descriptions as stored values (code 65): a counted description of the
// storage's own, made empty with the storage and released with it. A copy
// takes every field of the source's, as an assignment does.
#include <new>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

CFontDesc* pFontAt(const void* storage) noexcept { return LoadStorage<CFontDesc*>(storage); }

bool bInitFont(void* storage, const CValueType&, const char16_t*, CExecContext*, CXError* error) noexcept {
  auto* font = new (std::nothrow) CFontDesc;
  StoreStorage(storage, font);
  if (!font) SetVmError(error, kErrNoMemory);
  return font != nullptr;
}

void FreeFont(void* storage, const CValueType&, CExecContext*) noexcept {
  CFontDesc* font = pFontAt(storage);
  StoreStorage<CFontDesc*>(storage, nullptr);
  if (font) font->Release();
}

bool bCopyFont(void* dest, const void* source, const CValueType& type, const char16_t* name, CExecContext* context,
               CXError* error) noexcept {
  if (!pFontAt(dest) && !bInitFont(dest, type, name, context, error)) return false;
  if (const CFontDesc* from = pFontAt(source)) pFontAt(dest)->CopyFrom(*from);
  return true;
}

void AddRefFont(const void* storage, const CValueType&) noexcept {
  if (CFontDesc* font = pFontAt(storage)) font->AddRef();
}

constexpr SStorageKind kFontKind{bInitFont, FreeFont, bCopyFont, nullptr, nullptr,
                                 nullptr,   nullptr,  nullptr,   nullptr, nullptr, AddRefFont};

[[maybe_unused]] const bool gbRegistered = (RegisterStorageKind(kTypeFont, &kFontKind), true);

}  // namespace
