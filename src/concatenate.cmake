# cmake -DOUTPUT=<file> -DINPUTS=<list> -P concatenate.cmake
# Joins the application logic files into one script, each starting on a fresh line.
file(WRITE ${OUTPUT}.part "")
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME)
  file(READ ${input} text)
  file(APPEND ${OUTPUT}.part "// ---- ${name}\n${text}\n")
endforeach()
file(RENAME ${OUTPUT}.part ${OUTPUT})
