# The platforms, the one place they are told apart: which parts of the
# project each builds, and what it draws with. Every platform builds the
# field, the shell and, with BUILD_TESTING, the tests that run against the GL
# stand-in (labels unit, golden, copies); the folders build the other parts
# where QUILLMERE_PARTS names them:
#
#   platform    parts                                      GL, GLU and GLUT
#   native      program data display benchmarks lint       this machine's (freeglut, Mesa)
#   cross       program data                               the target's (Debian's multiarch)
#   windows     program zip                                MinGW-w64's, with a static freeglut
#   emscripten  program page lint                          web/, on a 2D canvas
#
# program: the drawing itself; data: what is installed beside it on Linux;
# zip: what the Windows zip holds beside it, and its resources; display:
# the tests of the real program on virtual displays, and the install tests;
# page: the program as one web page, and its tests in the browsers; lint:
# the checkers, with QUILLMERE_LINT. Without QUILLMERE_PROGRAM, a platform
# builds none of its parts, and the field compiles against the GL headers
# alone.
if(EMSCRIPTEN)
  set(QUILLMERE_PLATFORM emscripten)
elseif(WIN32)
  set(QUILLMERE_PLATFORM windows)
elseif(CMAKE_CROSSCOMPILING)
  set(QUILLMERE_PLATFORM cross)
else()
  set(QUILLMERE_PLATFORM native)
endif()
set(parts_native program data display benchmarks lint)
set(parts_cross program data)
set(parts_windows program zip)
set(parts_emscripten program page lint)
set(QUILLMERE_PARTS ${parts_${QUILLMERE_PLATFORM}})
if(NOT QUILLMERE_PROGRAM)
  set(QUILLMERE_PARTS "")
endif()
if(NOT QUILLMERE_LINT)
  list(REMOVE_ITEM QUILLMERE_PARTS lint)
endif()
list(JOIN QUILLMERE_PARTS ", " parts)
message(STATUS "Quillmere for ${QUILLMERE_PLATFORM}: the field, the shell and the stand-in's tests; ${parts}")

# The golden pair stream's length: a million pairs, but the first quarter of
# them where the target's programs run under qemu-user, which takes a
# hundred times as long over them as this machine does.
set(QUILLMERE_PAIR_STREAM 1000000)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "^qemu-")
  set(QUILLMERE_PAIR_STREAM 250000)
endif()

# 32-bit x86, where doubles may be carried in 80-bit x87 registers
# (emscripten's toolchain calls WebAssembly x86 too, but wasm rounds each
# operation to its type).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$" AND NOT QUILLMERE_PLATFORM STREQUAL emscripten)
  set(QUILLMERE_X86_32 ON)
endif()

# The GL, GLU and GLUT declarations alone: the program's code compiles against
# these, and only the executable links an implementation of them
# (quillmere_gl_libraries), so the tests can link the same code against a
# recording stand-in. quillmere_program_platform carries what the program's
# executable needs on this platform.
add_library(quillmere_gl_api INTERFACE)
add_library(quillmere_gl_libraries INTERFACE)
add_library(quillmere_program_platform INTERFACE)
set(QUILLMERE_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QUILLMERE_PLATFORM STREQUAL emscripten)
  # emscripten declares GL, GLU and GLUT itself; the page implements them (web/).
  target_link_libraries(quillmere_gl_libraries INTERFACE quillmere_web_backend)
  # One file for node and the browser alike; under node, exit() and the end of
  # main end the process with their status, their output flushed.
  target_link_options(quillmere_gl_api INTERFACE -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
elseif(program IN_LIST QUILLMERE_PARTS)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  find_package(GLUT REQUIRED)
  target_include_directories(quillmere_gl_api SYSTEM INTERFACE ${OPENGL_INCLUDE_DIR} ${GLUT_INCLUDE_DIRS})
  # The drawing calls GL alone, never GLX (freeglut does): where GL comes in
  # parts (GLVND), only libOpenGL is linked, and GLU as its bare library,
  # since the OpenGL::GLU target would bring libGLX along.
  if(TARGET OpenGL::OpenGL)
    target_link_libraries(quillmere_gl_libraries INTERFACE GLUT::GLUT ${OPENGL_glu_LIBRARY} OpenGL::OpenGL)
  else()
    target_link_libraries(quillmere_gl_libraries INTERFACE GLUT::GLUT OpenGL::GLU OpenGL::GL)
  endif()
else()
  # The GL headers are the same for every target: the build machine's serve,
  # taken alone so that none of its C library's headers come with them.
  set(gl_headers ${PROJECT_BINARY_DIR}/gl-headers)
  file(MAKE_DIRECTORY ${gl_headers})
  foreach(folder GL KHR)
    file(CREATE_LINK /usr/include/${folder} ${gl_headers}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(quillmere_gl_api SYSTEM INTERFACE ${gl_headers})
endif()
if(QUILLMERE_PLATFORM STREQUAL windows)
  enable_language(RC) # quillmere.exe's icon, version and manifest (data/windows)
  # What the static freeglut needs of Windows, after it for MinGW's linker.
  target_link_libraries(quillmere_gl_libraries INTERFACE gdi32 winmm)
  # The stand-in must be able to replace GL, so GL is not declared dllimport;
  # freeglut is linked in statically, so the program is one file.
  target_compile_definitions(quillmere_gl_api INTERFACE _GDI32_ GLUT_DISABLE_ATEXIT_HACK FREEGLUT_STATIC)
  # Nor does it need MinGW's runtime libraries beside it.
  target_link_options(quillmere_gl_api INTERFACE -static)
  # A window of its own, with no console beside it; stripped by the linker,
  # which then writes no time into the header (strip afterwards would), so
  # every build gives the same bytes; and the linker's map, against which a
  # test (tests/windows) holds the notices in the zip. It is installed at the
  # top of the zip.
  target_link_options(quillmere_program_platform INTERFACE
    -mwindows -s -Wl,--no-insert-timestamp -Wl,-Map=$<TARGET_FILE_DIR:quillmere>/quillmere.map)
  set(QUILLMERE_PROGRAM_DESTINATION .)
endif()
