#pragma once
// Where the printing component writes a document: a file chosen by the
// application (iDestination), whose extension names the format: "emf" the
// preview pages as EMF files, "pdf" one PDF document, "png" PNG pages. Its
// layout says whether pages keep the report's page height (paged), run as
// one continuous page (unpaged), or keep their design for right-to-left
// reports. There is no printer on this device.
#include <cstdint>
#include <string>

class CXError;

namespace printing {

enum class PageFormat { kNone, kEmf, kPdf, kPng };

enum PageLayout : int32_t {
  kLayoutPaged = 0,
  kLayoutContinuous = 1,
  kLayoutAsDesigned = 2,
};

struct SDestination {
  std::u16string path;  // a device path
  int32_t layout = kLayoutPaged;
};

void SetDestination(SDestination destination);
SDestination CurrentDestination();

// The format of the destination's file; kNone with the error set when the
// destination cannot be used (none chosen, a printer, another extension).
PageFormat FormatOfDestination(const SDestination& destination, CXError* error) noexcept;
// The destination kind the report side sees: 1 EMF preview pages, 16 a PDF
// document, 17 PNG pages; 10001 for continuous pages, 7 as designed.
int32_t nKindOfDestination(const SDestination& destination) noexcept;
// The host path of page `page` (from 1) of `count`: the file itself for one
// page or a document, else "name-2.png" and so on after the first.
std::string PagePath(const SDestination& destination, int32_t page, bool onePerPage) noexcept;

}  // namespace printing
