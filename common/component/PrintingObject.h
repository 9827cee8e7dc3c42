#pragma once
// The printing object "Impression" (class 30 of the printing component,
// interface version 24.1): the output device of every report. The report
// component hands it the page setup as settings texts, declares the fonts
// of its controls, and gives it every laid-out block of a page; it chooses
// the destination and draws the pages there. Operations keep their places;
// lengths are millimetres in doubles; a boolean answer of 0 is a failure.
#include <cstdint>

class CXError;
class IPageItem;

inline constexpr uint32_t kPrintingComponent = 9;
inline constexpr uint32_t kPrintingObjectClass = 30;
inline constexpr uint32_t kPrintingVersionMajor = 24;
inline constexpr uint32_t kPrintingVersionMinor = 1;

// Setting number of GetSetting and bSetSetting: the orientation (1 portrait,
// 2 landscape).
inline constexpr int32_t kSettingOrientation = 4;

// The page setup of SetPageSetup.
struct SPageSetup {
  double pageHeight = 0;
  double pageWidth = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  double portrait = 1;
  double paperFormat = 0;
  double copies = 1;
  double columns = 1;
  double rightToLeft = 0;
};
static_assert(sizeof(SPageSetup) == 11 * sizeof(double));

// What bBeginDocument receives when a report opens its document.
struct SStartDocument {
  void* job = nullptr;
  const char16_t* documentName = nullptr;
  double footerHeight = 0;
  void* itemCallback1 = nullptr;
  void* itemCallback2 = nullptr;
  uint32_t definitionOption = 0;
  const char16_t* outputName = nullptr;
  uint32_t composite = 0;
  double extraA = 0;
  double extraB = 0;
  uint32_t callerOption = 0;
  uint32_t hasColumns = 0;
  uint32_t columnCount = 1;
  uint32_t openFlag = 0;
  void* columnHeaderCallback = nullptr;
  uint32_t furtherOption = 0;
  void* reportGroup = nullptr;
  void* reportEntry = nullptr;
  void* backgroundCallback = nullptr;
};

