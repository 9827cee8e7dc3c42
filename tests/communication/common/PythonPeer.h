#pragma once
// Python as the outside reference of a test: runs a script with python3 and
// gives what it printed (empty when python3 cannot run it).
#include <cstdio>
#include <string>

inline std::string RunPython(const std::string& script) {
  const std::string path = testing::TempDir() + "com_peer.py";
  if (FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(script.c_str(), file);
    std::fclose(file);
  }
  std::string output;
  if (FILE* pipe = popen(("python3 " + path).c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::remove(path.c_str());
  return output;
}
