# Writes the aliases the city file's build kept (TEXT) into the program's header (OUTPUT) from
# its template: cmake -DTEXT=... -DOUTPUT=... -DTEMPLATE=... -P EmbedAliases.cmake. The header
# is rewritten only when the aliases change, so a new build of the same data compiles nothing.
file(READ ${TEXT} TLV_ALIASES_TEXT)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
