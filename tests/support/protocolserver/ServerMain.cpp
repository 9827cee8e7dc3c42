// The protocol test server as a program, for the language suite: it writes
// its port to the file named by --port-file and serves until its standard
// input closes. Options: --user NAME --password TEXT (the account),
// --version MAJOR.MINOR, --bad-hello, --wrong-proof, --locked TEXT (the
// first opening is refused for a lock, with that message).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/protocolserver/ProtocolTestServer.h"

int main(int argc, char** argv) {
  protocoltest::SServerOptions options;
  std::string portFile, user = "user", password = "secret", locked;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (option == "--port-file") portFile = value, ++i;
    else if (option == "--user") user = value, ++i;
    else if (option == "--password") password = value, ++i;
    else if (option == "--version") {
      options.major = int16_t(std::atoi(value));
      const char* dot = std::strchr(value, '.');
      options.minor = int16_t(dot ? std::atoi(dot + 1) : 0);
      ++i;
    } else if (option == "--bad-hello") options.badHello = true;
    else if (option == "--wrong-proof") options.wrongProof = true;
    else if (option == "--locked") locked = value, ++i;
  }
  options.accounts = {{user, password}};
  protocoltest::CProtocolTestServer server(options);
  if (!locked.empty()) server.AddFault({8, protocoltest::Fault::kServerError, 74011, locked});
  const uint16_t port = server.Start();
  if (!port) return 1;
  if (FILE* out = std::fopen(portFile.c_str(), "w")) {
    std::fprintf(out, "%u\n", unsigned(port));
    std::fclose(out);
  }
  char byte;
  while (read(0, &byte, 1) > 0) {
  }
  server.Stop();
  return 0;
}
