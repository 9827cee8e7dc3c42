#include "images/component/ImageMessages.h"

#include <cstdarg>
#include <vector>

#include "common/component/WideMessageTable.h"
#include "common/errors/MessageFormat.h"

namespace {

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {309, u".pcx"},
    {311, u".tif"},
    {313, u".tga"},
    {315, u".wmf"},
    {317, u".jpg"},
    {319, u".png"},
    {320, u".jpeg"},
    {322, u".gif"},
    {499, u".bmp"},
    {1005, u".ico"},
    {1007, u".emf"},
    {1009, u".wbmp"},
    {1011, u".jbg"},
    {1012, u".psd"},
    {kMessageJpegName, u"JPEG"},
    {kMessageIconName, u"ICO"},
    {kMessageBmpName, u"BMP"},
    {kMessageGifName, u"GIF"},
    {kMessageJpegInfo, u"%1\t%2!d!\t%3!d!\t%4!d!"},
    {kMessageNoInfo, u"No information is available on this image."},
    {1389, u".jp2"},
    {1867, u"The image could not be written."},
    {1400, u".svg"},
    {kMessagePngName, u"PNG"},
    {kMessageNoImageRead, u"No image could be read from the data given."},
    {kMessageFileGaveNoImage, u"The file %1 holds no image that can be read."},
    {5239, u".webp"},
};

}  // namespace

const char16_t* ImageMessageText(uint32_t number) noexcept {
  for (const WideMessageText& message : kTexts)
    if (message.number == number) return message.text.data();
  return u"";
}

std::u16string FormatImageMessage(uint32_t number, ...) noexcept {
  va_list arguments;
  va_start(arguments, number);
  std::u16string text = FormatMessageInserts(ImageMessageText(number), arguments);
  va_end(arguments);
  return text;
}

std::u16string DescribePicture(uint32_t formatName, int32_t width, int32_t height, int32_t bits) noexcept {
  return FormatImageMessage(kMessageJpegInfo, ImageMessageText(formatName), width, height, bits);
}

const CMessageTable& ImageMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpImageMessage(MessageLookup* request) noexcept { return ImageMessageTable().Search(request); }
