// What the web page's tests do on the page in every browser (page_test.js
// in Chromium and Firefox, webkit_test.js in WebKit), each case a row:
// what a person does, step by step, and what the page then shows; and
// runCases, which runs them all on any browser's driver, so that a case is
// written once for every engine.
'use strict';
const {prompt, label, hint} = require('./dialogue.js');

// What the page says (web/texts.json), and a text with each {name} in it
// filled from VALUES.
const texts = require('../web/texts.json');
const fill = (text, values) => text.replace(/\{(\w+)\}/g, (name, key) => String(values[key]));
const {ended} = texts;
// The prompt, as the page gives it to be said: its signs in words.
const promptSaid = prompt.replaceAll('<', texts.spokenLessThan);

// Each dialogue: what the person does, and the transcript once the program
// shows its hint (or `last`).  Steps: text to type, a key to press (in the
// field, or where the focus is), text to paste, the field's characters
// from one place to another chosen, or the transcript's text chosen, as a
// person does to copy it.
const type = (text) => ({type: text});
const press = (key) => ({press: key});
const paste = (text) => ({paste: text});
const pressWhereTheFocusIs = (key) => ({pressWhereTheFocusIs: key});
const chooseInTheField = (from, to) => ({run: `document.getElementById('line').setSelectionRange(${from}, ${to});`});
const chooseTheTranscript = {run: "window.getSelection().selectAllChildren(document.getElementById('transcript'));"};
const chooseNothing = {run: 'window.getSelection().removeAllRanges();'};
const controlCodes = '\x1b[2J\x1b[31m\u009b2J\x07 1 1';
const dialogues = [
	{name: 'OneLine', steps: [type('1 0 1 0 1 0 1 0'), press('Enter')],
		transcript: [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]},
	{name: 'SplitOverEnters', steps: [type('1 0 1'), press('Enter'), type('0 1 0 1 0'), press('Enter')],
		transcript: [prompt, '1 0 1', '0 1 0 1 0', label, '170', hint]},
	{name: 'Backspace', steps: [type('1 0 1 0 1 0 1 9'), press('Backspace'), type('0'), press('Enter')],
		transcript: [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]},
	{name: 'BackspaceOverWideCharactersAndEmoji',
		steps: [type('1 1 中😀é'), press('Backspace'), press('Backspace'), press('Backspace'), type('1'),
			press('Enter'), press('Control+d')],
		transcript: [prompt, '1 1 1', label, '224', hint]},
	{name: 'LetterStopsTheReadingAtOnce', steps: [type('1 1 x'), press('Enter')],
		transcript: [prompt, '1 1 x', label, '192', hint]},
	{name: 'CtrlDAtTheStartOfALine', steps: [type('1 1 1'), press('Enter'), press('Control+d')],
		transcript: [prompt, '1 1 1', label, '224', hint]},
	{name: 'CtrlDAfterDigits', steps: [type('1 1 1'), press('Control+d'), press('Control+d')],
		transcript: [prompt, '1 1 1' + label, '224', hint]},
	// The line shown first: the button moves down as the transcript grows,
	// and a click sent while it moves lands beside it.
	{name: 'EndButtonAsCtrlD', steps: [type('1 1 1'), press('Enter'), {wait: '1 1 1'}, {click: '#end'}],
		transcript: [prompt, '1 1 1', label, '224', hint]},
	// Pressed with digits in the field, it ends the input at once, the
	// digits its last line.
	{name: 'EndButtonWithDigitsTyped', steps: [type('1 0 1'), {click: '#end'}],
		transcript: [prompt, '1 0 1', label, '160', hint]},
	{name: 'CtrlCInterrupts', steps: [type('1 0 1'), press('Control+c')],
		transcript: [prompt, '^C', ended], last: ended},
	{name: 'PasteOfLines', steps: [paste('1\n0\n1\n0\n1\n0\n1\n0\n')],
		transcript: [prompt, '1', '0', '1', '0', '1', '0', '1', '0', label, '170', hint]},
	// A paste exactly as long as one of the program's reads (65,536 bytes
	// with its line end): the read after it is the next line's, not the
	// end of input.
	{name: 'PasteAsLongAsARead', steps: [paste('0'.repeat(65535) + '\n'), type('1 1 1 1 1 1 1'), press('Enter')],
		transcript: [prompt, '0'.repeat(65535), '1 1 1 1 1 1 1', label, '127', hint]},
	{name: 'PasteKeepsWhatFollowsTheLastLineEnd', steps: [paste('1 0 1 0\r\n1 0 1'), type(' 0'), press('Enter')],
		transcript: [prompt, '1 0 1 0', '1 0 1 0', label, '170', hint]},
	{name: 'PasteOfControlCodesIsText', steps: [paste(controlCodes + '\n')],
		transcript: [prompt, controlCodes, label, '0', hint]},
	{name: 'PasteOverAChoiceInTheField', steps: [type('1 1 9 9'), chooseInTheField(4, 7), paste('0 1\n0 1 0 1\n')],
		transcript: [prompt, '1 1 0 1', '0 1 0 1', label, '213', hint]},
	// What is left in the field after a paste, and where its caret is
	// (field: its text, the start and end of what is chosen in it): what
	// follows the last line the program read goes during its wait; the
	// rest of a line pasted into the middle of the text stays, with the
	// caret where the paste ended; a paste with no line end takes the
	// place of what was chosen, as does one of lines, and it does not
	// come back.
	{name: 'WhatFollowsTheLastLineReadGoesDuringTheWait', steps: [paste('1 1 1 1 1 1 1 1\n1 0')],
		transcript: [prompt, '1 1 1 1 1 1 1 1', label, '255', hint], field: ['', 0, 0]},
	{name: 'PasteOfLinesIntoTheMiddle', steps: [type('1 1'), chooseInTheField(2, 2), paste('0\n0 ')],
		transcript: [prompt, '1 0'], last: '1 0', field: ['0 1', 2, 2]},
	{name: 'PasteOverAChoiceWithNoLineEnd', steps: [type('1 1 9 9'), chooseInTheField(4, 7), paste('0 1')],
		transcript: [prompt], last: prompt, field: ['1 1 0 1', 7, 7]},
	{name: 'PasteOfALineOverAChoice', steps: [type('1 1 9 9'), chooseInTheField(4, 7), paste('0\n')],
		transcript: [prompt, '1 1 0'], last: '1 1 0', field: ['', 0, 0]},
	// Ctrl-C with the transcript's text chosen copies it, as a terminal's
	// copy does, and interrupts nothing.
	{name: 'CtrlCWithTextChosenCopies', steps: [type('1 0 1'), chooseTheTranscript, pressWhereTheFocusIs('Control+c'),
		chooseNothing, type(' 0 1 0 1 0'), press('Enter')],
		transcript: [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]},
	// Enter runs the program again wherever the focus is, as the end line
	// says: a screen reader's browse mode takes it off the field.
	{name: 'EnterOffTheFieldRunsAgain', steps: [type('1 1'), press('Control+c'), {wait: ended}, {click: 'h1'},
		pressWhereTheFocusIs('Enter'), {wait: prompt}, pressWhereTheFocusIs('1'), pressWhereTheFocusIs('Enter')],
		transcript: [prompt, '^C', ended, prompt, '1'], last: '1'},
];

