# Run by CPack after the installation into its staging directory, before
# the Debian package is made: the Python module moves from the Python's
# directory under a prefix of one's own (lib/python3.X/dist-packages, as
# make install puts it) to Debian's for packages (lib/python3/dist-packages).
file(GLOB _staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/python3.*/dist-packages/planet_events")
foreach(_module IN LISTS _staged)
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/python3/dist-packages")
  file(RENAME "${_module}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/python3/dist-packages/planet_events")
  get_filename_component(_version_dir "${_module}/../.." ABSOLUTE)
  file(REMOVE_RECURSE "${_version_dir}")
endforeach()
