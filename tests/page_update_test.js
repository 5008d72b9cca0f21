// The web app as ordinary hosting serves it: PAGE (the unzipped folder) is
// version A, served over HTTP with a long max-age or no-cache, and each
// file's Last-Modified; version B, the same page with a mark in every file
// (so with other names for the files named for their content) and a
// worker that knows B's files, is then put beside it, as an upload leaves
// the older files in place.  In headless Chromium or Firefox, driven by
// puppeteer-core, each case shows that a page runs the files of one
// version, all of them, and that B runs once A's pages are closed, or at
// once when the only page open asks for it; that an upload file by file
// mixes no versions; that two copies on one host each keep working
// offline; and that a first visit downloads each file once.
// Version B is made as the build makes a version: from the page's files
// under their plain names (PLAIN), each marked, then named by the build's
// own command (NAME_FILES..., to which FOLDER and VERSION are added).
// Usage: node page_update_test.js BROWSER PAGE PLAIN NAME_FILES...
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, runScript} = require('./browser.js');
const {prompt} = require('./dialogue.js');

const [browserPath, pageFolder, plainFolder, ...nameFiles] = process.argv.slice(2);
const released = path.resolve(pageFolder);
const {newVersion, otherPagesOpen, updateButton, cannotLoad, notKeptOffline} = require('../web/texts.json');
// What the status says when a file is missing, whichever it is.
const cannotLoadAny = cannotLoad.slice(0, cannotLoad.indexOf('{file}'));

