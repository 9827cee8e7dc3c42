/*
 * Looks up the virtual machine's conversion and calculation functions by name and keeps them in
 * two globals. Each binding is filled in a local copy and stored only when complete, then
 * published to the typed values.
 */
#include "common/component/ValueOperationBinding.h"

#include "platform/ModuleFunctions.h"

// Positions must match CalcEntry, since the loop stores the address of name i in entry i:
// nDivisionEx is at 28, which is kCalcDivide.
const char* const kCalcEntryNames[kCalcEntryCount] = {
    "bCanCompareEx",    "wAjouteEx",           "wSoustraitEx",          "wMultiplieEx",     "wDiviseEx",
    "wModuloEx",        "nComparaisonEx",      "nEgaliteEx",            "nSuperieurEx",     "nInferieurEx",
    "nPresqueEgalEx",   "nSoupleEgalEx",       "nCommenceParEx",        "nCommenceParSoupleEx",
    "nCommenceParTresSoupleEx",                "nContientEx",           "nContientSoupleEx",
    "nContientTresSoupleEx",                   "nTermineParEx",         "nTermineParSoupleEx",
    "nTermineParTresSoupleEx",                 "nETLogiqueEx",          "nOULogiqueEx",     "nNONLogiqueEx",
    "nNegationEx",      "nAdditionEx",         "nSoustractionEx",       "nMultiplicationEx", "nDivisionEx",
    "nModuloEx"};

namespace {

ConversionBinding gConversion;
CalcBinding gCalc;

// The sub-level limit holds at every level: 2 with 2 passes, 3 with 3 is refused.
bool LevelAccepted(uint32_t level, uint32_t subLevel) noexcept { return level >= 2 && subLevel <= 2; }

// Hands the bound entries that typed values use to this library's copy of
// the typed value (an unbound entry stays null, so it answers "not available").
void PublishToTypedValues() noexcept {
  // The link is rebuilt from both globals, so binding one group keeps what the other has already
  // supplied.
  SValueOperationLink link;
  link.pConversion = gConversion.convert;
  link.pFinConversion = gConversion.end;
  link.pDivision = reinterpret_cast<PFN_nDivision>(gCalc.entries[kCalcDivide]);
  BindValueOperations(link);
}

}  // namespace

const ConversionBinding& BoundConversion() noexcept { return gConversion; }
const CalcBinding& BoundCalc() noexcept { return gCalc; }

bool BindConversionFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  // A refused level returns before anything is touched, so an earlier binding survives; a missing
  // export clears it.
  if (!LevelAccepted(level, subLevel)) return false;
  ConversionBinding binding;
  binding.convert = reinterpret_cast<ConversionFn>(platform::GetProcAddress(vmModule, "nConversionDepassementExt"));
  binding.end = reinterpret_cast<EndConversionFn>(platform::GetProcAddress(vmModule, "FinConversion"));
  // The machine's object query takes two words after the class id (its
  // components' take none).
  auto query = reinterpret_cast<void* (*)(uint32_t, uintptr_t, uintptr_t) noexcept>(
      platform::GetProcAddress(vmModule, "pQueryProxy"));
  if (!binding.convert || !binding.end || !query) {
    gConversion = {};
    PublishToTypedValues();
    return false;
  }
  binding.vmModule = vmModule;
  binding.level = level;
  binding.subLevel = subLevel;
  // Queried only once all three exports are known to exist.
  binding.conversionObject = query(102, 0, 0);
  gConversion = binding;
  PublishToTypedValues();
  return true;
}

bool BindCalcFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  if (!LevelAccepted(level, subLevel)) return false;
  CalcBinding binding;
  for (uint32_t i = 0; i < kCalcEntryCount; ++i) {
    binding.entries[i] = platform::GetProcAddress(vmModule, kCalcEntryNames[i]);
    // The first missing name empties the whole table, including entries from an earlier successful
    // binding.
    if (!binding.entries[i]) {
      gCalc = {};
      PublishToTypedValues();
      return false;
    }
  }
  binding.vmModule = vmModule;
  binding.level = level;
  binding.subLevel = subLevel;
  gCalc = binding;
  PublishToTypedValues();
  return true;
}
