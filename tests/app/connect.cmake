# The connection sequence and the page loaders, against the simulator and scripted devices.
add_library(ruvi-connectrig STATIC ${CMAKE_CURRENT_LIST_DIR}/connectrig.cpp)
target_link_libraries(ruvi-connectrig PUBLIC ruvi-app ruvi-simlib ruvi-testsupport ruvi-testwidgets Qt::Test)
add_xtest(tst_connect LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_connect.cpp LIBS ruvi-connectrig)
add_xtest(tst_connect_wire LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_connect_wire.cpp LIBS ruvi-connectrig)
add_xtest(tst_pages LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pages.cpp LIBS ruvi-connectrig)
add_xtest(tst_lineoptions LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lineoptions.cpp LIBS ruvi-connectrig)
