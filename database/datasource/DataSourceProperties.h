#pragma once
// The property table of the database objects: the language reads and
// writes their properties by number, and one cell per pair of property
// number (0 to 134) and object kind (0 to 9) holds the getter and the
// setter that answer; numbers above 134 take the kind's default pair.
// Data sources are kind 0; the other kinds' columns belong to their own
// objects and refuse every property until those answer here.
#include <cstdint>

class CTypedValue;
class CXError;

// A getter fills the value (true) or the error object (false); a setter
// the same. The selector, an item number or -1, is passed on.
using PropertyGetter = bool (*)(void* object, int32_t selector, CTypedValue* out, CXError* error);
using PropertySetter = bool (*)(void* object, int32_t selector, const CTypedValue& value, CXError* error);
struct SPropertyAccessors {
  PropertyGetter get;
  PropertySetter set;
};

inline constexpr uint32_t kPropertyRows = 135;
inline constexpr uint32_t kPropertyColumns = 10;
inline constexpr uint32_t kColumnDataSource = 0;

// Errors of the data-source column (module 27): a property that does not
// apply to data sources (line 23), a property that cannot be written
// (line 24); both name the data source.
enum : uint32_t {
  kModuleDataSourceProperties = 27,
  kErrPropertyNotApplicable = 72106,
  kErrPropertyReadOnly = 72107,
};

// The cell of the property for the object kind (a kind past the last:
// refusals); never throws.
const SPropertyAccessors& PropertyCell(uint32_t column, uint32_t property) noexcept;
bool CallPropertyGetter(void* object, int32_t selector, uint32_t column, uint32_t property, CTypedValue* out,
                        CXError* error) noexcept;
bool CallPropertySetter(void* object, int32_t selector, uint32_t column, uint32_t property, const CTypedValue& value,
                        CXError* error) noexcept;
