add_xtest(tst_recordlog LABEL app SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recordlog.cpp LIBS ruvi-record)
