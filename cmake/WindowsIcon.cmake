# The Windows icon, made from the one SVG at the sizes Windows shows, with
# rsvg-convert (librsvg2-bin) and icotool (icoutils).  Sets BIN2DEC_ICON to
# the .ico, made by the target bin2dec_icon; to nothing, with a note, when
# the tools are missing, and the program then has no icon.
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
set(BIN2DEC_ICON)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
	message(STATUS "No rsvg-convert or icotool (librsvg2-bin, icoutils): no Windows icon")
	return()
endif()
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
