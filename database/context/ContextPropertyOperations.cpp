#include "database/context/ContextPropertyOperations.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/DataSourceProperties.h"
#include "database/foundation/EngineError.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// Bit 0 of the error mode: a failed read is the caller's alone, the
// context's last error stays as it is.
constexpr uint32_t kErrorModeCallerOnly = 0x1;

// Under the call lock, with an error object of the engine's own: a failure
// becomes the context's last error (unless the error mode keeps it to the
// caller) and is copied to the caller's error object.
template <typename Work>
Words nNameProperty(IDatabaseContextFace* self, Words error, bool callerOnly, Work work) {
  CDatabaseContext& context = Context(self);
  std::lock_guard<std::recursive_mutex> lock(context.CallLock());
  CXError local(DatabaseModuleInfo());
  if (work(context, &local)) return 1;
  auto* out = reinterpret_cast<CXError*>(error);
  if (!callerOnly) context.LastError().CopyFrom(local);
  if (out) out->CopyFrom(local);
  return 0;
}

Words GetNameProperty(IDatabaseContextFace* self, Words name, Words property, Words out, Words, Words,
                      Words error) {
  auto* value = reinterpret_cast<CTypedValue*>(out);
  const bool callerOnly = (Context(self).nErrorMode() & kErrorModeCallerOnly) != 0;
  return nNameProperty(self, error, callerOnly, [&](CDatabaseContext& context, CXError* local) {
    return context.Core().bGetNameProperty(Text(name), -1, uint32_t(property), value, local);
  });
}

Words SetNameProperty(IDatabaseContextFace* self, Words name, Words property, Words value, Words, Words,
                      Words error) {
  const auto* given = reinterpret_cast<const CTypedValue*>(value);
  if (!given) return 0;
  return nNameProperty(self, error, false, [&](CDatabaseContext& context, CXError* local) {
    return context.Core().bSetNameProperty(Text(name), -1, uint32_t(property), *given, local);
  });
}

// The integer types, the boolean among them.
bool bIsIntegerType(uint8_t type) noexcept {
  return (type >= kTypeBoolean && type <= kTypeInt64) || type == kTypeInt32Wide || type == kTypeInt32Alias;
}

// The number a file's property 0 holds in *out (0 when it holds no number):
// (file, out). A file not open is opened for the call only.
Words nGetFileProperty(IDatabaseContextFace* self, Words name, Words out, Words, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  const std::u16string file = Text(name);
  auto* answer = reinterpret_cast<int32_t*>(out);
  if (answer) *answer = 0;
  FramedCall call;
  call.fileName = CDatabaseContext::pszErrorFileName(file, nullptr);
  return context.nRunFramed(call, [&]() -> Words {
    CEngineCore& core = context.Core();
    // The current data source (no name) is open by definition.
    const bool openedHere = !file.empty() && !core.pFindOpenDataSource(file);
    CDataSource* source = context.pGetOperationSource(file, kNeedNoCheck, false, u"");
    CTypedValue value;
    CXError error(DatabaseModuleInfo());
    const bool read = CallPropertyGetter(source, -1, kColumnDataSource, 0, &value, &error);
    if (openedHere) core.CloseDataSource(source);
    if (!read) {
      _CXErrorModule7 raised;
      raised.Error().CopyFrom(error);
      throw raised;
    }
    int32_t number = 0;
    if (answer && bIsIntegerType(value.nLowType()) && value.nGetInt32(&number) == 0) *answer = number;
    return 1;
  });
}

// The storage kinds of property 12 that refuse it.
bool bIsRefusedStorageKind(int32_t kind) noexcept {
  constexpr int32_t kRefused[] = {50, 55, 57, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 76,
                                  78, 80, 82, 85, 86, 87, 90, 91, 92, 94};
  return std::find(std::begin(kRefused), std::end(kRefused), kind) != std::end(kRefused);
}

// Whether the storage kind of a name (its property 12) allows it: (name).
// A property that cannot be read allows it.
Words bProperty12Allowed(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  CTypedValue value;
  CXError error(DatabaseModuleInfo());
  if (!self->pOperations[kOpGetNameProperty](self, name, 12, reinterpret_cast<Words>(&value), 0, 0,
                                             reinterpret_cast<Words>(&error)))
    return 1;
  const uint8_t type = value.nLowType();
  int32_t kind = 0;
  if ((type != kTypeBoolean && type != kTypeUInt32 && type != kTypeInt32) || value.nGetInt32(&kind) != 0) return 1;
  return bIsRefusedStorageKind(kind) ? 0 : 1;
}

}  // namespace

void InstallPropertyOperations(ContextOperation* table) noexcept {
  table[kOpSetNameProperty] = SetNameProperty;
  table[kOpGetNameProperty] = GetNameProperty;
  table[306] = nGetFileProperty;
  table[454] = bProperty12Allowed;
}
