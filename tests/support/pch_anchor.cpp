// The one source of the test programs' shared precompiled headers (see tests/CMakeLists.txt).
