# Checks every #include of the program's sources against the rooms the build
# defines (touchtest_room in the top CMakeLists.txt), and fails on one that
# climbs: a room may include its own headers and those of the rooms it uses,
# nothing else. A room's own libraries link only what it uses, but with one
# include root a header-only include could still climb; this is what stops it.
#
# Angle-bracket includes: everywhere the C++ standard library and
# nlohmann-json; system and other third-party headers only in the rooms
# marked as the platform's implementations.
#
#   cmake -DSOURCE_DIR=<repo> -DROOMS=<build>/rooms.cmake -P CheckIncludes.cmake
#
# ROOMS sets TOUCHTEST_ROOMS (the rooms' names, folders relative to src/ or,
# for resources, to the repository), and for each room R: ROOM_R_DIR (its
# folder relative to the repository), ROOM_R_USES and ROOM_R_SYSTEM.
cmake_minimum_required(VERSION 3.25)

include(${ROOMS})

# The room an include names: its folder, relative to the include root.
function(room_of include out)
    get_filename_component(folder "${include}" DIRECTORY)
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Whether an angle-bracket include is one every room may use.
function(portable_header header out)
    if(header MATCHES "^nlohmann/json(_fwd)?\\.hpp$" OR header MATCHES "^[a-z_]+$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(problems 0)
foreach(room IN LISTS TOUCHTEST_ROOMS)
    set(dir "${SOURCE_DIR}/${ROOM_${room}_DIR}")
    # Only the room's own folder: its subfolders are rooms of their own.
    file(GLOB files LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.cpp")
    set(allowed "${room};${ROOM_${room}_USES}")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                room_of("${CMAKE_MATCH_1}" target)
                if(NOT target IN_LIST allowed)
                    message("${shown}: includes \"${CMAKE_MATCH_1}\": room ${room} may use only: ${ROOM_${room}_USES}")
                    math(EXPR problems "${problems} + 1")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
                portable_header("${CMAKE_MATCH_1}" portable)
                if(NOT portable AND NOT ROOM_${room}_SYSTEM)
                    message("${shown}: includes <${CMAKE_MATCH_1}>: only the platform's implementations include "
                            "system or third-party headers")
                    math(EXPR problems "${problems} + 1")
                endif()
            else()
                message("${shown}: an include the check cannot read: ${line}")
                math(EXPR problems "${problems} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

# A folder of src/ that is no room would escape the check.
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(file IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_DIR}/src" "${file}")
    get_filename_component(folder "${relative}" DIRECTORY)
    if(NOT folder IN_LIST TOUCHTEST_ROOMS)
        message("src/${relative}: its folder is no room of the build")
        math(EXPR problems "${problems} + 1")
    endif()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "${problems} include(s) break the rooms' order")
endif()
list(LENGTH TOUCHTEST_ROOMS count)
message("includes: every room uses only the rooms below it (${count} rooms)")
