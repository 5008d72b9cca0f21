# deb: a Debian package of the platform's program (package.cmake); the
# package of this machine's own platform is also installed and opened
# from a desktop's menu.
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

function(bin2dec_deb platform out)
	bin2dec_package(DEB deb ${platform} file)
	if(platform STREQUAL BIN2DEC_THIS_PLATFORM)
		add_test(NAME desktop.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/desktop_test.sh
			${BIN2DEC_DIST_DIR}/${file})
	endif()
	set(${out} ${file} PARENT_SCOPE)
endfunction()