class IPrintingObject {
 public:
  virtual void Release(uintptr_t a, uintptr_t b) noexcept = 0;                                              // 0
  virtual int32_t bEditSettings() noexcept = 0;                                                             // 1
  virtual int32_t bConfirmSettings(int32_t ask) noexcept = 0;                                               // 2
  virtual int32_t bTakeOverDocument(void* definition, const char16_t* output, uint32_t option, int32_t open,
                                    int32_t* tenWords, void* job) noexcept = 0;                             // 3
  virtual double dMeasure2(uintptr_t a, uintptr_t b) noexcept = 0;                                          // 4
  virtual double dMeasure5(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) noexcept = 0;   // 5
  // Draws a laid-out block at the page's position; *position (the height
  // left) is lowered by what was drawn. 0 on failure.
  virtual int32_t DrawBlock(IPageItem* block, int32_t a, int32_t b, int32_t c, double* position) noexcept = 0;  // 6
  virtual int32_t NewPage() noexcept = 0;                                                                   // 7
  virtual void NotifyStop(int32_t code, void* job) noexcept = 0;                                            // 8
  virtual void EndDocument() noexcept = 0;                                                                  // 9
  virtual double nGetMinMarginH() noexcept = 0;                                                             // 10
  virtual double nGetMinMarginV() noexcept = 0;                                                             // 11
  virtual void SetReportContext(uintptr_t value, void* description) noexcept = 0;                          // 12
  virtual void SetFooterHeight(double height) noexcept = 0;                                                 // 13
  virtual void Abort(int32_t code) noexcept = 0;                                                            // 14
  virtual int32_t bPollCancel(int32_t* quiet) noexcept = 0;                                                 // 15
  virtual int32_t bRunDocument(int32_t* restart) noexcept = 0;                                              // 16
  virtual int32_t nGetLastPage() noexcept = 0;                                                              // 17
  virtual int32_t bApplySetting(const char16_t* text) noexcept = 0;                                         // 18
  virtual void DeclareFont(int32_t number, int32_t height, uint32_t style, const char16_t* face, uint32_t colour,
                           int32_t escapement, int32_t characterSet) noexcept = 0;                          // 19
  virtual void SetPosition(double position) noexcept = 0;                                                   // 20
  virtual void SetHorizontalPosition(double position) noexcept = 0;                                         // 21
  virtual void FontsDeclared() noexcept = 0;                                                                // 22
  virtual void NotePageOption() noexcept = 0;                                                               // 23
  virtual void SetSecondReportOption(int32_t option) noexcept = 0;                                          // 24
  virtual int32_t nGetKind() noexcept = 0;                                                                  // 25
  virtual uintptr_t hGetWindow() noexcept = 0;                                                              // 26
  virtual void SetThirdReportOption(int32_t option) noexcept = 0;                                           // 27
  virtual void RestartDocument(void* context, uint32_t language, uintptr_t zero, const char16_t* name) noexcept = 0;  // 28
  virtual void BeginSubDocument() noexcept = 0;                                                             // 29
  virtual void EndSubDocument() noexcept = 0;                                                               // 30
  virtual CXError* pGetError() noexcept = 0;                                                                // 31
  virtual void BeginDrawing() noexcept = 0;                                                                 // 32
  virtual void SetDefinitionObject(void* description) noexcept = 0;                                         // 33
  virtual void SetDefinitionRecord(const void* record) noexcept = 0;                                        // 34
  virtual void BeginDocument(void* job, void* definition) noexcept = 0;                                     // 35
  virtual void BeginReport(void* entry, int32_t documentStart) noexcept = 0;                                // 36
  virtual void GetSetting(int32_t* value, int32_t number) noexcept = 0;                                     // 37
  virtual int32_t bSetSetting(int32_t number, int32_t value) noexcept = 0;                                  // 38
  virtual void SetPageSize(double heightCm, double widthCm) noexcept = 0;                                   // 39
  virtual void NoteKind15Control(int32_t present) noexcept = 0;                                             // 40
  virtual void NoteNoControl(int32_t none) noexcept = 0;                                                    // 41
  virtual void SetFirstReportOption(int32_t option, int32_t second) noexcept = 0;                           // 42
  // The height (mm) of the text in font `font` laid out on lines of `width`
  // mm (0: one line), and the width (mm) of the text on one line.
  virtual double MeasureTextHeight(const char16_t* text, int32_t font, double width, uint32_t wrap) noexcept = 0;  // 43
  virtual double MeasureTextWidth(const char16_t* text, int32_t font) noexcept = 0;                         // 44
  virtual void SetPageSetup(const SPageSetup* setup, double* usableWidth, double* usableHeight) noexcept = 0;  // 45
  // The smallest margins: left, top, right, bottom.
  virtual int32_t bGetMargins(double* margins) noexcept = 0;                                                // 46
  virtual int32_t bBeginDocument(void* context, const SStartDocument* record) noexcept = 0;                 // 47
  virtual void GetPendingItem(IPageItem** item, int32_t* pageFlag) noexcept = 0;                            // 48
  virtual void SetLeftToRight(int32_t leftToRight) noexcept = 0;                                            // 49
  virtual int32_t bInit(void* module, void* manager, CXError* error) noexcept = 0;                          // 50
  virtual void SetColumn(int32_t column) noexcept = 0;                                                      // 51
  virtual int32_t bNextColumn() noexcept = 0;                                                               // 52
  virtual void PageSetupChanged() noexcept = 0;                                                             // 53
  virtual double MeasureRtfHeight(const char* rtf, double width) noexcept = 0;                              // 54
  virtual double MeasureObjectHeight(IPageItem* item, double width) noexcept = 0;                           // 55
  virtual void GeometryReady() noexcept = 0;                                                                // 56
  virtual void NextDocumentPart() noexcept = 0;                                                             // 57
  virtual void JobEnded(int32_t deleteFlag, void* job) noexcept = 0;                                        // 58
  virtual void SetCallParameters(uintptr_t a, uintptr_t b) noexcept = 0;                                    // 59

 protected:
  ~IPrintingObject() = default;
};

// Destination kinds that nGetKind answers: the preview pages of a print
// (EMF files), a PDF document, PNG pages, and a printer.
inline constexpr int32_t kDestinationPreview = 1;
inline constexpr int32_t kDestinationPdf = 9;
inline constexpr int32_t kDestinationPng = 10;
inline constexpr int32_t kDestinationPrinter = 2;
