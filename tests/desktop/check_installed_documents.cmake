# SPDX-License-Identifier: GPL-3.0-or-later
# What the installed tree says about the program, checked against itself:
# every manual page in its language and with the one release date the
# metainfo and the changelog give, the metainfo naming every installed
# program, and curve files known as a file type the desktop file opens.
#
#   cmake -DROOT=<installed root> -DAPP_ID=<id> -DRELEASE_DATE=<yyyy-mm-dd>
#         -DVERSION=<version> -P check_installed_documents.cmake
foreach(variable ROOT APP_ID RELEASE_DATE VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_installed_documents.cmake needs -D${variable}=...")
  endif()
endforeach()
set(share ${ROOT}/usr/share)
set(failures "")
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

function(read_gzipped path out)
  execute_process(COMMAND gzip -dc ${path} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${path} is no gzip file")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Each program has an English page in man1 and a Russian one in ru/man1; a
# page's heading gives the release date and version, its text the language.
foreach(program magcirc magcirc-solve)
  string(TOUPPER ${program} title)
  foreach(language en ru)
    if(language STREQUAL "en")
      set(page ${share}/man/man1/${program}.1.gz)
      set(section "User Commands")
      set(language_word "\n\\.SH NAME\n")
    else()
      set(page ${share}/man/ru/man1/${program}.1.gz)
      set(section "Команды пользователя")
      set(language_word "\n\\.SH ИМЯ\n")
    endif()
    read_gzipped(${page} text)
    set(heading ".TH ${title} 1 \"${RELEASE_DATE}\" \"magcirc ${VERSION}\" \"${section}\"")
    string(FIND "${text}" "${heading}" at)
    if(at EQUAL -1)
      fail("${page}: no heading ${heading}")
    endif()
    if(NOT text MATCHES "${language_word}")
      fail("${page}: not in its language")
    endif()
  endforeach()
endforeach()

# A curve holds 0 to 20 points, as the point count edit takes them.
read_gzipped(${share}/man/man1/magcirc.1.gz english)
read_gzipped(${share}/man/ru/man1/magcirc.1.gz russian)
if(NOT english MATCHES "0 to 20\npoints" OR NOT russian MATCHES "от 0 до 20 точек")
  fail("the manual pages of magcirc do not say that a curve has 0 to 20 points")
endif()

read_gzipped(${share}/doc/magcirc/changelog.gz changelog)
execute_process(COMMAND date -u -R -d "${RELEASE_DATE} 12:00" OUTPUT_VARIABLE rfc2822
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(FIND "${changelog}" ">  ${rfc2822}\n" dated)
if(NOT changelog MATCHES "^magcirc \\(${VERSION}\\) " OR dated EQUAL -1)
  fail("the changelog's entry is not this version on the release date:\n${changelog}")
endif()

file(READ ${share}/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\"/>")
  fail("the metainfo's release is not ${VERSION} of ${RELEASE_DATE}")
endif()
file(GLOB programs RELATIVE ${ROOT}/usr/bin ${ROOT}/usr/bin/*)
foreach(program IN LISTS programs)
  if(NOT metainfo MATCHES "<binary>${program}</binary>")
    fail("the metainfo does not provide ${program}")
  endif()
endforeach()

# The file type: the shared MIME database built from the installed
# definition knows *.kns, and the desktop file opens that type.
set(mime_root ${ROOT}/../mime-database)
file(REMOVE_RECURSE ${mime_root})
file(COPY ${share}/mime/packages DESTINATION ${mime_root})
# (It notes on stderr that the scratch folder is outside the search path.)
execute_process(COMMAND update-mime-database ${mime_root} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("update-mime-database refuses the definition: ${errors}")
endif()
file(READ ${mime_root}/globs2 globs)
if(NOT globs MATCHES "application/x-magcirc-curve:\\*\\.kns")
  fail("the MIME database does not give *.kns a type:\n${globs}")
endif()
file(READ ${mime_root}/packages/${APP_ID}.xml definition)
if(NOT definition MATCHES "<comment>[^<]+</comment>" OR NOT definition MATCHES "<comment xml:lang=\"ru\">[^<]+</comment>")
  fail("the MIME type has no English and Russian description")
endif()
file(READ ${share}/applications/${APP_ID}.desktop desktop)
if(NOT desktop MATCHES "\nMimeType=application/x-magcirc-curve;\n" OR NOT desktop MATCHES "\nExec=magcirc %f\n")
  fail("the desktop file does not open curve files")
endif()

if(failures)
  message(FATAL_ERROR "the installed documents disagree:${failures}")
endif()
