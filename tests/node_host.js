// Runs a program built for the web host under node, as a terminal-less
// page would: what it reads is standard input, what it writes goes to
// standard output and error, and its closing wait, with no one to press a
// key on a pipe or a file, returns at once.  The exit status is the one
// its main returns.
// Usage: node node_host.js PROGRAM.js < input
'use strict';
const fs = require('fs');
const path = require('path');

const program = path.resolve(process.argv[2]);

// One read of standard input, of at most `size` bytes: none at its end.
function readInput(size) {
	const buffer = Buffer.alloc(size);
	for (;;) {
		try {
			return buffer.subarray(0, fs.readSync(0, buffer, 0, size, null));
		} catch (error) {
			if (error.code === 'EAGAIN')
				continue;
			if (error.code === 'EOF')
				return buffer.subarray(0, 0);
			throw error;
		}
	}
}

// One key, when standard input is a terminal.
function waitForKey(hint) {
	if (!process.stdin.isTTY)
		return Promise.resolve();
	process.stdout.write(hint);
	process.stdin.setRawMode(true);
	return new Promise((resolve) => process.stdin.once('data', () => {
		process.stdin.setRawMode(false);
		process.stdin.pause();
		process.stdout.write('\n');
		resolve();
	}));
}

require(program)({
	// node has a fetch() that takes no file names: the module is given
	// its bytes.
	wasmBinary: fs.readFileSync(program.replace(/\.js$/, '.wasm')),
	print: (line) => fs.writeSync(1, line + '\n'),
	printErr: (line) => fs.writeSync(2, line + '\n'),
	readInput: async (size) => readInput(size),
	waitForKey,
}).then((module) => module.ccall('main', 'number', [], [], {async: true}))
	.then((status) => {
		process.exitCode = status;
	});
