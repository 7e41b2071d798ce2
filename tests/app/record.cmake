add_xtest(tst_recordlog LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordlog.cpp LIBS ruvi-record)
# The record's files under a comma-decimal locale, with the application object created.
add_xtest(tst_recordfiles LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordfiles.cpp
  LIBS ruvi-record ruvi-testsupport Qt::Widgets)
# The window's record keeping, with the user's answers given by the test.
add_xtest(tst_recordkeeper LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordkeeper.cpp LIBS ruvi-record)
# The journal's syncs on storage slow to sync, off the window's thread.
add_xtest(tst_journalsync LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_journalsync.cpp LIBS ruvi-record)
