find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# SQLite and stb go into the binary from their archives when the system has them: two shared
# libraries fewer to map and bind at every start.
find_library(PITCHBLOCK_SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(PITCHBLOCK_SQLITE3_ARCHIVE)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${PITCHBLOCK_SQLITE3_ARCHIVE}
    INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")
endif()
find_library(PITCHBLOCK_STB_ARCHIVE NAMES libstb.a HINTS ${STB_LIBRARY_DIRS})
if(PITCHBLOCK_STB_ARCHIVE)
  set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES "${PITCHBLOCK_STB_ARCHIVE};m")
endif()

# The UI font ships in the build's assets folder next to the binary.
set(PITCHBLOCK_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(PITCHBLOCK_FONT_BOLD_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
