#pragma once
// Local test servers, each a Python script of the source tree that prints
// the port it listens on and answers until it is ended.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A self-signed certificate for 127.0.0.1 and its key, as "<base>.crt" and "<base>.key".
inline bool bMakeLocalCertificate(const std::string& base) {
  return Shell("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
               " -days 1 -keyout " + base + ".key -out " + base + ".crt") == 0;
}

class ServerProcesses {
 public:
  ~ServerProcesses() { StopAll(); }
  // Runs the script (a path under the source tree) with `arguments`;
  // answers the port it prints, 0 when it did not start.
  int Start(const std::string& script, const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) return 0;
    std::vector<std::string> words = {"python3", std::string(KP_SOURCE_DIR) + "/" + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const pid_t server = fork();
    if (server < 0) {
      close(out[0]);
      close(out[1]);
      return 0;
    }
    if (server == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp("python3", argv.data());
      _exit(127);
    }
    close(out[1]);
    servers_.push_back(server);
    FILE* from = fdopen(out[0], "r");
    int port = 0;
    if (std::fscanf(from, "%d", &port) != 1) port = 0;
    std::fclose(from);
    return port;
  }
  void StopAll() {
    for (pid_t server : servers_) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    servers_.clear();
  }

 private:
  std::vector<pid_t> servers_;
};
