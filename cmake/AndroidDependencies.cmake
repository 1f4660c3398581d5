# The NDK build's libraries, each built from its sources beside the game under
# PITCHBLOCK_THIRD_PARTY (docs/android.md lists them), under the same target names the desktop
# build finds on the system, so src/ builds unchanged.
set(PITCHBLOCK_THIRD_PARTY "${PROJECT_SOURCE_DIR}/android/third_party" CACHE PATH "Sources of the libraries")
set(tp "${PITCHBLOCK_THIRD_PARTY}")
foreach(dir SDL bullet3 glm json spdlog sqlite stb)
  if(NOT EXISTS "${tp}/${dir}")
    message(FATAL_ERROR "missing ${tp}/${dir}: see docs/android.md for the sources to put there")
  endif()
endforeach()

find_package(Threads REQUIRED)

# SDL2 as a shared library: SDL's Java activity loads libSDL2.so before libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory("${tp}/SDL" SDL EXCLUDE_FROM_ALL)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()

add_subdirectory("${tp}/glm" glm EXCLUDE_FROM_ALL)
set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
add_subdirectory("${tp}/json" json EXCLUDE_FROM_ALL)
set(SPDLOG_BUILD_EXAMPLE OFF CACHE BOOL "" FORCE)
add_subdirectory("${tp}/spdlog" spdlog EXCLUDE_FROM_ALL)

# Bullet: only the four libraries the engine uses.
foreach(opt BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS
            BUILD_PYBULLET INSTALL_LIBS)
  set(${opt} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory("${tp}/bullet3" bullet3 EXCLUDE_FROM_ALL)
add_library(pitchblock_bullet INTERFACE)
target_include_directories(pitchblock_bullet SYSTEM INTERFACE "${tp}/bullet3/src")
target_link_libraries(pitchblock_bullet INTERFACE BulletSoftBody BulletDynamics BulletCollision LinearMath)
add_library(PkgConfig::BULLET ALIAS pitchblock_bullet)

# SQLite from its amalgamation (sqlite3.c, sqlite3.h).
add_library(pitchblock_sqlite3 STATIC "${tp}/sqlite/sqlite3.c")
target_include_directories(pitchblock_sqlite3 SYSTEM PUBLIC "${tp}/sqlite")
target_link_libraries(pitchblock_sqlite3 PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
add_library(SQLite::SQLite3 ALIAS pitchblock_sqlite3)

# stb: the headers under stb/ (the code includes <stb/stb_image.h>), implementations compiled once.
file(WRITE "${CMAKE_BINARY_DIR}/stb_impl.c"
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
add_library(pitchblock_stb STATIC "${CMAKE_BINARY_DIR}/stb_impl.c")
target_include_directories(pitchblock_stb SYSTEM PUBLIC "${tp}/stb")
target_link_libraries(pitchblock_stb PUBLIC m)
add_library(PkgConfig::STB ALIAS pitchblock_stb)

# OpenGL ES 3 and EGL from the NDK.
add_library(pitchblock_gles INTERFACE)
target_link_libraries(pitchblock_gles INTERFACE GLESv3 EGL)
add_library(PkgConfig::GLES ALIAS pitchblock_gles)
