# The Debian package of the programs and the desktop's files:
#   cmake --build build --target package    (or cpack in build/), then
#   sudo apt install ./build/ruvi_*.deb
# Its dependencies are the Debian packages of the shared libraries the programs link, as
# dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvi)
set(CPACK_PACKAGE_VENDOR "Quillmarsh Instruments Ltd.")
set(CPACK_PACKAGE_CONTACT "Quillmarsh Instruments Ltd. <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and monitoring tool for RUVI humidity transmitters")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop tool for the technician who installs and services RUVI
temperature and humidity transmitters on an RS-485 line with Modbus RTU:
it scans a serial port for transmitters, shows a transmitter's live
readings and a chart of its two output channels, records them to CSV
files, and reads and changes its settings. The package also holds
ruvi-sim, simulated transmitters on a pseudo-terminal for trying the
program without hardware.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face that stands in for Segoe UI at about its width.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
