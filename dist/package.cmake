# The Debian packages, one for each kind of host:
#   ruvi      the window, for the technician's desktop
#   ruvi-cli  ruvi-cli and the simulator ruvi-sim, with the log's systemd unit: no Qt Widgets,
#             Gui or chart library, for a headless box
#   cmake --build build --target package    (or cpack in build/), then
#   sudo apt install ./build/ruvi_*.deb ./build/ruvi-cli_*.deb
# Their dependencies are the Debian packages of the shared libraries each one's programs link, as
# dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvi)
set(CPACK_PACKAGE_VENDOR "Quillmarsh Instruments Ltd.")
set(CPACK_PACKAGE_CONTACT "Quillmarsh Instruments Ltd. <support@example.com>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ruvi ruvi-cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUVI_PACKAGE_NAME ruvi)
set(CPACK_COMPONENT_RUVI_DESCRIPTION
  "configuration and monitoring tool for RUVI humidity transmitters
A desktop tool for the technician who installs and services RUVI
temperature and humidity transmitters on an RS-485 line with Modbus RTU:
it scans a serial port for transmitters, shows a transmitter's live
readings and a chart of its two output channels, records them to CSV
files, and reads and changes its settings.")
set(CPACK_DEBIAN_RUVI_PACKAGE_SECTION science)
# The face that stands in for Segoe UI at about its width; the command line tools beside it.
set(CPACK_DEBIAN_RUVI_PACKAGE_RECOMMENDS "fonts-liberation, ruvi-cli")

set(CPACK_DEBIAN_RUVI-CLI_PACKAGE_NAME ruvi-cli)
set(CPACK_COMPONENT_RUVI-CLI_DESCRIPTION
  "command line tools and logging service for RUVI humidity transmitters
ruvi-cli finds RUVI temperature and humidity transmitters on an RS-485
line with Modbus RTU, reads them, changes their settings and logs many of
them to CSV files, an MQTT broker (with Home Assistant discovery) and a
Prometheus endpoint, also as a systemd service (ruvi-log@.service).
.
The package also holds ruvi-sim, simulated transmitters on a
pseudo-terminal for trying the tools without hardware.")
set(CPACK_DEBIAN_RUVI-CLI_PACKAGE_SECTION science)
# The programs were in the one package ruvi before.
set(CPACK_DEBIAN_RUVI-CLI_PACKAGE_REPLACES "ruvi (<= 3.0.1)")

set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
