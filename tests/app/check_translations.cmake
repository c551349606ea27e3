# Reads the window's sources into a copy of the English translation file, as lupdate would for
# the real one, and fails when a text has no English yet (unfinished) or the file keeps one the
# sources no longer have (vanished, obsolete): run the zelkapp_lupdate target and translate.
file(COPY_FILE ${TS} ${OUT})
execute_process(COMMAND ${LUPDATE} -silent -locations none ${SOURCES} -ts ${OUT}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lupdate failed on ${SOURCES}")
endif()
file(READ ${OUT} content)
foreach(mark unfinished vanished obsolete)
  string(FIND "${content}" "type=\"${mark}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${TS}: an entry is ${mark}; run the zelkapp_lupdate target and give "
                        "each new text its English")
  endif()
endforeach()
