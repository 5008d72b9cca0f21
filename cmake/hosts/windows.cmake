# The Windows host: standard input read through the C runtime, the command
# processor's own pause (host_windows.cpp), and what Windows shows of the
# program: its icon and version resource.
enable_language(RC)
target_sources(bin2dec PRIVATE src/host_windows.cpp)

if(BIN2DEC_STATIC_RUNTIME)
	# A console program is copied around on Windows: it must not need the
	# compiler's DLLs.
	target_link_options(bin2dec PRIVATE -static)
endif()
if(BIN2DEC_RELEASE)
	# No link time in the executable's header, and no debugging sections:
	# they would only make the download larger.
	target_link_options(bin2dec PRIVATE LINKER:--no-insert-timestamp -s)
endif()

# The icon, made from the one SVG at the sizes Windows shows, with
# rsvg-convert (librsvg2-bin) and icotool (icoutils); without them, with a
# note, the program has no icon.  BIN2DEC_ICON is the .ico, made by the
# target bin2dec_icon.
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
set(BIN2DEC_ICON)
set(BIN2DEC_ICON_RESOURCE)
if(RSVG_CONVERT AND ICOTOOL)
	set(svg ${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg)
	set(folder ${CMAKE_BINARY_DIR}/icon)
	set(pngs)
	set(icotool_pngs)
	foreach(size 16 32 48 256)
		set(png ${folder}/bin2dec-${size}.png)
		add_custom_command(OUTPUT ${png}
			COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
			COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
			DEPENDS ${svg}
			VERBATIM)
		list(APPEND pngs ${png})
		if(size EQUAL 256)
			# Stored as PNG, as Windows expects at that size.
			list(APPEND icotool_pngs --raw=${png})
		else()
			list(APPEND icotool_pngs ${png})
		endif()
	endforeach()
	set(BIN2DEC_ICON ${folder}/bin2dec.ico)
	add_custom_command(OUTPUT ${BIN2DEC_ICON}
		COMMAND ${ICOTOOL} -c -o ${BIN2DEC_ICON} ${icotool_pngs}
		DEPENDS ${pngs}
		VERBATIM)
	add_custom_target(bin2dec_icon DEPENDS ${BIN2DEC_ICON})
	add_dependencies(bin2dec bin2dec_icon)
	set_property(GLOBAL APPEND PROPERTY BIN2DEC_MADE ${BIN2DEC_ICON})
	set(BIN2DEC_ICON_RESOURCE "1 ICON \"${BIN2DEC_ICON}\"")
else()
	message(STATUS "No rsvg-convert or icotool (librsvg2-bin, icoutils): no Windows icon")
endif()
configure_file(packaging/windows/bin2dec.rc.in bin2dec.rc @ONLY)
target_sources(bin2dec PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/bin2dec.rc PROPERTIES OBJECT_DEPENDS "${BIN2DEC_ICON}")
