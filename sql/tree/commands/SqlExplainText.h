#pragma once
// The XML document that EXPLAIN returns: an element "explain" into which
// the query's result writes how its rows were read, serialised by the XML
// component into its 8-bit encoding.
#include <string>

class IXmlManager;

namespace sql {

class ISqlResult;

// The serialised document (result may be null: the element stays empty).
// Throws the filled error object when the document cannot be written.
std::string BuildExplainText(IXmlManager& manager, ISqlResult* result);

}  // namespace sql
