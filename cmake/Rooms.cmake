# The rooms of the program: one library per folder, each linking only the
# rooms it may use, and the table of those uses that the include check
# (cmake/CheckIncludes.cmake) holds every #include to.
#
#   touchtest_room(NAME [DIR folder] [USES room...] [SYSTEM] [PART_OF room] [EXCLUDE file...] [ELSEWHERE])
#
# NAME is the folder under src/ (platform/sdl for a subfolder); DIR overrides
# it, relative to the repository (resources). The library is touchtest_NAME,
# with the slash made an underscore, and holds every .cpp of the folder but
# those EXCLUDEd (a program's main); a room without sources is a header-only
# (INTERFACE) library. SYSTEM lets the room include system and third-party
# headers: only the platform's implementations may. PART_OF makes the room an
# object library whose objects go into that room's library: the platform's
# implementations are chosen by the platform, which calls into them, so they
# are parts of its library rather than rooms it links. ELSEWHERE marks a room
# of another platform (the Linux parts on Windows, Windows' on Linux): it is in
# the table, so that the include check holds its folder too, and builds nothing.

function(touchtest_room name)
    cmake_parse_arguments(PARSE_ARGV 1 ROOM "SYSTEM;ELSEWHERE" "DIR;PART_OF" "USES;EXCLUDE")
    string(REPLACE "/" "_" target "touchtest_${name}")
    if(NOT ROOM_DIR)
        set(ROOM_DIR "src/${name}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TOUCHTEST_ROOMS ${name})
    set_property(GLOBAL APPEND_STRING PROPERTY TOUCHTEST_ROOMS_TABLE
                 "set(ROOM_${name}_DIR \"${ROOM_DIR}\")\nset(ROOM_${name}_USES \"${ROOM_USES}\")\nset(ROOM_${name}_SYSTEM ${ROOM_SYSTEM})\n")
    if(ROOM_ELSEWHERE)
        return()
    endif()
    file(GLOB ROOM_SOURCES CONFIGURE_DEPENDS LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/${ROOM_DIR}/*.cpp)
    foreach(excluded IN LISTS ROOM_EXCLUDE)
        list(REMOVE_ITEM ROOM_SOURCES ${CMAKE_SOURCE_DIR}/${ROOM_DIR}/${excluded})
    endforeach()
    if(ROOM_PART_OF)
        add_library(${target} OBJECT ${ROOM_SOURCES})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
        string(REPLACE "/" "_" whole "touchtest_${ROOM_PART_OF}")
        target_link_libraries(${whole} PRIVATE ${target})
    elseif(ROOM_SOURCES)
        add_library(${target} STATIC ${ROOM_SOURCES})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    endif()
    foreach(used IN LISTS ROOM_USES)
        string(REPLACE "/" "_" usedTarget "touchtest_${used}")
        if(ROOM_PART_OF)
            continue()  # a part of the platform uses the platform it is part of
        endif()
        if(NOT TARGET ${usedTarget})
            message(FATAL_ERROR "room ${name} uses ${used}, which is no room defined before it")
        endif()
        if(ROOM_SOURCES)
            target_link_libraries(${target} PUBLIC ${usedTarget})
        else()
            target_link_libraries(${target} INTERFACE ${usedTarget})
        endif()
    endforeach()
endfunction()

# Writes the table the include check reads, once every room is defined.
function(touchtest_write_rooms file)
    get_property(rooms GLOBAL PROPERTY TOUCHTEST_ROOMS)
    get_property(table GLOBAL PROPERTY TOUCHTEST_ROOMS_TABLE)
    file(WRITE ${file} "set(TOUCHTEST_ROOMS \"${rooms}\")\n${table}")
endfunction()
