add_xtest(tst_plottime LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plottime.cpp LIBS ruvi-plot)
add_xtest(tst_plotchart LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plotchart.cpp LIBS ruvi-plot ruvi-testsupport)
add_xtest(tst_charttools LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_charttools.cpp LIBS ruvi-liverig)
