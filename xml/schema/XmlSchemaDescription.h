#pragma once
// A compiled XSD description: the libxml2 schema that documents validate
// against, loaded from a file of the device. Counted: slot 1 adds a
// reference, slot 2 releases one. Its includes and imports are never
// fetched (the entity loader refuses them), so a schema that needs one
// fails to compile.
#include <atomic>
#include <cstdint>
#include <string>

class CXError;
struct _xmlSchema;
struct _xmlDoc;

enum : uint32_t {
  kErrXmlNoDescription = 40100,
  kErrXmlNotValid = 40101,         // detail: the validation messages
  kErrXmlDescriptionLoad = 40042,  // parameter: the description's path
};

class CXmlSchemaDescription {
 public:
  // The description compiled from the device file (one reference), or null
  // with error 40042 and libxml2's messages as detail.
  static CXmlSchemaDescription* pLoad(const char16_t* devicePath, CXError* error) noexcept;
  // The same from XSD text in memory.
  static CXmlSchemaDescription* pFromText(const char* text, uint32_t length, CXError* error) noexcept;

  virtual int32_t nVersion() noexcept { return 1; }  // 0
  virtual int32_t AddRef() noexcept;                  // 1
  virtual int32_t Release() noexcept;                 // 2

  _xmlSchema* pSchema() const noexcept { return m_pSchema; }
  // Whether the tree satisfies the schema: error 40101 with the messages
  // ("\r\n" line ends) as detail text when it does not.
  bool bValidateTree(_xmlDoc* tree, CXError* error) const noexcept;

 private:
  explicit CXmlSchemaDescription(_xmlSchema* schema) noexcept : m_pSchema(schema) {}
  virtual ~CXmlSchemaDescription();

  std::atomic<int32_t> m_nRefs{1};
  _xmlSchema* m_pSchema;
};

// "\n" becomes "\r\n" (a line end already "\r\n" is kept).
std::u16string WithCarriageReturns(const std::string& text);
