# A precompiled header of Qt and the standard library, shared by the user interface's libraries.
# Measured with g++ 12 (cold, without ccache): a Qt translation unit parses its headers for seconds,
# and loading the header (about 200 MB) saves a fifth to a half of its CPU time. The core's files
# and the test programs' unity batches parse little of theirs, and loading even a header of the
# standard library alone (80 MB) costs them more system time than it saves, so they have none.
# The user interface's libraries compile in unity batches as well, so each batch loads it once.
# A precompiled header is only valid with the compile options it was built with (-fPIC, Qt's
# definitions, the warnings), so a small target of the same kind builds it and each user reuses
# it. Configure with -DORVO_PCH=OFF to check that every file still includes what it uses.
option(ORVO_PCH "Precompile the headers shared by the user interface's libraries" ON)

set(ORVO_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstring> <cwchar> <exception>
    <functional> <iterator> <limits> <map> <memory> <mutex> <optional> <ostream> <set> <sstream>
    <stdexcept> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(ORVO_PCH_QT_HEADERS
    <QString> <QStringList> <QObject> <QWidget> <QApplication> <QDialog> <QLabel> <QPushButton>
    <QLineEdit> <QCheckBox> <QPlainTextEdit> <QVBoxLayout> <QHBoxLayout> <QGroupBox> <QMenu>
    <QStackedWidget> <QDir> <QAbstractItemModel>)

# The empty source the header's own target compiles; written only when missing, so that it never
# rebuilds the header.
set(ORVO_PCH_SOURCE ${PROJECT_BINARY_DIR}/orvo_pch.cpp)
file(CONFIGURE OUTPUT ${ORVO_PCH_SOURCE} CONTENT "// The precompiled header's own translation unit.\n")

# A static library that builds the precompiled header of the headers named, for C++ sources only,
# with our warnings and the libraries whose definitions its users see.
function(orvo_pch_target name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS;LIBRARIES")
    add_library(${name} STATIC ${ORVO_PCH_SOURCE})
    orvo_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    list(TRANSFORM ARG_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE headers)
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Makes each target named reuse the precompiled header built by pch_target.
function(orvo_reuse_pch pch_target)
    if(NOT ORVO_PCH)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM ${pch_target})
    endforeach()
endfunction()
