# Cross build for 64-bit Windows with MinGW-w64 (posix thread model, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LD_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LD_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Static runtime: the programs run without MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
