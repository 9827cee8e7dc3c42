// The language function that plays a sound file.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/SoundPlayer.h"

namespace {

// (name, [flags]): the flags default to playing while the program goes on.
void PlaySoundFile(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) bPlaySoundFile(call.pszText(0), call.nInteger(1, kSoundAsync));
}

constexpr uint32_t kName[] = {kSigNone, kSigText, 0};
constexpr uint32_t kNameFlags[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kPlays[] = {{PlaySoundFile, kName}, {PlaySoundFile, kNameFlags}};

constexpr ControlsFunctionRow kRows[] = {
    {61, u"JoueSon", u"PlaySound", kPlays},
};

}  // namespace

std::span<const ControlsFunctionRow> SoundFunctionRows() noexcept { return kRows; }
