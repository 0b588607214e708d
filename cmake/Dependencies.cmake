# Every dependency is a Debian package (scripts/install-deps.sh installs them); nothing is fetched.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(epoxy::epoxy ALIAS PkgConfig::EPOXY)

# Debian ships stb as headers under include/stb plus a library holding the implementations.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(stb::stb INTERFACE IMPORTED)
target_include_directories(stb::stb INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(stb::stb INTERFACE ${STB_LIBRARY})

# recastnavigation has no CMake package on Debian: headers plus one shared library per module.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
    find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(Recast::Recast INTERFACE IMPORTED)
target_include_directories(Recast::Recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(Recast::Recast INTERFACE
    ${RECAST_DetourCrowd_LIBRARY} ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})

find_path(DEJAVU_FONT_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu)
# The labels' faces, from Debian's font packages: Lato for the body text, Bebas Neue for titles; DejaVu
# stands in for both when they are missing.
# Every character a label face lacks (a Cyrillic or Turkish letter) is drawn from this one.
set(MF_FALLBACK_FONT "${DEJAVU_FONT_DIR}/DejaVuSans-Bold.ttf")
find_file(MF_BODY_FONT Lato-Bold.ttf PATHS /usr/share/fonts/truetype/lato)
if(NOT MF_BODY_FONT)
    set(MF_BODY_FONT "${DEJAVU_FONT_DIR}/DejaVuSans.ttf")
endif()
find_file(MF_TITLE_FONT BebasNeue-Bold.otf PATHS /usr/share/fonts/opentype/bebas-neue)
if(NOT MF_TITLE_FONT)
    set(MF_TITLE_FONT "${MF_BODY_FONT}")
endif()
