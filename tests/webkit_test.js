// The web page in WebKit, Safari's engine (every browser on an iPhone is
// WebKit): PAGE (the unzipped folder) in WebKitGTK's MiniBrowser, under
// Xvfb, driven through WebKitWebDriver by the W3C WebDriver protocol,
// which a few calls of this script speak.  Over HTTP, from a small static
// server started here: the cases every browser runs (page_cases.js), on a
// driver of WebDriver's calls, then the page run by its worker, reloaded
// with the server gone; and opened from its file.
// Usage: node webkit_test.js PAGE
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, cases, runScript, stop, xServer} = require('./browser.js');
const {webkit} = require('./webkit.js');
const {prompt, label, hint} = require('./dialogue.js');
const {texts, ended, expect, sleep, transcriptEndingWith, perform, runCases} = require('./page_cases.js');

const folder = path.resolve(process.argv[2]);
async function main() {
	const display = await xServer();
	const browser = await webkit(display);
	await browser.size(1024, 768);

	// What a person does, through WebDriver: keys and text in the field
	// (WebDriver sends them to an element), a paste as the browser hands
	// it to the focused element.
	const driver = {
		type: (text) => browser.type(text),
		press: (key) => browser.press(key),
		pressWhereTheFocusIs: (key) => browser.pressWhereTheFocusIs(key),
		click: (selector) => browser.click(selector),
		paste: (text) => browser.run(`const data = new DataTransfer();
			data.setData('text/plain', arguments[0]);
			document.activeElement.dispatchEvent(new ClipboardEvent('paste',
				{clipboardData: data, bubbles: true, cancelable: true}));`, text),
		run: (body) => browser.run(body),
	};

	// Runs one case on the page opened anew at URL.
	const {check: checkCase, failures} = cases();
	const check = (name, url, run) => checkCase(name, () => browser.open(url).then(() => run()));

	const server = await serve(folder);
	const page = server.url + 'index.html';
	// The cases every browser runs (page_cases.js), at the size each asks
	// for.  WebKitWebDriver types no character outside Unicode's first
	// plane, as an emoji is: the field never gets it.
	await runCases((name, run, {viewport} = {}) => check(name, page, async () => {
		if (viewport)
			await browser.size(viewport.width, viewport.height);
		try {
			await run(driver);
		} finally {
			if (viewport)
				await browser.size(1024, 768);
		}
	}), (text) => !/[\u{10000}-\u{10ffff}]/u.test(text));

	// Run by its worker, the page opens again with the server gone.
	const oneLine = [prompt, '1 0 1 0 1 0 1 0', label, '170', hint];
	await check('ReloadedOffline', page, async () => {
		await transcriptEndingWith(driver, prompt);
		await browser.runAsync('navigator.serviceWorker.ready.then(() => arguments[0](true));');
		await browser.refresh();
		expect('run by its worker', await browser.run('return navigator.serviceWorker.controller !== null;'), true);
		await server.stop();
		await browser.refresh();
		await transcriptEndingWith(driver, prompt);
		await perform(driver, [{type: '1 0 1 0 1 0 1 0'}, {press: 'Enter'}]);
		expect('transcript offline', await transcriptEndingWith(driver, hint), oneLine);
	});

	// A first visit, to the folder: the page fetches each of its files
	// once.  WebKit's driven sessions share no HTTP cache with the page's
	// worker, whose install then fetches each file once more, and no more.
	const fresh = await serve(folder);
	await check('FirstVisitDownloadsEachFileOnceAndOnceForTheWorker', fresh.url, async () => {
		await transcriptEndingWith(driver, prompt);
		await browser.runAsync('navigator.serviceWorker.ready.then(() => arguments[0](true));');
		await sleep(500);
		const times = {};
		fresh.sent.forEach((file) => {
			times[file] = (times[file] || 0) + 1;
		});
		console.log(`  sent: ${JSON.stringify(times)}`);
		expect('files sent more than twice', Object.keys(times).filter((file) => times[file] > 2), []);
	});
	await fresh.stop();

	// A host that answers every file with 206 Partial Content, the whole
	// file as its one part: the page is kept offline all the same.
	const partial = await serve(folder, {partial: true});
	await check('KeptOfflineWhereEveryAnswerIsPartial', partial.url + 'index.html', async () => {
		await transcriptEndingWith(driver, prompt);
		expect('kept offline', await browser.runAsync(`Promise.race([navigator.serviceWorker.ready.then(() => true),
			new Promise((resolve) => setTimeout(() => resolve(false), 10000))]).then(arguments[0]);`), true);
	});
	await partial.stop();

	// A host whose policy allows no WebAssembly, as Safari 15, which does
	// not know 'wasm-unsafe-eval', reads the page's own: the program runs
	// compiled to JavaScript alone.
	const noWasm = await serve(folder, {headers: {'Content-Security-Policy': "default-src 'self'"}});
	await check('WithoutWebAssembly', noWasm.url + 'index.html', async () => {
		await transcriptEndingWith(driver, prompt);
		await perform(driver, [{type: '1 0 1 0 1 0 1 0'}, {press: 'Enter'}]);
		expect('transcript', await transcriptEndingWith(driver, hint), oneLine);
		expect('the program in JavaScript alone', await browser.run('return typeof window.bin2decWithoutWasm;'), 'function');
	});
	await noWasm.stop();

	// In a learning platform's sandboxed frame, without allow-same-origin,
	// whose origin is no host's: WebKit takes none of the page's files for
	// its own there, under the page's policy, and the page says so, and
	// what a teacher can do.
	const platform = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-platform-'));
	fs.cpSync(folder, path.join(platform, 'page'), {recursive: true});
	fs.writeFileSync(path.join(platform, 'frame.html'), '<!DOCTYPE html><title>Cours</title>' +
		'<iframe sandbox="allow-scripts" src="page/index.html" width="900" height="700"></iframe>');
	const framing = await serve(platform);
	await check('InASandboxedFrame', framing.url + 'frame.html', async () => {
		await browser.frame(0);
		const status = "return document.getElementById('status').textContent;";
		for (let waited = 0; await browser.run(status) === texts.loading && waited < 10000; waited += 100)
			await sleep(100);
		expect('the status', await browser.run(status), texts.refusedInAFrame);
	});
	await framing.stop();
	fs.rmSync(platform, {recursive: true, force: true});

	// Opened from its file: a dialogue, then a second run.
	await check('OpenedFromItsFile', `file://${folder}/index.html`, async () => {
		await transcriptEndingWith(driver, prompt);
		await perform(driver, [{type: '1 0 1 0 1 0 1 0'}, {press: 'Enter'}]);
		expect('transcript', await transcriptEndingWith(driver, hint), oneLine);
		await perform(driver, [{type: 'q'}, {wait: ended}, {press: 'Enter'}, {wait: prompt}, {type: '1 1'}, {press: 'Enter'},
			{press: 'Control+d'}]);
		expect('second run', await transcriptEndingWith(driver, hint), [...oneLine, ended, prompt, '1 1', label, '192', hint]);
	});

	await browser.close();
	stop();
	return failures;
}

runScript(main);
