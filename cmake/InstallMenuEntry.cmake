# Run by `cmake --install` (see Install.cmake): writes the menu entry for the prefix installed into and
# installs it through file(INSTALL), so the install manifest lists it. Given reravi_template, reravi_bindir,
# reravi_datadir and reravi_staging (a folder of the build).
if(IS_ABSOLUTE "${reravi_bindir}")
    set(reravi_program "${reravi_bindir}/reravi")
else()
    set(reravi_program "${CMAKE_INSTALL_PREFIX}/${reravi_bindir}/reravi")
endif()
if(IS_ABSOLUTE "${reravi_datadir}")
    set(reravi_applications "${reravi_datadir}/applications")
else()
    set(reravi_applications "${CMAKE_INSTALL_PREFIX}/${reravi_datadir}/applications")
endif()

# Exec= takes a path with spaces or other reserved characters in double quotes, with " ` $ \ escaped by a
# backslash; the value as a whole then doubles every backslash, and a % is written %%.
set(reravi_exec "${reravi_program}")
if(reravi_exec MATCHES "[^-A-Za-z0-9_./+,@:=]")
    string(REPLACE "\\" "\\\\" reravi_exec "${reravi_exec}")
    string(REPLACE "\"" "\\\"" reravi_exec "${reravi_exec}")
    string(REPLACE "`" "\\`" reravi_exec "${reravi_exec}")
    string(REPLACE "$" "\\$" reravi_exec "${reravi_exec}")
    set(reravi_exec "\"${reravi_exec}\"")
    string(REPLACE "\\" "\\\\" reravi_exec "${reravi_exec}")
endif()
string(REPLACE "%" "%%" reravi_exec "${reravi_exec}")

file(READ "${reravi_template}" reravi_entry)
string(REPLACE "@RERAVI_EXECUTABLE@" "${reravi_exec}" reravi_entry "${reravi_entry}")
# One staging folder per destination, so that installs into two prefixes at once do not share a file.
string(MD5 reravi_key "$ENV{DESTDIR}${reravi_applications}")
file(WRITE "${reravi_staging}/${reravi_key}/reravi.desktop" "${reravi_entry}")
file(INSTALL DESTINATION "${reravi_applications}" TYPE FILE FILES "${reravi_staging}/${reravi_key}/reravi.desktop")
