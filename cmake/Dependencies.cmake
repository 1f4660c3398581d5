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

# The UI font ships in the build's assets folder next to the binary.
set(PITCHBLOCK_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(PITCHBLOCK_FONT_BOLD_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
