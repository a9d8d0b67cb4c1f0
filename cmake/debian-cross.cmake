# Shared by the Linux toolchain files: Debian's cross compiler for
# quillmere_triplet, the target's own libraries (Debian's multiarch folders, or
# the cross compiler's own folder when only the C library is there), and
# qemu-user to run what is built. Each toolchain file sets quillmere_triplet
# and quillmere_qemu, then includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${quillmere_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${quillmere_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${quillmere_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${quillmere_triplet} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only the target's .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${quillmere_triplet}/pkgconfig:/usr/share/pkgconfig)

# The cross compiler's own C library, even where the target's multiarch
# libraries are installed too: the cache of this machine's loader would hand
# out those, which do not match the cross loader.
set(CMAKE_CROSSCOMPILING_EMULATOR
  qemu-${quillmere_qemu} -L /usr/${quillmere_triplet} -E LD_LIBRARY_PATH=/usr/${quillmere_triplet}/lib)
