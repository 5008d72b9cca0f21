// The page's side of bin2dec: a console made of page text (the
// transcript) and a native text field, which the browser edits, so that
// every keyboard, input method, dictation engine and screen reader works
// with it.  The field's line is handed to the program as a terminal in
// line mode hands it over; the program (bin2dec.js) runs again, from the
// start, once it has ended.
'use strict';
(function () {
	const ended = 'Le programme est terminé. Appuyez sur Entrée pour le relancer.';
	const newVersion = 'Nouvelle version disponible.';
	const otherPagesOpen = 'Nouvelle version disponible : fermez les autres onglets de bin2dec, puis réessayez.';

	const consoleBox = document.getElementById('console');
	const transcript = document.getElementById('transcript');
	const status = document.getElementById('status');
	const field = document.getElementById('line');
	const endButton = document.getElementById('end');
	const againButton = document.getElementById('again');
	const updateButton = document.getElementById('update');
	const cellBoxes = [...document.querySelectorAll('#cells td')];
	const sumLine = document.getElementById('sum');
	const wrappedLine = document.getElementById('wrapped');

	// The program is fetched and compiled while the page is set up; the
	// page says it is loading until then, and then that a new version is
	// there, if one came meanwhile.  The marks tell the benchmark where
	// the time to the prompt goes.
	let loaded = false;
	let offered = false;
	const compiled = compile().then((module) => {
		performance.mark('bin2dec:compiled');
		loaded = true;
		status.textContent = offered ? newVersion : '';
		return module;
	});
	field.disabled = false;
	endButton.disabled = false;
	field.focus();

	// The transcript: what the program wrote and every line handed to it,
	// in order, as text: nothing in it can change the page.  Like a
	// terminal's, its scrollback is bounded: the oldest lines go once it
	// holds more than scrollbackLines lines or scrollbackCharacters
	// characters, so that a megabyte pasted at once costs the page no more
	// than a screenful.  Once a frame, before the browser lays it out, it
	// is cut to that bound and its newest line scrolled into view: each
	// layout is of the whole transcript.
	const scrollbackLines = 3000;
	const scrollbackCharacters = 200000;
	let lines = 0; // the line ends in the transcript
	let characters = 0;
	let framing = false;
	const lineEnds = (text) => text.split('\n').length - 1;
	function show(text) {
		transcript.append(text);
		lines += lineEnds(text);
		characters += text.length;
		if (framing)
			return;
		framing = true;
		window.requestAnimationFrame(() => {
			framing = false;
			keepTheScrollback();
			transcript.scrollTop = transcript.scrollHeight;
		});
	}

	// Drops the oldest text past the bound: the lines over it, whole, and
	// at least the characters over it.
	function keepTheScrollback() {
		while (lines > scrollbackLines || characters > scrollbackCharacters) {
			const oldest = transcript.firstChild;
			const text = oldest.data;
			let cut = 0;
			for (let over = lines - scrollbackLines; over > 0 && cut < text.length; over--) {
				const end = text.indexOf('\n', cut);
				cut = end === -1 ? text.length : end + 1;
			}
			cut = Math.min(text.length, Math.max(cut, characters - scrollbackCharacters));
			if (cut === text.length)
				oldest.remove();
			else
				oldest.data = text.slice(cut);
			lines -= lineEnds(text.slice(0, cut));
			characters -= cut;
		}
	}

	// running: the program reads what is typed (or is about to start);
	// waiting: its closing wait; ending: between the wait's key and the
	// program's end; ended: Enter runs it again; failed: it cannot be
	// loaded.
	let state = 'running';
	let run = 0; // the current run; an interrupted one is left behind

	// What has been handed to the program and not read yet: bytes, and
	// null for an end of input.
	const encoder = new TextEncoder();
	let pending = [];
	let reader = null; // the program's read, waiting for input
	let keyWait = null; // the program's closing wait

	function handOver(text) {
		if (text === null) {
			pending.push(null);
		} else {
			show(text);
			pending.push(encoder.encode(text));
		}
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
		showCells();
		return new Promise((resolve) => {
			reader = {size, resolve};
			deliver();
		});
	}

	// The line rules of a terminal in line mode.  Enter hands over the
	// line and a line end; Ctrl-D hands over what is typed without one,
	// or, in an empty field, ends the input.
	function takeLine() {
		const line = field.value;
		field.value = '';
		return line;
	}

	function enter() {
		handOver(takeLine() + '\n');
	}

	function endOfInput() {
		const line = takeLine();
		handOver(line === '' ? null : line);
	}

	// Text that holds line ends (a paste, dictation): each whole line is
	// handed over as if typed and entered; what follows the last line end
	// stays in the field, where the text went.
	function insertLines(text) {
		const value = field.value;
		const lines = (value.slice(0, field.selectionStart) + text).split(/\r\n|\r|\n/);
		const rest = lines.pop();
		field.value = rest + value.slice(field.selectionEnd);
		field.setSelectionRange(rest.length, rest.length);
		handOver(lines.join('\n') + '\n');
	}

	// Ctrl-C with nothing selected, as a terminal's interrupt: the run
	// ends where it is, and the line typed is dropped.
	function interrupt() {
		field.value = '';
		show('^C\n');
		finish();
	}

	// The program's cells, as it holds them: bit7 ... bit0 under their
	// weights, and once it has shown its value, nombre as the sum of the
	// cells' terms.  Read from the running program's memory, each time it
	// asks for more input and at its closing wait; a new run starts them
	// from 0, as the program's own start does.
	const weights = [128, 64, 32, 16, 8, 4, 2, 1];
	const noProgram = () => [0, 0, 0, 0, 0, 0, 0, 0, 0];
	let readCells = noProgram;

	function showCells() {
		const cells = readCells();
		cellBoxes.forEach((box, i) => {
			box.textContent = String(cells[i]);
		});
		return cells;
	}

	function clearCells() {
		readCells = noProgram;
		showCells();
		sumLine.textContent = '';
		wrappedLine.hidden = true;
	}

	// The sum as its terms; where it does not fit in 32 bits, the exact sum
	// and the value the program keeps, which differ by a multiple of 2^32.
	function showSum(cells) {
		const nombre = cells[8];
		const terms = weights.map((weight, i) => `${cells[i] < 0 ? `(${cells[i]})` : cells[i]} × ${weight}`);
		const exact = weights.reduce((sum, weight, i) => sum + weight * cells[i], 0);
		sumLine.textContent = `${terms.join(' + ')} = ${exact}`;
		wrappedLine.hidden = exact === nombre;
		wrappedLine.textContent = `Le programme affiche ${nombre} : il calcule sur 32 bits, où ne tiennent que ` +
			`les nombres de -2147483648 à 2147483647, et garde la somme exacte à 4294967296 près.`;
	}

	// The closing wait: the hint, then one key, not echoed.  What was
	// handed over before the hint does not count.
	function waitForKey(hint) {
		showSum(showCells());
		pending = [];
		field.value = '';
		show(hint);
		state = 'waiting';
		return new Promise((resolve) => {
			keyWait = resolve;
		});
	}

	function endWait() {
		const done = keyWait;
		keyWait = null;
		state = 'ending';
		field.value = '';
		show('\n');
		done();
	}

	// A key that ends the wait: one that types, or a named key; not a
	// modifier alone, nor Tab, which moves the focus.
	const namedKey = /^(Enter|Escape|Backspace|Delete|Insert|Home|End|Page(Up|Down)|Arrow(Up|Down|Left|Right)|F\d{1,2})$/;
	function endsTheWait(event) {
		if (namedKey.test(event.key))
			return true;
		const shortcut = (event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph');
		return [...event.key].length === 1 && (!shortcut || event.key.toLowerCase() === 'd');
	}

	function nothingSelected() {
		return field.selectionStart === field.selectionEnd && String(window.getSelection()) === '';
	}

	// Enter, whether a key or a line break that a soft keyboard or an
	// input method inserts.
	function enterPressed() {
		if (state === 'running')
			enter();
		else if (state === 'waiting')
			endWait();
		else if (state === 'ended')
			start();
	}

	// During the wait, a key ends it wherever the focus is: on the heading
	// or the table after a click, on the page after a long press that
	// chose text to copy.  The field's own keys are the field's (below).
	document.addEventListener('keydown', (event) => {
		if (state !== 'waiting' || event.target === field || event.isComposing || event.keyCode === 229 ||
			!endsTheWait(event))
			return;
		if (!/^F\d/.test(event.key))
			event.preventDefault();
		field.focus();
		endWait();
	});

	field.addEventListener('keydown', (event) => {
		// An input method's keys (229) are its own; its text comes as input.
		if (event.isComposing || event.keyCode === 229)
			return;
		const control = event.ctrlKey && !event.altKey && !event.metaKey;
		const letter = event.key.toLowerCase();
		if (control && letter === 'c' && nothingSelected() && (state === 'running' || state === 'waiting')) {
			event.preventDefault();
			interrupt();
		} else if (state === 'waiting') {
			if (endsTheWait(event)) {
				if (!/^F\d/.test(event.key))
					event.preventDefault();
				endWait();
			}
		} else if (state === 'ended') {
			if (event.key === 'Enter' && !event.repeat) {
				event.preventDefault();
				start();
			}
		} else if (state === 'running') {
			if (event.key === 'Enter' && !event.shiftKey && !control) {
				event.preventDefault();
				enter();
			} else if (control && letter === 'd') {
				event.preventDefault();
				endOfInput();
			}
		}
	});

	// Text that comes with no key (dictation, phone keyboards, input
	// methods): during the wait it ends the wait and goes nowhere; once
	// the program has ended, nowhere either.
	field.addEventListener('beforeinput', (event) => {
		if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
			event.preventDefault();
			enterPressed();
			return;
		}
		if (state === 'running') {
			const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
			if (/[\r\n]/.test(text) && event.cancelable) {
				event.preventDefault();
				insertLines(text);
			}
			return;
		}
		if (event.cancelable)
			event.preventDefault();
		if (state === 'waiting')
			endWait();
	});
	// Text inserted with no beforeinput (a text expander, an assistive
	// tool, execCommand in Firefox) ends the wait as typed text does.
	field.addEventListener('input', () => {
		if (state === 'waiting')
			endWait();
		if (state !== 'running')
			field.value = '';
	});

	field.addEventListener('paste', (event) => {
		event.preventDefault();
		if (state === 'waiting')
			endWait();
		if (state !== 'running')
			return;
		const text = event.clipboardData.getData('text/plain');
		if (/[\r\n]/.test(text)) {
			insertLines(text);
		} else {
			// Inserted as an edit of the field's own, which Ctrl-Z undoes,
			// apart from what was typed before it (setting the selection
			// ends the typing that Chromium would undo with it).
			field.setSelectionRange(field.selectionStart, field.selectionEnd);
			if (!document.execCommand('insertText', false, text))
				field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
		}
	});

	// A tap or click on the console gives the field the focus, so that a
	// phone's keyboard stays open, and during the wait it is a key; not a
	// press that chose text to copy, nor a long one, which is how a copy
	// starts on a phone.
	const longPress = 500; // ms
	let pressed = 0;
	consoleBox.addEventListener('pointerdown', (event) => {
		pressed = event.timeStamp;
	});
	consoleBox.addEventListener('click', (event) => {
		if (event.target.closest('button') || String(window.getSelection()) !== '' ||
			event.timeStamp - pressed > longPress)
			return;
		if (!field.disabled)
			field.focus();
		if (state === 'waiting')
			endWait();
	});

	// For touch screens, where there is no Ctrl: Ctrl-D and a new run.
	endButton.addEventListener('click', () => {
		if (state === 'running')
			endOfInput();
		field.focus();
	});
	againButton.addEventListener('click', () => {
		if (state === 'ended')
			start();
		field.focus();
	});

	// The program, compiled once for every run.  Opened from a file, a page
	// may fetch no file (Chromium): its bytes are then in a script beside
	// it as well.  A file that cannot be had is named.
	function loadScript(name) {
		return new Promise((resolve, reject) => {
			const script = document.createElement('script');
			script.src = name;
			script.onload = resolve;
			script.onerror = () => reject(new Error(name));
			document.body.appendChild(script);
		});
	}

	async function compile() {
		// Deferred, this script runs once the stylesheet has come, or not.
		if (getComputedStyle(document.documentElement).getPropertyValue('--bin2dec-stylesheet').trim() !== 'loaded')
			throw new Error(document.querySelector('link[rel="stylesheet"]').getAttribute('href'));
		if (typeof window.bin2dec !== 'function')
			throw new Error(document.getElementById('glue').getAttribute('src'));
		if (window.location.protocol === 'file:') {
			await loadScript('bin2dec.wasm.js');
			try {
				return await WebAssembly.compile(Uint8Array.from(window.atob(window.bin2decWasm), (c) => c.charCodeAt(0)));
			} catch (error) {
				throw new Error('bin2dec.wasm.js');
			}
		}
		// The address the page preloads, which names its content.
		const address = document.getElementById('program').getAttribute('href');
		try {
			const response = await fetch(address);
			if (!response.ok)
				throw new Error(response.statusText);
			try {
				return await WebAssembly.compileStreaming(response.clone());
			} catch (error) {
				// A server that does not say it is WebAssembly.
				return await WebAssembly.compile(await response.arrayBuffer());
			}
		} catch (error) {
			throw new Error(address);
		}
	}

	function fail(file) {
		state = 'failed';
		status.textContent = status.dataset.cannotLoad.replace('{file}', file);
		field.value = '';
		field.disabled = true;
		endButton.disabled = true;
	}

	// Each run is a new instance of the program, which starts as any
	// program does: all its cells at 0.
	async function start() {
		const thisRun = ++run;
		state = 'running';
		pending = [];
		reader = null;
		field.value = '';
		againButton.hidden = true;
		endButton.hidden = false;
		clearCells();
		let module;
		try {
			module = await compiled;
		} catch (error) {
			fail(error.message);
			return;
		}
		if (thisRun !== run)
			return;
		const program = await window.bin2dec({
			instantiateWasm: (imports, receive) => {
				WebAssembly.instantiate(module, imports).then((instance) => {
					performance.mark('bin2dec:instantiated');
					receive(instance, module);
				});
				return {};
			},
			print: (text) => show(text + '\n'),
			printErr: (text) => show(text + '\n'),
			readInput,
			waitForKey,
		});
		// bin2dec_cells() points to the addresses of the cells (web_cells.cpp).
		const table = program._bin2dec_cells() / 4;
		const addresses = [...program.HEAPU32.subarray(table, table + 9)];
		readCells = () => addresses.map((address) => program.HEAP32[address / 4]);
		await program.ccall('main', 'number', [], [], {async: true});
		if (thisRun === run)
			finish();
	}

	function finish() {
		++run;
		state = 'ended';
		pending = [];
		reader = null;
		keyWait = null;
		show(ended + '\n');
		endButton.hidden = true;
		againButton.hidden = false;
		// On a phone the keyboard may hide them: what Enter or a tap needs.
		field.scrollIntoView({block: 'nearest'});
		againButton.scrollIntoView({block: 'nearest'});
	}

	start();

	// A new version, installed whole, waits until the pages of this one are
	// closed (sw.js).  The page says so, and offers to run it now: its
	// worker takes over if no other page is open, and the page reloads.
	function offerNewVersion(registration) {
		const offer = () => {
			if (registration.waiting === null || navigator.serviceWorker.controller === null)
				return;
			if (!offered && loaded && state !== 'failed')
				status.textContent = newVersion;
			offered = true;
			updateButton.hidden = false;
		};
		offer();
		// A page left open, or an app a phone resumes, looks for a new
		// version when it is seen again, at most once an hour.
		const hour = 3600 * 1000;
		let lookedFor = Date.now();
		document.addEventListener('visibilitychange', () => {
			if (document.visibilityState !== 'visible' || Date.now() - lookedFor < hour)
				return;
			lookedFor = Date.now();
			registration.update().catch(() => {});
		});
		registration.addEventListener('updatefound', () => {
			const installing = registration.installing;
			installing.addEventListener('statechange', () => {
				if (installing.state === 'installed')
					offer();
			});
		});
		let asked = false;
		updateButton.addEventListener('click', () => {
			if (registration.waiting === null)
				return;
			asked = true;
			registration.waiting.postMessage('take over');
		});
		navigator.serviceWorker.addEventListener('message', (event) => {
			if (event.data === 'other pages open')
				status.textContent = otherPagesOpen;
		});
		navigator.serviceWorker.addEventListener('controllerchange', () => {
			if (asked)
				window.location.reload();
		});
	}

	// Served over HTTP(S), the page works offline once visited, and can be
	// installed as an app.  The worker is registered once the page has
	// loaded, so that it takes nothing from the first start.
	if (window.location.protocol !== 'file:' && 'serviceWorker' in navigator) {
		const manifest = document.createElement('link');
		manifest.rel = 'manifest';
		manifest.href = 'manifest.webmanifest';
		document.head.appendChild(manifest);
		window.addEventListener('load', () => {
			// A page that cannot keep itself offline works all the same.
			navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(offerNewVersion, () => {});
		});
	}
})();
