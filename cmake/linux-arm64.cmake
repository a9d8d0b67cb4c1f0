# Debian's arm64: cross compiler aarch64-linux-gnu-g++, run with qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(quillmere_triplet aarch64-linux-gnu)
set(quillmere_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
