// bin2dec: reads the eight digits of a binary number, leftmost first, and
// shows its decimal value.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iostream>

#include "host.hpp"
#include "input.hpp"

static std::int32_t nombre;
static std::int32_t bit0, bit1, bit2, bit3, bit4, bit5, bit6, bit7;

// errno of the first output that could not be written; later calls
// (even successful ones) may overwrite errno before it is reported.
static int write_error;

// Formatted extraction stores the nearest limit when a number overflows,
// but a cell keeps its 0 whenever its read fails: take the value only on
// success.  Once a read fails the stream stays failed and later reads take
// nothing.  The web build names lire, as it names main, among the
// functions that may wait on the page (cmake/hosts/web.cmake): a new name
// goes there too.
static void lire(std::int32_t &cell)
{
	std::int32_t value = 0;
	if (std::cin >> value)
		cell = value;
}

template <typename T>
static void ecrire(const T &line)
{
	errno = 0;
	std::cout << line << std::endl;
	if (!std::cout && write_error == 0)
		write_error = errno != 0 ? errno : EIO;
}

// A run that could not read all its input, or write all its output, must
// not look like a success: one line on the error stream says why.
static int report(const char *what, int error)
{
	if (error == 0)
		return 0;
	std::cerr << "bin2dec: " << what << " error: " << std::strerror(error) << std::endl;
	return 1;
}

int main()
{
	std::cin.rdbuf(standard_input());

	ecrire("enter les nombres binaires un a un en partant de la gauche(0<nombre<1)");

	lire(bit7);
	lire(bit6);
	lire(bit5);
	lire(bit4);
	lire(bit3);
	lire(bit2);
	lire(bit1);
	lire(bit0);

	// Any integer may stand in a cell, so the sum wraps modulo 2^32;
	// unsigned arithmetic makes that wrap well defined.
	std::uint32_t somme = static_cast<std::uint32_t>(bit7);
	for (std::int32_t bit : {bit6, bit5, bit4, bit3, bit2, bit1, bit0})
		// cppcheck-suppress useStlAlgorithm ; doubling and adding reads plainer
		somme = 2U * somme + static_cast<std::uint32_t>(bit);
	nombre = static_cast<std::int32_t>(somme);

	ecrire("le nombre decimal vaut:");
	ecrire(nombre);

	host_pause();

	const int read_status = report("read", standard_input_error());
	const int write_status = report("write", write_error);
	return read_status | write_status;
}
