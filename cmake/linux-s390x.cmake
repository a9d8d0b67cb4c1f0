# Debian's s390x: cross compiler s390x-linux-gnu-g++, run with qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(quillmere_triplet s390x-linux-gnu)
set(quillmere_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
