# The folder of the layers' sources, also when another project (bench/fuzz) builds some of them.
get_filename_component(VELORIX_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# velorix_layer(FOLDER SOURCES ... [LINKS ...]): the static library velorix_<FOLDER> built from one
# folder of src/. Its headers are included as "<FOLDER>/name.h", and only by targets that link it:
# the include root it exposes holds nothing but a link to its own folder, so an include that runs up
# a layer (or sideways to one not linked) does not compile.
function(velorix_layer folder)
    cmake_parse_arguments(L "" "" "SOURCES;LINKS" ${ARGN})
    set(target velorix_${folder})
    qt_add_library(${target} STATIC ${L_SOURCES})
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${VELORIX_SOURCES}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()

# velorix_layer_qml_types(FOLDER URI [DEPENDENCIES URI...]): registers the QML types the layer's
# headers declare (QML_ELEMENT and friends) as the module URI, which the views' module imports.
# DEPENDENCIES names the lower layers' modules whose types these ones use.
function(velorix_layer_qml_types folder uri)
    cmake_parse_arguments(Q "" "" "DEPENDENCIES" ${ARGN})
    string(REPLACE "." "/" path ${uri})
    qt_add_qml_module(velorix_${folder}
        URI ${uri}
        VERSION 1.0
        RESOURCE_PREFIX ${VELORIX_QML_PREFIX}
        NO_PLUGIN
        # The layers' items derive from Qt Quick's: the QML tooling must know that module to check them.
        DEPENDENCIES QtQuick ${Q_DEPENDENCIES}
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${path}
    )
    # The generated registration includes the declaring headers by file name only.
    target_include_directories(velorix_${folder} PRIVATE ${VELORIX_SOURCES}/${folder})
endfunction()
