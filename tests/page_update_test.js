// The installed web app updated as ordinary hosting serves it: PAGE (the
// unzipped folder) is version A, served over HTTP with a long max-age or
// no-cache, and each file's Last-Modified; version B, the same page with a
// mark in every file and a worker that knows B's files, is then put in its
// place.  In headless Chromium or Firefox, driven by puppeteer-core, each
// case shows that a page runs the files of one version, all of them, and
// that B runs once A's pages are closed, or at once when the only page
// open asks for it.
// Usage: node page_update_test.js BROWSER PAGE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, runScript} = require('./browser.js');
const {prompt} = require('./dialogue.js');

const [browserPath, pageFolder] = process.argv.slice(2);
const released = path.resolve(pageFolder);
const newVersion = 'Nouvelle version disponible.';
const otherPagesOpen = 'Nouvelle version disponible : fermez les autres onglets de bin2dec, puis réessayez.';

const temporary = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `bin2dec-${name}-`));
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const integrity = (file) => 'sha256-' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64');

// Version B: a mark in each file the page runs on, each in its own
// language (a WebAssembly custom section in the program), the page
// loading them by B's addresses, and the worker told of B's files under a
// cache of B's.
function versionB() {
	const folder = temporary('version-b');
	fs.cpSync(released, folder, {recursive: true});
	const append = (file, text) => fs.appendFileSync(path.join(folder, file), text);
	// The page loads each file by an address that names B's (page.css?B).
	const html = path.join(folder, 'index.html');
	fs.writeFileSync(html, fs.readFileSync(html, 'utf8')
		.replace('<meta charset="utf-8">', '<meta charset="utf-8">\n<meta name="bin2dec-version" content="B">')
		.replace(/="(page\.css|page\.js|bin2dec\.js|bin2dec\.wasm)\?[^"]*"/g, '="$1?B"'));
	append('page.css', ':root { --bin2dec-version: B; }\n');
	append('page.js', "window.bin2decPageVersion = 'B';\n");
	append('bin2dec.js', "window.bin2decProgramVersion = 'B';\n");
	const name = Buffer.from('bin2dec-version');
	append('bin2dec.wasm', Buffer.concat([Buffer.from([0, name.length + 2, name.length]), name, Buffer.from('B')]));
	append('bin2dec.svg', '<!-- B -->\n');
	append('manifest.webmanifest', '\n');
	const worker = path.join(folder, 'sw.js');
	const text = fs.readFileSync(worker, 'utf8')
		.replace(/const cacheName = '[^']*';/, "const cacheName = 'bin2dec-B';")
		.replace(/^\t'([^']+)': 'sha256-[^']+',$/gm, (line, file) => `\t'${file}': '${integrity(path.join(folder, file))}',`);
	if (!text.includes("'bin2dec-B'"))
		throw new Error("sw.js: no cache name found to change");
	fs.writeFileSync(worker, text);
	return folder;
}

// What a page runs, file by file: A, or B where B's mark is there.  The
// program's module is seen as it is compiled.
async function watchTheProgram(page) {
	await page.evaluateOnNewDocument(() => {
		const mark = (module) => {
			window.bin2decWasmVersion = WebAssembly.Module.customSections(module, 'bin2dec-version').length > 0 ? 'B' : 'A';
			return module;
		};
		const {compile, compileStreaming} = WebAssembly;
		WebAssembly.compile = (...args) => compile.apply(WebAssembly, args).then(mark);
		WebAssembly.compileStreaming = (...args) => compileStreaming.apply(WebAssembly, args).then(mark);
	});
}

async function versions(page) {
	await page.waitForFunction((text) => document.getElementById('transcript').textContent.startsWith(text),
		{timeout: 20000, polling: 50}, prompt);
	return page.evaluate(() => ({
		'index.html': document.querySelector('meta[name="bin2dec-version"]')?.content || 'A',
		'page.css': getComputedStyle(document.documentElement).getPropertyValue('--bin2dec-version').trim() || 'A',
		'page.js': window.bin2decPageVersion || 'A',
		'bin2dec.js': window.bin2decProgramVersion || 'A',
		'bin2dec.wasm': window.bin2decWasmVersion,
	}));
}

const all = (version) => ({'index.html': version, 'page.css': version, 'page.js': version, 'bin2dec.js': version,
	'bin2dec.wasm': version});

const expect = (what, found, wanted) => {
	if (JSON.stringify(found) !== JSON.stringify(wanted))
		throw new Error(`${what}:\n    found  ${JSON.stringify(found)}\n    wanted ${JSON.stringify(wanted)}`);
};

