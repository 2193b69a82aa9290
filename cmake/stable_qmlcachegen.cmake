# velorix_stable_qmlcachegen(TARGET): TARGET's QML is compiled by qmlcachegen through
# stable_qmlcachegen.py, which gives the same C++ for the same QML on every run (see there), so a
# compiler cache serves the compiled views like any other source.
function(velorix_stable_qmlcachegen target)
    get_target_property(tool Qt6::qmlcachegen LOCATION)
    find_package(Python3 COMPONENTS Interpreter QUIET)
    if(NOT tool OR NOT Python3_Interpreter_FOUND)
        return()
    endif()
    # Qt looks the program up by path when the property names neither of its own tools.
    set(wrapper ${CMAKE_BINARY_DIR}/stable-qmlcachegen)
    file(CONFIGURE OUTPUT ${wrapper} CONTENT
         "#!/bin/sh\nexec \"${Python3_EXECUTABLE}\" \"${PROJECT_SOURCE_DIR}/cmake/stable_qmlcachegen.py\" \"${tool}\" \"$@\"\n")
    file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_EXECUTABLE ${wrapper})
endfunction()
