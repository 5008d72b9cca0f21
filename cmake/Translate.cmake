# Translations.  A text that users read in their own language has, in a
# folder po/ beside it, one catalogue per language of BIN2DEC_LANGUAGES
# (Languages.cmake; po/fr.po), made from the English.  The translation is written
# when the build is configured, and only from a catalogue that translates
# every paragraph of the English as it now stands: a paragraph changed or
# added since fails the configure, named, so that a stale translation is
# never shipped.  After a change to the English, bring the catalogue up to
# date with the command the failure gives, translate what it marks fuzzy
# or leaves empty, and drop the marks.

# The manual and the READMEs are translated by po4a; the menu entry and the
# metainfo, whose formats hold every language in one file, by gettext's
# own tools, as desktops translate theirs.  po4a needs gettext.
find_program(BIN2DEC_PO4A_TRANSLATE po4a-translate)
find_program(BIN2DEC_PO4A_UPDATEPO po4a-updatepo)
find_program(BIN2DEC_MSGATTRIB msgattrib)
find_program(BIN2DEC_MSGMERGE msgmerge)
find_program(BIN2DEC_MSGFMT msgfmt)
find_program(BIN2DEC_XGETTEXT xgettext)
if(BIN2DEC_PO4A_TRANSLATE AND BIN2DEC_PO4A_UPDATEPO AND BIN2DEC_MSGATTRIB AND BIN2DEC_MSGMERGE AND
   BIN2DEC_MSGFMT AND BIN2DEC_XGETTEXT)
	set(BIN2DEC_CAN_TRANSLATE ON)
else()
	set(BIN2DEC_CAN_TRANSLATE OFF)
endif()

# The catalogue of LANGUAGE beside MASTER, into VAR.
function(bin2dec_catalogue master language var)
	cmake_path(GET master PARENT_PATH folder)
	set(${var} ${folder}/po/${language}.po PARENT_SCOPE)
endfunction()

# A header field of the catalogue PO (FIELD: value), into VAR; empty when
# it has none.
function(bin2dec_catalogue_header po field var)
	file(STRINGS ${po} line REGEX "^\"${field}: " LIMIT_COUNT 1 ENCODING UTF-8)
	string(REGEX REPLACE "^\"${field}: (.*)\\\\n\"$" "\\1" value "${line}")
	set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The file name of MASTER's translation into LANGUAGE: its catalogue's
# X-File-Name, or DEFAULT with the language before its extension
# (README.txt: README.fr.txt), into VAR.
function(bin2dec_translated_name master language default var)
	bin2dec_catalogue(${master} ${language} po)
	bin2dec_catalogue_header(${po} X-File-Name name)
	if(NOT name)
		string(REGEX REPLACE "^(.*)(\\.[^.]*)$" "\\1.${language}\\2" name ${default})
	endif()
	set(${var} ${name} PARENT_SCOPE)
endfunction()

