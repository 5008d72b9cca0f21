// The web page heard as a blind pupil hears it: Orca, Debian's screen
// reader, with the settings it starts with, reading the page in Chromium,
// Firefox or WebKit on an X display of the test's own, with a window manager
// (without one no window is active, and Orca says nothing).  Orca speaks
// through a speech-dispatcher of the test's own, which makes no sound, and
// writes each utterance to a file, which the test reads.  Most keys come
// from the browser's driver, not from the X server, so that Orca does not
// echo them: what is heard is what the page makes Orca say.  Those Orca
// must see, as it takes a pupil's keys, come from the X server (xdotool).
// Run in a D-Bus session of its own (dbus-run-session), where Orca and
// the browser meet on the accessibility bus.
// Usage: node screen_reader_test.js BROWSER PAGE, where BROWSER is
// Chromium's or Firefox's executable, or webkit (WebKitGTK's MiniBrowser,
// through WebKitWebDriver)
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, unansweredScript, launch, start, stop, xServer, cases, runScript} = require('./browser.js');
const {webkit} = require('./webkit.js');
const {prompt, label, hint} = require('./dialogue.js');
const {texts, fill, ended, promptSaid, cellCases, expect, sleep, transcriptEndingWith} = require('./page_cases.js');

const [browserPath, pageFolder] = process.argv.slice(2);
const folder = path.resolve(pageFolder);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-screen-reader-'));
process.on('exit', () => fs.rmSync(work, {recursive: true, force: true}));
const speechModules = '/usr/lib/speech-dispatcher-modules';

// speech-dispatcher, with one module, which says nothing; the sound it
// would make goes to ALSA's null device.
function speechDispatcher() {
	const conf = path.join(work, 'speech');
	fs.mkdirSync(path.join(conf, 'modules'), {recursive: true});
	fs.writeFileSync(path.join(conf, 'speechd.conf'), [
		'AddModule "file" "sd_generic" "file.conf"',
		'DefaultModule file',
		'AudioOutputMethod "alsa"',
		'AudioALSADevice "null"',
		''].join('\n'));
	fs.writeFileSync(path.join(conf, 'modules', 'file.conf'), [
		'GenericExecuteSynth "true"',
		// Orca asks for the language of its locale, or for French.
		'GenericLanguage "en" "en" "utf-8"',
		'GenericLanguage "fr" "fr" "utf-8"',
		'AddVoice "en" "MALE1" "en"',
		'AddVoice "fr" "MALE1" "fr"',
		''].join('\n'));
	const socket = path.join(work, 'speech.sock');
	start('speech-dispatcher', ['--run-single', '--config-dir', conf, '--module-dir', speechModules,
		'--communication-method', 'unix_socket', '--socket-path', socket, '--timeout', '0',
		'--log-dir', work, '--pid-file', path.join(work, 'speech.pid')], {stdio: 'ignore'});
	return `unix_socket:${socket}`;
}

// What has been heard: each utterance Orca sends to speech-dispatcher, as
// its own speech logger gives it, to which the test's Orca adds a handler
// (in its customizations) that writes each to a line of a file, at once.
// speech-dispatcher's module could write what it is given too, but it
// mangles an utterance of several lines, which Orca sends as SSML.
const heardFile = path.join(work, 'heard');
const orcaPrefs = path.join(work, 'orca');
fs.mkdirSync(orcaPrefs);
fs.writeFileSync(path.join(orcaPrefs, 'orca-customizations.py'), `import logging


class Heard(logging.Handler):
    def emit(self, record):
        with open(${JSON.stringify(heardFile)}, 'a', encoding='utf-8') as heard:
            heard.write(record.getMessage().replace('\\n', ' ') + '\\n')


logging.getLogger('speech').addHandler(Heard())


# What Orca reads through (its say-all) goes to speech-dispatcher a piece
# at a time, past the speech logger: each piece is written as it goes.
from orca import speechdispatcherfactory
speak = speechdispatcherfactory.SpeechServer._speak


def speak_and_write(self, text, acss, **kwargs):
    if 'callback' in kwargs:
        Heard().emit(logging.makeLogRecord({'msg': "SPEECH OUTPUT: '%s'" % text}))
    return speak(self, text, acss, **kwargs)


speechdispatcherfactory.SpeechServer._speak = speak_and_write
`);
const heard = () => (fs.existsSync(heardFile) ? fs.readFileSync(heardFile, 'utf8') : '').split('\n')
	.filter((line) => line.startsWith('SPEECH OUTPUT: \''))
	.map((line) => line.replace(/^SPEECH OUTPUT: '(.*)'( voice=.*)?$/, '$1'));

