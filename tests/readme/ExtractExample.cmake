# Writes the C++ block under README's "Reusing the nozzle control" to OUTPUT,
# as a reader would copy it, so that the build compiles what the page shows.
#   cmake -DREADME=README.md -DOUTPUT=example.cpp -P ExtractExample.cmake
file(READ "${README}" Text)
string(FIND "${Text}" "\n## Reusing the nozzle control\n" Section)
if(Section EQUAL -1)
    message(FATAL_ERROR "${README} has no section \"Reusing the nozzle control\"")
endif()
string(SUBSTRING "${Text}" ${Section} -1 Text)
string(FIND "${Text}" "\n```cpp\n" Start)
if(Start EQUAL -1)
    message(FATAL_ERROR "the section \"Reusing the nozzle control\" of ${README} has no C++ block")
endif()
math(EXPR Start "${Start} + 8")
string(SUBSTRING "${Text}" ${Start} -1 Text)
string(FIND "${Text}" "\n```\n" End)
math(EXPR End "${End} + 1")
string(SUBSTRING "${Text}" 0 ${End} Code)
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${Code}" @ONLY)
