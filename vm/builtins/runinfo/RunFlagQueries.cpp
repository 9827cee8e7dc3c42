#include "vm/builtins/runinfo/RunFlagQueries.h"

#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

enum class EFlagWord : uint8_t { kStart, kProduct };

struct SFlagQuery {
  uint16_t element;
  EFlagWord word;
  uint32_t mask;
};

constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

constexpr SFlagQuery kQueries[] = {
    {135, EFlagWord::kStart, 0x40},
    {166, EFlagWord::kStart, kStartTestRunnerSelf | kStartAutomaticTest},
    {168, EFlagWord::kStart, 0x400},
    {211, EFlagWord::kStart, 0x4},
    {241, EFlagWord::kProduct, Bit(1)},
    {233, EFlagWord::kProduct, Bit(7)},
    {240, EFlagWord::kProduct, Bit(7)},
    {116, EFlagWord::kProduct, Bit(8)},
    {215, EFlagWord::kProduct, Bit(8)},
    {175, EFlagWord::kProduct, Bit(9)},
    {247, EFlagWord::kProduct, Bit(10)},
    {248, EFlagWord::kProduct, Bit(10)},
    {246, EFlagWord::kProduct, Bit(11)},
    {265, EFlagWord::kProduct, Bit(12)},
    {267, EFlagWord::kProduct, Bit(12)},
    {304, EFlagWord::kProduct, Bit(15)},
    {305, EFlagWord::kProduct, Bit(15)},
    {319, EFlagWord::kProduct, Bit(16)},
};

uint32_t nFlagWord(EFlagWord word) noexcept {
  if (word == EFlagWord::kProduct) return uint32_t(nGetVmService(kVmServiceFlags));
  const CVM* vm = CVM::pGet();
  return vm ? vm->nStartFlags : 0;
}

// Answers whether the called element's bit is set.
void AnswerFlag(SBuiltinCall* call, CComponentBase*, void**) {
  for (const SFlagQuery& query : kQueries) {
    if (query.element == call->nElement) return SetTruthResult(*call, (nFlagWord(query.word) & query.mask) != 0);
  }
  SetTruthResult(*call, false);
}

// Start flag 0x10 or a debugger attached; with a mask, also the mask 0 or
// one sharing a bit with the machine's configuration mask.
constexpr uint32_t kLaunchedOrDebuggedFlags = 0x10 | kStartDebuggerAttached;

void AnswerLaunchedOrDebugged(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const CVM* vm = CVM::pGet();
  const uint32_t mask = uint32_t(nOptionalIntArgument(*call, arguments, 0, 0));
  SetTruthResult(*call, vm && (vm->nStartFlags & kLaunchedOrDebuggedFlags) != 0 &&
                            (mask == 0 || (mask & vm->nConfigurationMask) != 0));
}

// The machine's option word, stored first when given (the interpreter
// reads its bits: assertions and the code kept for debugging).
void MachineOptions(SBuiltinCall* call, CComponentBase*, void** arguments) {
  uint32_t& word = InterpreterHooks().nOptionWord;
  if (call->nArgCount > 0) word = uint32_t(nIntArgument(arguments, 0));
  SetIntResult(*call, int32_t(word));
}

const SBuiltinNameRow kNames[] = {
    {5, u"LancéOuDébogué", u"LaunchedOrDebugged"},
    {5, u"ModeLancement", u"LaunchMode"},
    {89, u"OptionsMachine", u"MachineOptions"},
    {116, u"DrapeauProduit8", u"ProductFlag8"},
    {135, u"DrapeauDémarrage40", u"StartFlag40"},
    {135, u"DémarrageDrapeau40", u"FlagStart40"},
    {166, u"TestAutomatique", u"AutomaticTest"},
    {168, u"DrapeauDémarrage400", u"StartFlag400"},
    {175, u"DrapeauProduit9", u"ProductFlag9"},
    {211, u"DrapeauDémarrage4", u"StartFlag4"},
    {215, u"DrapeauProduit8Bis", u"ProductFlag8Bis"},
    {233, u"DrapeauProduit7", u"ProductFlag7"},
    {240, u"DrapeauProduit7Bis", u"ProductFlag7Bis"},
    {241, u"DrapeauProduit1", u"ProductFlag1"},
    {246, u"DrapeauProduit11", u"ProductFlag11"},
    {247, u"DrapeauProduit10", u"ProductFlag10"},
    {248, u"DrapeauProduit10Bis", u"ProductFlag10Bis"},
    {265, u"DrapeauProduit12", u"ProductFlag12"},
    {267, u"DrapeauProduit12Bis", u"ProductFlag12Bis"},
    {304, u"DrapeauProduit15", u"ProductFlag15"},
    {305, u"DrapeauProduit15Bis", u"ProductFlag15Bis"},
    {319, u"DrapeauProduit16", u"ProductFlag16"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {5, "b:", &AnswerLaunchedOrDebugged},
    {5, "b:i", &AnswerLaunchedOrDebugged},
    {89, "i:", &MachineOptions},
    {89, "i:i", &MachineOptions},
    {116, "b:", &AnswerFlag}, {135, "b:", &AnswerFlag}, {166, "b:", &AnswerFlag}, {168, "b:", &AnswerFlag},
    {175, "b:", &AnswerFlag}, {211, "b:", &AnswerFlag}, {215, "b:", &AnswerFlag}, {233, "b:", &AnswerFlag},
    {240, "b:", &AnswerFlag}, {241, "b:", &AnswerFlag}, {246, "b:", &AnswerFlag}, {247, "b:", &AnswerFlag},
    {248, "b:", &AnswerFlag}, {265, "b:", &AnswerFlag}, {267, "b:", &AnswerFlag}, {304, "b:", &AnswerFlag},
    {305, "b:", &AnswerFlag}, {319, "b:", &AnswerFlag},
};

}  // namespace

SBuiltinFamily RunFlagFamily() noexcept { return {kNames, kSyntaxes}; }
