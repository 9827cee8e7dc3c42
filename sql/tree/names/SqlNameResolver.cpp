/*
 * Supplies what the resolvers share: a subscript check built on their nGetArraySize, and the
 * reporting that turns a recorded message into a check answer.
 */
#include "sql/tree/names/SqlNameResolver.h"

#include <utility>

#include "sql/library/SqlStatus.h"

namespace sql {

// Subscripts count from 1: an array of 3 accepts 1 to 3, while 0 and negatives other than -1 fail
// without the size being asked.
bool ISqlNameResolver::bCheckSubscript(const std::u16string& qualifier, const std::u16string& name,
                                       int32_t subscript, CSqlCommand* command) {
  return subscript == -1 || (subscript > 0 && nGetArraySize(qualifier, name, command) >= subscript);
}

int32_t ISqlNameResolver::nRecord(int32_t message, const SqlNamePosition& position, const std::u16string& argument,
                                  std::vector<std::u16string> moreArguments) {
  if (!pStatus) return 0;
  return pStatus->nRecord(message, static_cast<int32_t>(position[0]), static_cast<int32_t>(position[1]),
                          static_cast<int32_t>(position[2]), static_cast<int32_t>(position[3]), argument,
                          std::move(moreArguments));
}

// Without a status block nRecord gives 0, so a reported problem then stops the check.
int32_t ISqlNameResolver::nReport(int32_t message, const SqlNamePosition& position, const std::u16string& argument,
                                  std::vector<std::u16string> moreArguments) {
  return nRecord(message, position, argument, std::move(moreArguments)) ? kCheckWarned : kCheckStopped;
}

}  // namespace sql
