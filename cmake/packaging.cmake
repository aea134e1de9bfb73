# make deb: one Debian package (CPack's DEB generator) of what make install
# installs, under /usr: the program, its manual page and completions, the
# server and its systemd unit, the libraries and header, the Python module.
install(FILES packaging/planet-events-serve.service DESTINATION lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME planet-events)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "planet-events developers <planet-events@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "when the planets, the Sun and the Moon rise, culminate and set")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Risings, culminations and settings of the Sun, the Moon and the planets,
twilights, the Moon's phases and the night's sky for a site: a program
(the classic console dialog and batch runs to tables, CSV, JSON,
iCalendar and charts), a web page and JSON service with its systemd unit
(planet-events-serve, on the loopback), a C++ library (libplanet-events,
pkg-config and CMake package) and a Python module (import planet_events).")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/planet-events")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The shared libraries' packages found by dpkg-shlibdeps (dpkg-dev), and
# what the program reads at run time: the zones, Debian's Python.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata")
if(PE_PYTHON)
  # The module is built for one version of the interpreter.
  math(EXPR PE_PYTHON_NEXT "${Python_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), "
         "python3 (<< ${Python_VERSION_MAJOR}.${PE_PYTHON_NEXT})")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_layout.cmake)
include(CPack)
