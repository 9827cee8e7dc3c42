#pragma once
// The writers of a printed document's pages at its destination: PNG pages
// (the pages' pixels), one PDF document (the recorded pages played onto
// cairo's PDF surface, text kept as text) and EMF preview pages (the
// recorded pages as enhanced metafile records, written by libuemf).
#include <vector>

class CXError;

namespace printing {

struct SDestination;
struct SRecordedPage;

// Continuous pages end where their drawing ends. False with the error set
// when a file cannot be written.
bool bWritePngPages(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                    CXError* error) noexcept;
bool bWritePdfDocument(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                       CXError* error) noexcept;
bool bWriteEmfPages(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                    CXError* error) noexcept;

}  // namespace printing
