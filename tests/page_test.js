// The web page as it is downloaded, in a real browser: PAGE (the unzipped
// folder) opened from its file, or from a small static server started here,
// in headless Chromium or Firefox driven by puppeteer-core, text entered
// as people enter it: keys, and text that comes with no key (phone
// keyboards, input methods, dictation).  Each case opens the page afresh
// and compares the console's transcript, line by line; the cases every
// browser runs (page_cases.js) among them.  Any page error,
// any message on the console and any request for something that is not
// one of the page's own files fail it.
// Usage: node page_test.js BROWSER file|http PAGE
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, unansweredScript, intranet, launch, runScript} = require('./browser.js');
const {prompt, label, hint} = require('./dialogue.js');
const {texts, fill, ended, promptSaid, cellCases, expect, sleep, overflow, transcriptOf,
	transcriptEndingWith: transcriptEndingWithLast, runCases} = require('./page_cases.js');
// The sum the page shows for 1 0 1 0 1 0 1 0.
const sumOf1010 = cellCases.find((cellCase) => cellCase.name === 'CellsAndSum').sum;

const [browserPath, opened, pageFolder] = process.argv.slice(2);
const folder = path.resolve(pageFolder);
// The page's files are named for their content: page.<digest>.js.
const named = (pattern) => fs.readdirSync(folder).find((file) => pattern.test(file));
const program = named(/^bin2dec\.[0-9a-f]+\.wasm$/);
const glue = named(/^bin2dec\.[0-9a-f]+\.js$/);
// The page's own scripts, bin2dec.js apart.
const scripts = fs.readdirSync(folder).filter((file) => /^[a-z]+\.[0-9a-f]+\.js$/.test(file) && file !== glue);
const stylesheet = named(/^page\.[0-9a-f]+\.css$/);
const pageScript = named(/^page\.[0-9a-f]+\.js$/);

const phone = {width: 360, height: 640, isMobile: true, hasTouch: true};