// Waits until what is heard after the first FROM utterances holds each of
// WANTED, then until nothing more is heard for two seconds: what was heard
// after FROM, as one text.
// TEXT with each run of spaces one plain space, as what is heard is
// compared: a no-break space may reach the synthesizer as any other.
const spaced = (text) => text.replace(/\s+/g, ' ');

async function heardAfter(from, wanted) {
	const text = () => spaced(heard().slice(from).join(' '));
	for (let waited = 0; waited < 20000 && !wanted.every((line) => text().includes(spaced(line))); waited += 100)
		await sleep(100);
	for (let count = heard().length, quiet = 0; quiet < 2000; quiet += 100) {
		await sleep(100);
		if (heard().length !== count) {
			count = heard().length;
			quiet = 0;
		}
	}
	return text();
}

// How many times each of LINES is in TEXT, the longest first, each then
// taken out of it: the value 170 is counted once in "… = 170" and once
// more on its own.
function times(text, lines) {
	const counts = new Map();
	for (const line of [...lines].sort((a, b) => b.length - a.length)) {
		const parts = text.split(spaced(line));
		counts.set(line, parts.length - 1);
		text = parts.join(' | ');
	}
	return counts;
}

// Keys as a pupil presses them, through the X server, where Orca sees
// them too.
const pressedOn = (display) => (...keys) => execFileSync('xdotool', ['key', '--delay', '150', ...keys],
	{env: {...process.env, DISPLAY: display}});
const keysOf = (line) => line.split('').map((key) => (key === ' ' ? 'space' : key));

// WebKit (MiniBrowser, through WebKitWebDriver), from what the server at
// SERVER serves, Orca having spoken FROM utterances: Orca 43 reads
// WebKitGTK with its script for that toolkit, built on its default
// script, which has no code for live regions.  Its debug log shows each
// line added to the transcript (the page's log) reaching it, and none
// spoken; an alert added, shown or changed reaches it as an addition too,
// unspoken.  What else it speaks on its own from a page is a change of the
// focused field (its focus, its name, its description, text put into it
// and selected) or a focus moved: WebKitGTK sends no change of the field's
// name or description, and the others would take the pupil's typing, or
// what the field shows, in every engine.  So Orca, which hears this page
// (the field's name, as it gets the focus), hears none of its dialogue
// here.  The day this check fails because the dialogue is heard, WebKit
// is heard as the other engines are, and should be checked as they are.
async function heardInWebKit(display, server, from) {
	const {check, failures} = cases();
	const browser = await webkit(display);
	await browser.size(1024, 768);
	await check('WebKitHearsTheFieldNotTheDialogue', async () => {
		await browser.open(server.url + 'index.html');
		await transcriptEndingWith(browser, prompt);
		const opened = await heardAfter(from, [texts.field]);
		expect(`the field heard as the page opens, in: ${opened}\n   `, opened.includes(texts.field), true);
		expect(`the prompt heard as the page opens, in: ${opened}\n   `, opened.includes(spaced(promptSaid)), false);
		const typed = heard().length;
		pressedOn(display)(...keysOf('1 1 1 1 1 1 1 1'), 'Return');
		expect('the transcript\'s end, once 1 1 1 1 1 1 1 1 and Enter are typed',
			(await transcriptEndingWith(browser, hint)).slice(-4), ['1 1 1 1 1 1 1 1', label, '255', hint]);
		const answered = await heardAfter(typed, []);
		expect(`the answer heard, in: ${answered}\n   `, [label, '255', hint].map((line) => answered.includes(spaced(line))),
			[false, false, false]);
	});
	await browser.close();
	await server.stop();
	stop();
	return failures;
}