# What the catalogue PO leaves untranslated of MASTER as it now stands:
# each paragraph or string changed or added since, as msgattrib shows it
# (where it is in MASTER, and its English), into VAR; empty when the
# catalogue is up to date.  MASTER is a text in po4a's FORMAT, or, for
# FORMAT gettext, files that xgettext reads (a menu entry, a metainfo).
function(bin2dec_untranslated format master po var)
	cmake_path(GET master FILENAME name)
	set(work ${CMAKE_CURRENT_BINARY_DIR}/untranslated-${name})
	file(MAKE_DIRECTORY ${work})
	file(COPY_FILE ${po} ${work}/current.po)
	if(format STREQUAL "gettext")
		# A menu entry's name is the program's, in every language.
		execute_process(COMMAND ${BIN2DEC_XGETTEXT} --no-wrap --keyword= --keyword=GenericName
				--keyword=Comment --keyword=Keywords --from-code=UTF-8 -o ${work}/english.pot ${master} ${ARGN}
			RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
		if(NOT failed)
			execute_process(COMMAND ${BIN2DEC_MSGMERGE} --quiet --no-wrap --update ${work}/current.po
					${work}/english.pot
				RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
		endif()
	else()
		execute_process(COMMAND ${BIN2DEC_PO4A_UPDATEPO} -f ${format} -m ${master} -p ${work}/current.po
				-M UTF-8 --msgmerge-opt --no-wrap
			RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
	endif()
	if(failed)
		file(REMOVE_RECURSE ${work})
		message(FATAL_ERROR "${po} could not be brought up to date with ${master} (${failed}):\n${errors}")
	endif()
	# The fuzzy entries (a paragraph changed) and the empty ones (added).
	execute_process(COMMAND ${BIN2DEC_MSGATTRIB} --no-obsolete --no-wrap --only-fuzzy ${work}/current.po
		OUTPUT_VARIABLE fuzzy)
	execute_process(COMMAND ${BIN2DEC_MSGATTRIB} --no-obsolete --no-wrap --untranslated ${work}/current.po
		OUTPUT_VARIABLE empty)
	file(REMOVE_RECURSE ${work})
	set(left "")
	foreach(entries IN ITEMS "${fuzzy}" "${empty}")
		# Every entry but the first, the header, which ends at a blank line.
		string(FIND "${entries}" "\n\n" header_end)
		if(NOT header_end EQUAL -1)
			math(EXPR header_end "${header_end} + 2")
			string(SUBSTRING "${entries}" ${header_end} -1 entries)
			string(APPEND left "${entries}\n")
		endif()
	endforeach()
	set(${var} "${left}" PARENT_SCOPE)
endfunction()

# MASTER, a text in po4a's FORMAT, translated into LANGUAGE by its
# catalogue (bin2dec_catalogue), then its @VARIABLES@ replaced as
# configure_file replaces them, into OUTPUT; FOR_NOTEPAD writes it as
# bin2dec_write_for_notepad does.  Fails the configure, naming each
# paragraph left behind, when the catalogue is not up to date.  Each
# translation is recorded in BIN2DEC_TRANSLATED, FORMAT:LANGUAGE:MASTER,
# for its test (tests/translation_test.cmake).
function(bin2dec_translate format master language output)
	cmake_parse_arguments(PARSE_ARGV 4 arg "FOR_NOTEPAD" "" "")
	bin2dec_catalogue(${master} ${language} po)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${master} ${po})
	bin2dec_untranslated(${format} ${master} ${po} left)
	if(left)
		message(FATAL_ERROR "The ${language} translation of ${master} is behind the English: "
			"bring ${po} up to date (po4a-updatepo -f ${format} -m ${master} -p ${po} -M UTF-8 --msgmerge-opt --no-wrap, "
			"then sed -i '/^\"POT-Creation-Date: /d' ${po}) and translate "
			"these paragraphs, changed or added since:\n${left}")
	endif()
	set_property(GLOBAL APPEND PROPERTY BIN2DEC_TRANSLATED "${format}:${language}:${master}")
	cmake_path(GET output FILENAME name)
	set(translated ${CMAKE_CURRENT_BINARY_DIR}/translate-${language}-${name})
	# What the language's typography adds to the text, such as a manual's
	# requests, beside its catalogue (po/<language>.add), in po4a's
	# addendum format.
	string(REGEX REPLACE "\\.po$" ".add" addendum ${po})
	set(add)
	if(EXISTS ${addendum})
		set(add -a ${addendum})
		set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${addendum})
	endif()
	execute_process(COMMAND ${BIN2DEC_PO4A_TRANSLATE} -f ${format} -m ${master} -p ${po} -l ${translated} ${add}
			-M UTF-8 -L UTF-8 -k 100
		RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
	if(failed OR NOT EXISTS ${translated})
		message(FATAL_ERROR "po4a-translate could not translate ${master} with ${po} (${failed}):\n${errors}")
	endif()
	file(READ ${translated} text)
	file(REMOVE ${translated})
	if(arg_FOR_NOTEPAD)
		bin2dec_write_for_notepad(${output} "${text}")
	else()
		file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
	endif()
endfunction()

# TEXT, its @VARIABLES@ replaced, into OUTPUT as a text that Windows users
# open in Notepad: Windows line ends, and a byte order mark first, since
# Notepad before Windows 10 1903, and wine's, read UTF-8 without one as
# the ANSI code page, and show LF line ends as one line.
function(bin2dec_write_for_notepad output text)
	string(ASCII 239 187 191 mark)
	file(CONFIGURE OUTPUT ${output} CONTENT "${mark}${text}" @ONLY NEWLINE_STYLE CRLF)
endfunction()

# The test layout.NAME: TEXT, a manual (KIND man) or a README (KIND text),
# as its readers see it in LANGUAGE (en for the English), by the rules of
# that language's typography (tests/layout_test.sh); then the options of
# the test that follow (--for-notepad).
function(bin2dec_test_layout name kind text language)
	add_test(NAME layout.${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/layout_test.sh ${kind} ${text}
		--language ${language} --program $<TARGET_FILE:bin2dec> ${ARGN})
	set_tests_properties(layout.${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# The README MASTER (packaging/<system>/README.txt.in), for a zip that
# Windows users may unpack too: README.txt, and its translation into each
# of BIN2DEC_LANGUAGES under its translated name (bin2dec_translated_name),
# each written for Notepad (bin2dec_write_for_notepad), into FOLDER; each
# laid out by its test layout.PREFIX.<name>.  Two catalogues that give
# one name fail the configure, named.  The paths made, into VAR.
function(bin2dec_readmes master folder prefix var)
	file(READ ${master} english)
	bin2dec_write_for_notepad(${folder}/README.txt "${english}")
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${master})
	bin2dec_test_layout(${prefix}.README.txt text ${folder}/README.txt en --for-notepad)
	set(made ${folder}/README.txt)
	set(names README.txt)
	set(whose "the English README")
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		bin2dec_translated_name(${master} ${language} README.txt name)
		bin2dec_catalogue(${master} ${language} po)
		list(FIND names ${name} taken)
		if(NOT taken EQUAL -1)
			list(GET whose ${taken} other)
			message(FATAL_ERROR "${po} names its translation ${name}, as ${other} does: give it a name of its "
				"own in the X-File-Name of its header (by default README.${language}.txt)")
		endif()
		list(APPEND names ${name})
		list(APPEND whose ${po})
		bin2dec_translate(text ${master} ${language} ${folder}/${name} FOR_NOTEPAD)
		bin2dec_test_layout(${prefix}.${name} text ${folder}/${name} ${language} --for-notepad)
		list(APPEND made ${folder}/${name})
	endforeach()
	set(${var} ${made} PARENT_SCOPE)
endfunction()

# The value of KEY in the menu entry ENTRY (Comment, Comment[fr]), into VAR.
function(bin2dec_entry_value entry key var)
	string(REGEX REPLACE "([][])" "\\\\\\1" pattern "${key}")
	file(STRINGS ${entry} line REGEX "^${pattern}=" LIMIT_COUNT 1 ENCODING UTF-8)
	string(REGEX REPLACE "^[^=]*=" "" value "${line}")
	set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The menu entry ENTRY and the metainfo METAINFO (their sources in
# packaging/linux, the metainfo's @VARIABLES@ still to replace), with their
# strings in every language of BIN2DEC_LANGUAGES, into ENTRY_OUTPUT and
# METAINFO_OUTPUT, by gettext's msgfmt.  One catalogue per language holds
# the strings of both, as desktops keep theirs (bin2dec_catalogue, beside
# ENTRY).  Fails the configure, naming each string left behind, when a
# catalogue is not up to date; each translation is recorded in
# BIN2DEC_TRANSLATED, gettext:LANGUAGE:ENTRY:METAINFO (the English metainfo
# as the build makes it), for its test.
function(bin2dec_translate_entries entry metainfo entry_output metainfo_output)
	cmake_path(GET metainfo_output FILENAME name)
	set(english ${CMAKE_CURRENT_BINARY_DIR}/english/${name})
	configure_file(${metainfo} ${english} @ONLY)
	set(work ${CMAKE_CURRENT_BINARY_DIR}/entries)
	file(REMOVE_RECURSE ${work})
	file(MAKE_DIRECTORY ${work})
	string(REPLACE ";" "\n" linguas "${BIN2DEC_LANGUAGES}")
	file(WRITE ${work}/LINGUAS "${linguas}\n")
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		bin2dec_catalogue(${entry} ${language} po)
		set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${entry} ${po})
		bin2dec_untranslated(gettext ${entry} ${po} left ${english})
		if(left)
			message(FATAL_ERROR "The ${language} translation of the menu entry and the metainfo is behind the English: "
				"bring ${po} up to date (xgettext --no-wrap --keyword= --keyword=GenericName --keyword=Comment "
				"--keyword=Keywords -o english.pot ${entry} ${english}, then "
				"msgmerge --no-wrap --update ${po} english.pot, then sed -i '/^\"POT-Creation-Date: /d' ${po}) and translate "
				"these strings, changed or added since:\n${left}")
		endif()
		set_property(GLOBAL APPEND PROPERTY BIN2DEC_TRANSLATED "gettext:${language}:${entry}:${english}")
		file(COPY_FILE ${po} ${work}/${language}.po)
	endforeach()
	# msgfmt knows a metainfo by its name.
	execute_process(COMMAND ${BIN2DEC_MSGFMT} --desktop --template=${entry} -d ${work} -o ${entry_output}
		COMMAND_ERROR_IS_FATAL ANY)
	execute_process(COMMAND ${BIN2DEC_MSGFMT} --xml --template=${english} -d ${work} -o ${work}/${name}
		COMMAND_ERROR_IS_FATAL ANY)
	file(COPY_FILE ${work}/${name} ${metainfo_output})
	file(REMOVE_RECURSE ${work})
endfunction()
