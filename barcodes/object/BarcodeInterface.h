/*
 * Declares a table of virtual calls that hosts use without knowing the class behind it; CBarcode
 * implements it. A holder sets the barcode up with Init or the setters, then measures, paints or
 * draws it. Text comes back as pointers into the object, while sizes, masks and ratios come back
 * through out parameters beside an integer result. The trailing numbers give each method's place
 * in the table, which callers built separately rely on, so a new method can only go at the end.
 */
#pragma once
// The barcode object as other components and native hosts hold it: an
// interface object whose operations keep this fixed slot order. The gate
// "CodeBarre" (class 1 of component 40) hands out a fresh one per request;
// its holder frees it with Release.
#include <cstdint>

class ISurface;

class IBarcode {
 public:
  // CBarcode overrides none of the first three slots, so these constants are what a holder gets
  // from it.
  virtual int32_t GetInterfaceKind() noexcept { return 7; }  // 0
  virtual int32_t GetVersion() noexcept { return 4; }        // 1
  virtual int32_t GetComponent() noexcept { return 40; }     // 2
  // The three reference slots return the same pointer and count nothing. However many times they
  // are called, the first Release destroys a CBarcode, so holders that share one must agree on who
  // makes that single call.
  virtual IBarcode* Reference3() noexcept { return this; }   // 3-5: no reference counting
  virtual IBarcode* Reference4() noexcept { return this; }
  virtual IBarcode* Reference5() noexcept { return this; }
  // CBarcode deletes itself here: the pointer, and the texts obtained through it, are dead on
  // return. It must therefore have been created with plain new.
  virtual void Release() noexcept = 0;                                                   // 6
  virtual int32_t Paint(void* deviceContext, float textRatio) noexcept = 0;              // 7
  virtual int32_t Init(int32_t type, const char16_t* text, const int32_t* rect, uint32_t options, int32_t rows,
                       int32_t columns) noexcept = 0;                                    // 8
  virtual int32_t GetMinimumSize(int32_t* width, int32_t* height) noexcept = 0;          // 9
  // CBarcode returns its internal buffer, so a caller that wants to keep the message must copy it
  // before calling an operation that may record another one. The same holds for the check-digit
  // text in the next slot.
  virtual const char16_t* GetLastErrorMessage() const noexcept = 0;                      // 10
  virtual const char16_t* GetCheckDigitText() const noexcept = 0;                        // 11
  virtual int32_t GetCheckValue() const noexcept = 0;                                    // 12
  virtual void GetMatrixDimensions(int32_t* rows, int32_t* columns) const noexcept = 0;  // 13
  virtual int32_t SetText(const char16_t* text) noexcept = 0;                            // 14
  virtual int32_t SetType(int32_t type, uint32_t options) noexcept = 0;                  // 15
  virtual int32_t SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept = 0;  // 16
  virtual int32_t SetForeColor(uint32_t colour) noexcept = 0;                            // 17
  virtual int32_t SetBackColor(uint32_t colour) noexcept = 0;                            // 18
  virtual uint32_t GetForeColor() const noexcept = 0;                                    // 19
  virtual uint32_t GetBackColor() const noexcept = 0;                                    // 20
  virtual int32_t GetOptionsMask(uint32_t* mask) noexcept = 0;                           // 21
  virtual int32_t GetPossibleMatrixDimensions(const char16_t** text) noexcept = 0;       // 22
  virtual int32_t SetRatio(double ratio) noexcept = 0;                                   // 23
  virtual int32_t SetErrorCorrectionLevel(int32_t level) noexcept = 0;                   // 24
  virtual int32_t SetRowHeight(double height) noexcept = 0;                              // 25
  // One return value carries either the mask or an error code, whereas GetOptionsMask keeps its
  // result apart from the mask.
  virtual uint32_t GetTypeOptionsMask(int32_t type) noexcept = 0;                        // 26
  virtual int32_t GetTypePossibleMatrixDimensions(const char16_t** text, int32_t type) noexcept = 0;  // 27
  // In the per-type queries with an out parameter, that parameter comes first and the type last.
  virtual int32_t GetTypeDefaultRatio(double* ratio, int32_t type) noexcept = 0;         // 28
  virtual int32_t GetTypeDefaultRowHeight(double* height, int32_t type) noexcept = 0;    // 29
  virtual int32_t SetRowWidth(int32_t width) noexcept = 0;                               // 30
  // The void pointer switches off type checking: the compiler accepts the address of any object
  // here, so the caller must make sure it is a CBarcodeDescription.
  virtual int32_t InitFromDescription(const void* description) noexcept = 0;             // 31
  virtual int32_t SetDescriptionValue(void* description, const void* value, int32_t flag) noexcept = 0;  // 32
  virtual int32_t Draw(ISurface* surface, float textRatio) noexcept = 0;                // 33
  // CBarcode keeps this default, so the answer stays 96 whatever device it paints on.
  virtual int32_t GetResolution() const noexcept { return 96; }                          // 34
  virtual void* CreateValue(void* runtime, const char16_t* text, int32_t type) noexcept = 0;  // 35
  // The numbering gives the destructor one slot, as the Microsoft C++ ABI does. The Itanium ABI
  // uses two, which would put Read at 38.
  virtual ~IBarcode() = default;                                                         // 36
  // Height comes before width, the reverse of GetMinimumSize, and swapping them still compiles.
  // The pixel array must hold height times width values: 100 rows of 200 pixels need 20000.
  virtual const char16_t* Read(int32_t type, const int32_t* pixels, int32_t height, int32_t width,
                               uint32_t options, bool withNames) noexcept = 0;           // 37
};
