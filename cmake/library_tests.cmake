# The tests of the library, its examples, the Python module and the Debian
# package; included by CMakeLists.txt with the other tests.

# A sanitized build's library and module need the sanitizers' runtime in
# the programs that load them: the examples built against the installed
# copy get the same flags, and Python gets the runtime preloaded (its own
# allocations at exit are no leaks of ours).
set(PE_CONSUMER_FLAGS "")
set(PE_PYTHON_ENVIRONMENT "PYTHONPATH=${CMAKE_BINARY_DIR}/python")
if(PE_SANITIZE)
  set(PE_CONSUMER_FLAGS "-fsanitize=address,undefined")
  # The C++ library beside it, whose exceptions the runtime intercepts.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE PE_ASAN_RUNTIME
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so OUTPUT_VARIABLE PE_CXX_RUNTIME
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND PE_PYTHON_ENVIRONMENT "LD_PRELOAD=${PE_ASAN_RUNTIME} ${PE_CXX_RUNTIME}" "ASAN_OPTIONS=detect_leaks=0")
endif()

add_test(NAME Install.TheLibraryItsHeaderPkgConfigAndCMakePackageBuildTheExample
         COMMAND ${BASH} ${CMAKE_SOURCE_DIR}/tests/build/library_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 "${PE_CONSUMER_FLAGS}")
add_test(NAME Examples.TheLibrarysExamplesRun
         COMMAND sh -c "$<TARGET_FILE:events_example> >/dev/null && $<TARGET_FILE:two_searches_example>")

if(PE_PYTHON)
  # pytest (Debian's python3-pytest), the module from build/python.
  add_test(NAME Python.TheModuleGivesTheProgramsRowsAndWordsAndSearchesOnThreads
           COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider ${CMAKE_SOURCE_DIR}/tests/python)
  set_tests_properties(Python.TheModuleGivesTheProgramsRowsAndWordsAndSearchesOnThreads PROPERTIES
                       ENVIRONMENT "${PE_PYTHON_ENVIRONMENT};PE_BINARY=$<TARGET_FILE:planet-events>")
  add_test(NAME Examples.ThePythonExamplesRun
           COMMAND sh -c "${Python_EXECUTABLE} ${CMAKE_SOURCE_DIR}/examples/events.py >/dev/null && ${Python_EXECUTABLE} ${CMAKE_SOURCE_DIR}/examples/two_searches.py")
  set_tests_properties(Examples.ThePythonExamplesRun PROPERTIES ENVIRONMENT "${PE_PYTHON_ENVIRONMENT}")
  # A package is made of a normal build, not of a sanitized one.
  if(NOT PE_SANITIZE)
    add_test(NAME Install.TheDebianPackageHoldsEverythingAndRunsFromAScratchRoot
             COMMAND ${BASH} ${CMAKE_SOURCE_DIR}/tests/build/deb_test.sh ${CMAKE_BINARY_DIR} ${Python_EXECUTABLE})
  endif()
endif()
