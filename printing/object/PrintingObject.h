/*
 * Declares an object that implements the whole printing interface but acts on only part of it:
 * many calls have a fixed answer right here, and the others work on the document state in the
 * private fields. That state changes in a set order: a document begins, its pages open and close
 * one at a time, it is written, and then it is dropped. While a page is open, the last entry of
 * the page list belongs to it.
 */
#pragma once
// CPrintingObject: the printing object "Impression" the report component
// prints through. It takes the page setup as settings texts and the page
// size, keeps the declared fonts, records every page it is given on a
// metafile device context through the drawing component's surfaces, and at
// the end of the document writes the pages to the chosen destination: EMF
// preview pages, one PDF document (text kept as text) or PNG pages.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/component/PrintingObject.h"
#include "common/errors/CXError.h"
#include "platform/gdi/Metafile.h"
#include "printing/component/Destination.h"
#include "printing/page/PageDrawer.h"

class IComponentManager;
class IDrawingObjectFactory;

namespace printing {

// A recorded page: what was drawn, and the page as pixels.
struct SRecordedPage {
  platform::gdi::Metafile metafile;
  // Shared ownership lets the pixels outlive the device context they were drawn on, which is
  // deleted when the page closes.
  std::shared_ptr<platform::gdi::Surface> raster;
  // Includes the bottom margin and stays 0 on a page where no block was drawn.
  int32_t usedHeight = 0;  // device units drawn down to
};

// The constructor and destructor are private, so an object comes only from pCreate, lives on the
// heap and ends with Release.
class CPrintingObject final : public IPrintingObject {
 public:
  // Null when memory is short.
  static CPrintingObject* pCreate() noexcept;

