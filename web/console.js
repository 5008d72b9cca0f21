// The console: a transcript of page text and a native text field, which
// the browser edits, so that every keyboard, input method, dictation
// engine and screen reader works with it; and the status line under them.
'use strict';
window.bin2decPage = window.bin2decPage || {};
window.bin2decPage.console = (function () {
	const box = document.getElementById('console');
	const transcript = document.getElementById('transcript');
	const status = document.getElementById('status');
	const field = document.getElementById('line');

	// The transcript: what the program wrote and every line handed to it,
	// in order, as text: nothing in it can change the page.  What is
	// written at once, a line entered and the program's answer to it, is
	// added once a frame as one element, its lines between line ends, so
	// that a screen reader reads each addition to the log whole, once, and
	// never what it has read before: one that hears of several additions
	// at once reads only the last.  A line end closes a line without
	// changing it; only text added to a line still open (the program's
	// words, then what is typed after them) changes an element.  Like a
	// terminal's, its scrollback is bounded: the oldest lines go once it
	// holds more than scrollbackLines lines or scrollbackCharacters
	// characters, so that a megabyte pasted at once costs the page no more
	// than a screenful; and each frame's layout is of the whole transcript,
	// with its newest line scrolled into view.
	const scrollbackLines = 3000;
	const scrollbackCharacters = 200000;
	let written = ''; // what is written, and not added yet
	let open = null; // the last element, while its last line has no line end
	let lines = 0;
	let characters = 0;
	let framing = false;
	let afterwards = []; // what waits for the next addition to be heard first
	// A screen reader takes the changes that come within some tens of
	// milliseconds in an order of its own (Orca's event queue put a line
	// of the transcript after a change elsewhere that came a frame later):
	// what comes this long after them is heard after them.
	const heardFirstMs = 250;
	const linesOf = (element) => element.textContent.split('\n').length;

	// TEXT as the transcript holds it: as text, but for the signs a screen
	// reader says nothing of where it reads no punctuation, as it reads
	// what a log adds ("0<nombre<1": "zéro nombre un").  Each is drawn,
	// and copied, as it is, and said in words: its words are its
	// element's generated content, which neither the element's text nor a
	// copy holds.
	const signsInWords = new Map([['<', window.bin2decPage.texts.spokenLessThan]]);
	const sign = new RegExp(`([${[...signsInWords.keys()].join('')}])`);
	function nodesOf(text) {
		return text.split(sign).filter((part) => part !== '').map((part) => {
			if (!signsInWords.has(part))
				return part;
			const said = document.createElement('span');
			said.className = 'said';
			said.dataset.said = signsInWords.get(part);
			const drawn = document.createElement('span');
			drawn.setAttribute('aria-hidden', 'true');
			drawn.textContent = part;
			said.append(drawn);
			return said;
		});
	}

	function show(text) {
		written += text;
		if (framing)
			return;
		framing = true;
		window.requestAnimationFrame(() => {
			framing = false;
			add();
			keepTheScrollback();
			transcript.scrollTop = transcript.scrollHeight;
			// What the transcript gained pushes the field down: where it
			// is typed in, it stays in view (zoomed in, on a phone).
			if (document.activeElement === field)
				field.scrollIntoView({block: 'nearest'});
			const waiting = afterwards;
			afterwards = [];
			if (waiting.length > 0)
				window.setTimeout(() => waiting.forEach((then) => then()), heardFirstMs);
		});
	}

	// Calls THEN once what is written now is in the transcript, and has
	// had time to be heard first (heardFirstMs): a screen reader told of a
	// change elsewhere then hears it after those lines, not before them.
	function afterShown(then) {
		if (framing)
			afterwards.push(then);
		else
			then();
	}

	function add() {
		if (written === '')
			return;
		let text = written;
		written = '';
		const ended = text.endsWith('\n');
		if (ended)
			text = text.slice(0, -1);
		if (open !== null) {
			// The rest of the open line; any further lines come as an
			// element of their own.
			const end = text.indexOf('\n');
			const rest = end === -1 ? text : text.slice(0, end);
			open.append(...nodesOf(rest));
			characters += rest.length;
			if (end === -1) {
				if (ended)
					open = null;
				return;
			}
			text = text.slice(end + 1);
		}
		const element = document.createElement('div');
		putLines(element, text);
		transcript.append(element);
		lines += linesOf(element);
		characters += text.length;
		open = ended ? null : element;
	}

	// TEXT in ELEMENT: a long text's lines in blocks of blockLines lines,
	// each with its line end, which a block's end shows as no line, and
	// its last lines after them, where the open line goes on.  Cutting the
	// oldest lines then lays out one block again, not the whole paste
	// (WebKit took 200 ms for its 3000 lines).
	const blockLines = 100;
	function putLines(element, text) {
		let from = 0;
		for (let at = 0, count = 0; (at = text.indexOf('\n', at) + 1) > 0;) {
			if (++count % blockLines !== 0)
				continue;
			const block = document.createElement('div');
			block.append(...nodesOf(text.slice(from, at)));
			element.append(block);
			from = at;
		}
		element.append(...nodesOf(text.slice(from)));
	}

	// Drops the oldest lines past the bound, and no more: an element (a
	// paste and the answer to it) goes whole only where all of it is past
	// the bound, and otherwise keeps its end.
	function keepTheScrollback() {
		while (lines > scrollbackLines || characters > scrollbackCharacters) {
			const oldest = transcript.firstElementChild;
			const count = linesOf(oldest);
			const length = oldest.textContent.length;
			const linesOver = lines - scrollbackLines;
			const charactersOver = characters - scrollbackCharacters;
			if (count <= linesOver || length <= charactersOver) {
				oldest.remove();
				lines -= count;
				characters -= length;
				continue;
			}
			const text = oldest.textContent;
			let cut = 0;
			for (let line = 0; line < linesOver; line++)
				cut = text.indexOf('\n', cut) + 1;
			cut = Math.max(cut, charactersOver);
			cutStart(oldest, cut);
			lines -= count - linesOf(oldest);
			characters -= cut;
		}
	}

	// The first COUNT characters of ELEMENT's text cut from its first
	// nodes, rather than written anew: the rest of it is left as it is
	// laid out.  A node is an element where it is a block of lines, where a
	// translator wrapped the text (Chrome's puts it in <font>s) or a sign
	// said in words, one character that goes whole.
	function cutStart(element, count) {
		for (let left = count; left > 0;) {
			const node = element.firstChild;
			const length = node.textContent.length;
			if (length <= left)
				node.remove();
			else if (node.nodeType === Node.TEXT_NODE)
				node.deleteData(0, left);
			else
				cutStart(node, left);
			left -= Math.min(length, left);
		}
	}

	// The field's line, which it no longer holds.
	function takeLine() {
		const line = field.value;
		field.value = '';
		return line;
	}

	// TEXT inserted where the field's selection is, when it holds line
	// ends (a paste, dictation): the field's text up to the last line end,
	// which it no longer holds, as lines; what follows stays in the field,
	// where the text went.
	function takeLinesInserted(text) {
		const value = field.value;
		const lines = (value.slice(0, field.selectionStart) + text).split(/\r\n|\r|\n/);
		const rest = lines.pop();
		field.value = rest + value.slice(field.selectionEnd);
		field.setSelectionRange(rest.length, rest.length);
		return lines;
	}

	// TEXT inserted where the field's selection is, as an edit of the
	// field's own, which Ctrl-Z undoes, apart from what was typed before it
	// (setting the selection ends the typing that Chromium would undo with
	// it).
	function insert(text) {
		field.setSelectionRange(field.selectionStart, field.selectionEnd);
		if (!document.execCommand('insertText', false, text))
			field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
	}

	function nothingSelected() {
		return field.selectionStart === field.selectionEnd && String(window.getSelection()) === '';
	}

	return {box, field, show, afterShown, takeLine, takeLinesInserted, insert, nothingSelected,
		say: (text) => {
			status.textContent = text;
		},
		sayCannotLoad: (file) => {
			status.textContent = window.bin2decPage.fill(status.dataset.cannotLoad, {file});
		},
	};
})();
