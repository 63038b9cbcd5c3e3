# SPDX-License-Identifier: GPL-3.0-or-later
# The core for WebAssembly with Debian's Emscripten, its tests run by Node.
# The core reports its errors as exceptions, so they must be compiled in;
# Emscripten's own link step needs NODE_PATH at Debian's node modules (the
# presets set it), and Debian's Node runs the output only without its
# experimental fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
