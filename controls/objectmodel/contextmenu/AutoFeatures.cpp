/*
 * Maps command identifiers of automatic menu options to bits and answers whether such an option is
 * available for a field. An identifier is looked up in a table of runs, which gives a bit number
 * from 0 to 78 or none. The switched-off bits are then gathered from the application, the field,
 * its containers and its window, and the option is available when its bit is in none of them.
 * Except for the mask table, built on the first request, nothing is cached, so a change to a set
 * counts from the next query.
 */
#include "controls/objectmodel/contextmenu/AutoFeatures.h"

#include <array>
#include <mutex>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

// Inclusive runs of identifiers and their bit.
struct FeatureRun {
  // Both ends belong to the run, so a single identifier is written with first equal to last.
  uint32_t first, last;
  int32_t bit;
};
// Several runs may share a bit, which makes their identifiers one group: 29900 to 29909, 31974 to
// 31976 and 32048, among others, all give 17. The rows follow the bits, not the identifiers, so
// the lookup can't be turned into a binary search as the table stands. Runs must not overlap,
// because the first match wins.
constexpr FeatureRun kRuns[] = {
    {31904, 31904, 0},  {31905, 31905, 1},  {31906, 31906, 2},  {31922, 31922, 3},  {30000, 30000, 4},
    {32067, 32069, 4},  {31931, 31934, 5},  {31947, 31947, 6},  {31919, 31919, 7},  {31926, 31926, 8},
    {31938, 31938, 8},  {31946, 31946, 8},  {31948, 31948, 8},  {32021, 32021, 8},  {32055, 32055, 8},
    {31945, 31945, 9},  {31939, 31939, 10}, {31929, 31929, 11}, {31925, 31925, 12}, {31943, 31943, 12},
    {31968, 31968, 13}, {32038, 32038, 13}, {31944, 31944, 14}, {31970, 31970, 15}, {31973, 31973, 16},
    {29900, 29909, 17}, {31974, 31976, 17}, {31978, 31989, 17}, {32048, 32048, 17}, {32082, 32082, 17},
    {31940, 31940, 18}, {32033, 32033, 18}, {31990, 31990, 19}, {31997, 31997, 20}, {31941, 31941, 21},
    {31996, 31996, 21}, {31998, 32000, 22}, {32001, 32001, 23}, {31908, 31908, 24}, {31902, 31902, 25},
    {31916, 31916, 25}, {31901, 31901, 26}, {31917, 31917, 26}, {32052, 32052, 26}, {31924, 31924, 27},
    {32063, 32063, 27}, {31911, 31911, 28}, {31903, 31903, 29}, {31918, 31918, 29}, {32017, 32017, 29},
    {31942, 31942, 30}, {31949, 31949, 31}, {31920, 31920, 32}, {31923, 31923, 33}, {31927, 31927, 34},
    {31928, 31928, 35}, {31921, 31921, 36}, {31972, 31972, 37}, {31971, 31971, 38}, {32002, 32002, 39},
    {32012, 32013, 41}, {32014, 32014, 42}, {32015, 32016, 43}, {32020, 32020, 44}, {32007, 32007, 45},
    {32003, 32003, 46}, {32005, 32005, 47}, {32004, 32004, 48}, {32006, 32006, 49}, {32008, 32008, 50},
    {32009, 32009, 51}, {32010, 32010, 52}, {32034, 32034, 53}, {32035, 32035, 54}, {32044, 32044, 54},
    {32036, 32037, 55}, {32115, 32115, 56}, {32056, 32056, 57}, {32045, 32045, 58}, {32046, 32047, 59},
    {32049, 32050, 59}, {32105, 32105, 59}, {32051, 32051, 60}, {32054, 32054, 61}, {32057, 32060, 62},
    {32065, 32066, 62}, {32080, 32080, 62}, {32061, 32062, 63}, {32071, 32072, 64}, {32053, 32053, 65},
    {32073, 32074, 66}, {32075, 32075, 67}, {32076, 32076, 68}, {32077, 32077, 69}, {32081, 32081, 69},
    {32078, 32079, 70}, {32086, 32092, 71}, {32070, 32070, 72}, {32083, 32085, 72}, {32094, 32094, 73},
    {32107, 32107, 73}, {32095, 32096, 74}, {32099, 32099, 75}, {32100, 32103, 76}, {32110, 32110, 77},
    {32112, 32114, 78},
};

CFlagSet Union(const CFlagSet& a, const CFlagSet& b) {
  CFlagSet out{};
  for (int i = 0; i < 4; ++i) out.words[i] = a.words[i] | b.words[i];
  return out;
}

// The bit must be 0 to 127; kNoFeatureBit has to be ruled out before the call. Bit 77 is bit 13 of
// word 2.
bool bHasBit(const CFlagSet& set, int32_t bit) { return (set.words[bit / 32] >> (bit % 32)) & 1; }

}  // namespace

int32_t nAutoFeatureBit(uint32_t identifier) noexcept {
  for (const FeatureRun& run : kRuns)
    if (identifier >= run.first && identifier <= run.last) return run.bit;
  return kNoFeatureBit;
}

// The sets are built once, on the first call.
const CFlagSet& pGetAutoFeatureMask(uint32_t identifier) noexcept {
  static const std::array<CFlagSet, 128> masks = [] {
    std::array<CFlagSet, 128> built{};
    // Each set starts zeroed and gets a single bit, so entry 40 holds only bit 8 of word 1.
    for (int32_t bit = 0; bit < 128; ++bit) built[size_t(bit)].words[bit / 32] = 1u << (bit % 32);
    return built;
  }();
  const int32_t bit = nAutoFeatureBit(identifier);
  return bit == kNoFeatureBit ? kEmptyFlagSet : masks[size_t(bit)];
}

CFlagSet EffectiveFeatureSet(CField* field) noexcept {
  CFlagSet set = kEmptyFlagSet;
  if (!field) return set;
  if (CApplication* application = pTheApplication()) set = application->DisabledFeatures().Words();
  set = Union(set, field->FeaturesOff);
  // The recursion climbs the containers until one is null or contains itself, so the chain must
  // end in one of these two ways. Each level adds its own window's set too; the application's set
  // is merged again each time, which changes nothing in a union.
  if (field->pContainerField && field->pContainerField != field) set = Union(set, EffectiveFeatureSet(field->pContainerField));
  if (field->pWindow && field->pWindow != field) set = Union(set, field->pWindow->FeaturesOff);
  return set;
}

bool bIsAutoFeatureEnabled(CField* field, uint32_t identifier) noexcept {
  const int32_t bit = nAutoFeatureBit(identifier);
  // An identifier outside the table, such as 31907, is available at once, without asking the
  // window or reading a set.
  if (bit == kNoFeatureBit) return true;
  // The window's refusal of the command comes first and can't be overridden by the sets.
  if (field && field->pWindow && !field->pWindow->bCommandAllowed(identifier)) return false;
  return !bHasBit(EffectiveFeatureSet(field), bit);
}

bool SetAutoFeatureDisabled(CFlagSet& set, uint32_t identifier, bool disabled) noexcept {
  const int32_t bit = nAutoFeatureBit(identifier);
  if (bit == kNoFeatureBit) return false;
  // The bit stands for its whole group, so switching off 31975 (bit 17, mask 0x20000 in word 0)
  // also switches off 29900.
  const uint32_t mask = 1u << (bit % 32);
  set.words[bit / 32] = disabled ? set.words[bit / 32] | mask : set.words[bit / 32] & ~mask;
  return true;
}
