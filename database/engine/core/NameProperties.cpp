// Properties of the names the program writes: the core answers the name
// of a known file itself and hands every other property to the file's
// data source (found open, else opened), through the data-source column
// of the property table; the index selects an item's element, and a data
// source is asked with none (-1). A failure of any kind ends in the caller's error
// object; nothing escapes.
#include <new>

#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/DataSourceProperties.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

namespace {

// Where a failure of the core's name properties is reported.
constexpr uint32_t kModuleNameProperties = 21;

// The answer of the work, or false with the failure in the error object.
template <typename Work>
bool bReported(CXError* error, Work work) noexcept {
  try {
    return work();
  } catch (const _CXErrorModule7& raised) {
    if (error && error != &raised.Error()) error->CopyFrom(raised.Error());
  } catch (const std::bad_alloc&) {
    if (error) {
      error->SetError(DatabaseModuleInfo(), kErrMemory);
      error->AddText(u"##MemoryException##");
    }
  } catch (...) {
    SetInternalErrorDefault(kModuleNameProperties, 1, error);
  }
  return false;
}

// Nothing answered the name: no error, so that the caller may try another
// resolution.
bool bNothingAnswered(CXError* error) noexcept {
  if (error) error->Reset();
  return false;
}

}  // namespace

bool CEngineCore::bGetNameProperty(const std::u16string& name, int32_t /*index*/, uint32_t property, CTypedValue* out,
                                   CXError* error) noexcept {
  if (!out) return false;
  return bReported(error, [&] {
    if (!bIsKnownName(name)) return bNothingAnswered(error);
    if (property == 0) {
      out->SetString(name.c_str());
      return true;
    }
    CDataSource* source = pGetOrOpenDataSource(name, true, u"", true, 0);
    return CallPropertyGetter(source, -1, kColumnDataSource, property, out, error);
  });
}

bool CEngineCore::bSetNameProperty(const std::u16string& name, int32_t /*index*/, uint32_t property,
                                   const CTypedValue& value, CXError* error) noexcept {
  return bReported(error, [&] {
    if (!bIsKnownName(name)) return bNothingAnswered(error);
    CDataSource* source = pGetOrOpenDataSource(name, true, u"", true, 0);
    return CallPropertySetter(source, -1, kColumnDataSource, property, value, error);
  });
}
