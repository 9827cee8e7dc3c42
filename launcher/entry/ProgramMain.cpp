// appcentre200: the program that carries an application. Its start lives in
// the launcher's library beside it, which also serves hosts that call Run.
#include <cstdint>

extern "C" int32_t KVExeMain(int argc, const char* const* argv) noexcept;

int main(int argc, char** argv) { return KVExeMain(argc, argv); }