  void Release(uintptr_t a, uintptr_t b) noexcept override;
  // Settings are not edited here: this answers 0, while bConfirmSettings accepts whatever it is
  // asked.
  int32_t bEditSettings() noexcept override { return 0; }
  int32_t bConfirmSettings(int32_t) noexcept override { return 1; }
  int32_t bTakeOverDocument(void*, const char16_t*, uint32_t, int32_t, int32_t*, void*) noexcept override { return 0; }
  double dMeasure2(uintptr_t, uintptr_t) noexcept override { return 0; }
  double dMeasure5(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept override { return 0; }
  int32_t DrawBlock(IPageItem* block, int32_t a, int32_t b, int32_t c, double* position) noexcept override;
  int32_t NewPage() noexcept override;
  void NotifyStop(int32_t code, void* job) noexcept override;
  void EndDocument() noexcept override;
  double nGetMinMarginH() noexcept override { return 0; }
  double nGetMinMarginV() noexcept override { return 0; }
  void SetReportContext(uintptr_t, void*) noexcept override {}
  void SetFooterHeight(double height) noexcept override { m_footerHeight = height; }
  void Abort(int32_t code) noexcept override;
  int32_t bPollCancel(int32_t* quiet) noexcept override;
  int32_t bRunDocument(int32_t* restart) noexcept override;
  int32_t nGetLastPage() noexcept override { return 0; }
  int32_t bApplySetting(const char16_t* text) noexcept override;
  void DeclareFont(int32_t number, int32_t height, uint32_t style, const char16_t* face, uint32_t colour,
                   int32_t escapement, int32_t characterSet) noexcept override;
  // Counts in millimetres from the top margin, not from the paper's edge: DrawBlock adds the
  // margin itself.
  void SetPosition(double position) noexcept override { m_position = position; }
  void SetHorizontalPosition(double position) noexcept override { m_horizontal = position; }
  void FontsDeclared() noexcept override {}
  void NotePageOption() noexcept override {}
  void SetSecondReportOption(int32_t) noexcept override {}
  int32_t nGetKind() noexcept override;
  uintptr_t hGetWindow() noexcept override { return 0; }
  void SetThirdReportOption(int32_t) noexcept override {}
  void RestartDocument(void*, uint32_t, uintptr_t, const char16_t*) noexcept override {}
  void BeginSubDocument() noexcept override {}
  void EndSubDocument() noexcept override {}
  // Points into this object, so it must not be used after Release. The next bBeginDocument resets
  // what it holds.
  CXError* pGetError() noexcept override { return &m_error; }
  void BeginDrawing() noexcept override {}
  void SetDefinitionObject(void*) noexcept override {}
  void SetDefinitionRecord(const void*) noexcept override {}
  void BeginDocument(void*, void*) noexcept override {}
  void BeginReport(void*, int32_t) noexcept override {}
  void GetSetting(int32_t* value, int32_t number) noexcept override;
  int32_t bSetSetting(int32_t number, int32_t value) noexcept override;
  void SetPageSize(double heightCm, double widthCm) noexcept override;
  void NoteKind15Control(int32_t) noexcept override {}
  void NoteNoControl(int32_t) noexcept override {}
  void SetFirstReportOption(int32_t, int32_t) noexcept override {}
  double MeasureTextHeight(const char16_t* text, int32_t font, double width, uint32_t wrap) noexcept override;
  double MeasureTextWidth(const char16_t* text, int32_t font) noexcept override;
  void SetPageSetup(const SPageSetup* setup, double* usableWidth, double* usableHeight) noexcept override;
  int32_t bGetMargins(double* margins) noexcept override;
  int32_t bBeginDocument(void* context, const SStartDocument* record) noexcept override;
  void GetPendingItem(IPageItem** item, int32_t* pageFlag) noexcept override;
  void SetLeftToRight(int32_t leftToRight) noexcept override { m_leftToRight = leftToRight != 0; }
  int32_t bInit(void* module, void* manager, CXError* error) noexcept override;
  void SetColumn(int32_t column) noexcept override { m_column = column; }
  int32_t bNextColumn() noexcept override { return 1; }
  void PageSetupChanged() noexcept override {}
  double MeasureRtfHeight(const char*, double) noexcept override { return 0; }
  double MeasureObjectHeight(IPageItem*, double) noexcept override { return 0; }
  void GeometryReady() noexcept override {}
  void NextDocumentPart() noexcept override {}
  void JobEnded(int32_t, void*) noexcept override {}
  void SetCallParameters(uintptr_t, uintptr_t) noexcept override {}

  // What the tests read back.
  const std::vector<std::u16string>& AppliedSettings() const noexcept { return m_settings; }
  const std::map<int32_t, SDeclaredFont>& DeclaredFonts() const noexcept { return m_fonts; }
  // An open page is already listed, but its metafile and raster are filled in only when it closes.
  const std::vector<SRecordedPage>& Pages() const noexcept { return m_pages; }

 private:
  CPrintingObject() noexcept;
  ~CPrintingObject();
  void ClosePage() noexcept;
  void DropDocument() noexcept;
  bool bDrawingFactory() noexcept;
  // Recording and measuring share this one resolution, so a measured text fits the space it is
  // drawn in. At 96 dpi one inch, or 25.4 mm, is 96 units.
  int32_t nDpi() const noexcept { return 96; }

  CXError m_error;
  // Borrowed from bInit and not released here; it has to stay valid until the factory has been
  // fetched.
  IComponentManager* m_manager = nullptr;
  // Owned once fetched, kept from document to document and released in the destructor.
  IDrawingObjectFactory* m_factory = nullptr;
  std::vector<std::u16string> m_settings;
  // Keyed by the number the report gives; declaring a number again replaces its font. Dropping a
  // document does not clear it.
  std::map<int32_t, SDeclaredFont> m_fonts;
  // In millimetres. Width and height must both be above 0 before a document can begin.
  SPageSetup m_setup;
  int32_t m_orientation = 1;
  double m_footerHeight = 0;
  // Where the next block goes; NewPage sets it back to 0.
  double m_position = 0;
  double m_horizontal = 0;
  int32_t m_column = 1;
  bool m_leftToRight = true;
  // True from a successful bBeginDocument until the document is written or dropped. NewPage and
  // bRunDocument refuse to work without it.
  bool m_inDocument = false;
  // A copy taken when the document begins, so all its pages go to the same place in the same
  // layout.
  SDestination m_destination;
  PageFormat m_format = PageFormat::kNone;
  std::vector<SRecordedPage> m_pages;
  // Not 0 exactly while a page is open.
  platform::gdi::Hdc m_pageDc = 0;
  // Released before m_pageDc is deleted. DrawBlock takes a null here as the sign that it must open
  // a page.
  ISurface* m_surface = nullptr;
};

}  // namespace printing
