// What the web page costs beside its floor (a plain page that
// holds the prompt as text), each served over HTTP from this machine, in
// headless Chromium and Firefox.  Prints figures only; it asserts nothing.
//   - the time from navigation to the prompt in the page's text, the
//     median of 9 first visits, in each browser, and where the page's time
//     goes: its program fetched (bin2dec.wasm's last byte), compiled,
//     instantiated, and its first output, the prompt;
//   - the same where a host adds a script of a third party's (a counter)
//     whose server never answers, so that the page's load never ends;
//   - the same on a slow network, as Chromium emulates it (each request
//     answered a round trip late, and at a phone's bandwidth), served
//     gzipped: what a phone waits for; and with every request answered
//     300 ms late by the server itself, in each browser, since Chromium's
//     emulation cannot show a browser that holds one request until another
//     has come (Firefox holds a script's fetch until the stylesheet);
//   - what a first visit downloads, served gzipped (gzip -9) with only
//     each file's Last-Modified, as ordinary hosting serves it: every byte
//     the server sends, to the page, the browser and the page's worker,
//     beside the files asked for, each counted once;
//   - a megabyte of lines pasted at once into the field: the time from the
//     paste to the hint, and from the key that ends the wait to the next
//     run's prompt, the median of 5, in each browser;
//   - in WebKit (MiniBrowser, driven through WebDriver, which has no
//     network emulation and no DevTools protocol, under an X server of its
//     own): what a first visit downloads, and a megabyte pasted, the
//     paste timed in the page, the key and the next prompt from here,
//     WebDriver's round trips included.
// Each older page given is measured beside it where pages have differed:
// the server's own delays, and the paste, in each browser.
// Usage: NODE_PATH=<node_modules> node bench/web.js PAGE [OLDER...]
// (PAGE, OLDER: unzipped pages, each in a folder named for its version,
// bin2dec-<version>-web)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {serve, unansweredScript, launch, stop, xServer} = require('../tests/browser.js');
const {webkit} = require('../tests/webkit.js');
const {prompt, hint} = require('../tests/dialogue.js');

const [pageFolder, ...olderFolders] = process.argv.slice(2).map((folder) => path.resolve(folder));
const named = (folder) => `bin2dec ${path.basename(folder).replace(/^bin2dec-|-web$/g, '')}`;
// The server's own delay for every request, in ms.
const serverDelay = 300;
const delayed = (folder) => serve(folder, {headers: {'Cache-Control': 'no-store'},
	delays: Object.fromEntries(['', ...fs.readdirSync(folder)].map((file) => [`/${file || 'index.html'}`, serverDelay]))});
const visits = 9;
const pasteRuns = 5;

const floorFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-floor-'));
// The floor: a plain page that holds the prompt as text.
const html = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
fs.writeFileSync(path.join(floorFolder, 'index.html'), '<!DOCTYPE html>\n<html lang="fr">\n<head>\n' +
	'<meta charset="utf-8">\n<title>floor</title>\n</head>\n<body>\n' +
	`<div id="transcript">${html(prompt)}\n</div>\n</body>\n</html>\n`);

// The slow networks, in Chromium's terms: latency in ms, bandwidth in
// bytes a second (-1: as fast as this machine).
const networks = [
	{name: '300 ms round trips', latency: 300, download: -1, upload: -1},
	{name: '150 ms, 1.6 Mbit/s', latency: 150, download: 1.6e6 / 8, upload: 750e3 / 8},
];

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One first visit, in a context of its own: milliseconds from navigation
// to the prompt, and to each step on the way where the page marks it.
// WORKER: the page has a worker, whose install is waited for.
// LOAD_NEVER_ENDS: the page's load is not waited for.
async function visit(browser, url, worker, network, loadNeverEnds = false) {
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	if (network)
		await page.emulateNetworkConditions(network);
	await page.goto(url, loadNeverEnds ? {waitUntil: 'domcontentloaded'} : {});
	const handle = await page.waitForFunction((text) => {
		const transcript = document.getElementById('transcript');
		return transcript !== null && transcript.textContent.includes(text) && performance.now();
	}, {polling: 'mutation', timeout: 20000}, prompt);
	const toPrompt = await handle.jsonValue();
	const steps = await page.evaluate(() => {
		const wasm = performance.getEntriesByType('resource').find((entry) => /\/bin2dec\.([0-9a-f]+\.)?wasm(\?|$)/.test(entry.name));
		const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
		return {fetched: wasm?.responseEnd, compiled: mark('bin2dec:compiled'), instantiated: mark('bin2dec:instantiated')};
	});
	// What the page's worker fetches when it installs counts as part of
	// the visit.
	if (worker)
		await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
	await context.close();
	return {toPrompt, ...steps};
}

