add_xtest(tst_search LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_search.cpp LIBS ruvi-app ruvi-testsupport ruvi-testwidgets ruvi-simlib)
add_xtest(tst_portsettings LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_portsettings.cpp LIBS ruvi-app ruvi-testsupport)
