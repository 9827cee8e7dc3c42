/*
 * Describes this library as a module through a constant table of its errors, and throws given
 * errors again under that module.
 */
#include "sql/library/SqlModule.h"

#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"

namespace {

// Identifier, message number, shown number (none), level; in the library's
// own order.
const gstErrorDef kSqlErrors[] = {
    {56000001, 2392, 0, 3},     {28000002, 2394, 0, 3},     {28000004, 2396, 0, 3},
    {28000001, 2393, 0, 3},     {28000005, 2517, 0, 3},     {28000006, 3028, 0, 3},
    {28000007, 3112, 0, 3},     {28000008, 3358, 0, 3},     {28000009, 3837, 0, 3},
    {28000010, 3871, 0, 3},     {28000011, 5170, 0, 3},     {28000012, 5337, 0, 3},
    {28000013, 5472, 0, 3},     {28000014, 5664, 0, 3},     {28000015, 5721, 0, 3},
    {28000016, 5782, 0, 3},     {28000017, 5784, 0, 3},     {28000018, 3358, 0, 3},
    {84000001, 7419, 0, 65538}, {84000002, 7800, 0, 65537}, {28000019, 7912, 0, 3},
};
// The count below is taken from the table itself; this check stops the build when an entry is
// added or lost.
static_assert(sizeof(kSqlErrors) / sizeof(kSqlErrors[0]) == 21);

}  // namespace

// A const at namespace scope has internal linkage unless declared extern.
extern const ModuleInfo gstModuleInfo = {
    kSqlErrors, sizeof(kSqlErrors) / sizeof(kSqlErrors[0]), 28, u"kp200sql.dll", u"20.0.1.0", nullptr,
    nullptr, nullptr, 1, nullptr, nullptr, nullptr};

namespace sql {
const ModuleInfo* SqlModuleInfo() noexcept { return &gstModuleInfo; }

void ThrowAsSqlError(const CXError& error) {
  // The error comes by const reference, so the module is set on a copy, and that copy is thrown.
  CXError raised(error);
  raised.SetModule(SqlModuleInfo(), false);
  throw raised;
}
}  // namespace sql
