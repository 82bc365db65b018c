# Compiles a probe against one library's include path, the way the build compiles the library's
# own sources: a header of its folder and of the folders below it must compile, and a header the
# layers forbid (a folder above or beside, or a Qt header the library does not link) must not be
# found. Run by ctest (tests/CMakeLists.txt):
#   cmake -DCOMPILER=... -DINCLUDES=a|b -DDEFINES=x|y -DOPTIONS=o|p -DSRC=src -DWORK=dir
#         -DOWN=office -DALLOWED=platform|numbers -DFORBIDDEN=mainform -P CheckLayerInclude.cmake
# FORBIDDEN is a folder of src/ (one of its headers is taken) or an include as written: <QWidget>.

foreach(list INCLUDES DEFINES OPTIONS ALLOWED)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

# One header of FOLDER as an #include line; a folder without one is a fault of the test.
function(header_of out folder)
    file(GLOB headers RELATIVE ${SRC} ${SRC}/${folder}/*.h)
    list(SORT headers)
    if(NOT headers)
        message(FATAL_ERROR "src/${folder} has no header to include")
    endif()
    list(GET headers 0 header)
    set(${out} "#include \"${header}\"" PARENT_SCOPE)
endfunction()

set(allowed)
foreach(folder ${OWN} ${ALLOWED})
    header_of(line ${folder})
    string(APPEND allowed "${line}\n")
endforeach()
if(FORBIDDEN MATCHES "^<")
    set(forbidden "#include ${FORBIDDEN}")
else()
    header_of(forbidden ${FORBIDDEN})
endif()

set(command ${COMPILER} -std=c++20 -fPIC -fsyntax-only)
foreach(dir ${INCLUDES})
    list(APPEND command -I${dir})
endforeach()
foreach(define ${DEFINES})
    list(APPEND command -D${define})
endforeach()
list(APPEND command ${OPTIONS})

# probe(NAME TEXT): compiles TEXT, leaving the result and the compiler's output in NAME_result
# and NAME_output.
function(probe name text)
    file(WRITE ${WORK}/${name}.cpp "${text}")
    execute_process(COMMAND ${command} ${WORK}/${name}.cpp RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    set(${name}_result ${result} PARENT_SCOPE)
    set(${name}_output "${output}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK})
probe(allowed "${allowed}")
if(NOT allowed_result EQUAL 0)
    message(FATAL_ERROR "${OWN} cannot include its own layers:\n${allowed}\n${allowed_output}")
endif()

probe(forbidden "${allowed}${forbidden}\n")
string(REGEX REPLACE "^#include [<\"](.*)[>\"]$" "\\1" name "${forbidden}")
if(forbidden_result EQUAL 0)
    message(FATAL_ERROR "${OWN} compiles with ${forbidden}: its include path lets it reach above its layer")
endif()
string(FIND "${forbidden_output}" "${name}: No such file or directory" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${OWN} with ${forbidden} failed, but not for want of the header:\n${forbidden_output}")
endif()
message(STATUS "${OWN} refused: ${forbidden}")
