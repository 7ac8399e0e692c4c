# Copies STORE to OUT when STORE exists, else FALLBACK; OUT keeps its time stamp when nothing
# changed, so the program is only relinked for a new store.
if(STORE AND EXISTS "${STORE}")
  set(source "${STORE}")
else()
  set(source "${FALLBACK}")
endif()
file(COPY_FILE "${source}" "${OUT}" ONLY_IF_DIFFERENT)