// The body of a function that tells whether the transcript's last line is
// TEXT: its last element's (1.6.0's transcript is one text, each line
// with its line end).
const lastLineIs = (text) => `const transcript = document.getElementById('transcript');
	const last = transcript === null ? '' : transcript.lastElementChild === null ?
		transcript.textContent.replace(/\\n$/, '') : transcript.lastElementChild.textContent;
	return last.split('\\n').pop() === ${JSON.stringify(text)};`;

// A megabyte of lines pasted at once: milliseconds from the paste to the
// hint, then from the key that ends the wait to the next run's prompt.
async function paste(browser, url) {
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	await page.goto(url);
	const ending = (text) => page.waitForFunction(`(() => { ${lastLineIs(text)} })()`,
		{polling: 'mutation', timeout: 60000});
	await ending(prompt);
	const start = Date.now();
	await page.evaluate((text) => {
		const data = new DataTransfer();
		data.setData('text/plain', text);
		document.activeElement.dispatchEvent(new ClipboardEvent('paste',
			{clipboardData: data, dataType: 'text/plain', data: text, bubbles: true, cancelable: true}));
	}, '1 0 1 0 1 0 1 0\n'.repeat(1024 * 1024 / 16));
	await ending(hint);
	const toHint = Date.now() - start;
	const again = Date.now();
	await page.keyboard.press('q');
	await page.keyboard.press('Enter');
	await ending(prompt);
	const toNextRun = Date.now() - again;
	await context.close();
	return {toHint, toNextRun};
}

// The medians of PASTES' times.
const pasteMedians = (pastes) => ({toHint: median(pastes.map((p) => p.toHint)),
	toNextRun: median(pastes.map((p) => p.toNextRun))});

// The medians of pasteRuns pastes into FOLDER's page, served as ordinary
// hosting serves it, in BROWSER.
async function pastesInto(browser, folder) {
	const server = await serve(folder);
	const pastes = [];
	try {
		for (let i = 0; i < pasteRuns; i++)
			pastes.push(await paste(browser, server.url + 'index.html'));
	} finally {
		await server.stop();
	}
	return pasteMedians(pastes);
}

// WebKit's first visit and megabyte paste, as in the other browsers,
// through WEBKIT's WebDriver calls.
async function inWebKit(browser, folder) {
	const until = async (body) => {
		for (let waited = 0; waited < 60000; waited += 20) {
			if (await browser.run(body))
				return;
			await new Promise((resolve) => setTimeout(resolve, 20));
		}
		throw new Error(`never: ${body}`);
	};

	// Each server stops whatever happens: one left listening would keep
	// the benchmark from ending.
	const counted = await serve(folder, {gzip: true});
	try {
		await browser.open(counted.url + 'index.html');
		await until(lastLineIs(prompt));
		await browser.runAsync('navigator.serviceWorker.ready.then(() => arguments[0](true));');
		await new Promise((resolve) => setTimeout(resolve, 500));
	} finally {
		await counted.stop();
	}
	const files = [...new Set(counted.paths)].map((name) => path.join(folder, name)).filter((file) => fs.existsSync(file));

	const pasteServer = await serve(folder);
	const pastes = [];
	try {
		for (let i = 0; i < pasteRuns; i++) {
			await browser.open(pasteServer.url + 'index.html');
			await until(lastLineIs(prompt));
			const toHint = await browser.runAsync(`const done = arguments[0];
				const transcript = document.getElementById('transcript');
				const hinted = () => { ${lastLineIs(hint)} };
				const start = performance.now();
				const observer = new MutationObserver(() => {
					if (hinted()) {
						observer.disconnect();
						done(performance.now() - start);
					}
				});
				observer.observe(transcript, {childList: true, subtree: true, characterData: true});
				const data = new DataTransfer();
				data.setData('text/plain', '1 0 1 0 1 0 1 0\\n'.repeat(1024 * 1024 / 16));
				document.activeElement.dispatchEvent(new ClipboardEvent('paste',
					{clipboardData: data, bubbles: true, cancelable: true}));`);
			const again = Date.now();
			await browser.pressWhereTheFocusIs('q');
			await browser.pressWhereTheFocusIs('\uE007');
			await until(lastLineIs(prompt));
			pastes.push({toHint: Math.round(toHint), toNextRun: Date.now() - again});
		}
	} finally {
		await pasteServer.stop();
	}
	return {served: counted.bytes(), bytes: files.reduce((sum, file) => sum + gzipped(file), 0),
		files: files.map((file) => path.basename(file)).sort().join(' '), ...pasteMedians(pastes)};
}