// Numbers as French writes them: a minus sign, and groups of three digits,
// kept together in a sentence, and in a cell parted where it may wrap.
const minus = '\u2212';
const group = '\u202f';
const cellGroup = '\u2009';
const wrap = `4${group}294${group}967${group}296`;
const wrapNote = (nombre, exact, change) => fill(texts.wrapped, {nombre, exact, change,
	smallest: `${minus}2${group}147${group}483${group}648`, largest: `2${group}147${group}483${group}647`});
// The sum line as it is drawn, from its terms written with plain spaces:
// each term, and each sign with what follows it, held together.
const sumLine = (text) => text.replace(/ \u00d7 /g, '\u00a0\u00d7\u00a0').replace(/ ([+=]) /g, ' $1\u00a0');

// The page's table of the program's cells: what it shows once the person
// has done the steps (and the transcript ends with `last`): the cells,
// bit7 ... bit0, the sum as its terms, and, where the exact sum does not
// fit in 32 bits, the line that gives the program's value.
const zeros = ['0', '0', '0', '0', '0', '0', '0', '0'];
const wait = (text) => ({wait: text});
const cellCases = [
	{name: 'CellsAsTheProgramReadsThem', steps: [type('1 0 1'), press('Enter')], last: '1 0 1',
		cells: ['1', '0', '1', '0', '0', '0', '0', '0'], sum: ''},
	{name: 'CellsAndSum', steps: [type('1 0 1 0 1 0 1 0'), press('Enter')],
		cells: ['1', '0', '1', '0', '1', '0', '1', '0'],
		sum: sumLine('1 × 128 + 0 × 64 + 1 × 32 + 0 × 16 + 1 × 8 + 0 × 4 + 1 × 2 + 0 × 1 = 170'),
		said: {sum: 'une fois 128, plus 0 fois 64, plus une fois 32, plus 0 fois 16, plus une fois 8, plus 0 fois 4, ' +
			'plus une fois 2, plus 0 fois 1, égale 170'}},
	// « fois » is feminine: a count read as ending in « un » is said with
	// « une ».
	{name: 'CountsSaidAsAFrenchVoiceSaysThem', steps: [type('704643072 -1 21 11 101 0 0 1'), press('Enter')],
		cells: [`704${cellGroup}643${cellGroup}072`, `${minus}1`, '21', '11', '101', '0', '0', '1'],
		sum: sumLine(`704${group}643${group}072 × 128 + (${minus}1) × 64 + 21 × 32 + 11 × 16 + 101 × 8 + 0 × 4 + 0 × 2 + ` +
			`1 × 1 = 90${group}194${group}314${group}809`),
		wrapped: wrapNote('1593', `90${group}194${group}314${group}809`,
			fill(texts.wrappedTakesAway, {amount: fill(texts.wrappedTimes, {count: 21, amount: wrap})})),
		said: {sum: '704643072 fois 128, plus moins une fois 64, plus vingt et une fois 32, plus 11 fois 16, plus 100 une fois 8, ' +
			'plus 0 fois 4, plus 0 fois 2, plus une fois 1, égale 90194314809',
		wrapped: fill(texts.wrapped, {nombre: '1593', smallest: 'moins 2147483648', largest: '2147483647', exact: '90194314809',
			change: fill(texts.wrappedTakesAway, {amount: 'vingt et une fois 4294967296'})})}},
	{name: 'CellsHoldAnyNumber', steps: [type('5 -3 7 0 0 0 0 9'), press('Enter')],
		cells: ['5', `${minus}3`, '7', '0', '0', '0', '0', '9'],
		sum: sumLine(`5 × 128 + (${minus}3) × 64 + 7 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 9 × 1 = 681`)},
	{name: 'CellsAfterAFailedReadStay0', steps: [type('1 1 x 1 1'), press('Enter')],
		cells: ['1', '1', '0', '0', '0', '0', '0', '0'],
		sum: sumLine('1 × 128 + 1 × 64 + 0 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 0 × 1 = 192')},
	{name: 'SumPast32Bits', steps: [type('16777216 0 0 0 0 0 0 0'), press('Enter')],
		cells: [`16${cellGroup}777${cellGroup}216`, '0', '0', '0', '0', '0', '0', '0'],
		sum: sumLine(`16${group}777${group}216 × 128 + 0 × 64 + 0 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 0 × 1 = ` +
			`2${group}147${group}483${group}648`),
		wrapped: wrapNote(`${minus}2${group}147${group}483${group}648`, `2${group}147${group}483${group}648`,
			fill(texts.wrappedTakesAway, {amount: wrap}))},
	{name: 'SumBelow32BitsSeveralTimes', steps: [type('-2147483648 -2147483648 0 0 0 0 0 5'), press('Enter')],
		cells: [`${minus}2${cellGroup}147${cellGroup}483${cellGroup}648`, `${minus}2${cellGroup}147${cellGroup}483${cellGroup}648`,
			'0', '0', '0', '0', '0', '5'],
		sum: sumLine(`(${minus}2${group}147${group}483${group}648) × 128 + (${minus}2${group}147${group}483${group}648) × 64 + ` +
			`0 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 5 × 1 = ${minus}412${group}316${group}860${group}411`),
		wrapped: wrapNote('5', `${minus}412${group}316${group}860${group}411`,
			fill(texts.wrappedAdds, {amount: fill(texts.wrappedTimes, {count: 96, amount: wrap})}))},
	{name: 'ASecondRunStartsFrom0', steps: [type('1 1 1 1 1 1 1 1'), press('Enter'), wait(hint), type('q'),
		wait(ended), press('Enter')], last: prompt, cells: zeros, sum: ''},
];

