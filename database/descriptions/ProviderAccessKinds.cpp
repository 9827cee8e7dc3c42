/*
 * Looks a provider type up by linear search in a constant table, so a new provider needs only a
 * new row. For example kProviderMySql gives 32.
 */
#include "database/descriptions/ProviderAccessKinds.h"

#include <iterator>

#include "database/descriptions/ConnectionDescription.h"

int32_t nProviderAccessKind(uint32_t providerType) noexcept {
  static constexpr struct {
    uint32_t type;
    int32_t kind;
  } kKinds[] = {
      {kProviderOleDb, 17},        {kProviderOracle, 15},      {kProviderSqlServer, 57},
      {kProviderAs400, 101},       {kProviderXBase, 19},       {kProviderMySql, 32},
      {kProviderInformix, 33},     {kProviderDb2, 34},         {kProviderSybase, 35},
      {kProviderProgress, 38},     {kProviderXml, 47},         {kProviderOracleLite, 49},
      {kProviderSqlServerMobile, 50}, {kProviderPostgreSql, 39}, {kProviderSqlite, 63},
      {kProviderSqlAzure, 67},     {kProviderMariaDb, 76},
  };
  for (const auto& entry : kKinds) {
    if (entry.type == providerType) return entry.kind;
  }
  // A type without a row ends here with -1, which no row uses as its kind.
  return kNoAccessKind;
}
