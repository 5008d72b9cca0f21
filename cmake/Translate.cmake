# Translations.  A text that users read in their own language has, in a
# folder po/ beside it, one catalogue per language (po/fr.po), made from
# the English by po4a as Debian's manuals are.  The translation is written
# when the build is configured, and only from a catalogue that translates
# every paragraph of the English as it now stands: a paragraph changed or
# added since fails the configure, named, so that a stale translation is
# never shipped.  After a change to the English, bring the catalogue up to
# date with the command the failure gives, translate what it marks fuzzy
# or leaves empty, and drop the marks.

find_program(BIN2DEC_PO4A_TRANSLATE po4a-translate)
find_program(BIN2DEC_PO4A_UPDATEPO po4a-updatepo)
find_program(BIN2DEC_MSGATTRIB msgattrib)
if(BIN2DEC_PO4A_TRANSLATE AND BIN2DEC_PO4A_UPDATEPO AND BIN2DEC_MSGATTRIB)
	set(BIN2DEC_CAN_TRANSLATE ON)
else()
	set(BIN2DEC_CAN_TRANSLATE OFF)
endif()

# The catalogue of LANGUAGE beside MASTER, into VAR.
function(bin2dec_catalogue master language var)
	cmake_path(GET master PARENT_PATH folder)
	set(${var} ${folder}/po/${language}.po PARENT_SCOPE)
endfunction()

# What the catalogue PO leaves untranslated of MASTER, a text in po4a's
# FORMAT, as it now stands: each paragraph changed or added since, as
# msgattrib shows it (where it is in MASTER, and its English), into VAR;
# empty when the catalogue is up to date.
function(bin2dec_untranslated format master po var)
	cmake_path(GET master FILENAME name)
	set(work ${CMAKE_CURRENT_BINARY_DIR}/untranslated-${name})
	file(MAKE_DIRECTORY ${work})
	file(COPY_FILE ${po} ${work}/current.po)
	execute_process(COMMAND ${BIN2DEC_PO4A_UPDATEPO} -f ${format} -m ${master} -p ${work}/current.po
			-M UTF-8 --msgmerge-opt --no-wrap
		RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
	if(failed)
		file(REMOVE_RECURSE ${work})
		message(FATAL_ERROR "po4a-updatepo could not read ${master} with ${po} (${failed}):\n${errors}")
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
# configure_file replaces them, into OUTPUT, with the options of
# file(CONFIGURE) that follow; BYTE_ORDER_MARK puts one first, for the
# Notepads that read UTF-8 without one as another encoding.  Fails the
# configure, naming each paragraph left behind, when the catalogue is not
# up to date.  Each translation is recorded in BIN2DEC_TRANSLATED,
# FORMAT:LANGUAGE:MASTER, for its test (tests/translation_test.cmake).
function(bin2dec_translate format master language output)
	cmake_parse_arguments(PARSE_ARGV 4 arg "BYTE_ORDER_MARK" "" "")
	bin2dec_catalogue(${master} ${language} po)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${master} ${po})
	bin2dec_untranslated(${format} ${master} ${po} left)
	if(left)
		message(FATAL_ERROR "The ${language} translation of ${master} is behind the English: "
			"bring ${po} up to date (po4a-updatepo -f ${format} -m ${master} -p ${po} -M UTF-8 --msgmerge-opt --no-wrap) and translate "
			"these paragraphs, changed or added since:\n${left}")
	endif()
	set_property(GLOBAL APPEND PROPERTY BIN2DEC_TRANSLATED "${format}:${language}:${master}")
	cmake_path(GET output FILENAME name)
	set(translated ${CMAKE_CURRENT_BINARY_DIR}/translate-${language}-${name})
	execute_process(COMMAND ${BIN2DEC_PO4A_TRANSLATE} -f ${format} -m ${master} -p ${po} -l ${translated}
			-M UTF-8 -L UTF-8 -k 100
		RESULT_VARIABLE failed OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
	if(failed OR NOT EXISTS ${translated})
		message(FATAL_ERROR "po4a-translate could not translate ${master} with ${po} (${failed}):\n${errors}")
	endif()
	file(READ ${translated} text)
	file(REMOVE ${translated})
	if(arg_BYTE_ORDER_MARK)
		string(ASCII 239 187 191 mark)
		string(PREPEND text "${mark}")
	endif()
	file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY ${arg_UNPARSED_ARGUMENTS})
endfunction()

# The test layout.NAME: TEXT, a manual (KIND man) or a README (KIND text),
# as its readers see it (tests/layout_test.sh), in LANGUAGE (en for the
# English), with the rules of that language's typography; then the
# options of the test that follow (--byte-order-mark).
function(bin2dec_test_layout name kind text language)
	set(options ${ARGN})
	if(language STREQUAL "fr")
		list(APPEND options --spaced-punctuation)
	endif()
	add_test(NAME layout.${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/layout_test.sh ${kind} ${text} ${options})
	set_tests_properties(layout.${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
