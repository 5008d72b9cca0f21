/*
 * The floor for one conversion: a bare C program that makes the same three
 * writes and one read as bin2dec, with raw system calls and no stream
 * library. Whatever it costs is the price of starting a process at all.
 * PROMPT and LABEL are the program's, from tests/dialogue.txt (run.sh).
 */
#include <unistd.h>

static void say(const char *text, size_t length)
{
	if (write(STDOUT_FILENO, text, length) < 0)
		_exit(1);
}

int main(void)
{
	static const char prompt[] = PROMPT "\n";
	static const char label[] = LABEL "\n";
	char input[256], value[16];
	unsigned sum = 0;
	ssize_t n, i;
	int digits = 0, at = sizeof value;

	say(prompt, sizeof prompt - 1);
	n = read(STDIN_FILENO, input, sizeof input);
	for (i = 0; i < n && digits < 8; i++)
		if (input[i] == '0' || input[i] == '1') {
			sum = 2 * sum + (unsigned)(input[i] - '0');
			digits++;
		}
	value[--at] = '\n';
	do
		value[--at] = (char)('0' + sum % 10);
	while ((sum /= 10) != 0);
	say(label, sizeof label - 1);
	say(value + at, sizeof value - (size_t)at);
	return 0;
}
