# Debian's armhf: cross compiler arm-linux-gnueabihf-g++, run with qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(quillmere_triplet arm-linux-gnueabihf)
set(quillmere_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
