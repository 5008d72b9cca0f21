// The page's side of bin2dec: a terminal (xterm.js) that keeps a line of
// input as a terminal in line mode does, the program (bin2dec.js) run in
// it, and run again on Enter once it has ended.
'use strict';
(function () {
	const ended = 'Le programme est terminé. Appuyez sur Entrée pour le relancer.';
	const tab = 8;

	// The program is fetched and compiled while the terminal is set up.
	const compiled = compile();

	const element = document.getElementById('terminal');
	const terminal = new Terminal({screenReaderMode: true, cursorBlink: true, rows: 24});

	// As many columns as the page is wide: on a phone the prompt wraps,
	// it is not cut.
	const cell = document.createElement('span');
	cell.style.cssText = 'position: absolute; visibility: hidden; white-space: pre';
	cell.style.fontFamily = terminal.options.fontFamily;
	cell.style.fontSize = terminal.options.fontSize + 'px';
	cell.textContent = 'M'.repeat(50);
	function fit() {
		document.body.appendChild(cell);
		const cellWidth = cell.getBoundingClientRect().width / 50;
		cell.remove();
		const width = element.clientWidth - 16;
		const columns = Math.max(20, Math.floor(width / cellWidth));
		if (columns !== terminal.cols)
			terminal.resize(columns, terminal.rows);
	}
	fit();
	terminal.open(element);
	window.addEventListener('resize', fit);
	terminal.focus();

	// What has been handed to the program and not read yet: bytes, and
	// null for an end of input.  The line being typed is not handed over
	// until Enter or Ctrl-D.
	const encoder = new TextEncoder();
	let pending = [];
	let line = [];
	let lineStart = 0; // the column the line began at
	let reader = null; // the program's read, waiting for input
	let keyWait = null; // the program's closing wait
	let running = false;

	function handOver(text) {
		pending.push(text === null ? null : encoder.encode(text));
		deliver();
	}

	function deliver() {
		if (reader === null || pending.length === 0)
			return;
		const {size, resolve} = reader;
		reader = null;
		const first = pending[0];
		if (first === null || first.length <= size) {
			pending.shift();
			resolve(first === null ? new Uint8Array(0) : first);
		} else {
			pending[0] = first.subarray(size);
			resolve(first.subarray(0, size));
		}
	}

	function readInput(size) {
		return new Promise((resolve) => {
			reader = {size, resolve};
			deliver();
		});
	}

	function columnAfter(characters) {
		let column = lineStart;
		for (const c of characters)
			column = c === '\t' ? (Math.floor(column / tab) + 1) * tab : column + 1;
		return column;
	}

	function type(c) {
		if (line.length === 0)
			lineStart = terminal.buffer.active.cursorX;
		line.push(c);
		terminal.write(c);
	}

	function erase() {
		if (line.length === 0)
			return;
		const width = columnAfter(line) - columnAfter(line.slice(0, -1));
		line.pop();
		terminal.write('\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width));
	}

	// An escape sequence is a key that types nothing (an arrow, a function
	// key): the index just after it.
	function skipEscape(characters, i) {
		let j = i + 1;
		if (characters[j] === '[' || characters[j] === 'O') {
			const ss3 = characters[j] === 'O';
			j++;
			if (ss3)
				return j + 1;
			while (j < characters.length && !/[@-~]/.test(characters[j]))
				j++;
			return j + 1;
		}
		return j + 1;
	}

	function edit(data) {
		const characters = Array.from(data);
		let previous = '';
		for (let i = 0; i < characters.length;) {
			const c = characters[i];
			if (c === '\x1b') {
				i = skipEscape(characters, i);
				previous = c;
				continue;
			}
			i++;
			if (c === '\r' || (c === '\n' && previous !== '\r')) {
				terminal.write('\r\n');
				handOver(line.join('') + '\n');
				line = [];
			} else if (c === '\x7f' || c === '\b') {
				erase();
			} else if (c === '\x04') {
				// At the start of a line, the end of input; elsewhere, what
				// is typed so far, handed over as it is.
				handOver(line.length === 0 ? null : line.join(''));
				line = [];
			} else if (c === '\t' || c >= ' ') {
				type(c);
			}
			previous = c;
		}
	}

	terminal.onData((data) => {
		if (keyWait !== null) {
			const done = keyWait;
			keyWait = null;
			terminal.write('\r\n');
			done();
		} else if (running) {
			edit(data);
		} else if (data.includes('\r')) {
			run();
		}
	});

	// The closing wait: the hint, then one key, not echoed.  What was
	// typed before the hint does not count.
	function waitForKey(hint) {
		pending = [];
		line = [];
		terminal.write(hint);
		return new Promise((resolve) => {
			keyWait = resolve;
		});
	}

	// The program, compiled once for every run.  Opened from a file, a page
	// may fetch no file (Chromium): its bytes are then in a script beside
	// it as well.
	async function compile() {
		if (window.location.protocol === 'file:') {
			await new Promise((resolve, reject) => {
				const script = document.createElement('script');
				script.src = 'bin2dec.wasm.js';
				script.onload = resolve;
				script.onerror = reject;
				document.body.appendChild(script);
			});
			return WebAssembly.compile(Uint8Array.from(window.atob(window.bin2decWasm), (c) => c.charCodeAt(0)));
		}
		const response = await fetch('bin2dec.wasm');
		try {
			return await WebAssembly.compileStreaming(response.clone());
		} catch (error) {
			// A server that does not say it is WebAssembly.
			return WebAssembly.compile(await response.arrayBuffer());
		}
	}

	// Each run is a new instance of the program, which starts as any
	// program does: all its cells at 0.
	async function run() {
		running = true;
		const module = await compiled;
		const program = await bin2dec({
			instantiateWasm: (imports, receive) => {
				WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
				return {};
			},
			print: (text) => terminal.write(text + '\r\n'),
			printErr: (text) => terminal.write(text + '\r\n'),
			readInput,
			waitForKey,
		});
		await program.ccall('main', 'number', [], [], {async: true});
		running = false;
		pending = [];
		line = [];
		terminal.write(ended + '\r\n');
	}

	run();
})();
