// The language function that plays a sound: a sound file by name, or a
// buffer holding the bytes of a sound file.
#include "common/strings/CRefString.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/SoundPlayer.h"

namespace {

// (name, [flags]): the flags default to playing while the program goes on.
void PlaySoundFile(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) bPlaySoundFile(call.pszText(0), call.nInteger(1, kSoundAsync));
}

// (sound bytes, [flags]): the bytes of a sound file, played to their end
// (the flags do not apply).
void PlaySoundValue(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (const CRefString* bytes = call.pBuffer(0)) bPlaySoundBytes(bytes->pBytes(), bytes->nByteLength());
}

constexpr uint32_t kName[] = {kSigNone, kSigText, 0};
constexpr uint32_t kNameFlags[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kBytes[] = {kSigNone, kSigBuffer, 0};
constexpr uint32_t kBytesFlags[] = {kSigNone, kSigBuffer, kSigInteger, 0};
constexpr ControlsSyntaxRow kPlays[] = {{PlaySoundFile, kName}, {PlaySoundFile, kNameFlags},
                                        {PlaySoundValue, kBytes}, {PlaySoundValue, kBytesFlags}};

constexpr ControlsFunctionRow kRows[] = {
    {61, u"JoueSon", u"PlaySound", kPlays},
};

}  // namespace

std::span<const ControlsFunctionRow> SoundFunctionRows() noexcept { return kRows; }
