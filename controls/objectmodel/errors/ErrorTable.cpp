/*
 * Expands compact runs of identifiers into the flat error table, using functions that can run at
 * compile time. Each identifier becomes one entry whose message number and level come from two
 * short exception lists; an identifier in neither list is its own message number and has the error
 * level. A new identifier must go into a run, and the count in the header must grow with it.
 */
#include "controls/objectmodel/errors/ErrorTable.h"

#include <algorithm>
#include <array>

namespace {

// The identifiers in table order, as inclusive runs.
struct IdRun {
  uint32_t first, last;
};
// The runs are not sorted (10010 stands before 10008), and their order becomes the order of the
// table, so sorting them would change it.
constexpr IdRun kIdRuns[] = {
    {10001, 10002}, {10005, 10005}, {10010, 10010}, {10008, 10008}, {10006, 10006}, {10009, 10009},
    {10011, 10021}, {10023, 10024}, {10027, 10030}, {10034, 10035}, {10037, 10047}, {10049, 10051},
    {10053, 10064}, {10067, 10073}, {10075, 10077}, {10079, 10087}, {10089, 10089}, {10150, 10150},
    {10090, 10108}, {10110, 10119}, {10133, 10133}, {10120, 10126}, {10128, 10132}, {10158, 10158},
    {10134, 10136}, {10138, 10138}, {10140, 10149}, {10151, 10157}, {10164, 10166}, {10172, 10173},
    {10300, 10302}, {10200, 10204}, {10167, 10167}, {10350, 10352}, {10168, 10168}, {10171, 10171},
    {10400, 10411}, {10413, 10421}, {10425, 10425}, {10430, 10430}, {10435, 10437}, {10439, 10440},
    {10447, 10448}, {10453, 10453}, {10175, 10175}, {10458, 10459}, {10462, 10463}, {10469, 10469},
    {10205, 10207}, {10620, 10620}, {10617, 10618}, {10643, 10643}, {10647, 10647}, {10677, 10677}, {10691, 10692},
};

// Errors reported as warnings; every other one is an error.
constexpr uint32_t kWarnings[] = {10075, 10076, 10083, 10086, 10087, 10104, 10105, 10107, 10112, 10113, 10114,
                                  10116, 10117, 10118, 10120, 10121, 10131, 10135, 10141, 10147, 10164, 10167,
                                  10173, 10400, 10402, 10418, 10421, 10440, 10447, 10448, 10459, 10677};

// Errors whose message number is not their identifier.
struct MessageOverride {
  uint32_t id, message;
};
constexpr MessageOverride kMessageOverrides[] = {{10134, 0}, {10077, 1974}, {10079, 1974}};

// 10077 gives 1974, while 10076, which has no override, gives 10076.
constexpr uint32_t MessageOf(uint32_t id) {
  for (const MessageOverride& entry : kMessageOverrides)
    if (entry.id == id) return entry.message;
  return id;
}

constexpr uint32_t LevelOf(uint32_t id) {
  return std::find(std::begin(kWarnings), std::end(kWarnings), id) != std::end(kWarnings) ? kErrorLevelWarning
                                                                                            : kErrorLevelError;
}

// The run {10023, 10024} adds two entries, the first being {10023, 10023, 10023, error level}. The
// index has no check of its own; the assertion on the count keeps it inside the array.
constexpr std::array<gstErrorDef, kControlsErrorCount> BuildTable() {
  std::array<gstErrorDef, kControlsErrorCount> table{};
  size_t at = 0;
  for (const IdRun& run : kIdRuns)
    for (uint32_t id = run.first; id <= run.last; ++id) table[at++] = {id, MessageOf(id), id, LevelOf(id)};
  return table;
}

constexpr size_t CountIds() {
  size_t count = 0;
  // Both ends belong to the run: {10011, 10021} counts 11.
  for (const IdRun& run : kIdRuns) count += run.last - run.first + 1;
  return count;
}
static_assert(CountIds() == kControlsErrorCount);

}  // namespace

extern const std::array<gstErrorDef, kControlsErrorCount> kControlsErrorTable = BuildTable();
