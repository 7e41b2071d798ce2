# The live view, the worker's control and the Apply buttons, against the in-process simulator.
add_library(ruvi-liverig STATIC ${CMAKE_CURRENT_LIST_DIR}/liverig.cpp)
target_include_directories(ruvi-liverig PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ruvi-liverig PUBLIC ruvi-connectrig)
add_xtest(tst_live LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_live.cpp LIBS ruvi-liverig)
add_xtest(tst_worker LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_worker.cpp LIBS ruvi-liverig)
add_xtest(tst_apply LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_apply.cpp LIBS ruvi-liverig)
add_xtest(tst_fields LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fields.cpp LIBS ruvi-liverig)
add_xtest(tst_linkhealth LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linkhealth.cpp LIBS ruvi-liverig)
add_xtest(tst_linemonitor LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linemonitor.cpp LIBS ruvi-liverig)
# The record through the window under a comma-decimal locale: journal, saves, questions, export,
# full disks and recovery.
add_xtest(tst_recordflow LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordflow.cpp LIBS ruvi-liverig)
# The window's export and ruvi-cli's --csv under one header, over every product type and mode.
add_xtest(tst_recordcolumns LABEL e2e SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordcolumns.cpp
  LIBS ruvi-liverig ruvi-clirig)
add_xtest(tst_profiles LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_profiles.cpp LIBS ruvi-liverig)
add_xtest(tst_lineoverview LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lineoverview.cpp LIBS ruvi-liverig)
add_xtest(tst_serverline LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serverline.cpp LIBS ruvi-app)
# The overview's Apply configuration... to several transmitters, with the summary.
add_xtest(tst_batchapply LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_batchapply.cpp LIBS ruvi-liverig)
# The overview's Log to folder...: the files of ruvi-cli log --csv, whole after a kill.
add_xtest(tst_overviewlog LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_overviewlog.cpp LIBS ruvi-liverig ruvi-clirig)
