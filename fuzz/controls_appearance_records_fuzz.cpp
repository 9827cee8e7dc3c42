// Feeds arbitrary bytes to the readers of image settings, image frame,
// font, captioned frame, window, seven-state, static text, scroll bar,
// internal window, edit field, list, tree view, chart, radio button, slider,
// spin button, repeater, menu and table list-element description records,
// and the plain table's looks, whose older records carry none (the first
// byte picks the reader): none reads past the data or grows it, and what one
// read writes back reads into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/appearance/descriptions/CompositeStyleDesc.h"
#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/appearance/descriptions/FontSetStyleDesc.h"
#include "controls/appearance/descriptions/ImageSetStyleDesc.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/KindStyleDesc.h"
#include "controls/appearance/descriptions/PlainStyleDesc.h"
#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/descriptions/TextBoxStyleDesc.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/appearance/fonts/FieldFont.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/tables/appearance/ListElementStyleDesc.h"
#include "controls/tables/appearance/TableAppearance.h"

namespace {

// The plain table's looks: its description, or none in an older record.
struct PlainTableLooks {
  PlainTableLooks() : looks(pMakeTableAppearance<CCaptionedListStyleDesc>(true)) {}
  void Read(CBinaryStream& stream) { if (looks) looks->Read(stream); }
  bool bWrite(CBinaryStream& stream) { return looks && looks->bWrite(stream); }
  std::unique_ptr<CTableAppearance> looks;
};

template <class Record>
void RoundTrip(CBinaryStream& stream, size_t size) {
  Record record;
  record.Read(stream);
  if (stream.nPosition() > size || stream.nSize() != size) std::abort();
  CBinaryStream out;
  if (!record.bWrite(out)) return;
  out.bSetPosition(0);
  // Each load starts without a pending error, as the library's loads do.
  if (CXError* pending = pTakePendingError()) pending->Release();
  Record again;
  again.Read(out);
  CBinaryStream twice;
  if (!again.bWrite(twice) || twice.nSize() != out.nSize()) std::abort();
  if (std::memcmp(twice.pData(), out.pData(), out.nSize()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CBinaryStream stream;
  stream.WriteBytes(data + 1, uint32_t(size - 1));
  stream.bSetPosition(0);
  switch (data[0] % 21) {
    case 4: RoundTrip<CStateSetStyleDesc>(stream, size - 1); break;
    case 0: RoundTrip<CImageSettings>(stream, size - 1); break;
    case 1: RoundTrip<CImageFrame>(stream, size - 1); break;
    case 2: RoundTrip<CCaptionedFrame>(stream, size - 1); break;
    case 3: RoundTrip<CImagePairStyleDesc>(stream, size - 1); break;
    case 5: RoundTrip<CPlainStyleDesc>(stream, size - 1); break;
    case 6: RoundTrip<CInsetStyleDesc>(stream, size - 1); break;
    case 7: RoundTrip<CTaggedInsetStyleDesc>(stream, size - 1); break;
    case 8: RoundTrip<CFontFrameStyleDesc>(stream, size - 1); break;
    case 9: RoundTrip<CTextPairStyleDesc>(stream, size - 1); break;
    case 10: RoundTrip<CTripleFrameStyleDesc>(stream, size - 1); break;
    case 11: RoundTrip<CFontSetStyleDesc>(stream, size - 1); break;
    case 12: RoundTrip<PlainTableLooks>(stream, size - 1); break;
    case 13: RoundTrip<CKindStyleDesc>(stream, size - 1); break;
    case 14: RoundTrip<CImageSetStyleDesc>(stream, size - 1); break;
    case 15: RoundTrip<CTextBoxStyleDesc>(stream, size - 1); break;
    case 16: RoundTrip<CCompositeStyleDesc>(stream, size - 1); break;
    case 17: RoundTrip<CListElementStyleDesc>(stream, size - 1); break;
    case 18: RoundTrip<CCaptionedListStyleDesc>(stream, size - 1); break;
    case 19: RoundTrip<CCompactListStyleDesc>(stream, size - 1); break;
    case 20: RoundTrip<CNestedInsetStyleDesc>(stream, size - 1); break;
    default: RoundTrip<CFieldFont>(stream, size - 1); break;
  }
  if (CXError* pending = pTakePendingError()) pending->Release();
  return 0;
}
