// Texts of printed pages laid out by the text box and the text routine:
// any text in any box, measured and drawn on a small bitmap, and split
// into code-page runs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "pcl/text/TextBox.h"
#include "pcl/text/TextLine.h"
#include "pcl/text/TextRoutine.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Five 16-bit words come first: four box edges, then one that serves as format, font height and
  // tab length. The rest is text without an odd last byte: 15 bytes leave 2 units.
  if (size < 10) return 0;
  int16_t words[5];
  std::memcpy(words, data, sizeof words);
  std::u16string text((size - 10) / 2, u'\0');
  std::memcpy(text.data(), data + 10, text.size() * 2);
  const gdi::Rect box = {words[0], words[1], words[2], words[3]};
  // The cast keeps the sign from spreading: -1 gives 0xFFFF, not 0xFFFFFFFF.
  const uint32_t format = uint16_t(words[4]);

  gdi::BitmapInfo info = {};
  info.header = {40, 64, 32, 1, 24, 0, 0, 0, 0, 0, 0};
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  void* bits = nullptr;
  const gdi::Hgdi bitmap = gdi::CreateDibSection(dc, &info, gdi::DIB_RGB_COLORS, &bits);
  const gdi::Hgdi previous = gdi::SelectObject(dc, bitmap);
  gdi::LogFont look = {};
  // Lies between -1 and -64, so never zero: a fifth word of 0x41 gives -2.
  look.height = -(words[4] & 0x3f) - 1;
  const gdi::Hgdi font = gdi::CreateFont(look);

  // Each call gets its own copy of the box, so a rectangle changed by one does not reach the next.
  gdi::Rect measured = box, drawn = box, routine = box;
  nDrawTextBox(text.c_str(), dc, font, &measured, kTextBoxMeasure);
  nDrawTextBox(text.c_str(), dc, font, &drawn, kTextBoxDraw);
  // The calls below that take no font argument depend on this selection.
  const gdi::Hgdi previousFont = gdi::SelectObject(dc, font);
  DrawTextParams params;
  params.iTabLength = words[4] >> 8;
  nDrawTextEx(dc, text.c_str(), -1, &routine, format, &params);
  nTextExtentTabbed(dc, text.c_str(), int32_t(text.size()));
  CTextLine line(text, dc, font, {});
  line.SplitRuns();
  line.nRunEnd(words[0], nullptr);

  // The earlier objects go back first, so that neither font nor bitmap is still selected when it
  // is deleted.
  gdi::SelectObject(dc, previousFont);
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(font);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);
  return 0;
}