const oneVersion = (what, found) => {
	if (new Set(Object.values(found)).size !== 1)
		throw new Error(`${what} runs files of two versions: ${JSON.stringify(found)}`);
};

async function main() {
	const {browser, close} = await launch(browserPath);
	const folderB = versionB();
	const served = temporary('served');
	const longAgo = new Date('2020-01-01T00:00:00Z');
	// What the server serves: A, as if published long ago, or B, now.
	const publish = (from, time) => {
		for (const file of fs.readdirSync(from)) {
			fs.copyFileSync(path.join(from, file), path.join(served, file));
			if (time)
				fs.utimesSync(path.join(served, file), time, time);
		}
	};
	const failures = [];

	// Runs one case in a browser context of its own, with version A
	// published and served with HEADERS.
	async function check(name, headers, run) {
		publish(released, longAgo);
		const server = await serve(served, {headers});
		const context = await browser.createBrowserContext();
		const problems = [];
		const open = async () => {
			const page = await context.newPage();
			page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
			await watchTheProgram(page);
			await page.goto(server.url + 'index.html');
			return page;
		};
		try {
			await run(open, server);
		} catch (error) {
			problems.push(error.message);
		}
		await context.close();
		await server.stop();
		if (problems.length > 0)
			failures.push(`${name}:\n  ${problems.join('\n  ')}`);
		console.log(`${problems.length > 0 ? 'FAILED' : 'ok'}: ${name}`);
	}

	// A page of version A, run by its worker: visited, the worker ready,
	// then reloaded.
	async function installed(open) {
		const page = await open();
		expect('first visit', await versions(page), all('A'));
		await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
		await page.reload();
		expect('reloaded', await versions(page), all('A'));
		expect('run by its worker', await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
		return page;
	}

	const statusSays = (page, text) => page.waitForFunction((wanted) =>
		document.getElementById('status').textContent === wanted, {timeout: 20000, polling: 50}, text);

	// Files served with a day's max-age: the browser's HTTP cache still
	// holds A's when B is published.  B installs, whole, and waits while
	// A's page is open, which says so; the visit after it is closed runs B.
	await check('NextVisitAfterTheOldPageRunsTheNewVersion', {'Cache-Control': 'max-age=86400'}, async (open) => {
		const first = await installed(open);
		publish(folderB);
		await first.reload();
		expect('reloaded once B is published', await versions(first), all('A'));
		await statusSays(first, newVersion);
		expect('the button', await first.$eval('#update', (button) => button.hidden), false);
		await first.close();
		const next = await open();
		expect('the next visit', await versions(next), all('B'));
		expect('the caches', await next.evaluate(() => caches.keys()), ['bin2dec-B']);
		await next.reload();
		expect('the next visit reloaded', await versions(next), all('B'));
	});

	// Two pages open, no-cache: B is published, one page looks for an
	// update while the other reloads, at one moment or another of the
	// update's install.  Neither ever runs files of two versions.
	for (const delay of [250, 310, 370, 430, 490, 550]) {
		await check(`ReloadDuringTheUpdate_${delay}ms`, {'Cache-Control': 'no-cache'}, async (open) => {
			const looking = await installed(open);
			const reloaded = await open();
			expect('the second page', await versions(reloaded), all('A'));
			publish(folderB);
			const update = looking.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()))
				.catch(() => {});
			await sleep(delay);
			await reloaded.reload();
			oneVersion('the page reloaded during the update', await versions(reloaded));
			await update;
			oneVersion('the page that looked for it', await versions(looking));
			await looking.close();
			await reloaded.close();
			expect('the visit after both are closed', await versions(await open()), all('B'));
		});
	}

	// The only page open asks for B at once; with another page open, it is
	// told to close that one first.
	await check('TheOnlyPageOpenTakesTheNewVersionWhenAsked', {'Cache-Control': 'max-age=86400'}, async (open) => {
		const page = await installed(open);
		publish(folderB);
		await page.reload();
		await statusSays(page, newVersion);
		const other = await open();
		expect('another page', await versions(other), all('A'));
		await page.bringToFront(); // as a person goes back to it
		await page.click('#update');
		await statusSays(page, otherPagesOpen);
		await other.close();
		await Promise.all([page.waitForNavigation(), page.click('#update')]);
		expect('the page, reloaded', await versions(page), all('B'));
	});

	await close();
	for (const folder of [folderB, served])
		fs.rmSync(folder, {recursive: true, force: true});
	return failures;
}

runScript(main);