async function main() {
	const display = await xServer();
	start('openbox', [], {stdio: 'ignore', env: {...process.env, DISPLAY: display}});
	const speech = speechDispatcher();
	// Orca will not start beside another of this user's, which it looks
	// for with pgrep: this one has an X display and a D-Bus of its own, so
	// it is told of none, and the test ends it by its process, not its name.
	const quietPgrep = path.join(work, 'bin');
	fs.mkdirSync(quietPgrep);
	fs.writeFileSync(path.join(quietPgrep, 'pgrep'), '#!/bin/sh\nexit 1\n', {mode: 0o755});
	start('orca', ['--user-prefs', orcaPrefs], {stdio: 'ignore', env: {...process.env, DISPLAY: display,
		SPEECHD_ADDRESS: speech, PATH: `${quietPgrep}:${process.env.PATH}`}});
	await heardAfter(0, ['Screen reader on.']);

	// The browser starts on the page, as a link or a shortcut opens it,
	// which leaves the focus in the page.
	const beforeTheBrowser = heard().length;
	const server = await serve(folder);
	if (browserPath === 'webkit')
		return heardInWebKit(display, server, beforeTheBrowser);
	const firefox = /firefox/.test(path.basename(browserPath));
	const {browser, close} = await launch(browserPath, {display, env: firefox ? {GNOME_ACCESSIBILITY: '1'} : {},
		args: [...(firefox ? [] : ['--force-renderer-accessibility', '--disable-features=Translate']),
			server.url + 'index.html']});
	const {check, failures} = cases();
	// The browser's tab, once it shows the page.
	let page = null;
	for (let waited = 0; page === null && waited < 20000; waited += 100) {
		await sleep(100);
		page = (await browser.pages()).find((tab) => tab.url().startsWith(server.url)) || null;
	}
	if (page === null)
		throw new Error(`the browser did not open ${server.url}`);
	await page.waitForFunction(() => document.getElementById('transcript') !== null, {timeout: 20000});
	const driver = {run: (body) => page.evaluate(`(() => { ${body} })()`)};

	// What is heard once the page opens, and once each step is done: each
	// line the step makes the page show, once, and none of the earlier
	// lines of the dialogue.
	// The page opened again, in the same tab.
	const opens = () => page.reload().then(() => transcriptEndingWith(driver, prompt));
	const typeLine = (line) => page.keyboard.type(line, {delay: 20}).then(() => page.keyboard.press('Enter'));
	// The sum and the note on a sum past 32 bits, as the page gives them
	// to be said: in words, as a French voice says them.
	const sum = cellCases.find((cellCase) => cellCase.name === 'CellsAndSum').said.sum;
	const negative = (number) => fill(texts.spokenNegative, {number});
	const wrapped = fill(texts.wrapped, {nombre: negative(2147483648), smallest: negative(2147483648), largest: 2147483647,
		exact: 2147483648, change: fill(texts.wrappedTakesAway, {amount: 4294967296})});
	async function step(does, lines, notAgain) {
		const from = heard().length;
		await does();
		await heardFrom(from, lines, notAgain);
	}
	async function heardFrom(from, lines, notAgain) {
		const text = await heardAfter(from, lines);
		const counts = times(text, [...lines, ...notAgain.filter((line) => !lines.includes(line))]);
		expect(`the times each line is heard in: ${text}\n   `, [...lines, ...notAgain].map((line) => counts.get(line)),
			[...lines.map(() => 1), ...notAgain.map(() => 0)]);
		const at = lines.map((line) => text.indexOf(spaced(line)));
		expect(`the order the lines are heard in: ${text}\n   `, at, [...at].sort((a, b) => a - b));
	}

	// Each time the page opens, the prompt, which says what to type.  Orca
	// says no line twice in a row, even from two pages: a page opened
	// again right after its prompt was heard is not heard to prompt again.
	// Here, as a pupil does, each opening follows a line entered.
	await check('PromptHeardOnEachOpening', async () => {
		await transcriptEndingWith(driver, prompt);
		await heardFrom(beforeTheBrowser, [promptSaid], []);
		for (let opening = 0; opening < 3; opening++) {
			await step(() => typeLine('1 1'), ['1 1'], [promptSaid]);
			await step(opens, [promptSaid], []);
		}
	});

	// On the page the last check opened, its prompt heard.
	await check('EachLineHeardOnce', async () => {
		await transcriptEndingWith(driver, prompt);
		const first = '1 0 1 0 1 0 1 0';
		await step(() => typeLine(first), [first, label, '170', hint, sum], [promptSaid]);
		await step(() => page.keyboard.press('q'), [ended], [promptSaid, first, label, '170', hint, sum]);
		await step(() => page.keyboard.press('Enter'), [promptSaid], [first, label, '170', hint, sum, ended]);
		const second = '16777216 0 0 0 0 0 0 0';
		await step(() => typeLine(second), [second, label, '-2147483648', hint, wrapped],
			[promptSaid, first, '170', sum, ended]);
		// Three digits, then Tab to « Fin de saisie » and Enter, as a pupil
		// who is done: the digits, then the answer, in order, once each.
		await page.keyboard.press('q');
		await transcriptEndingWith(driver, ended);
		await page.keyboard.press('Enter');
		await transcriptEndingWith(driver, prompt);
		await page.keyboard.type('1 0 1', {delay: 20});
		const from = heard().length;
		pressedOn(display)('Tab', 'Return');
		await page.waitForSelector('#sum .spoken', {timeout: 5000});
		const sumOf101 = await page.$eval('#sum .spoken', (said) => said.textContent);
		await heardFrom(from, ['1 0 1', label, '160', hint, sumOf101], [second, ended]);
	});

	// Every way of running the program again leaves the pupil typing into
	// it, as Orca hears the keys (from the X server, here): the button,
	// reached with Tab, where Orca goes to browse mode; and Enter once the
	// pupil has read the page in browse mode (Orca+A, then T, Orca's key
	// for the next table, or the arrows, up the transcript).  Where Orca
	// stays in browse mode, it takes the digits typed as its own keys (1:
	// the next heading), and the program gets none.  Last: Orca echoes
	// these keys, which the checks above do not expect.
	const pupilPresses = pressedOn(display);
	await check('RunAgainLeavesThePupilTyping', async () => {
		await page.keyboard.press('Enter'); // the wait the last check left
		for (const keys of [['Tab', 'Return'], ['Insert+a', 't', 'Return'], ['Insert+a', 'Up', 'Up', 'Up', 'Return']]) {
			await transcriptEndingWith(driver, ended);
			await heardAfter(heard().length, []);
			const from = heard().length;
			pupilPresses(...keys);
			const heardThen = await heardAfter(from, [promptSaid]);
			expect(`after ${keys.join(', ')}, the prompt heard in: ${heardThen}\n   `, heardThen.includes(spaced(promptSaid)), true);
			pupilPresses(...keysOf('1 1 1 1 1 1 1 1'), 'Return');
			expect(`after ${keys.join(', ')}, then 1 1 1 1 1 1 1 1 and Enter, the transcript's end`,
				(await transcriptEndingWith(driver, hint)).slice(-5), [prompt, '1 1 1 1 1 1 1 1', label, '255', hint]);
			await page.keyboard.press('q');
		}
	});

	// F5 during the wait reloads the page, which prompts again: the wait
	// ends with the page, not with the end line, which would be heard as
	// the page goes.
	await check('ReloadedDuringTheWait', async () => {
		await transcriptEndingWith(driver, ended);
		await page.keyboard.press('Enter');
		await transcriptEndingWith(driver, prompt);
		await typeLine('1 1 1 1 1 1 1 1');
		await transcriptEndingWith(driver, hint);
		await heardAfter(heard().length, []);
		const from = heard().length;
		pupilPresses('F5');
		await heardFrom(from, [promptSaid], [ended]);
	});

	// A host that adds a third party's script (a counter) to <head>,
	// whose requests a school's network drops: the page's load does not
	// end, and the prompt is heard all the same, on the first visit and
	// on the next.  Chromium gives Orca nothing of a tab whose load has not
	// ended, not even its focus: there the prompt is heard once the
	// request ends, as a dropped one does at last (the test ends it), on
	// the first visit.
	await check('PromptHeardWhileAHostsScriptHangs', async () => {
		const counter = await unansweredScript();
		const hostFolder = fs.mkdtempSync(path.join(work, 'host-'));
		fs.cpSync(folder, hostFolder, {recursive: true});
		const html = path.join(hostFolder, 'index.html');
		fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', `<head>${counter.tag}`));
		const hosted = await serve(hostFolder);
		const visits = [() => page.goto(hosted.url, {waitUntil: 'domcontentloaded'}),
			...(firefox ? [() => page.reload({waitUntil: 'domcontentloaded'})] : [])];
		for (const visit of visits) {
			await step(() => typeLine('1 1'), ['1 1'], [promptSaid]);
			const from = heard().length;
			await visit();
			await transcriptEndingWith(driver, prompt);
			if (!firefox)
				await sleep(2000).then(counter.stop);
			await heardFrom(from, [promptSaid], []);
		}
		await counter.stop();
		await hosted.stop();
	});

	// The page read through from its top, in browse mode (Orca+A,
	// Ctrl+Home, then Orca's say-all, the keypad's +): the cells' heading
	// and caption heard once each.  The caption is the table's name too,
	// which Orca says as it comes to the table.
	await check('SayAllHearsTheCaptionOnce', async () => {
		await heardAfter(heard().length, []);
		const from = heard().length;
		pressedOn(display)('Insert+a', 'ctrl+Home', 'KP_Add');
		const text = await heardAfter(from, [texts.cellsHeading, texts.cellsCaption]);
		expect(`the times the cells' heading and caption are heard in: ${text}\n   `,
			[...times(text, [texts.cellsHeading, texts.cellsCaption]).values()], [1, 1]);
	});

	await close();
	await server.stop();
	stop();
	return failures;
}

runScript(main);
