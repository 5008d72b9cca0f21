// What the web page's tests do on the page in every browser (page_test.js
// in Chromium and Firefox, webkit_test.js in WebKit), each case a row:
// what a person does, step by step, and what the page then shows.
'use strict';
const {prompt, label, hint} = require('./dialogue.js');

// What the page says once the program has ended.
const ended = 'Le programme est terminé. Appuyez sur Entrée pour le relancer.';

// Each dialogue: what the person does, and the transcript once the program
// shows its hint (or `last`).  Steps: text to type, a key to press, text
// to paste.
const type = (text) => ({type: text});
const press = (key) => ({press: key});
const paste = (text) => ({paste: text});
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
	{name: 'EndButtonAsCtrlD', steps: [type('1 1 1'), press('Enter'), {click: '#end'}],
		transcript: [prompt, '1 1 1', label, '224', hint]},
	{name: 'CtrlCInterrupts', steps: [type('1 0 1'), press('Control+c')],
		transcript: [prompt, '^C', ended], last: ended},
	{name: 'PasteOfLines', steps: [paste('1\n0\n1\n0\n1\n0\n1\n0\n')],
		transcript: [prompt, '1', '0', '1', '0', '1', '0', '1', '0', label, '170', hint]},
	{name: 'PasteKeepsWhatFollowsTheLastLineEnd', steps: [paste('1 0 1 0\r\n1 0 1'), type(' 0'), press('Enter')],
		transcript: [prompt, '1 0 1 0', '1 0 1 0', label, '170', hint]},
	{name: 'PasteOfControlCodesIsText', steps: [paste(controlCodes + '\n')],
		transcript: [prompt, controlCodes, label, '0', hint]},
];

// The page's table of the program's cells: what it shows once the person
// has done the steps (and the transcript ends with `last`): the cells,
// bit7 ... bit0, the sum as its terms, and, where the exact sum does not
// fit in 32 bits, the start of the line that gives the program's value.
const zeros = ['0', '0', '0', '0', '0', '0', '0', '0'];
const wait = (text) => ({wait: text});
const cellCases = [
	{name: 'CellsAsTheProgramReadsThem', steps: [type('1 0 1'), press('Enter')], last: '1 0 1',
		cells: ['1', '0', '1', '0', '0', '0', '0', '0'], sum: ''},
	{name: 'CellsAndSum', steps: [type('1 0 1 0 1 0 1 0'), press('Enter')],
		cells: ['1', '0', '1', '0', '1', '0', '1', '0'],
		sum: '1 × 128 + 0 × 64 + 1 × 32 + 0 × 16 + 1 × 8 + 0 × 4 + 1 × 2 + 0 × 1 = 170'},
	{name: 'CellsHoldAnyNumber', steps: [type('5 -3 7 0 0 0 0 9'), press('Enter')],
		cells: ['5', '-3', '7', '0', '0', '0', '0', '9'],
		sum: '5 × 128 + (-3) × 64 + 7 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 9 × 1 = 681'},
	{name: 'CellsAfterAFailedReadStay0', steps: [type('1 1 x 1 1'), press('Enter')],
		cells: ['1', '1', '0', '0', '0', '0', '0', '0'],
		sum: '1 × 128 + 1 × 64 + 0 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 0 × 1 = 192'},
	{name: 'SumPast32Bits', steps: [type('16777216 0 0 0 0 0 0 0'), press('Enter')],
		cells: ['16777216', '0', '0', '0', '0', '0', '0', '0'],
		sum: '16777216 × 128 + 0 × 64 + 0 × 32 + 0 × 16 + 0 × 8 + 0 × 4 + 0 × 2 + 0 × 1 = 2147483648',
		wrapped: 'Le programme affiche -2147483648 '},
	{name: 'ASecondRunStartsFrom0', steps: [type('1 1 1 1 1 1 1 1'), press('Enter'), wait(hint), type('q'),
		wait(ended), press('Enter')], last: prompt, cells: zeros, sum: ''},
];

module.exports = {ended, dialogues, zeros, cellCases};