// The widest cells at a phone's width: nothing may scroll sideways.
const narrow = {width: 320, height: 640, isMobile: true, hasTouch: true};

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const expect = (what, found, wanted) => {
	if (JSON.stringify(found) !== JSON.stringify(wanted))
		throw new Error(`${what}:\n    found  ${JSON.stringify(found)}\n    wanted ${JSON.stringify(wanted)}`);
};

// What a case does with the page, through a driver of the browser's own:
//   type(text), press(key) (or 'Modifier+key'), in the field;
//   pressWhereTheFocusIs(key); click(selector); paste(text), into the
//   focused element, as the browser hands a paste to it;
//   run(body): the value of a function of that body run in the page.
const transcriptOf = (driver) => driver.run(`return [...document.getElementById('transcript').children]
	.flatMap((element) => element.textContent.split('\\n'));`);

// Waits until the transcript's last line is LAST: its lines then.
async function transcriptEndingWith(driver, last) {
	for (let waited = 0; waited < 20000; waited += 50) {
		const lines = await transcriptOf(driver);
		if (lines[lines.length - 1] === last)
			return lines;
		await sleep(50);
	}
	return transcriptOf(driver);
}

// The table's cells, its sum and, if shown, the line of the program's own
// value, as they are drawn (in this order, whatever order a driver gives
// them in).
async function cellTable(driver) {
	const {cells, sum, wrapped, said} = await driver.run(`const drawn = (id, part = '.shown') => {
			const line = document.getElementById(id);
			return line.hidden || line.firstChild === null ? '' : line.querySelector(part).textContent;
		};
		return {
			cells: [...document.querySelectorAll('#cells td')].map((cell) => (cell.querySelector('.shown') || cell).textContent),
			sum: drawn('sum'),
			wrapped: drawn('wrapped'),
			said: {sum: drawn('sum', '.spoken'), wrapped: drawn('wrapped', '.spoken')},
		};`);
	return {cells, sum, wrapped, said};
}

