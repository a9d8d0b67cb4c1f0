# Debian's i386: cross compiler i686-linux-gnu-g++, run with qemu-i386 or, on x86-64, natively.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(quillmere_triplet i686-linux-gnu)
set(quillmere_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# An x86-64 processor runs 32-bit x86 code itself: more faithful than
# emulation, and qemu-i386 7.2 hangs in a forked child (the death tests).
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/${quillmere_triplet}/lib/ld-linux.so.2 --library-path /usr/${quillmere_triplet}/lib)
endif()
