#include "common/component/ValueOperationBinding.h"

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

bool LevelAccepted(uint32_t level, uint32_t subLevel) noexcept { return level >= 2 && subLevel <= 2; }

}  // namespace

const ConversionBinding& BoundConversion() noexcept { return gConversion; }
const CalcBinding& BoundCalc() noexcept { return gCalc; }

bool BindConversionFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  if (!LevelAccepted(level, subLevel)) return false;
  ConversionBinding binding;
  binding.convert = reinterpret_cast<ConversionFn>(platform::GetModuleExport(vmModule, "nConversionDepassementExt"));
  binding.end = reinterpret_cast<EndConversionFn>(platform::GetModuleExport(vmModule, "FinConversion"));
  auto query = reinterpret_cast<void* (*)(uint32_t) noexcept>(platform::GetModuleExport(vmModule, "pQueryProxy"));
  if (!binding.convert || !binding.end || !query) {
    gConversion = {};
    return false;
  }
  binding.vmModule = vmModule;
  binding.level = level;
  binding.subLevel = subLevel;
  binding.conversionObject = query(102);
  gConversion = binding;
  return true;
}

bool BindCalcFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  if (!LevelAccepted(level, subLevel)) return false;
  CalcBinding binding;
  for (uint32_t i = 0; i < kCalcEntryCount; ++i) {
    binding.entries[i] = platform::GetModuleExport(vmModule, kCalcEntryNames[i]);
    if (!binding.entries[i]) {
      gCalc = {};
      return false;
    }
  }
  binding.vmModule = vmModule;
  binding.level = level;
  binding.subLevel = subLevel;
  gCalc = binding;
  return true;
}
