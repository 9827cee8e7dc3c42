// The language function that plays the media of a multimedia field.
#include <string>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/multimedia/Multimedia.h"
#include "controls/windows/functions/FunctionCall.h"

namespace {

// (field, [file]): the file is opened first (its errors go to the call);
// without one the field's current media plays. False for a field that is
// no multimedia field, a media that cannot be opened, no current media or
// a player that refuses to play.
void bMediaPlay(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  auto* media = dynamic_cast<CMultimedia*>(field);
  if (!media) return call.ReturnBoolean(false);
  media->AddReference();
  bool ready = false;
  if (call.nCount() > 1) {
    ready = media->OpenMedia(call.pszText(1), call.pError());
  } else {
    std::u16string current;
    ready = media->Player().GetMediaName(&current, call.pError());
  }
  const bool playing = ready && media->Player().Play();
  media->Release();
  call.ReturnBoolean(playing);
}

constexpr uint32_t kField[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kFieldFile[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kPlays[] = {{bMediaPlay, kField}, {bMediaPlay, kFieldFile}};

constexpr ControlsFunctionRow kRows[] = {
    {344, u"MultimediaJoue", u"MultimediaPlay", kPlays},
};

}  // namespace

std::span<const ControlsFunctionRow> MediaFunctionRows() noexcept { return kRows; }
