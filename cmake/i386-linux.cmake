# Builds the system as a 32-bit x86 process on an x86-64 Linux host, against
# Debian's i386 multiarch libraries. Compiled applications carry a 32-bit
# data model, so only a 32-bit process runs their byte code unchanged.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(KP_TARGET_FLAGS "-m32 -msse2 -mfpmath=sse -D_FILE_OFFSET_BITS=64")
set(CMAKE_C_FLAGS_INIT "${KP_TARGET_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KP_TARGET_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

set(CMAKE_FIND_LIBRARY_CUSTOM_LIB_SUFFIX "")
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set(CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
