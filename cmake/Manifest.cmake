# dist-manifest.txt, the list of a release's artifacts (see Dist.cmake):
# one line each, its columns separated by tabs.
set(BIN2DEC_MANIFEST_COLUMNS kind file platform build program launcher processor static detail)

# Sets row_<column> for each column of LINE.
macro(bin2dec_read_manifest_row line)
	string(REPLACE "\t" ";" manifest_fields "${line}")
	set(manifest_index 0)
	foreach(manifest_column IN LISTS BIN2DEC_MANIFEST_COLUMNS)
		list(GET manifest_fields ${manifest_index} row_${manifest_column})
		math(EXPR manifest_index "${manifest_index} + 1")
	endforeach()
endmacro()