const temporary = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `bin2dec-${name}-`));
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Version B: a mark in each file the page runs on, each in its own
// language (a WebAssembly custom section in the program), then each file
// named for its new content, the page loading them by those names, and
// the worker told of B's files, by the build's own command.
function versionB() {
	const folder = temporary('version-b');
	fs.cpSync(plainFolder, folder, {recursive: true});
	const append = (file, text) => fs.appendFileSync(path.join(folder, file), text);
	append('page.css', ':root { --bin2dec-version: B; }\n');
	append('page.js', "window.bin2decPageVersion = 'B';\n");
	append('bin2dec.js', "window.bin2decProgramVersion = 'B';\n");
	const name = Buffer.from('bin2dec-version');
	append('bin2dec.wasm', Buffer.concat([Buffer.from([0, name.length + 2, name.length]), name, Buffer.from('B')]));
	append('bin2dec.svg', '<!-- B -->\n');
	append('manifest.webmanifest', '\n');
	const html = path.join(folder, 'index.html');
	fs.writeFileSync(html, fs.readFileSync(html, 'utf8')
		.replace('<meta charset="utf-8">', '<meta charset="utf-8">\n<meta name="bin2dec-version" content="B">'));
	const [command, ...args] = nameFiles;
	const made = childProcess.spawnSync(command, [`-DFOLDER=${folder}`, '-DVERSION=B', ...args], {encoding: 'utf8'});
	if (made.status !== 0)
		throw new Error(`naming version B's files: ${made.stdout}${made.stderr}`);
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
	// What the server serves: A, as if published long ago, or B, now, or
	// only some of B's files; in its top folder, or in FOLDER under it.
	const publish = (from, time, {only = null, folder = ''} = {}) => {
		const to = path.join(served, folder);
		fs.mkdirSync(to, {recursive: true});
		for (const file of only || fs.readdirSync(from)) {
			fs.copyFileSync(path.join(from, file), path.join(to, file));
			if (time)
				fs.utimesSync(path.join(to, file), time, time);
		}
	};
	const failures = [];

	// Runs one case in a browser context of its own, a visitor's, with
	// version A published and served with HEADERS (and as SERVING says,
	// options of serve()).  RUN is given open(),
	// which opens a page of the visitor's at an address (index.html by
	// default), the server, and visitor(), which gives open() of another
	// visitor, in a browser context of their own.
	async function check(name, headers, run, serving = {}) {
		fs.rmSync(served, {recursive: true, force: true});
		publish(released, longAgo);
		const server = await serve(served, {headers, ...serving});
		const contexts = [];
		const problems = [];
		const visitor = async () => {
			const context = await browser.createBrowserContext();
			contexts.push(context);
			return async (address = 'index.html') => {
				const page = await context.newPage();
				// Firefox reports a host's policy's refusals as page errors.
				page.on('pageerror', (error) => {
					if (!(headers['Content-Security-Policy'] && /^Content-Security-Policy: /.test(error.message)))
						problems.push(`page error: ${error.message}`);
				});
				await watchTheProgram(page);
				await page.goto(server.url + address);
				return page;
			};
		};
		try {
			await run(await visitor(), server, visitor);
		} catch (error) {
			problems.push(error.message);
		}
		for (const context of contexts)
			await context.close();
		await server.stop();
		if (problems.length > 0)
			failures.push(`${name}:\n  ${problems.join('\n  ')}`);
		console.log(`${problems.length > 0 ? 'FAILED' : 'ok'}: ${name}`);
	}

	// A page of version A, run by its worker: visited, the worker ready,
	// then reloaded.
	async function installed(open, address) {
		const page = await open(address);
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
	await check('NextVisitAfterTheOldPageRunsTheNewVersion', {'Cache-Control': 'max-age=86400'}, async (open, server) => {
		const first = await installed(open);
		publish(folderB);
		await first.reload();
		expect('reloaded once B is published', await versions(first), all('A'));
		await statusSays(first, newVersion);
		expect('the button', await first.$eval('#update', (button) => button.hidden), false);
		await first.close();
		const next = await open();
		expect('the next visit', await versions(next), all('B'));
		const versionOfB = /const version = '([^']*)';/.exec(fs.readFileSync(path.join(folderB, 'sw.js'), 'utf8'))[1];
		expect('the caches', await next.evaluate(() => caches.keys()), [`bin2dec-${versionOfB} ${server.url}`]);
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
		await statusSays(page, otherPagesOpen.replace('{button}', updateButton));
		await other.close();
		await Promise.all([page.waitForNavigation(), page.click('#update')]);
		expect('the page, reloaded', await versions(page), all('B'));
	});

	// Another copy's page, in another folder of the host, holds nothing
	// up: B, published to a/ alone, takes over a/'s only page when asked,
	// while b/'s page stays open on A.
	await check('AnotherCopysPageDoesNotHoldTheUpdate', {'Cache-Control': 'max-age=86400'}, async (open) => {
		publish(released, longAgo, {folder: 'a'});
		publish(released, longAgo, {folder: 'b'});
		const a = await installed(open, 'a/index.html');
		const b = await installed(open, 'b/index.html');
		publish(folderB, null, {folder: 'a'});
		await a.bringToFront();
		await a.reload();
		await statusSays(a, newVersion);
		await Promise.all([a.waitForNavigation(), a.click('#update')]);
		expect('a/, reloaded', await versions(a), all('B'));
		expect('b/', await versions(b), all('A'));
	});

	// Every page opened while B waits says so once it has loaded, whether
	// the worker's news comes before the program is compiled or after.
	await check('EveryPageOpenedWhileTheNewVersionWaitsSaysSo', {'Cache-Control': 'max-age=86400'}, async (open) => {
		const first = await installed(open);
		publish(folderB);
		await first.reload();
		await statusSays(first, newVersion);
		for (let i = 0; i < 6; i++) {
			const page = await open();
			expect(`page ${i + 1}`, await versions(page), all('A'));
			await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: 20000, polling: 50});
			await sleep(100);
			expect(`the status of page ${i + 1}`, await page.$eval('#status', (status) => status.textContent), newVersion);
			await page.close();
		}
	});

	// A page left open, as a phone keeps an app in the background, looks
	// for a new version when it is seen again an hour or more later.
	await check('ResumedPageIsOfferedTheNewVersion', {'Cache-Control': 'max-age=86400'}, async (open) => {
		const page = await installed(open);
		// The page's own looks for an update are counted; the browser's
		// own, which it makes when it will, are not.
		await page.evaluate(() => {
			window.bin2decLookedFor = 0;
			const update = ServiceWorkerRegistration.prototype.update;
			ServiceWorkerRegistration.prototype.update = function () {
				window.bin2decLookedFor++;
				return update.call(this);
			};
		});
		publish(folderB);
		const seenAgain = () => page.evaluate(() => {
			document.dispatchEvent(new Event('visibilitychange'));
			return window.bin2decLookedFor;
		});
		expect('looked for, seen again at once', await seenAgain(), 0);
		await page.evaluate(() => {
			const now = Date.now;
			Date.now = () => now() + 2 * 3600 * 1000;
		});
		expect('looked for, seen again two hours later', await seenAgain(), 1);
		expect('looked for, seen again at once after that', await seenAgain(), 1);
		await statusSays(page, newVersion);
		expect('the button', await page.$eval('#update', (button) => button.hidden), false);
		expect('the page', await versions(page), all('A'));
	});

	// A teacher uploads B file by file, index.html first, with every file
	// kept a day by the browsers: no visit, a new visitor's or one of A's
	// installed app, runs files of two versions, and once the upload is
	// done, the next visit runs B whole.
	await check('UploadFileByFileIndexFirst', {'Cache-Control': 'max-age=86400'}, async (open, server, visitor) => {
		const installedPage = await installed(open);
		// A's files named for their content: B has none of them.
		const oldNames = fs.readdirSync(released).filter((file) => !fs.existsSync(path.join(folderB, file)));
		publish(folderB, null, {only: ['index.html']});
		const newVisitor = await visitor();
		const fresh = await newVisitor();
		const asked = [];
		fresh.on('request', (request) => asked.push(path.basename(new URL(request.url()).pathname)));
		await fresh.waitForFunction((start) => document.getElementById('status').textContent.startsWith(start),
			{timeout: 20000, polling: 50}, cannotLoadAny);
		expect('the transcript of a page whose files are missing',
			await fresh.$eval('#transcript', (transcript) => transcript.textContent), '');
		await fresh.reload();
		await fresh.waitForFunction((start) => document.getElementById('status').textContent.startsWith(start),
			{timeout: 20000, polling: 50}, cannotLoadAny);
		expect("A's files asked for by B's page", asked.filter((file) => oldNames.includes(file)), []);
		await installedPage.reload();
		expect('the installed app during the upload', await versions(installedPage), all('A'));
		publish(folderB);
		await fresh.reload();
		expect("the new visitor's next visit", await versions(fresh), all('B'));
		await installedPage.reload();
		oneVersion("the installed app's next visit", await versions(installedPage));
	});

	// Two copies on one host, A in a/ and B in b/, each visited; then the
	// server goes: each still opens, offline, and runs its own version.
	await check('TwoCopiesOnOneHostEachWorkOffline', {}, async (open, server) => {
		publish(released, longAgo, {folder: 'a'});
		publish(folderB, null, {folder: 'b'});
		const a = await installed(open, 'a/index.html');
		const b = await open('b/index.html');
		expect('b/', await versions(b), all('B'));
		await b.evaluate(() => navigator.serviceWorker.ready.then(() => true));
		await b.reload();
		expect('b/, reloaded', await versions(b), all('B'));
		await a.close();
		await b.close();
		await server.stop();
		expect('a/, offline', await versions(await open('a/index.html')), all('A'));
		expect('b/, offline', await versions(await open('b/index.html')), all('B'));
	});

	// A link to the page's folder without its final slash, which the host
	// redirects, and lets browsers keep the redirect (a max-age on it):
	// offline, the link still opens the page.  Without the max-age,
	// Firefox asks the host again for the address without the slash, for
	// which the page's worker, whose scope is the folder, cannot answer.
	await check('LinkWithoutTheSlashOpensOffline', {'Cache-Control': 'max-age=86400'}, async (open, server) => {
		publish(released, longAgo, {folder: 'cours'});
		const page = await installed(open, 'cours');
		expect('the address the link leads to', new URL(page.url()).pathname, '/cours/');
		await server.stop();
		expect('offline', await versions(await open('cours')), all('A'));
	});

	// A host that answers the folder's address without its final slash
	// with its index.html, and lets browsers keep it (the page alone on
	// its host, in that folder): the page, which goes
	// to the folder's own address, is kept offline there, and the link
	// still opens it offline, though the browser's copy of the answer
	// looks for every file one level up.
	await check('FolderAnsweredWithoutTheSlashOpensOffline', {'Cache-Control': 'max-age=86400'}, async (open, server) => {
		// The page's own location.replace, which nothing else waits for.
		const atTheFolder = async (page) => {
			for (let waited = 0; new URL(page.url()).pathname !== '/cours/' && waited < 10000; waited += 50)
				await sleep(50);
			return page;
		};
		for (const file of fs.readdirSync(released))
			fs.rmSync(path.join(served, file));
		publish(released, longAgo, {folder: 'cours'});
		const page = await atTheFolder(await open('cours'));
		expect('the address the link leads to', new URL(page.url()).pathname, '/cours/');
		expect('first visit', await versions(page), all('A'));
		await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
		await server.stop();
		const offline = await atTheFolder(await open('cours'));
		expect('the address offline', new URL(offline.url()).pathname, '/cours/');
		expect('offline', await versions(offline), all('A'));
	}, {folderWithoutSlash: true});

	// A browser that refuses WebAssembly (here, a host's policy that allows
	// none) runs the program compiled to JavaScript alone, which the worker
	// keeps once a page it runs has asked for it: offline, the page runs it
	// still (none of its files in the browser's HTTP cache).
	const noWasm = {'Content-Security-Policy': "default-src 'self'", 'Cache-Control': 'no-store'};
	await check('WithoutWebAssemblyOffline', noWasm, async (open, server) => {
		const prompted = (page) => page.waitForFunction((text) => document.getElementById('transcript').textContent
			.startsWith(text) && typeof window.bin2decWithoutWasm === 'function', {timeout: 20000, polling: 50}, prompt);
		const page = await open();
		await prompted(page);
		await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
		await page.reload();
		await prompted(page);
		expect('run by its worker', await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
		await server.stop();
		await prompted(await open());
	});

	// A first visit, the worker's install included, downloads each file
	// once, whether the page is opened at its index.html or at its folder
	// (which a server answers with index.html), through a link with a
	// query or without: no file is sent twice, and at most 1.15 times the
	// bytes of the files asked for are.
	for (const [name, address] of [['FirstVisitDownloadsEachFileOnce', 'index.html'],
		['FirstVisitToTheFolderDownloadsEachFileOnce', ''],
		['FirstVisitWithAQueryDownloadsEachFileOnce', 'index.html?utm_source=ent'],
		['FirstVisitToTheFolderWithAQueryDownloadsEachFileOnce', '?fbclid=IwAR0']]) {
		await check(name, {}, async (open, server) => {
			const page = await open(address);
			expect('first visit', await versions(page), all('A'));
			await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
			await sleep(500);
			const files = [...new Set(server.paths)].map((file) => path.join(served, file)).filter((file) => fs.existsSync(file));
			const bytes = files.reduce((sum, file) => sum + fs.statSync(file).size, 0);
			console.log(`  served ${server.bytes()} bytes for ${bytes} bytes of ${files.length} files`);
			expect('files sent twice', server.sent.filter((file, i) => server.sent.indexOf(file) !== i), []);
			if (server.bytes() > 1.15 * bytes)
				throw new Error(`served ${server.bytes()} bytes for ${bytes} bytes of files: ${server.paths.join(' ')}`);
		});
	}

	// An optimiser's loader: once the page is parsed, each script whose
	// type it changed runs, in order, as a new script of the page's.
	const loader = {path: 'cdn-cgi/scripts/loader.min.js', script: `document.addEventListener('DOMContentLoaded', async () => {
		for (const held of document.querySelectorAll('script[type="c0ffee-text/javascript"]')) {
			const script = document.createElement('script');
			for (const {name, value} of held.attributes)
				if (name !== 'type' && name !== 'defer')
					script.setAttribute(name, value);
			script.textContent = held.textContent;
			const ran = new Promise((resolve) => { script.onload = script.onerror = resolve; });
			held.replaceWith(script);
			if (script.src)
				await ran;
		}
	});`};

	// A host that rewrites every page it serves: adds to it (a banner, a
	// counter), or minifies it, writing its attribute values in single
	// quotes, or in none where HTML allows it.  The worker still keeps the
	// page, which works offline, with what the host added (BANNER).
	const hostsRewriting = [
		['HostAddsToIndexHtml', (html) => html.replace('</body>', '<div id="host-banner">Hébergé gratuitement</div>\n</body>'),
			true],
		['HostUnquotesIndexHtmlsValues', (html) => html.replace(/="([^\s"'=<>`]+)"/g, '=$1'), false],
		['HostSingleQuotesIndexHtmlsValues', (html) => html.replace(/="([^"']*)"/g, "='$1'"), false],
		// An optimiser that changes every script's type and runs them
		// later, in order, from its own loader on the same site (as
		// Cloudflare's Rocket Loader does).
		['HostRunsTheScriptsFromItsLoader', (html) => html.replace(/<script\b/g, '<script type="c0ffee-text/javascript"')
			.replace('</head>', `<script src="${loader.path}" defer></script>\n</head>`), false],
	];
	for (const [name, rewrite, banner] of hostsRewriting) {
		await check(name, {}, async (open, server) => {
			const html = path.join(served, 'index.html');
			fs.writeFileSync(html, rewrite(fs.readFileSync(html, 'utf8')));
			fs.mkdirSync(path.join(served, path.dirname(loader.path)), {recursive: true});
			fs.writeFileSync(path.join(served, loader.path), loader.script);
			const page = await open();
			expect('the worker ready', await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
				new Promise((resolve) => setTimeout(() => resolve(false), 10000))])), true);
			await page.reload();
			expect('run by its worker', await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
			await server.stop();
			const offline = await open();
			expect('offline', await versions(offline), all('A'));
			if (banner)
				expect('the banner, offline', await offline.evaluate(() => document.getElementById('host-banner') !== null), true);
		});
	}

	// An upload in text mode (FTP's ASCII mode), which turns every text
	// file's line ends into CRLF: the page runs, and says that it will not
	// work offline, naming a file that is not this version's.
	await check('UploadInTextModeSaysOfflineIsOff', {}, async (open) => {
		const texts = fs.readdirSync(served).filter((file) => /\.(html|js|css|svg|webmanifest|txt)$/.test(file));
		for (const file of texts) {
			const text = path.join(served, file);
			fs.writeFileSync(text, fs.readFileSync(text, 'utf8').replace(/\r?\n/g, '\r\n'));
		}
		const page = await open();
		expect('the page', await versions(page), all('A'));
		const notKept = new RegExp(`^${notKeptOffline.replace(/[.()]/g, '\\$&').replace('{file}', '(.+)')}$`);
		await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById('status').textContent),
			{timeout: 20000, polling: 50}, notKept.source);
		const named = (await page.$eval('#status', (status) => status.textContent)).match(notKept)[1];
		expect(`the file named, ${named}, a text file of the page's, sent with CRLF`,
			texts.includes(named) && named !== 'index.html', true);
		expect('the caches left by the install that failed', await page.evaluate(() => caches.keys()), []);
	});

	// A file of the version before where the new one is published: an
	// upload half done, index.html still A's, which shares a file with B
	// (the program without WebAssembly, which B leaves as it is); or a
	// school's proxy that still holds A's sw.js.  The worker keeps
	// nothing, and the page, which runs the version its index.html loads,
	// says that index.html is not this version's, in words that name both
	// causes.  With A's sw.js, manifest.webmanifest (B's, under the same
	// name) is not A's either: index.html, first of A's files, is named,
	// whichever answer comes first.
	for (const [name, older, runs] of [['OlderIndexHtmlSharingAFileIsNotKept', 'index.html', 'A'],
		['OlderWorkerFromAProxyKeepsNothing', 'sw.js', 'B']]) {
		// In a folder of its own: at the addresses of the checks before,
		// on a server that may have their port, Firefox may have kept
		// their files.
		await check(name, {}, async (open) => {
			publish(released, longAgo, {folder: name});
			publish(folderB, null, {folder: name});
			fs.copyFileSync(path.join(released, older), path.join(served, name, older));
			const page = await open(`${name}/index.html`);
			expect('the page', await versions(page), all(runs));
			await statusSays(page, notKeptOffline.replace('{file}', 'index.html'));
			expect('the caches', await page.evaluate(() => caches.keys()), []);
		});
	}

	// The page's cache lost (cleared under storage pressure, or by the
	// user): the next visit that reaches the server fills it again, and
	// the page works offline once more.
	await check('LostCacheFilledAgainOnTheNextVisit', {}, async (open, server) => {
		const page = await installed(open);
		const kept = () => caches.keys().then((names) => names.length === 1 ? caches.open(names[0])
			.then((cache) => cache.keys()).then((files) => files.length) : 0);
		const files = await page.evaluate(kept);
		await page.evaluate(() => caches.keys().then((names) => Promise.all(names.map((name) => caches.delete(name)))));
		await page.reload();
		expect('the visit after', await versions(page), all('A'));
		await page.waitForFunction((count) => caches.keys().then((names) => names.length === 1 ? caches.open(names[0])
			.then((cache) => cache.keys()).then((now) => now.length === count) : false), {timeout: 20000, polling: 100}, files);
		await server.stop();
		await page.reload();
		expect('offline', await versions(page), all('A'));
	});

	await close();
	for (const folder of [folderB, served])
		fs.rmSync(folder, {recursive: true, force: true});
	return failures;
}

runScript(main);
