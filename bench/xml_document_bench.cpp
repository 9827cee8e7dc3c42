// Parsing a 50 MB document and running a set of XPath queries through the
// XML component's document and query objects, beside libxml2 called
// directly on the same text in the same run; lxml's times for the same
// work come from bench/xml_lxml_peer.py.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "xml/document/XmlDocument.h"
#include "xml/xpath/XmlXPathQuery.h"

namespace {

// About 50 MB of catalogue entries with attributes, text and a namespace.
const std::string& Catalogue() {
  // Built on the first call and kept for the process, so the benchmarks share one text. They fetch
  // it before their timed loops, which keeps its construction out of the results.
  static const std::string text = [] {
    std::string out = "<?xml version=\"1.0\"?><catalog xmlns:p=\"urn:price\">";
    // The size is tested before an entry is added, so the text ends slightly above 50 MiB.
    for (int i = 0; out.size() < 50u * 1024 * 1024; ++i) {
      const std::string n = std::to_string(i);
      // Every third entry, from 0, is a pen and the others are books. Entry 100 is a book with the
      // cost 3.5, as 100 % 97 is 3.
      out += "<item id=\"" + n + "\" kind=\"" + (i % 3 ? "book" : "pen") + "\"><name>Item number " + n +
             "</name><p:cost>" + std::to_string(i % 97) + ".5</p:cost><note>a line of text about it</note></item>";
    }
    return out + "</catalog>";
  }();
  return text;
}

// The items share one parent, so the second query selects the names of the first 99 pens, ids 0 to
// 294. The third reaches p:cost through local-name(), which needs no prefix registered; it adds
// the costs of ids 0 to 999, giving 47,495.
const char* const kQueries[] = {"count(//item)", "//item[@kind='pen'][position() < 100]/name",
                                "sum(//item[@id < 1000]/*[local-name()='cost'])", "string(//item[last()]/@id)"};

void ComponentParse(benchmark::State& state) {
  const std::string& text = Catalogue();
  for (auto _ : state) {
    CXmlDocument* document = CXmlDocument::pCreate();
    if (!document->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr))
      state.SkipWithError("refused");
    document->Release();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void DirectParse(benchmark::State& state) {
  const std::string& text = Catalogue();
  for (auto _ : state) {
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlCtxtUseOptions(context, XML_PARSE_NOBLANKS);
    xmlDocPtr tree = xmlCtxtReadMemory(context, text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!tree) state.SkipWithError("refused");
    // Freeing the parser context does not free the tree, so both calls are needed; their time is
    // counted.
    xmlFreeDoc(tree);
    xmlFreeParserCtxt(context);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ComponentQueries(benchmark::State& state) {
  const std::string& text = Catalogue();
  CXmlDocument* document = CXmlDocument::pCreate();
  // Parsed once ahead of the loop, so the timed part is compiling and evaluating the queries.
  document->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr);
  for (auto _ : state) {
    for (const char* expression : kQueries) {
      CXmlXPathQuery* query = CXmlXPathQuery::pCompile(expression, nullptr);
      if (!query || !query->bEvaluate(document, nullptr)) state.SkipWithError("query failed");
      benchmark::DoNotOptimize(query->nNodeCount());
      query->Release();
    }
  }
  document->Release();
}

void DirectQueries(benchmark::State& state) {
  const std::string& text = Catalogue();
  xmlDocPtr tree = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  for (auto _ : state) {
    for (const char* expression : kQueries) {
      // Compiled anew in every round, as on the component's side, so both times include
      // compilation.
      xmlXPathCompExprPtr compiled = xmlXPathCompile(reinterpret_cast<const xmlChar*>(expression));
      xmlXPathContextPtr context = xmlXPathNewContext(tree);
      xmlXPathObjectPtr result = xmlXPathCompiledEval(compiled, context);
      if (!result) state.SkipWithError("query failed");
      // Just the pointer is used, never what it points to: count, sum and string yield a number or
      // a string, which carry no node set.
      benchmark::DoNotOptimize(result->nodesetval);
      xmlXPathFreeObject(result);
      xmlXPathFreeContext(context);
      xmlXPathFreeCompExpr(compiled);
    }
  }
  // Node sets point into the tree rather than copying nodes, so it must stay until the last result
  // is freed.
  xmlFreeDoc(tree);
}

// A fixed count of three replaces the library's own search for an iteration count, which keeps
// runs over so large a text short.
BENCHMARK(ComponentParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ComponentQueries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectQueries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
