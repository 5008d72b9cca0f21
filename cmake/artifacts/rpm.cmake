# rpm: an RPM package of the platform's program (package.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

function(bin2dec_rpm platform out)
	bin2dec_package(RPM rpm ${platform} file)
	set(${out} ${file} PARENT_SCOPE)
endfunction()
