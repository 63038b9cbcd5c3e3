# SPDX-License-Identifier: GPL-3.0-or-later
# x86-64 with clang's 64-bit long double: long double is plain double, as with
# MSVC, so the core must take its double-extended arithmetic from software.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_FLAGS_INIT "-mlong-double-64")
set(CMAKE_CXX_FLAGS_INIT "-mlong-double-64")
