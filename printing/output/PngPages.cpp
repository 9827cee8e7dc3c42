/*
 * Writes each page's raster to a PNG file of its own, numbered from 1, and stops at the first page
 * without a raster or path or whose file fails. Files written before that stay, and an empty list
 * succeeds without writing.
 */
#include <algorithm>

#include "common/text/Utf8.h"
#include "platform/display/Png.h"
#include "printing/component/PrintingModule.h"
#include "printing/object/PrintingObject.h"
#include "printing/output/PageWriters.h"

namespace printing {

bool bWritePngPages(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                    CXError* error) noexcept {
  for (size_t i = 0; i < pages.size(); ++i) {
    const SRecordedPage& page = pages[i];
    const std::string path = PagePath(destination, int32_t(i + 1), true);
    if (!page.raster || path.empty()) {
      RaisePrintingError(error, kErrCannotWrite, destination.path.c_str());
      return false;
    }
    bool written = false;
    if (continuous) {
      // The clamp keeps at least one row and stays within the raster: with 3508 rows, a used
      // height of 0 gives 1 and 5000 gives 3508.
      const int32_t height = std::clamp(page.usedHeight, 1, page.raster->Height());
      platform::gdi::Surface cropped(page.raster->Width(), height, 32, false);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < cropped.Width(); ++x) cropped.Write(x, y, page.raster->Read(x, y));
      written = platform::display::WritePng(cropped, path);
    } else {
      written = platform::display::WritePng(*page.raster, path);
    }
    if (!written) {
      RaisePrintingError(error, kErrCannotWrite, Utf8ToUtf16(path).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace printing
