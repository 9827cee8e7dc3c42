#include "sql/tree/commands/SqlExplainText.h"

#include "common/errors/CXError.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/SqlModule.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace sql {
namespace {

// Keeps the last bytes delivered, unchanged, as the text.
class CXmlTextSink final : public IXmlSink {
 public:
  explicit CXmlTextSink(std::string& target) : m_target(target) {}
  int32_t nVersion() noexcept override { return 1; }
  int32_t bWrite(const uint8_t* bytes, uint32_t length, CXError*) noexcept override {
    try {
      m_target.assign(reinterpret_cast<const char*>(bytes), length);
    } catch (...) {
      return 0;
    }
    return 1;
  }

 private:
  std::string& m_target;
};

[[noreturn]] void RaiseXmlError(CXError& error) {
  if (!error.bIsError()) error.SetError(SqlModuleInfo(), kErrSqlInternal);
  error.SetModule(SqlModuleInfo(), false);
  throw error;
}

}  // namespace

std::string BuildExplainText(IXmlManager& manager, ISqlResult* result) {
  CXError error(SqlModuleInfo());
  IXmlDocument* document = manager.pNewDocument();
  if (!document) RaiseXmlError(error);
  IXmlNode* element = nullptr;
  if (document->bAddTopLevelElement("explain", &element) && element) {
    if (result) {
      try {
        result->WritePlan(element);
      } catch (...) {
        element->Release();
        document->Release();
        throw;
      }
    }
    element->Release();
  }
  std::string text;
  CXmlTextSink sink(text);
  const bool bWritten = document->bSerialize(&sink, 1, &error) != 0;
  document->Release();
  if (!bWritten) RaiseXmlError(error);
  return text;
}

}  // namespace sql