// The ways text reaches the field.  CDP: the page's DevTools session.
const perCharacter = async (text, send) => {
	for (const c of text)
		await send(c);
};
const methods = {
	Keys: (page, text) => page.keyboard.type(text, {delay: 20}),
	// Input.insertText: text with no key event, as dictation and many
	// on-screen keyboards give it.
	InsertedText: (page, text) => perCharacter(text, (c) => page.keyboard.sendCharacter(c)),
	InputMethodComposition: (page, text, cdp) => perCharacter(text, async (c) => {
		await cdp.send('Input.imeSetComposition', {text: c, selectionStart: 1, selectionEnd: 1});
		await cdp.send('Input.insertText', {text: c});
	}),
	// Android's keyboards: a keydown of 229, whatever the key, then the text.
	AndroidKeyCode229: (page, text, cdp) => perCharacter(text, async (c) => {
		const key = {windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified'};
		await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
		await cdp.send('Input.insertText', {text: c});
		await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
	}),
};

// A paste, as the browser hands it to the focused field.  Firefox gives
// the event the data of its own dataType and data members.
async function pasteText(page, text) {
	await page.evaluate((pasted) => {
		const data = new DataTransfer();
		data.setData('text/plain', pasted);
		document.activeElement.dispatchEvent(new ClipboardEvent('paste',
			{clipboardData: data, dataType: 'text/plain', data: pasted, bubbles: true, cancelable: true}));
	}, text);
}

async function pressKey(page, key) {
	const keys = key.split('+');
	for (const k of keys.slice(0, -1))
		await page.keyboard.down(k);
	await page.keyboard.press(keys[keys.length - 1]);
	for (const k of keys.slice(0, -1).reverse())
		await page.keyboard.up(k);
}

// Where a case finds the console: in PAGE, or in the frame PAGE shows it
// in, as a learning platform does.
const consoleOf = (page) => page.mainFrame().childFrames()[0] || page.mainFrame();

// What the cases every browser runs (page_cases.js) do with PAGE: its
// keyboard, mouse and scripts.
const driverOf = (page, frame = consoleOf(page)) => ({
	type: async (text) => {
		await frame.focus('#line');
		await page.keyboard.type(text, {delay: 20});
	},
	press: async (key) => {
		await frame.focus('#line');
		await pressKey(page, key);
	},
	pressWhereTheFocusIs: (key) => pressKey(page, key),
	click: (selector) => frame.click(selector),
	paste: (text) => pasteText(frame, text),
	run: (body) => frame.evaluate(`(() => { ${body} })()`),
});

// The transcript's lines, and those lines once the last is LAST.
const transcript = (page) => transcriptOf(driverOf(page));
const transcriptEndingWith = (page, last) => transcriptEndingWithLast(driverOf(page), last);

// A copy of the page without FILE, as an incomplete unpacking leaves it.
function pageWithout(file) {
	const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-page-'));
	fs.cpSync(folder, copy, {recursive: true});
	fs.rmSync(path.join(copy, file));
	return copy;
}

async function main() {
	const {browser, firefox, close} = await launch(browserPath);
	const chromium = !firefox;
	const server = opened === 'http' ? await serve(folder) : null;
	const base = server ? server.url : `file://${folder}/`;
	const failures = [];

	// Runs one case on a new page opened at BASE's index.html (or URL).
	// options: viewport, javaScript (false to turn it off), console (true
	// when messages on the console are expected, and a policy's refusals or
	// a file's refused for its type, which Firefox reports as page
	// errors), loadNeverEnds (true when the
	// page asks for a file of a third party's that never comes), navigate
	// (false when the
	// case opens the page itself).
	async function check(name, run, options = {}) {
		const url = options.url || base + 'index.html';
		const origin = url.replace(/[^/]*$/, '');
		const page = await browser.newPage();
		const problems = [];
		page.on('pageerror', (error) => {
			if (!(options.console && /^Content-Security-Policy: |was blocked due to MIME type/.test(error.message)))
				problems.push(`page error: ${error.message}`);
		});
		page.on('console', (message) => {
			if (!options.console)
				problems.push(`console: ${message.text()}`);
		});
		page.on('request', (request) => {
			if (!request.url().startsWith(origin) && !options.loadNeverEnds)
				problems.push(`request outside the page: ${request.url()}`);
		});
		try {
			await page.setViewport(options.viewport || {width: 1024, height: 768});
			if (options.javaScript === false)
				await page.setJavaScriptEnabled(false);
			if (options.navigate !== false)
				await page.goto(url, options.loadNeverEnds ? {waitUntil: 'domcontentloaded'} : {});
			await run(page, url);
			// Whatever was typed or printed, the transcript is lines of
			// text only (a long addition's in blocks of lines), but for
			// the signs it says in words: each one a character, in an
			// element of its own (unless a translator came by).
			if (options.javaScript !== false && !options.translated)
				expect('what the transcript holds but lines of text', await consoleOf(page).$eval('#transcript', (t) => {
					const isSign = (sign) => sign.textContent.length === 1 && sign.outerHTML ===
						`<span class="said" data-said="${sign.dataset.said}"><span aria-hidden="true">` +
						`${sign.textContent.replace('<', '&lt;')}</span></span>`;
					const textAndSigns = (lines) => [...lines.children].every(isSign);
					return [...t.children].filter((lines) => lines.tagName !== 'DIV' || ![...lines.children].every((part) =>
						isSign(part) || (part.tagName === 'DIV' && textAndSigns(part))))
						.map((lines) => lines.outerHTML.slice(0, 200));
				}), []);
		} catch (error) {
			problems.push(error.message);
		}
		await page.close();
		if (problems.length > 0)
			failures.push(`${name}:\n  ${problems.join('\n  ')}`);
		console.log(`${problems.length > 0 ? 'FAILED' : 'ok'}: ${name}`);
	}

	// The cases every browser runs.
	await runCases((name, run, options) => check(name, (page) => run(driverOf(page)), options));

	// On a phone, each way text reaches the field, then Enter.  Firefox's
	// driver has no DevTools protocol: there, keys and inserted text.
	for (const [method, enter] of Object.entries(methods)) {
		if (firefox && !['Keys', 'InsertedText'].includes(method))
			continue;
		await check(`Phone${method}`, async (page) => {
			await transcriptEndingWith(page, prompt);
			const cdp = chromium ? await page.createCDPSession() : null;
			await enter(page, '1 0 1 0 1 0 1 0', cdp);
			await pressKey(page, 'Enter');
			expect('transcript', await transcriptEndingWith(page, hint), [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]);
		}, {viewport: phone});
	}

	// A line longer than the console is wide, erased past where it wraps:
	// the transcript shows what the program got, and its answer agrees.
	await check('LongLineErasedPastItsWrap', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('2147483647 2147483647 2147483647 2147483647', {delay: 5});
		for (let i = 0; i < 12; i++)
			await pressKey(page, 'Backspace');
		await pressKey(page, 'Enter');
		await pressKey(page, 'Control+d');
		expect('transcript', await transcriptEndingWith(page, hint),
			[prompt, '2147483647 2147483647 214748364', label, '-1717987136', hint]);
	}, {viewport: phone});

	// An empty line entered shows as a line, as in a terminal, even where
	// it ends what was written at once (a paste).
	await check('EmptyLineShows', async (page) => {
		await transcriptEndingWith(page, prompt);
		await pasteText(page, '1\n\n');
		expect('transcript', await transcriptEndingWith(page, ''), [prompt, '1', '']);
		await sleep(100); // a frame
		const lines = await page.$eval('#transcript', (transcript) => {
			const height = (element) => element.getBoundingClientRect().height;
			return Math.round([...transcript.children].reduce((sum, element) => sum + height(element), 0) /
				height(transcript.firstElementChild));
		});
		expect('lines shown', lines, 3);
	});

	// The wait does not end by itself, nor on a modifier alone; one key,
	// not echoed, ends the program; Enter runs it again, from the start:
	// the cell the second run leaves unread is 0 again, not the first
	// run's 1.
	await check('TheWaitThenOneKeyThenASecondRun', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 1 1 1 1 1 1 1', {delay: 20});
		await pressKey(page, 'Enter');
		await transcriptEndingWith(page, hint);
		await pressKey(page, 'Shift');
		await pressKey(page, 'Control');
		await sleep(1000);
		const first = [prompt, '1 1 1 1 1 1 1 1', label, '255', hint];
		expect('transcript while waiting', await transcript(page), first);
		await page.keyboard.type('q');
		expect('transcript once ended', await transcriptEndingWith(page, ended), [...first, ended]);
		expect('the field, once ended', await page.$eval('#line', (field) => field.value), '');
		await pressKey(page, 'Enter');
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('0 0 0 0 0 0 1', {delay: 20});
		await pressKey(page, 'Enter');
		await pressKey(page, 'Control+d');
		expect('second run', await transcriptEndingWith(page, hint),
			[...first, ended, prompt, '0 0 0 0 0 0 1', label, '2', hint]);
	});

	// On a touch screen: a tap on the console ends the wait, and the
	// button starts a new run.
	await check('TapEndsTheWaitButtonRunsAgain', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 20});
		await pressKey(page, 'Enter');
		await transcriptEndingWith(page, hint);
		await page.tap('#transcript');
		await transcriptEndingWith(page, ended);
		await page.tap('#again');
		expect('transcript', await transcriptEndingWith(page, prompt),
			[prompt, '1 0 1 0 1 0 1 0', label, '170', hint, ended, prompt]);
	}, {viewport: phone});

	// A long press on the console, as a copy starts on a phone, leaves the
	// wait alone, with the mouse or a finger; a tap still ends it.
	await check('LongPressKeepsTheWait', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 20});
		await pressKey(page, 'Enter');
		const first = [prompt, '1 0 1 0 1 0 1 0', label, '170', hint];
		expect('transcript', await transcriptEndingWith(page, hint), first);
		const box = await (await page.$('#transcript')).boundingBox();
		const [x, y] = [box.x + 4, box.y + 8];
		await page.mouse.move(x, y);
		await page.mouse.down();
		await sleep(1000);
		await page.mouse.up();
		await page.touchscreen.touchStart(x, y);
		await sleep(1000);
		await page.touchscreen.touchEnd();
		await sleep(300);
		expect('transcript after the long presses', await transcript(page), first);
		await page.evaluate(() => window.getSelection().removeAllRanges());
		await page.tap('#transcript');
		expect('transcript after a tap', await transcriptEndingWith(page, ended), [...first, ended]);
	}, {viewport: phone});

	// A paste past the scrollback's bound, at once: answered, with the
	// transcript's scrollback bounded as a terminal's (its oldest lines
	// gone, at most 3000 kept, or their end where they are too long); the
	// end line keeps the answer in it, and the next run answers as any.
	// Rows: a megabyte, one line after another; lines just short of the
	// bound, which the answer and the end line take past it, and the same
	// where a translator has put each text of the transcript in <font>s of
	// its own, as Chrome's does (one that does not keep to translate="no");
	// one line of 200 000 characters.
	const line = '1 0 1 0 1 0 1 0';
	const bigPastes = [
		{name: 'Megabyte', text: `${line}\n`.repeat(1024 * 1024 / (line.length + 1)), kept: 3000},
		{name: 'LinesJustShortOfTheBound', text: `${line}\n`.repeat(2997), kept: 3000},
		{name: 'TranslatedLinesJustShortOfTheBound', text: `${line}\n`.repeat(2997), kept: 3000, translated: true},
		{name: 'OneLongLine', text: `${line} ${'1 '.repeat(100000)}\n`},
	];
	const translateTheTranscript = () => {
		const wrap = (node) => {
			const outer = document.createElement('font');
			const inner = outer.appendChild(document.createElement('font'));
			node.replaceWith(outer);
			inner.append(node);
		};
		const unwrapped = (node) => node.nodeType === Node.TEXT_NODE && node.parentNode.nodeName !== 'FONT';
		new MutationObserver((changes) => changes.forEach((change) => change.addedNodes.forEach((added) => {
			if (unwrapped(added))
				wrap(added);
			else if (added.nodeName !== 'FONT')
				[...added.childNodes].filter(unwrapped).forEach(wrap);
		}))).observe(document.getElementById('transcript'), {childList: true, subtree: true});
	};
	// The transcript's lines: how many (where the row says), the last, and
	// whether its characters are within the bound.
	const transcriptEnd = async (page, last, kept) => {
		const {shown, characters} = await page.$eval('#transcript', (element) => ({
			shown: [...element.children].flatMap((lines) => lines.textContent.split('\n')),
			characters: element.textContent.length}));
		return {count: kept === undefined ? undefined : shown.length, last: shown.slice(-last), bounded: characters <= 200000};
	};
	for (const paste of bigPastes) {
		await check(`${paste.name}Paste`, async (page) => {
			await transcriptEndingWith(page, prompt);
			if (paste.translated)
				await page.evaluate(translateTheTranscript);
			let start = Date.now();
			await pasteText(page, paste.text);
			await page.waitForFunction((text) => document.getElementById('transcript').textContent.endsWith(text),
				{timeout: 20000, polling: 100}, hint);
			console.log(`  answered ${Date.now() - start} ms after the paste`);
			await sleep(100); // a frame, which bounds the scrollback
			expect('the transcript', await transcriptEnd(page, 3, paste.kept),
				{count: paste.kept, last: [label, '170', hint], bounded: true});
			start = Date.now();
			await pressKey(page, 'q');
			await transcriptEndingWith(page, ended);
			await sleep(100);
			expect('the transcript once ended', await transcriptEnd(page, 4, paste.kept),
				{count: paste.kept, last: [label, '170', hint, ended], bounded: true});
			await pressKey(page, 'Enter');
			await transcriptEndingWith(page, prompt);
			console.log(`  the key, then the next run's prompt, ${Date.now() - start} ms`);
		}, {translated: paste.translated});
	}

	// Enter held down once the program has ended runs it again once, and
	// feeds the new run nothing: a held key's repeats are not lines.
	await check('EnterHeldAfterTheEnd', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 1 1 1 1 1 1 1', {delay: 5});
		await pressKey(page, 'Enter');
		await transcriptEndingWith(page, hint);
		await pressKey(page, 'q');
		await transcriptEndingWith(page, ended);
		for (let repeat = 0; repeat < 5; repeat++) {
			await page.keyboard.down('Enter');
			await sleep(30);
		}
		await page.keyboard.up('Enter');
		await transcriptEndingWith(page, prompt);
		await sleep(300);
		expect('the transcript after Enter held', (await transcript(page)).slice(-3), [hint, ended, prompt]);
	});

	// In forced colours (Windows' high contrast), which take the console's
	// background away, its border still shows its edge.  Chromium's driver
	// alone can ask for them.
	if (chromium) {
		await check('ForcedColoursShowTheConsolesEdge', async (page) => {
			await page.emulateMediaFeatures([{name: 'forced-colors', value: 'active'}]);
			await transcriptEndingWith(page, prompt);
			expect('the console in forced colours', await page.$eval('#console', (element) => {
				const style = getComputedStyle(element);
				const page = getComputedStyle(document.body).backgroundColor;
				return {edge: style.borderTopStyle !== 'none' && parseFloat(style.borderTopWidth) > 0 &&
					style.borderTopColor !== page && !/^rgba\(.*, 0\)$/.test(style.borderTopColor)};
			}), {edge: true});
		});
	}

	// Printed, as a teacher prints a pupil's ten runs: every run on paper
	// (its value, and the sum's), the table and its sum on one page, all
	// of it black.  Read back from the PDF by poppler's pdftotext and
	// pdftohtml.
	await check('Printed', async (page) => {
		const runs = 10;
		for (let run = 0; run < runs; run++) {
			await transcriptEndingWith(page, prompt);
			await page.keyboard.type('1 1 1 1 1 1 1 1', {delay: 5});
			await pressKey(page, 'Enter');
			await transcriptEndingWith(page, hint);
			if (run < runs - 1) {
				await pressKey(page, 'q');
				await transcriptEndingWith(page, ended);
				await pressKey(page, 'Enter');
			}
		}
		await page.waitForSelector('#sum .shown');
		const pdf = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-print-')), 'printed.pdf');
		fs.writeFileSync(pdf, await page.pdf({format: 'A4'}));
		const poppler = (tool, ...args) => require('child_process').execFileSync(tool, args, {encoding: 'utf8'});
		// As its reader reads it: no ligature, no-break spaces as spaces.
		const pages = poppler('pdftotext', '-layout', pdf, '-').normalize('NFKC').split('\f');
		const printed = pages.join('\n');
		const count = (text) => printed.split(text).length - 1;
		const sumsPage = pages.findIndex((text) => text.includes('= 255'));
		const colours = [...new Set([...poppler('pdftohtml', '-xml', '-i', '-q', '-stdout', pdf).matchAll(/color="([^"]*)"/g)]
			.map((found) => found[1]))];
		fs.rmSync(path.dirname(pdf), {recursive: true});
		expect('what is on paper', {labels: count(label), values: count('255'),
			tableBesideItsSum: sumsPage >= 0 && pages[sumsPage].includes(texts.cellsCaption.normalize('NFKC')), colours},
		{labels: runs, values: runs + 1, tableBesideItsSum: true, colours: ['#000000']});
	});

	// From 200 px wide up, nothing is cut off and nothing scrolls sideways.
	await check('NarrowestWidth', async (page) => {
		await transcriptEndingWith(page, prompt);
		expect('what overflows', await overflow(driverOf(page)), {sideways: false, past: []});
	}, {viewport: {width: 200, height: 600, isMobile: true, hasTouch: true}});

	// A page unpacked without its program, any of its scripts or its
	// stylesheet says which file is missing and what to do, and takes no
	// input.
	for (const missing of [opened === 'http' ? program : 'bin2dec.wasm.js', glue, ...scripts, stylesheet]) {
		const incomplete = pageWithout(missing);
		const incompleteServer = opened === 'http' ? await serve(incomplete) : null;
		await check(`Without${missing}`, async (page) => {
			await page.waitForFunction((file) => document.getElementById('status').textContent.includes(file),
				{timeout: 20000}, missing).catch(() => {});
			const {status, disabled} = await page.evaluate(() => ({
				status: document.getElementById('status').textContent,
				disabled: document.getElementById('line').disabled,
			}));
			if (status !== fill(texts.cannotLoad, {file: missing}) || !disabled)
				throw new Error(`the status says: ${status}; the field is ${disabled ? '' : 'not '}disabled`);
		}, {url: (incompleteServer ? incompleteServer.url : `file://${incomplete}/`) + 'index.html', console: true});
		if (incompleteServer)
			await incompleteServer.stop();
		fs.rmSync(incomplete, {recursive: true, force: true});
	}

	// While the program loads, on a slow network, the console says so from
	// the first paint, before any script has come.
	if (opened === 'http') {
		const slow = await serve(folder, {delays: Object.fromEntries([glue, ...scripts, program].map((file) => [`/${file}`, 3000]))});
		await check('LoadingFromTheFirstPaint', async (page, url) => {
			const navigation = page.goto(url);
			await page.waitForFunction(() => document.getElementById('status') !== null, {timeout: 2000, polling: 20});
			const shown = await page.evaluate(() => ({
				console: document.getElementById('console').getClientRects().length > 0,
				status: document.getElementById('status').textContent,
				scripts: typeof window.bin2dec,
			}));
			expect('the page before its scripts', shown, {console: true, status: texts.loading, scripts: 'undefined'});
			await navigation;
			expect('the transcript once loaded', await transcriptEndingWith(page, prompt), [prompt]);
			expect('the status once loaded', await page.$eval('#status', (element) => element.textContent), '');
		}, {url: slow.url + 'index.html', navigate: false});
		await slow.stop();
	}

	// As hosts serve it: each row a change a host makes to index.html, and
	// how it serves the page; the page either runs as it does anywhere, or,
	// where the host's own policy refuses what the program needs, says so
	// and what the policy must allow.
	if (opened === 'http') {
		const ownPolicy = fs.readFileSync(path.join(folder, 'index.html'), 'utf8')
			.match(/<meta id="policy"[^>]*content="([^"]*)"/)[1];
		const needs = ownPolicy.split('; ').filter((directive) => /^(script|connect|style)-src /.test(directive))
			.map((directive) => directive.replace(/ 'sha256-[^']*'/, '')).join('\u00a0; ');
		const refusing = "default-src 'self'; connect-src 'none'";
		const asIs = (html) => html;
		const hosts = [
			// A minifier that rewrites the inline script, whose digest then
			// no longer matches the one the page's policy allows.
			{name: 'InlineScriptMinified', change: (html) => html.replace(/(<script id="program"[^>]*>)([^<]*)</,
				(all, tag, body) => tag + body.replace(/\s+/g, ' ').trim() + '<')},
			// The page's own policy, as the host's header, leaves out the
			// inline script's digest.
			{name: 'PolicyHeaderAllowingItsFiles', change: asIs, headers: {'Content-Security-Policy':
				ownPolicy.replace(/ 'sha256-[^']*'/, '')}},
			{name: 'CharsetLatin1', change: asIs, types: {'/page/index.html': 'text/html; charset=iso-8859-1'}},
			// Every file answered with 206 Partial Content, itself whole,
			// even to a request for all of it: the page is kept offline.
			{name: 'EveryAnswerPartial', change: asIs, partial: true},
			// A script of a third party's (a counter) whose server never
			// answers: the page's load never ends.
			{name: 'ThirdPartysScriptUnanswered', change: (html) => html.replace('<head>', `<head>${unanswered.tag}`),
				loadNeverEnds: true},
			// The folder's address without its final slash, answered with
			// its index.html, which a link may give, with a query of its
			// own (a platform's), which the page keeps.
			{name: 'FolderWithoutItsSlash', change: asIs, folderWithoutSlash: true, at: 'page', query: '?depuis=moodle'},
			// In a learning platform's sandboxed frame, without
			// allow-same-origin: the page's origin is no host's, so it may
			// fetch none of its files, nor keep itself offline, and says so.
			{name: 'InASandboxedFrame', change: asIs, frame: 'allow-scripts',
				status: texts.offlineNotInASandboxedFrame},
			// Object storage, a raw-file host: a file sent with a type the
			// browser refuses for it (a script's, where the host forbids
			// guessing it): the page names the file, its type and the one it
			// needs, and keeps no copy of itself offline.
			...[['ScriptsSentAsPlainText', pageScript, 'text/plain', [pageScript, 'missing-files.js', glue]],
				['ProgramsScriptSentAsBinary', glue, 'binary/octet-stream', [glue]],
				['StylesheetSentAsPlainText', stylesheet, 'text/plain', [stylesheet]]].map(([name, file, type, files]) => ({
				name, change: asIs,
				types: Object.fromEntries(files.map((sent) => [`/page/${sent}`, type])),
				headers: {'X-Content-Type-Options': 'nosniff'},
				says: fill(texts.wrongType, {file, type, needs: file.endsWith('.css') ? 'text/css' : 'text/javascript',
					extension: file.split('.').pop()})})),
			// A host's policy that allows no WebAssembly (no
			// 'wasm-unsafe-eval', which Safari 15 does not know): the page
			// runs the program compiled to JavaScript alone.
			{name: 'PolicyHeaderRefusingWebAssembly', change: asIs, headers: {'Content-Security-Policy': "default-src 'self'"},
				withoutWasm: true},
			{name: 'PolicyHeaderRefusing', change: asIs, headers: {'Content-Security-Policy': refusing}, refused: true},
			{name: 'PolicyInHeadRefusing', refused: true, change: (html) => html.replace('<head>',
				`<head><meta http-equiv="Content-Security-Policy" content="${refusing}">`)},
		];
		const [before, after] = texts.refusedByPolicy.split('{directive}');
		const unanswered = await unansweredScript();
		for (const host of hosts) {
			const hostFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-host-'));
			const copy = path.join(hostFolder, 'page');
			fs.cpSync(folder, copy, {recursive: true});
			const html = path.join(copy, 'index.html');
			fs.writeFileSync(html, host.change(fs.readFileSync(html, 'utf8')));
			if (host.frame)
				fs.writeFileSync(path.join(hostFolder, 'frame.html'), '<!DOCTYPE html><title>Cours</title>' +
					`<iframe sandbox="${host.frame}" src="page/index.html" width="900" height="700"></iframe>`);
			const hosted = await serve(hostFolder, {headers: host.headers, types: host.types,
				folderWithoutSlash: host.folderWithoutSlash, partial: host.partial});
			await check(`Hosted${host.name}`, async (page) => {
				if (host.says) {
					await page.waitForFunction((text) => document.getElementById('status').textContent === text,
						{timeout: 20000, polling: 50}, host.says).catch(() => {});
					await sleep(1000); // for a worker the page might register
					expect('the status, the field and a worker', await page.evaluate(() =>
						navigator.serviceWorker.getRegistration().then((registration) => [
							document.getElementById('status').textContent, document.getElementById('line').disabled,
							registration !== undefined])), [host.says, true, false]);
					return;
				}
				if (host.refused) {
					await page.waitForFunction((start) => document.getElementById('status').textContent.startsWith(start),
						{timeout: 20000, polling: 50}, before).catch(() => {});
					const status = await page.$eval('#status', (element) => element.textContent);
					if (!status.startsWith(before) || !status.endsWith(fill(after, {needs})))
						throw new Error(`the status says: ${status}`);
					return;
				}
				// The page asks for itself again at its folder's own address:
				// the dialogue runs there, once the browser has gone to it
				// (what runs in the page before is gone with it).
				if (host.folderWithoutSlash) {
					for (let waited = 0; !new URL(page.url()).pathname.endsWith('/') && waited < 10000; waited += 50)
						await sleep(50);
					expect('the address', page.url(), `${hosted.url}${host.at}/${host.query}`);
				}
				const view = consoleOf(page);
				await transcriptEndingWith(page, prompt);
				await view.focus('#line');
				await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 5});
				await pressKey(page, 'Enter');
				expect('transcript', await transcriptEndingWith(page, hint), [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]);
				await view.waitForSelector('#sum .shown', {timeout: 5000});
				expect('the title, the sum and the status', await view.evaluate(() => [document.title,
					document.querySelector('#sum .shown').textContent, document.getElementById('status').textContent]),
				[texts.title, sumOf1010, host.status || '']);
				expect('the program in JavaScript alone', await view.evaluate(() => typeof window.bin2decWithoutWasm),
					host.withoutWasm ? 'function' : 'undefined');
				if (host.partial)
					expect('kept offline', await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
						new Promise((resolve) => setTimeout(() => resolve(false), 10000))])), true);
				// Offline use waits for no third party either.
				if (host.loadNeverEnds)
					expect('a worker registered while the load goes on', await page.evaluate(() =>
						navigator.serviceWorker.getRegistration().then((registration) => registration !== undefined)), true);
			}, {url: hosted.url + (host.frame ? 'frame.html' : host.at || 'page/index.html') + (host.query || ''), console: true,
				loadNeverEnds: host.loadNeverEnds});
			await hosted.stop();
			fs.rmSync(hostFolder, {recursive: true, force: true});
		}
		await unanswered.stop();
	}

	// A tap or click on the console gives the field the focus back, so that
	// a phone's keyboard opens; text chosen there to copy stays chosen.
	await check('TapOnTheConsoleFocusesTheField', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.evaluate(() => document.activeElement.blur());
		await page.tap('#transcript');
		expect('the focus after a tap', await page.evaluate(() => document.activeElement.id), 'line');
		await page.evaluate(() => document.activeElement.blur());
		const box = await (await page.$('#transcript')).boundingBox();
		await page.mouse.move(box.x + 2, box.y + 8);
		await page.mouse.down();
		await page.mouse.move(box.x + 120, box.y + 8, {steps: 5});
		await page.mouse.up();
		expect('the focus and the selection after a drag', await page.evaluate(() => ({
			focus: document.activeElement.id,
			chosen: String(window.getSelection()).length > 0,
		})), {focus: '', chosen: true});
	}, {viewport: phone});

	// Enter as a soft keyboard or an input method may send it: a line break
	// inserted, with no Enter key.  It hands over the line, ends the wait,
	// then runs the program again, as the Enter key does.
	await check('EnterAsInsertedLineBreak', async (page) => {
		const lineBreak = (inputType) => page.$eval('#line', (field, type) => field.dispatchEvent(
			new InputEvent('beforeinput', {inputType: type, bubbles: true, cancelable: true})), inputType);
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 20});
		await lineBreak('insertParagraph');
		const first = [prompt, '1 0 1 0 1 0 1 0', label, '170', hint];
		expect('after the line', await transcriptEndingWith(page, hint), first);
		await lineBreak('insertLineBreak');
		expect('after the wait', await transcriptEndingWith(page, ended), [...first, ended]);
		await lineBreak('insertParagraph');
		expect('after a new run', await transcriptEndingWith(page, prompt), [...first, ended, prompt]);
	}, {viewport: phone});

	// Every key a person calls a key ends the wait, and text inserted with
	// no key and no beforeinput (a text expander, an assistive tool) too;
	// Enter then runs the program again for the next.
	await check('KeysAndInsertedTextEndTheWait', async (page) => {
		await transcriptEndingWith(page, prompt);
		for (const key of ['Home', 'End', 'PageUp', 'PageDown', 'Insert', 'execCommand']) {
			await page.keyboard.type('1 1 1 1 1 1 1 1', {delay: 5});
			await pressKey(page, 'Enter');
			await transcriptEndingWith(page, hint);
			if (key === 'execCommand')
				await page.evaluate(() => document.execCommand('insertText', false, 'q'));
			else
				await pressKey(page, key);
			const lines = await transcriptEndingWith(page, ended);
			expect(`after ${key}`, lines.slice(-2), [hint, ended]);
			await pressKey(page, 'Enter');
			await transcriptEndingWith(page, prompt);
		}
	});

	// A paste is an edit of the field's own: Ctrl-Z undoes it.
	await check('PasteUndone', async (page) => {
		await transcriptEndingWith(page, prompt);
		await page.keyboard.type('1 0', {delay: 20});
		await pasteText(page, ' 1 1');
		expect('the field after the paste', await page.$eval('#line', (field) => field.value), '1 0 1 1');
		await pressKey(page, 'Control+z');
		expect('the field after Ctrl-Z', await page.$eval('#line', (field) => field.value), '1 0');
	});

	// On a phone, once the program has ended, the field and "Relancer" are
	// in view, however far the page was scrolled.
	await check('EndBringsTheButtonIntoView', async (page) => {
		await transcriptEndingWith(page, prompt);
		await pasteText(page, '1\n'.repeat(40));
		await transcriptEndingWith(page, hint);
		const hidden = await page.evaluate(() => {
			window.scrollTo(0, 0);
			return document.getElementById('end').getBoundingClientRect().top > window.innerHeight;
		});
		expect('the buttons out of view at the top', hidden, true);
		await page.keyboard.type('q');
		await transcriptEndingWith(page, ended);
		await sleep(500); // a smooth scroll, where the browser makes one
		expect('in view', await page.evaluate(() => ['line', 'again'].map((id) => {
			const box = document.getElementById(id).getBoundingClientRect();
			return box.top >= 0 && box.bottom <= window.innerHeight + 1; // + a fraction of a pixel
		})), [true, true]);
	}, {viewport: phone});

	// At 400 % (a window 1,280 by 1,024 pixels wide: 320 by 256), line by
	// line: the field stays in view, and the transcript, scrolled to its
	// end, shows its first line whole, not cut by its top edge; once the
	// value is shown, the sum is in view.
	await check('ZoomedTo400Percent', async (page) => {
		await transcriptEndingWith(page, prompt);
		for (let line = 1; line < 8; line++) {
			await page.keyboard.type('1');
			await pressKey(page, 'Enter');
			await transcriptEndingWith(page, '1');
			await sleep(100); // the frame that scrolls
			expect(`after line ${line}, what is out of view or cut`, await page.evaluate(() => {
				const missed = [];
				const box = document.getElementById('line').getBoundingClientRect();
				if (box.top < 0 || box.bottom > window.innerHeight + 1)
					missed.push('the field');
				const transcript = document.getElementById('transcript');
				const lineHeight = parseFloat(getComputedStyle(transcript).lineHeight);
				const cut = transcript.scrollTop % lineHeight;
				if (cut > 1 && cut < lineHeight - 1)
					missed.push(`the first line, ${cut.toFixed(1)} of its ${lineHeight} px`);
				return missed;
			}), []);
		}
		// The last line: the value, then the sum, which the wait shows.
		await page.keyboard.type('1');
		await pressKey(page, 'Enter');
		await transcriptEndingWith(page, hint);
		await page.waitForSelector('#sum .shown', {timeout: 5000});
		await sleep(100); // the frame that scrolls
		expect('the sum in view', await page.$eval('#sum', (sum) => {
			const box = sum.getBoundingClientRect();
			return box.top >= 0 && box.bottom <= window.innerHeight + 1;
		}), true);
	}, {viewport: {width: 320, height: 256}});

	if (chromium) {
		// With JavaScript off, the page says it needs it, and shows no
		// console that takes nothing.
		await check('WithoutJavaScript', async (page) => {
			const shown = await page.evaluate(() => ({
				text: document.body.innerText.includes('Cette page a besoin de JavaScript'),
				console: document.getElementById('console').getClientRects().length > 0,
			}));
			expect('what shows', shown, {text: true, console: false});
		}, {javaScript: false});

		// What a screen reader is given: the transcript as a log, its signs
		// in words, a text field with a French name; Tab leaves the field,
		// and the focus shows.
		await check('Accessible', async (page) => {
			await transcriptEndingWith(page, prompt);
			const tree = await page.accessibility.snapshot();
			const nodes = [];
			const walk = (node) => {
				nodes.push(node);
				(node.children || []).forEach(walk);
			};
			walk(tree);
			const log = nodes.find((node) => node.role === 'log');
			const inLog = [];
			(function collect(node) {
				inLog.push(node.name || '');
				(node.children || []).forEach(collect);
			})(log || {});
			expect(`the prompt, its signs in words, in the log's ${JSON.stringify(inLog)}`,
				inLog.join('').includes(promptSaid), true);
			expect('the text field', nodes.filter((node) => node.role === 'textbox').map((node) => node.name), [texts.field]);
			// The status line, empty once the program is loaded, is there
			// for what may appear in it, and says nothing of itself.
			expect('the status line', await page.$eval('#status', (status) => ({live: status.getAttribute('aria-live'),
				role: status.getAttribute('role'), shown: status.getClientRects().length > 0})),
			{live: 'polite', role: null, shown: true});
			expect('the headings', nodes.filter((node) => node.role === 'heading').map((node) => node.name),
				['bin2dec', texts.consoleHeading, texts.cellsHeading]);
			const outline = () => page.evaluate(() => ({
				id: document.activeElement.id,
				outline: getComputedStyle(document.activeElement).outlineStyle,
			}));
			expect('the focus at the start', await outline(), {id: 'line', outline: 'solid'});
			await pressKey(page, 'Tab');
			expect('the focus after Tab', await outline(), {id: 'end', outline: 'solid'});
		});
	}

	if (chromium && server) {
		// Served over HTTP: an app that can be installed, whose worker
		// keeps it working offline.
		const own = await serve(folder);
		await check('InstallableAndOffline', async (page) => {
			await transcriptEndingWith(page, prompt);
			await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
			const cdp = await page.createCDPSession();
			const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
			expect('installability errors', installabilityErrors, []);
			await own.stop();
			await page.reload();
			await transcriptEndingWith(page, prompt);
			await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 20});
			await pressKey(page, 'Enter');
			expect('transcript offline', await transcriptEndingWith(page, hint),
				[prompt, '1 0 1 0 1 0 1 0', label, '170', hint]);
		}, {url: own.url + 'index.html'});
	}

	if (server) {
		// On a school's intranet, plain http:// from another computer: the
		// program runs, and the page says why it cannot work offline there
		// and what the host can do.
		const [, port] = server.url.match(/:(\d+)\/$/);
		await check('PlainHttpIntranetSaysOfflineIsOff', async (page) => {
			await transcriptEndingWith(page, prompt);
			await page.keyboard.type('1 0 1 0 1 0 1 0', {delay: 5});
			await pressKey(page, 'Enter');
			expect('transcript', await transcriptEndingWith(page, hint), [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]);
			expect('the status', await page.$eval('#status', (status) => status.textContent), texts.offlineNeedsASecurePage);
		}, {url: `http://${intranet}:${port}/index.html`});
	}

	await close();
	if (server)
		await server.stop();
	return failures;
}

runScript(main);
