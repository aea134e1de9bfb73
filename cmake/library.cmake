# The library for programs and the Python module, included by CMakeLists.txt
# after the core's objects (planet_core_objects, planet_trig) and the program.

# The library for programs (include/planet_events/, docs/api.md), shared
# with its SONAME and static, of the same objects as the program; a
# pkg-config file and a CMake package (find_package(PlanetEvents)), both
# relocatable with the prefix given at installation.
add_library(planet_events_shared SHARED $<TARGET_OBJECTS:planet_core_objects> $<TARGET_OBJECTS:planet_trig>)
add_library(planet_events_static STATIC $<TARGET_OBJECTS:planet_core_objects> $<TARGET_OBJECTS:planet_trig>)
foreach(lib planet_events_shared planet_events_static)
  target_include_directories(${lib} INTERFACE include)
  target_link_libraries(${lib} PRIVATE PkgConfig::ERFA PkgConfig::GEONAMES PkgConfig::LIBICAL ${CCTZ_LIBRARY}
                        Threads::Threads)
  set_target_properties(${lib} PROPERTIES OUTPUT_NAME planet-events)
endforeach()
set_target_properties(planet_events_shared PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
target_link_options(planet_events_shared PRIVATE -Wl,--no-undefined
                    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/planet-events.map)
set_property(TARGET planet_events_shared APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/planet-events.map)
install(TARGETS planet_events_shared planet_events_static
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/planet_events DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set(PE_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(PE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PlanetEvents)
file(RELATIVE_PATH PE_PC_TO_PREFIX "/${PE_PKGCONFIG_DIR}" "/")
file(RELATIVE_PATH PE_CONFIG_TO_PREFIX "/${PE_CMAKE_DIR}" "/")
configure_file(cmake/planet-events.pc.in planet-events.pc @ONLY)
configure_file(cmake/PlanetEventsConfig.cmake.in PlanetEventsConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(PlanetEventsConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/planet-events.pc DESTINATION ${PE_PKGCONFIG_DIR})
install(FILES ${CMAKE_BINARY_DIR}/PlanetEventsConfig.cmake ${CMAKE_BINARY_DIR}/PlanetEventsConfigVersion.cmake
        DESTINATION ${PE_CMAKE_DIR})

# The example of the library (examples/), built and run by make test.
foreach(example events two_searches)
  add_executable(${example}_example examples/${example}.cpp)
  target_link_libraries(${example}_example PRIVATE planet_events_shared Threads::Threads)
endforeach()

# The Python module (python/: import planet_events), with pybind11 for
# Debian's python3: built into build/python (PYTHONPATH=build/python), and
# installed into that Python's dist-packages under the prefix.
option(PE_PYTHON "Build the Python module (needs pybind11)" ON)
find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(PE_PYTHON)
  if(DEBIAN_PYTHON3)
    set(Python_EXECUTABLE ${DEBIAN_PYTHON3})
  endif()
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 CONFIG QUIET)
  if(NOT pybind11_FOUND)
    message(WARNING "pybind11 not found: the Python module is not built (make test installs it)")
    set(PE_PYTHON OFF)
  endif()
endif()
if(PE_PYTHON)
  set(PE_PYTHON_BUILD ${CMAKE_BINARY_DIR}/python/planet_events)
  pybind11_add_module(planet_events_python NO_EXTRAS python/module.cpp)
  # The library's objects in the module itself: it needs no library path.
  target_link_libraries(planet_events_python PRIVATE planet_events_static)
  set_target_properties(planet_events_python PROPERTIES OUTPUT_NAME _core LIBRARY_OUTPUT_DIRECTORY ${PE_PYTHON_BUILD})
  foreach(file __init__.py __init__.pyi py.typed)
    configure_file(python/planet_events/${file} ${PE_PYTHON_BUILD}/${file} COPYONLY)
  endforeach()
  # lib/python3.11/dist-packages: on the path of Debian's Python under
  # /usr/local; the Debian package gives lib/python3/dist-packages.
  execute_process(COMMAND ${Python_EXECUTABLE} -c
                  "import sys; print(f'lib/python{sys.version_info[0]}.{sys.version_info[1]}/dist-packages')"
                  OUTPUT_VARIABLE PE_PYTHON_DEFAULT_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(PE_PYTHON_DIR ${PE_PYTHON_DEFAULT_DIR} CACHE STRING "Where the Python module goes under the prefix")
  install(TARGETS planet_events_python LIBRARY DESTINATION ${PE_PYTHON_DIR}/planet_events)
  install(FILES python/planet_events/__init__.py python/planet_events/__init__.pyi python/planet_events/py.typed
          DESTINATION ${PE_PYTHON_DIR}/planet_events)
endif()

# What make install builds before it installs.
add_custom_target(installables DEPENDS planet-events planet-events-serve planet_events_shared planet_events_static)
if(PE_PYTHON)
  add_dependencies(installables planet_events_python)
endif()

# The library's searches timed in-process (bench/library_speed.py).
if(PE_BENCHMARKS)
  add_executable(api_events bench/api_events.cpp)
  target_link_libraries(api_events PRIVATE planet_events_shared)
endif()
