# Debian's ppc64el: cross compiler powerpc64le-linux-gnu-g++, run with qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(quillmere_triplet powerpc64le-linux-gnu)
set(quillmere_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
