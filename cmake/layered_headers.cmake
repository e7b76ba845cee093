# Each library's headers, and only they, on the include path of the library and of what links it.
#
# Sources include from the root ("engine/core/transform.h"). Instead of the root, each library
# target gets a folder of its own, build/include/<target>/, holding links to the headers of its
# source folder under their root-relative path. A target sees its own headers and those of the
# libraries it links, so an include of a folder it does not link (a higher layer) fails to
# compile. Tests, benchmarks and tools, which may reach every layer, keep the root.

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

# Stages the headers of every library under the given folders.
function(md_stage_library_headers)
  foreach(top ${ARGN})
    md_library_targets(${CMAKE_SOURCE_DIR}/${top} libraries)
    foreach(target ${libraries})
      get_target_property(source_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${source_dir})
      set(stage ${CMAKE_BINARY_DIR}/include/${target})
      file(REMOVE_RECURSE ${stage})
      file(MAKE_DIRECTORY ${stage}/${folder})
      # Re-runs CMake when a header is added or removed, so the links follow.
      file(GLOB headers CONFIGURE_DEPENDS ${source_dir}/*.h)
      foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${stage}/${folder}/${name} SYMBOLIC)
      endforeach()
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${stage})
      else()
        target_include_directories(${target} PUBLIC ${stage})
      endif()
    endforeach()
  endforeach()
endfunction()
