#pragma once
// The engine as the client/server tests meet it: the library's engine
// manager started for the test, a protocol test server on a free port, and
// helpers that open connections and server entries on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/opening/OpeningExchange.h"
#include "database/component/EngineManager.h"
#include "database/context/ServerFile.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/foundation/EngineError.h"
#include "tests/support/protocolserver/ProtocolTestServer.h"

namespace cstest {

inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

inline std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(char(*text));
  return out;
}

// The error a piece of work raises (code 0 when it raises none).
struct SRaised {
  int32_t code = 0;
  std::string message, all;
  std::string function;
};

template <class Work>
SRaised Raised(Work&& work) {
  SRaised raised;
  try {
    work();
  } catch (_CXErrorModule7& error) {
    raised.code = error.Error().nCode;
    raised.message = Narrow(error.Error().pszMessage);
    char16_t* full = nullptr;
    error.Error().BuildFullText(&full, kFullTextAll);
    raised.all = Narrow(full);
    free(full);
    const char16_t* function = nullptr;
    if (error.Error().bGetInfoItem(EIT_SERVEURCS, &function)) raised.function = Narrow(function);
  }
  return raised;
}

class ClientServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bStartEngineManager()); }
  void TearDown() override {
    for (CServerFile* file : files_) file->Release();
    files_.clear();
    servers_.clear();
    EndEngineManager();
  }

  protocoltest::CProtocolTestServer& StartServer(protocoltest::SServerOptions options = {}) {
    servers_.push_back(std::make_unique<protocoltest::CProtocolTestServer>(std::move(options)));
    EXPECT_NE(servers_.back()->Start(), 0);
    return *servers_.back();
  }

  // A description of the server connection (user "user", password given).
  static CConnectionDescription* pDescription(const std::string& address, const std::string& password = "secret",
                                              const std::string& extended = "", const std::string& user = "user") {
    auto* description = new CConnectionDescription;
    description->name = u"Server";
    description->provider = u"NodraSQL Client/Server";
    description->source = Wide(address);
    description->user = Wide(user);
    description->password = Wide(password);
    description->database = u"shop";
    description->extended = Wide(extended);
    return description;
  }

  // An entry opened on the server through the opening exchange (held by
  // the fixture).
  CServerFile* pOpenEntry(const std::string& address, const std::string& extended = "",
                          const std::string& password = "secret") {
    CConnectionDescription* description = pDescription(address, password, extended);
    auto* file = new CServerFile(nullptr, description);
    description->Release();
    files_.push_back(file);
    ConnectServerFile(file);
    return file;
  }

  std::vector<std::unique_ptr<protocoltest::CProtocolTestServer>> servers_;
  std::vector<CServerFile*> files_;
};

}  // namespace cstest
