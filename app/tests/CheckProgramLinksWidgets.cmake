# Fails unless the program needs libWidgets.so at load time.
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed OR NOT headers MATCHES "NEEDED +libWidgets\\.so")
  message(FATAL_ERROR "${PROGRAM} does not link libWidgets.so")
endif()
