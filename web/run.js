// The program's run on the page: the program (bin2dec.js) reads the lines
// handed to it from the console as it reads a terminal in line mode, and
// runs again, from the start, once it has ended.  What each key or event
// does, in each of the run's states, is in one table, onEvent.
'use strict';
(function () {
	const {console: page, cells, updates, texts, fill} = window.bin2decPage;
	const {ended, newVersion} = texts;
	const field = page.field;
	const endButton = document.getElementById('end');
	const againButton = document.getElementById('again');


	// While a page loads, a screen reader may drop what its log says: the
	// prompt, which says what to type, would go unheard.  The program, which
	// is compiled meanwhile, first runs once the page has loaded, and the
	// browser has told the screen reader so, which Firefox does a little
	// after the load (two frames later, the prompt is heard), but waits
	// for nothing else than its own files for long: a host may add a
	// script of its own (a counter) whose server never answers, and the
	// page's load then never ends.
	const afterTwoFrames = (resolve) => window.requestAnimationFrame(() => window.requestAnimationFrame(resolve));
	const pageLoaded = new Promise((resolve) => {
		if (document.readyState === 'complete')
			afterTwoFrames(resolve);
		else
			window.addEventListener('load', () => afterTwoFrames(resolve));
	});
	const longestWaitForTheLoad = 2000; // ms, once the program is compiled

	// The program is fetched and compiled while the page is set up; the
	// page says it is loading until then, and then that a new version is
	// there, if one came meanwhile.  The marks tell the benchmark where
	// the time to the prompt goes.
	let loaded = false;
	let offered = false;
	let news = ''; // what the status says once the program is loaded
	const compiled = compile().then((module) => {
		performance.mark('bin2dec:compiled');
		loaded = true;
		page.say(news);
		return module;
	});
	// When the program first runs: once the page has loaded, or that long
	// after it is compiled, whichever comes first.
	const firstStart = Promise.race([pageLoaded, compiled.then(
		() => new Promise((resolve) => setTimeout(resolve, longestWaitForTheLoad)), () => pageLoaded)]);
	field.disabled = false;
	endButton.disabled = false;
	field.focus();

	// running: the program reads what is typed (or is about to start);
	// waiting: its closing wait; ending: between the wait's key and the
	// program's end; ended: Enter runs it again; failed: it cannot be
	// loaded.
	let state = 'running';
	let run = 0; // the current run; an interrupted one is left behind
	let starts = 0; // the runs started, whose cells the table shows

	// What has been handed to the program and not read yet: bytes, and
	// null for an end of input.
	const encoder = new TextEncoder();
	let pending = [];
	let reader = null; // the program's read, waiting for input
	let keyWait = null; // the program's closing wait
	let readCells = () => undefined;

	function handOver(text) {
		if (text === null) {
			pending.push(null);
		} else {
			page.show(text);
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

	// The program asks for input: the table shows its cells as they are.
	function readInput(size) {
		cells.show(readCells());
		return new Promise((resolve) => {
			reader = {size, resolve};
			deliver();
		});
	}

	// The closing wait: the hint, then one key, not echoed.  What was
	// handed over before the hint does not count.  The sum comes after the
	// value and the hint, to the eye and to the ear.
	function waitForKey(hint) {
		const held = readCells();
		cells.show(held);
		pending = [];
		field.value = '';
		page.show(hint);
		const shownFor = starts;
		page.afterShown(() => {
			if (starts === shownFor)
				cells.showSum(held);
		});
		state = 'waiting';
		return new Promise((resolve) => {
			keyWait = resolve;
		});
	}

	// The line rules of a terminal in line mode.  Enter hands over the
	// line and a line end; Ctrl-D hands over what is typed without one,
	// or, in an empty field, ends the input.
	function enter() {
		handOver(page.takeLine() + '\n');
	}

	function endOfInput() {
		const line = page.takeLine();
		handOver(line === '' ? null : line);
	}

	// "Fin de saisie", which a pupil presses to be done: what is typed is
	// the input's last line, then the input ends, in one press, each line
	// shown, and heard, once (as Enter, then Ctrl-D).
	function endTheInput() {
		const line = page.takeLine();
		if (line !== '')
			handOver(line + '\n');
		handOver(null);
	}

	// Text that holds line ends (a paste, dictation): each whole line is
	// handed over as if typed and entered.  Whether it took TEXT.
	function insertLines(text) {
		if (!/[\r\n]/.test(text))
			return false;
		handOver(page.takeLinesInserted(text).join('\n') + '\n');
		return true;
	}

	// What each event does in each state.  Events: enter (Enter, or a line
	// break an input method inserts), enterHeld (Enter held down),
	// endOfInput (Ctrl-D), endButton ("Fin de saisie"), interrupt (Ctrl-C
	// with nothing selected), key (any other key that ends the wait,
	// wherever the focus is), text (text typed or inserted in the field,
	// with no key: the action returns whether it took it), tap (a tap on
	// the console), again ("Relancer").
	const onEvent = {
		running: {enter, enterHeld: enterHeldHere, endOfInput, endButton: endTheInput, interrupt, text: insertLines},
		waiting: {enter: endWait, enterHeld: endWait, endOfInput: endWait, interrupt, key: endWait, text: endWait,
			tap: endWait},
		ending: {},
		ended: {enter: start, again: start},
		failed: {},
	};
	// Enter held down hands over a line at each repeat, as a terminal's
	// does, but not one held since before the run (the Enter that started
	// it), whose repeats are taken, and go nowhere: not as a line break
	// into the field either.
	let enterPressedIn = null; // the state the last Enter was pressed in
	function enterHeldHere() {
		if (enterPressedIn === 'running')
			enter();
	}

	// Does EVENT in the current state: whether it did anything.
	function dispatch(event, ...details) {
		const action = onEvent[state][event];
		if (action === undefined)
			return false;
		return action(...details) !== false;
	}

	// Ctrl-C, as a terminal's interrupt: the run ends where it is, and the
	// line typed is dropped.
	function interrupt() {
		field.value = '';
		page.show('^C\n');
		finish();
	}

	function endWait() {
		const done = keyWait;
		keyWait = null;
		state = 'ending';
		field.value = '';
		page.show('\n');
		done();
	}

	// The event a key is, in the field or (for the wait) anywhere: null for
	// one that is the field's own, or nothing's.  A key that ends the wait
	// is one that types, or a named key; not a modifier alone, nor Tab,
	// which moves the focus, nor the browser's keys that leave the page or
	// load it again (F5, Alt+Left): the end line, written as the page goes,
	// would be what a screen reader last says of it.
	const namedKey = /^(Enter|Escape|Backspace|Delete|Insert|Home|End|Page(Up|Down)|Arrow(Up|Down|Left|Right)|F\d{1,2})$/;
	const leavesThePage = (event) => event.key === 'F5' || event.key.startsWith('Browser') ||
		(event.altKey && /^Arrow(Left|Right)$/.test(event.key));
	function eventOfKey(event) {
		// An input method's keys (229) are its own; its text comes as input.
		if (event.isComposing || event.keyCode === 229 || leavesThePage(event))
			return null;
		const control = event.ctrlKey && !event.altKey && !event.metaKey;
		const letter = event.key.toLowerCase();
		if (control && letter === 'c' && page.nothingSelected())
			return 'interrupt';
		if (event.key === 'Enter' && !event.shiftKey && !control)
			return event.repeat ? 'enterHeld' : 'enter';
		if (control && letter === 'd')
			return 'endOfInput';
		const shortcut = (event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph');
		if (namedKey.test(event.key) || ([...event.key].length === 1 && !shortcut))
			return 'key';
		return null;
	}

	// Keys in the field, and, during the wait, anywhere: on the heading or
	// the table after a click, on the page after a long press that chose
	// text to copy.  Enter after the end, too, but on a button, whose own
	// key it is: a screen reader's browse mode, where a pupil reads the
	// table, leaves the focus on the page.  A key that does something is
	// not the browser's too, but for the function keys.
	document.addEventListener('keydown', (event) => {
		if (event.key === 'Enter' && !event.repeat)
			enterPressedIn = state;
		const name = eventOfKey(event);
		const here = event.target === field || state === 'waiting' ||
			(state === 'ended' && name === 'enter' && event.target.closest('button') === null);
		if (name === null || !here)
			return;
		if (dispatch(name)) {
			if (!/^F\d/.test(event.key))
				event.preventDefault();
			field.focus();
		}
	});

	// Text that comes with no key (dictation, phone keyboards, input
	// methods): during the wait it ends the wait and goes nowhere; while
	// the program does not read, nowhere either.
	field.addEventListener('beforeinput', (event) => {
		if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
			event.preventDefault();
			dispatch('enter');
			return;
		}
		const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
		if (state === 'running' && !(event.cancelable && /[\r\n]/.test(text)))
			return;
		if (event.cancelable)
			event.preventDefault();
		dispatch('text', text);
	});
	// Text inserted with no beforeinput (a text expander, an assistive
	// tool, execCommand in Firefox) ends the wait as typed text does.
	field.addEventListener('input', () => {
		dispatch('text', '');
		if (state !== 'running')
			field.value = '';
	});

	field.addEventListener('paste', (event) => {
		event.preventDefault();
		const text = event.clipboardData.getData('text/plain');
		if (state === 'waiting')
			dispatch('text', text);
		if (state === 'running' && !dispatch('text', text))
			page.insert(text);
	});

	// A tap or click on the console gives the field the focus, so that a
	// phone's keyboard stays open, and during the wait it is a key; not a
	// press that chose text to copy, nor a long one, which is how a copy
	// starts on a phone.
	const longPress = 500; // ms
	let pressed = 0;
	page.box.addEventListener('pointerdown', (event) => {
		pressed = event.timeStamp;
	});
	page.box.addEventListener('click', (event) => {
		if (event.target.closest('button') || String(window.getSelection()) !== '' ||
			event.timeStamp - pressed > longPress)
			return;
		if (!field.disabled)
			field.focus();
		dispatch('tap');
	});

	// For touch screens, where there is no Ctrl: the input's end, and a
	// new run.
	endButton.addEventListener('click', () => {
		field.focus();
		dispatch('endButton');
	});
	againButton.addEventListener('click', () => {
		field.focus();
		dispatch('again');
	});

	// The program, compiled once for every run (null: without WebAssembly,
	// in JavaScript alone).  A page opened from its file (Chromium) or
	// whose origin is opaque may fetch none of its host's files: there a
	// fetch is a cross-origin request the host does not allow.  The
	// program's bytes are then in a script beside it as well, which a page
	// loads from anywhere.  A file that cannot be had is named.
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
		const program = document.getElementById('program').dataset;
		let wasm;
		if (window.location.protocol === 'file:' || window.bin2decPage.originIsOpaque) {
			await loadScript('bin2dec.wasm.js');
			try {
				wasm = Uint8Array.from(window.atob(window.bin2decWasm), (c) => c.charCodeAt(0));
			} catch (error) {
				throw new Error('bin2dec.wasm.js');
			}
		} else {
			// Its download, started by index.html, at an address that names
			// its content; or, where that script did not run (a host that
			// rewrote it, or whose own policy refuses it), started here.
			try {
				wasm = await (window.bin2decProgram || fetch(program.src));
				if (!wasm.ok)
					throw new Error(wasm.statusText);
			} catch (error) {
				throw new Error(program.src);
			}
		}
		try {
			const module = await (wasm instanceof Response ? WebAssembly.compileStreaming(wasm.clone())
				// A server that does not say it is WebAssembly.
				.catch(() => wasm.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))) : WebAssembly.compile(wasm));
			// WebKit compiles a module where it then refuses to run it: an
			// empty module's instance tells.
			await WebAssembly.instantiate(Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0));
			return module;
		} catch (error) {
			// A browser that refuses WebAssembly (a host's policy without
			// 'wasm-unsafe-eval', which Safari before 16 does not know; iOS's
			// Lockdown Mode, which has none) runs the same program compiled
			// to JavaScript alone: no module, then.
			await loadScript(program.withoutWasm);
			return null;
		}
	}

	// A policy of the host's (its Content-Security-Policy header, or one
	// it put in the page) that refuses what the page needs: a file, the
	// program's download or its compiling.  The page then says so, with
	// what the policy must allow (the page's own policy, but for its one
	// inline script, which it can do without): reloading would not help.
	// The report may come before the failure or after it.
	let refused = null;
	document.addEventListener('securitypolicyviolation', (event) => {
		if (event.disposition !== 'enforce' || event.blockedURI === 'inline')
			return;
		refused = event.effectiveDirective || event.violatedDirective;
		if (state === 'failed')
			sayRefused();
	});
	function sayRefused() {
		const own = document.getElementById('policy').content;
		const needs = own.split(';').map((directive) => directive.trim().replace(/ 'sha256-[^']*'/, ''))
			.filter((directive) => /^(script|connect|style)-src /.test(directive));
		page.say(fill(texts.refusedByPolicy, {directive: refused, needs: needs.join('\u00a0; ')}));
	}

	// A file that cannot be had is named; where the browser refused it for
	// the type its host sent it with, with that type and the one it needs
	// (index.html says it, knowing it once it has asked the host again).
	function fail(file) {
		state = 'failed';
		page.sayCannotLoad(file);
		if (refused !== null)
			sayRefused();
		else if (window.bin2decWrongType)
			window.bin2decWrongType(file).then((text) => {
				if (text !== null && refused === null)
					page.say(text);
			});
		field.value = '';
		field.disabled = true;
		endButton.disabled = true;
	}

	// The buttons of the run's state: "Fin de saisie" while it runs,
	// "Relancer" once it has ended.  The one that goes may have had the
	// focus, which has just gone to the field: it hides two frames later,
	// once that move has been told.  A screen reader told of both at once
	// (Orca) puts its own focus in the field without a word, and stays in
	// browse mode, where the keys typed are its own commands.
	function showTheButtons() {
		const ended = state === 'ended';
		(ended ? againButton : endButton).hidden = false;
		window.requestAnimationFrame(() => window.requestAnimationFrame(() => {
			if ((state === 'ended') === ended)
				(ended ? endButton : againButton).hidden = true;
		}));
	}

	// Each run is a new instance of the program, which starts as any
	// program does: all its cells at 0.
	async function start() {
		const thisRun = ++run;
		++starts;
		state = 'running';
		pending = [];
		reader = null;
		field.value = '';
		showTheButtons();
		readCells = () => undefined;
		cells.clear();
		let module;
		try {
			module = await compiled;
			await firstStart;
		} catch (error) {
			fail(error.message);
			return;
		}
		if (thisRun !== run)
			return;
		const options = {
			print: (text) => page.show(text + '\n'),
			printErr: (text) => page.show(text + '\n'),
			readInput,
			waitForKey,
		};
		const program = await (module === null ? window.bin2decWithoutWasm(options) : window.bin2dec({
			...options,
			instantiateWasm: (imports, receive) => {
				WebAssembly.instantiate(module, imports).then((instance) => {
					performance.mark('bin2dec:instantiated');
					receive(instance, module);
				});
				return {};
			},
		}));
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
		page.show(ended + '\n');
		showTheButtons();
		// On a phone the keyboard may hide them: what Enter or a tap needs.
		field.scrollIntoView({block: 'nearest'});
		againButton.scrollIntoView({block: 'nearest'});
	}

	start();

	function sayNews(text) {
		news = text;
		if (loaded && state !== 'failed')
			page.say(text);
	}
	updates.watch(() => {
		if (!offered)
			sayNews(newVersion);
		offered = true;
	}, sayNews, firstStart.then(() => compiled).then(() => true, () => false));
})();
