#ifndef BIN2DEC_HOST_PAUSE_HPP
#define BIN2DEC_HOST_PAUSE_HPP

// Holds the console open until the user presses a key, as the host's
// "pause" command does.  Whatever happens, the program goes on afterwards.
void host_pause();

#endif
