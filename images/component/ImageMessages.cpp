/*
 * Holds the image library's texts in one numbered table and serves them in two ways.
 * ImageMessageText scans the table directly, and the formatting functions build on it.
 * ImageMessageTable turns the same entries into a binary message table on first use, which
 * bLookUpImageMessage then searches.
 */
#include "images/component/ImageMessages.h"

#include <cstdarg>
#include <vector>

#include "common/component/WideMessageTable.h"
#include "common/errors/MessageFormat.h"

namespace {

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {308, u"Windows bitmap (*.bmp)|*.bmp"},
    {309, u".pcx"},
    {310, u"Icon (*.ico)|*.ico"},
    {311, u".tif"},
    {312, u"PNG picture (*.png)|*.png"},
    {313, u".tga"},
    {314, u"GIF picture (*.gif)|*.gif"},
    {315, u".wmf"},
    {317, u".jpg"},
    {319, u".png"},
    {320, u".jpeg"},
    {322, u".gif"},
    {499, u".bmp"},
    {kMessageFilterTitle, u"Choose a picture"},
    {885, u"All pictures|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico"},
    {1005, u".ico"},
    {1007, u".emf"},
    {1008, u"JPEG picture (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
    {1009, u".wbmp"},
    {1010, u"TIFF picture (*.tif)|*.tif"},
    {1011, u".jbg"},
    {1012, u".psd"},
    {kMessageJpegName, u"JPEG"},
    {kMessageIconName, u"ICO"},
    {kMessageBmpName, u"BMP"},
    {kMessageGifName, u"GIF"},
    {kMessageJpegInfo, u"%1\t%2!d!\t%3!d!\t%4!d!"},
    {kMessageNoInfo, u"No information is available on this image."},
    {1389, u".jp2"},
    {1390, u"PCX picture (*.pcx)|*.pcx"},
    {1400, u".svg"},
    {1867, u"The image could not be written."},
    {kMessagePngName, u"PNG"},
    {kMessageReducedFilterTitle, u"Choose an image"},
    {kMessageNoImageRead, u"No image could be read from the data given."},
    {kMessageFileGaveNoImage, u"The file %1 holds no image that can be read."},
    {5239, u".webp"},
    {5642, u"All files (*.*)|*.*"},
    {25021, u"Targa picture (*.tga)|*.tga"},
    {25022, u"Metafile (*.wmf;*.emf)|*.wmf;*.emf"},
    {25023, u"Wireless bitmap (*.wbmp)|*.wbmp"},
    {25024, u"JPEG 2000 picture (*.jp2)|*.jp2"},
    {25043, u"WebP picture (*.webp)|*.webp"},
};

}  // namespace

// The pointer refers to static text that the caller must not free; an unknown number gives an
// empty string, never null.
const char16_t* ImageMessageText(uint32_t number) noexcept {
  for (const WideMessageText& message : kTexts)
    if (message.number == number) return message.text.data();
  return u"";
}

// Nothing checks the arguments against the text: their order and types must match its inserts,
// with an int for each !d! and a UTF-16 string for a plain one.
std::u16string FormatImageMessage(uint32_t number, ...) noexcept {
  va_list arguments;
  va_start(arguments, number);
  std::u16string text = FormatMessageInserts(ImageMessageText(number), arguments);
  va_end(arguments);
  return text;
}

// Serves every format despite the message's name: kMessageBmpName with 16, 32 and 24 gives BMP,
// 16, 32 and 24 separated by tabs.
std::u16string DescribePicture(uint32_t formatName, int32_t width, int32_t height, int32_t bits) noexcept {
  return FormatImageMessage(kMessageJpegInfo, ImageMessageText(formatName), width, height, bits);
}

const CMessageTable& ImageMessageTable() noexcept {
  // The bytes are declared before the table made from them, so they are built first and destroyed
  // last.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpImageMessage(MessageLookup* request) noexcept { return ImageMessageTable().Search(request); }
