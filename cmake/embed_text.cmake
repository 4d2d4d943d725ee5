# Writes a C++ source defining string views that hold the text of files, so
# that a program carries them in itself. Called at build time with
#   -DOUTPUT=file.cpp -DHEADER=dir/header.h -DNAMESPACE=ns -DNAMES=a|b -DFILES=a.txt|b.txt
string(REPLACE "|" ";" NAMES "${NAMES}")
string(REPLACE "|" ";" FILES "${FILES}")
set(source "// Made at build time from ${NAMES}; edit those files instead.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(name file IN ZIP_LISTS NAMES FILES)
  file(READ ${file} text)
  if(text MATCHES "\\)embedded\"")
    message(FATAL_ERROR "${file} holds the raw-string end )embedded\"")
  endif()
  string(APPEND source "\nconst std::string_view ${name} = R\"embedded(${text})embedded\";\n")
endforeach()
string(APPEND source "\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
