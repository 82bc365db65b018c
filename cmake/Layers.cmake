# The layers of src/ (cmake/layers.txt), kept by the build itself.
#
# Each library compiles against an include tree of its own, build/layers/<library>/, which holds
# symbolic links to the headers of its folder and of the folders below it, and nothing else:
# "office/Error.h" is found from mainform/, "mainform/UserformObj.h" is not found from office/.
# The links are per header, not per folder, so that office/ does not see office/memory/ and
# platform/ does not see platform/widgets/. The trees are made again at each configure; a new
# header makes the build configure again (the CONFIGURE_DEPENDS globs below).
#
# corvane_check_layer_links(), called once every library exists, fails the configure when a
# library links one that is not below it, or one below the Qt Widgets line links Qt Widgets.

set(CORVANE_LAYERS_FILE ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CORVANE_LAYERS_FILE})

# Rank of each folder: its line in layers.txt, top first. CORVANE_LAYER_NO_WIDGETS is the rank of
# the "--" line: the folders ranked above it (higher numbers) never reach Qt Widgets.
file(STRINGS ${CORVANE_LAYERS_FILE} layer_lines REGEX "^[^#]")
set(CORVANE_LAYER_FOLDERS)
set(rank 0)
foreach(line ${layer_lines})
    if(line MATCHES "^--")
        set(CORVANE_LAYER_NO_WIDGETS ${rank})
    else()
        string(REPLACE " " ";" folders "${line}")
        foreach(folder ${folders})
            set(CORVANE_LAYER_RANK_${folder} ${rank})
            list(APPEND CORVANE_LAYER_FOLDERS ${folder})
        endforeach()
    endif()
    math(EXPR rank "${rank} + 1")
endforeach()

function(corvane_layer_rank out folder)
    if(NOT DEFINED CORVANE_LAYER_RANK_${folder})
        message(FATAL_ERROR "src/${folder} is not in the layer order: give it a line in ${CORVANE_LAYERS_FILE}")
    endif()
    set(${out} ${CORVANE_LAYER_RANK_${folder}} PARENT_SCOPE)
endfunction()

# corvane_layer_includes(TARGET FOLDER): TARGET's include tree, its folder and those below.
function(corvane_layer_includes target folder)
    corvane_layer_rank(own ${folder})
    set(tree ${CMAKE_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${tree})
    foreach(other ${CORVANE_LAYER_FOLDERS})
        if(other STREQUAL folder OR CORVANE_LAYER_RANK_${other} GREATER own)
            file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${other}/*.h)
            file(MAKE_DIRECTORY ${tree}/${other})
            foreach(header ${headers})
                get_filename_component(name ${header} NAME)
                file(CREATE_LINK ${header} ${tree}/${other}/${name} SYMBOLIC)
            endforeach()
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${tree})
endfunction()

# corvane_library(NAME FOLDER [DEPS...]): one library per source folder.
function(corvane_library name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    add_library(${name} STATIC ${sources})
    corvane_layer_includes(${name} ${folder})
    target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
    set_target_properties(${name} PROPERTIES CORVANE_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY CORVANE_LIBRARIES ${name})
endfunction()

function(corvane_check_layer_links)
    get_property(libraries GLOBAL PROPERTY CORVANE_LIBRARIES)
    set(faults)
    foreach(library ${libraries})
        get_target_property(folder ${library} CORVANE_FOLDER)
        corvane_layer_rank(own ${folder})
        get_target_property(links ${library} LINK_LIBRARIES)
        get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
        foreach(link ${links} ${interface})
            if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
                set(link ${CMAKE_MATCH_1})
            endif()
            if(TARGET ${link})
                get_target_property(linkFolder ${link} CORVANE_FOLDER)
            else()
                set(linkFolder NOTFOUND)
            endif()
            if(linkFolder AND NOT CORVANE_LAYER_RANK_${linkFolder} GREATER own)
                list(APPEND faults "${library} (${folder}) links ${link} (${linkFolder}), which is not below it")
            endif()
            if(link STREQUAL "Qt6::Widgets" AND own GREATER CORVANE_LAYER_NO_WIDGETS)
                list(APPEND faults "${library} (${folder}) links Qt Widgets, which lies above it")
            endif()
        endforeach()
    endforeach()
    if(faults)
        list(REMOVE_DUPLICATES faults)
        list(JOIN faults "\n  " text)
        message(FATAL_ERROR "The libraries break the layers of ${CORVANE_LAYERS_FILE}:\n  ${text}")
    endif()
endfunction()
