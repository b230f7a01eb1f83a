# Cross-compiles for macOS on 64-bit Arm on a Linux machine, with Zig's clang, which ships the
# macOS SDK's libc headers and links its own libc++ statically. Nothing built this way runs here:
# it shows that every target compiles and links as a Mach-O arm64 executable.
#
#   cmake -S . -B out/macos-arm64 -G Ninja --toolchain cmake/macos-arm64-zig.cmake
#
# zig must be on PATH, or named by the environment variable ZIG, when configuring and building.
# The archiver and install_name_tool come from LLVM (Debian's llvm packages).
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)

# zig cc and zig c++, with the target, as the C and C++ compilers.
set(CMAKE_C_COMPILER ${CMAKE_CURRENT_LIST_DIR}/zig-cc)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/zig-c++)

# Zig brings the SDK's headers itself: no Xcode SDK to look for.
set(CMAKE_OSX_SYSROOT "" CACHE PATH "No SDK: Zig ships the macOS headers it needs" FORCE)

set(llvm_hints /usr/lib/llvm-19/bin /usr/lib/llvm-18/bin /usr/lib/llvm-17/bin /usr/lib/llvm-16/bin
  /usr/lib/llvm-15/bin /usr/lib/llvm-14/bin)
find_program(CMAKE_AR NAMES llvm-ar HINTS ${llvm_hints} REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib HINTS ${llvm_hints} REQUIRED)
find_program(CMAKE_INSTALL_NAME_TOOL NAMES llvm-install-name-tool HINTS ${llvm_hints} REQUIRED)

# Libraries and headers come from the target's SDK (Zig's), never from this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