// Whether the page scrolls sideways, and the elements past its right edge.
async function overflow(driver) {
	const {sideways, past} = await driver.run(`const width = document.documentElement.clientWidth;
		const past = [...document.querySelectorAll('body *')]
			.filter((element) => element.getBoundingClientRect().right > width + 0.5)
			.map((element) => element.id || element.tagName);
		return {sideways: document.documentElement.scrollWidth > width, past};`);
	return {sideways, past};
}

async function perform(driver, steps) {
	for (const step of steps) {
		if (step.wait !== undefined)
			await transcriptEndingWith(driver, step.wait);
		else if (step.type !== undefined)
			await driver.type(step.type);
		else if (step.press !== undefined)
			await driver.press(step.press);
		else if (step.click !== undefined)
			await driver.click(step.click);
		else if (step.pressWhereTheFocusIs !== undefined)
			await driver.pressWhereTheFocusIs(step.pressWhereTheFocusIs);
		else if (step.run !== undefined)
			await driver.run(step.run);
		else
			await driver.paste(step.paste);
	}
}

// Runs every case through CHECK(name, run, options), which opens the page
// afresh (at options.viewport's size, if given), calls run(driver) and
// reports.  TYPES(text) says whether the driver can type TEXT.
async function runCases(check, types = () => true) {
	for (const dialogue of dialogues) {
		const typed = dialogue.steps.filter((step) => step.type !== undefined).map((step) => step.type);
		if (!typed.every(types)) {
			console.log(`skipped: ${dialogue.name} (this browser's driver cannot type it)`);
			continue;
		}
		await check(dialogue.name, async (driver) => {
			await transcriptEndingWith(driver, prompt);
			await perform(driver, dialogue.steps);
			expect('transcript', await transcriptEndingWith(driver, dialogue.last || hint), dialogue.transcript);
			if (dialogue.field)
				expect('the field', await driver.run(`const field = document.getElementById('line');
					return [field.value, field.selectionStart, field.selectionEnd];`), dialogue.field);
		});
	}

	// The cells and the sum, as the program holds them; at 320 px wide the
	// widest of them fits with nothing scrolling sideways.
	for (const cellCase of cellCases) {
		await check(cellCase.name, async (driver) => {
			await transcriptEndingWith(driver, prompt);
			expect('the cells at the start', (await cellTable(driver)).cells, zeros);
			await perform(driver, cellCase.steps);
			await transcriptEndingWith(driver, cellCase.last || hint);
			const wanted = {cells: cellCase.cells, sum: cellCase.sum, wrapped: cellCase.wrapped || '',
				...(cellCase.said && {said: {sum: '', wrapped: '', ...cellCase.said}})};
			let shown;
			for (let waited = 0; waited < 5000; waited += 50) {
				const {said, ...drawn} = await cellTable(driver);
				shown = cellCase.said ? {...drawn, said} : drawn;
				if (JSON.stringify(shown) === JSON.stringify(wanted))
					break;
				await sleep(50);
			}
			expect('the table', shown, wanted);
			if (cellCase.wrapped)
				expect('what overflows at 320 px', await overflow(driver), {sideways: false, past: []});
		}, cellCase.wrapped ? {viewport: narrow} : {});
	}

	// Seen with low vision, at a phone's width: borders and the buttons'
	// faces stand out by 3:1 from what is around them; text is drawn at
	// the size of the text around it, and the cells' digits at 14 px at
	// least; a number too wide for its cell wraps only between its groups
	// of three digits.
	await check('SeenWithLowVision', async (driver) => {
		await transcriptEndingWith(driver, prompt);
		await perform(driver, [type('16777216 -2147483648 0 0 0 0 0 0'), press('Enter'), {wait: hint}]);
		for (let waited = 0; waited < 5000 && !await driver.run("return document.querySelector('#sum .shown') !== null;");
			waited += 50)
			await sleep(50);
		expect('what a reader with low vision would miss', await driver.run(`
			const luminance = (color) => {
				const [r, g, b] = color.match(/[\\d.]+/g).slice(0, 3).map((value) => {
					const channel = value / 255;
					return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
				});
				return 0.2126 * r + 0.7152 * g + 0.0722 * b;
			};
			const contrast = (one, other) => {
				const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
				return (light + 0.05) / (dark + 0.05);
			};
			const style = (selector) => getComputedStyle(document.querySelector(selector));
			const page = style('body').backgroundColor;
			const console = style('#console').backgroundColor;
			const missed = [];
			const pairs = [["the cells' borders", style('#cells td').borderTopColor, page],
				["the field's border", style('#line').borderTopColor, console],
				["a button's face", style('#end').backgroundColor, console]];
			for (const [what, color, around] of pairs) {
				if (contrast(color, around) < 3)
					missed.push(what + ': ' + contrast(color, around).toFixed(2) + ':1');
			}
			const text = parseFloat(style('p').fontSize);
			for (const [what, selector, least] of [['the sum', '#sum', text], ["a key's name", 'kbd', text],
				["a cell's digits", '#cells td', 14]]) {
				if (parseFloat(style(selector).fontSize) < least)
					missed.push(what + ' at ' + style(selector).fontSize);
			}
			for (const cell of document.querySelectorAll('#cells td .shown')) {
				for (const node of cell.childNodes) {
					// Its digits, without the space after which it may wrap.
					const range = document.createRange();
					range.setStart(node, 0);
					range.setEnd(node, node.data.trimEnd().length);
					if (range.getClientRects().length > 1)
						missed.push('a group of digits cut: ' + node.data + ' in ' + cell.textContent);
				}
			}
			// The sum's line, wrapped, breaks only before a + or the =.
			const sum = document.querySelector('#sum .shown').firstChild;
			let top = null;
			for (let at = 0; at < sum.length; ++at) {
				const range = document.createRange();
				range.setStart(sum, at);
				range.setEnd(sum, at + 1);
				const rect = range.getClientRects()[0];
				if (rect === undefined || rect.width === 0)
					continue;
				if (top !== null && rect.top > top + 1 && !'+='.includes(sum.data[at]))
					missed.push('the sum broken before ' + JSON.stringify(sum.data.slice(at, at + 8)));
				top = rect.top;
			}
			return missed;`), []);
	}, {viewport: narrow});

	// A sign said in words (the prompt's <) is drawn, chosen and copied as
	// it is, and its words take no room, with the text spacing a reader
	// may set for themselves too (WCAG's: spacing between letters and
	// words, a style of their own over the page's).
	await check('SignsSaidInWordsDrawnAndCopiedAsTheyAre', async (driver) => {
		await transcriptEndingWith(driver, prompt);
		expect('what is chosen, and the signs drawn wider than themselves, then with text spacing', await driver.run(`
			window.getSelection().selectAllChildren(document.getElementById('transcript'));
			const chosen = String(window.getSelection()).replace(/\\n$/, ''); // WebKit's, after the last line
			window.getSelection().removeAllRanges();
			const width = (element) => element.getBoundingClientRect().width;
			const wider = () => [...document.querySelectorAll('#transcript .said')]
				.filter((said) => width(said) > width(said.firstChild) + 0.5).length;
			const asIs = wider();
			const spacing = new CSSStyleSheet();
			spacing.replaceSync('* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
				'word-spacing: 0.16em !important; }');
			document.adoptedStyleSheets = [spacing];
			const spaced = wider();
			document.adoptedStyleSheets = [];
			return [chosen, asIs, spaced];`), [prompt, 0, 0]);
	});

	// During the wait, a key ends it wherever the focus is: after a click
	// on the heading, on the table, or a choice of text in the transcript
	// (a long press, to copy the value).
	await check('AKeyAnywhereEndsTheWait', async (driver) => {
		await transcriptEndingWith(driver, prompt);
		for (const away of ['h1', '#cells', 'selection']) {
			await perform(driver, [type('1 1 1 1 1 1 1 1'), press('Enter'), {wait: hint}]);
			if (away === 'selection')
				await driver.run(`document.activeElement.blur();
					window.getSelection().selectAllChildren(document.getElementById('transcript'));`);
			else
				await driver.click(away);
			expect(`the focus after ${away}`, await driver.run('return document.activeElement.id;'), '');
			await driver.pressWhereTheFocusIs('q');
			const lines = await transcriptEndingWith(driver, ended);
			expect(`after ${away}`, lines.slice(-2), [hint, ended]);
			await driver.run('window.getSelection().removeAllRanges();');
			await perform(driver, [press('Enter'), {wait: prompt}]);
		}
	});

	// What is written comes to the transcript in pieces, as many frames as
	// it takes (a line end written on its own after the hint, on a slow
	// machine): its lines are what was written, whatever the pieces.
	// Rows: the pieces, each in a frame of its own, once the run has ended,
	// and the lines they add.
	const pieces = [
		[['the hint', '\n', 'the next line\n'], ['the hint', 'the next line']],
		[['a line', ' goes on', '\n'], ['a line goes on']],
		[['\n', 'after an empty line\n'], ['', 'after an empty line']],
		[['then an empty line\n\n', 'the next\n'], ['then an empty line', '', 'the next']],
	];
	await check('WrittenInFramesOfTheirOwn', async (driver) => {
		await perform(driver, [press('Control+c'), {wait: ended}]);
		for (const [written, added] of pieces) {
			const before = (await transcriptOf(driver)).length;
			await driver.run(`const inAFrame = () => new Promise((resolve) =>
				window.requestAnimationFrame(() => window.requestAnimationFrame(resolve)));
			return ${JSON.stringify(written)}.reduce((shown, piece) => shown.then(() => {
				window.bin2decPage.console.show(piece);
				return inAFrame();
			}), Promise.resolve()).then(() => true);`);
			expect(`the lines ${JSON.stringify(written)} add`, (await transcriptOf(driver)).slice(before), added);
		}
	});
}

module.exports = {texts, fill, ended, promptSaid, cellCases, expect, sleep, overflow, transcriptOf, transcriptEndingWith, perform, runCases};
