// The destination of a print is chosen by its file's extension; a printer
// is refused with a clear error where there is none, and so is a file the
// printing component does not write.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "printing/component/Destination.h"
#include "printing/component/PrintingModule.h"

namespace printing {
namespace {

struct Row {
  const char16_t* path;
  int32_t layout;
  PageFormat format;
  uint32_t error;  // 0: none
  int32_t kind;
};

TEST(Destination, TheExtensionChoosesTheFormat) {
  const Row rows[] = {
      {u"\\out.pdf", kLayoutPaged, PageFormat::kPdf, 0, 16},
      {u"\\OUT.PDF", kLayoutPaged, PageFormat::kPdf, 0, 16},
      {u"\\pages\\page.Png", kLayoutPaged, PageFormat::kPng, 0, 17},
      {u"\\preview.emf", kLayoutPaged, PageFormat::kEmf, 0, 1},
      {u"\\long.png", kLayoutContinuous, PageFormat::kPng, 0, 10001},
      {u"\\designed.pdf", kLayoutAsDesigned, PageFormat::kPdf, 0, 7},
      {u"", kLayoutPaged, PageFormat::kNone, kErrNoDestination, 0},
      {u"printer:", kLayoutPaged, PageFormat::kNone, kErrNoPrinter, 0},
      {u"\\out.pdfx", kLayoutPaged, PageFormat::kNone, kErrUnknownExtension, 0},
      {u"\\out.em", kLayoutPaged, PageFormat::kNone, kErrUnknownExtension, 0},
      {u"\\folder.pdf\\file", kLayoutPaged, PageFormat::kNone, kErrUnknownExtension, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.path, row.path + std::char_traits<char16_t>::length(row.path)));
    CXError error;
    const SDestination destination{row.path, row.layout};
    EXPECT_EQ(FormatOfDestination(destination, &error), row.format);
    EXPECT_EQ(uint32_t(error.nCode), row.error);
    if (row.format != PageFormat::kNone) EXPECT_EQ(nKindOfDestination(destination), row.kind);
  }
}

}  // namespace
}  // namespace printing
