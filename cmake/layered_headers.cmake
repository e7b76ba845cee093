# Each library's headers, and only they, on the include path of the library and of what links it.
#
# Sources include from the root ("engine/core/transform.h"). Instead of the root, each library
# target gets a folder of its own, build/include/<target>/, holding links to the headers of its
# source folder and its sub-folders (less a sub-folder that is another library's) under their
# root-relative path. A target sees its own headers and those of the libraries it links, so an
# include of a folder it does not link (a higher layer) fails to compile. Tests, benchmarks and
# tools, which may reach every layer, keep the root.

# The library targets (static, object and header-only) defined in `dir` and below it.
function(md_library_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    md_library_targets(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The headers of `source_dir` and of its sub-folders, less those under a folder that is another
# library's own (app/ holds app/scenes/, a library of its own and a layer above app/'s).
function(md_library_headers source_dir library_dirs out)
  # Re-runs CMake when a header is added or removed, so the links follow.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${source_dir}/*.h)
  set(kept)
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    set(own TRUE)
    while(NOT dir STREQUAL source_dir AND NOT dir STREQUAL "/")
      if(dir IN_LIST library_dirs)
        set(own FALSE)
        break()
      endif()
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    if(own)
      list(APPEND kept ${header})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Stages the headers of every library under the given folders.
function(md_stage_library_headers)
  set(all_libraries)
  foreach(top ${ARGN})
    md_library_targets(${CMAKE_SOURCE_DIR}/${top} libraries)
    list(APPEND all_libraries ${libraries})
  endforeach()
  set(library_dirs)
  foreach(target ${all_libraries})
    get_target_property(source_dir ${target} SOURCE_DIR)
    list(APPEND library_dirs ${source_dir})
  endforeach()
  foreach(target ${all_libraries})
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(stage ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${stage})
    md_library_headers(${source_dir} "${library_dirs}" headers)
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
      get_filename_component(folder ${stage}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${header} ${stage}/${rel} SYMBOLIC)
    endforeach()
    file(MAKE_DIRECTORY ${stage})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE ${stage})
    else()
      target_include_directories(${target} PUBLIC ${stage})
    endif()
  endforeach()
endfunction()