// The medians of visits' RESULTS: to the prompt, and to each step the page
// marks ('-' for a page that marks none).
function medians(results) {
	const step = (name) => results[0][name] === undefined ? '-' : median(results.map((result) => result[name])).toFixed(0);
	return {toPrompt: median(results.map((result) => result.toPrompt)), fetched: step('fetched'), compiled: step('compiled'),
		instantiated: step('instantiated')};
}

async function main() {
	const rows = [];
	const slowRows = [];
	const pasteRows = [];
	const delayRows = [];
	for (const executable of ['/usr/bin/chromium', '/usr/bin/firefox-esr']) {
		const {browser, firefox, close} = await launch(executable);
		const browserName = firefox ? 'firefox' : 'chromium';
		for (const [what, folder] of [['floor', floorFolder], ['bin2dec', pageFolder],
			...olderFolders.map((older) => [named(older), older])]) {
			const server = await delayed(folder);
			const worker = fs.existsSync(path.join(folder, 'sw.js'));
			const results = [];
			for (let i = 0; i < visits; i++)
				results.push((await visit(browser, server.url + 'index.html', worker)).toPrompt);
			await server.stop();
			delayRows.push({browser: browserName, what, toPrompt: median(results)});
		}
		for (const older of olderFolders)
			pasteRows.push({browser: browserName, what: named(older), ...await pastesInto(browser, older)});
		for (const [what, folder] of [['floor', floorFolder], ['bin2dec', pageFolder]]) {
			const server = await serve(folder, {headers: {'Cache-Control': 'no-store'}});
			const worker = fs.existsSync(path.join(folder, 'sw.js'));
			await visit(browser, server.url + 'index.html', worker); // the browser's own first start
			const results = [];
			for (let i = 0; i < visits; i++)
				results.push(await visit(browser, server.url + 'index.html', worker));
			await server.stop();
			const counted = await serve(folder, {gzip: true});
			await visit(browser, counted.url + 'index.html', worker);
			await counted.stop();
			const files = [...new Set(counted.paths)].map((name) => path.join(folder, name)).filter((file) => fs.existsSync(file));
			rows.push({browser: firefox ? 'firefox' : 'chromium', what, ...medians(results), served: counted.bytes(),
				bytes: files.reduce((sum, file) => sum + gzipped(file), 0), files: files.map((file) => path.basename(file)).sort().join(' ')});
			if (what === 'bin2dec') {
				const unanswered = await unansweredScript();
				const hosted = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-bench-hosted-'));
				fs.cpSync(folder, hosted, {recursive: true});
				const html = path.join(hosted, 'index.html');
				fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', `<head>${unanswered.tag}`));
				const hostedServer = await serve(hosted, {headers: {'Cache-Control': 'no-store'}});
				const waits = [];
				for (let i = 0; i < visits; i++)
					waits.push(await visit(browser, hostedServer.url + 'index.html', false, null, true));
				await hostedServer.stop();
				await unanswered.stop();
				fs.rmSync(hosted, {recursive: true, force: true});
				rows.push({browser: firefox ? 'firefox' : 'chromium', what: 'bin2dec+', ...medians(waits), served: '-', bytes: '-',
					files: ''});
				pasteRows.push({browser: browserName, what: 'bin2dec', ...await pastesInto(browser, folder)});
			}
			if (firefox)
				continue;
			const gzipServer = await serve(folder, {headers: {'Cache-Control': 'no-store'}, gzip: true});
			for (const network of networks) {
				const slow = [];
				for (let i = 0; i < visits; i++)
					slow.push((await visit(browser, gzipServer.url + 'index.html', worker, network)).toPrompt);
				slowRows.push({network: network.name, what, toPrompt: median(slow)});
			}
			await gzipServer.stop();
		}
		await close();
	}
	const webKitSession = await webkit(await xServer());
	const webKit = await inWebKit(webKitSession, pageFolder);
	// An older page that never prompts in WebKit (1.6.0's, served
	// gzipped) is a row without figures.
	for (const older of olderFolders)
		pasteRows.push({browser: 'webkit', what: named(older), ...await inWebKit(webKitSession, older).catch((error) => {
			console.error(`bench: ${named(older)} in WebKit: ${error.message.split('\n')[0]}`);
			return {toHint: 'never', toNextRun: '-'};
		})});
	await webKitSession.close();
	stop();
	console.log(`page      browser   to the prompt, median of ${visits} (ms)  x floor  fetched  compiled  instantiated (ms)  first visit, served gzipped (bytes)  its files, gzipped  files`);
	for (const row of rows) {
		const floor = rows.find((r) => r.browser === row.browser && r.what === 'floor');
		console.log([row.what.padEnd(9), row.browser.padEnd(9), row.toPrompt.toFixed(0).padStart(32),
			(row.toPrompt / floor.toPrompt).toFixed(2).padStart(8), row.fetched.padStart(8), row.compiled.padStart(9),
			row.instantiated.padStart(18), String(row.served).padStart(36), String(row.bytes).padStart(18), ' ' + row.files].join(' '));
	}
	console.log("bin2dec+: where a host adds a third party's script whose server never answers");
	console.log('');
	console.log(`page      network (Chromium's emulation, gzipped)  to the prompt, median of ${visits} (ms)  x floor`);
	for (const row of slowRows) {
		const floor = slowRows.find((r) => r.network === row.network && r.what === 'floor');
		console.log([row.what.padEnd(9), row.network.padEnd(40), row.toPrompt.toFixed(0).padStart(32),
			(row.toPrompt / floor.toPrompt).toFixed(2).padStart(8)].join(' '));
	}
	console.log('');
	console.log(`page            browser   every request ${serverDelay} ms late (the server's own delay): to the prompt, median of ${visits} (ms)  x floor`);
	for (const row of delayRows) {
		const floor = delayRows.find((r) => r.browser === row.browser && r.what === 'floor');
		console.log([row.what.padEnd(15), row.browser.padEnd(9), row.toPrompt.toFixed(0).padStart(82),
			(row.toPrompt / floor.toPrompt).toFixed(2).padStart(8)].join(' '));
	}
	console.log('');
	console.log('page            browser   a megabyte pasted: to the hint (ms)  the key, to the next prompt (ms)');
	for (const row of [...pasteRows, {browser: 'webkit', what: 'bin2dec', ...webKit}].sort((a, b) =>
		a.browser.localeCompare(b.browser) || (b.what === 'bin2dec') - (a.what === 'bin2dec')))
		console.log([row.what.padEnd(15), row.browser.padEnd(9), String(row.toHint).padStart(34),
			String(row.toNextRun).padStart(32)].join(' '));
	console.log('');
	console.log('page      browser   first visit, served gzipped (bytes)  its files, gzipped  files');
	console.log(['bin2dec'.padEnd(9), 'webkit'.padEnd(9), String(webKit.served).padStart(36), String(webKit.bytes).padStart(18),
		' ' + webKit.files].join(' '));
	fs.rmSync(floorFolder, {recursive: true, force: true});
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
