function(bin2dec_page_file platform out)
	set(${out} bin2dec-${PROJECT_VERSION}-${platform}.zip PARENT_SCOPE)
endfunction()
