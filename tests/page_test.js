// The web page as it is downloaded, in a real browser: PAGE (the unzipped
// folder) opened from its file, or from a small static server started here,
// in headless Chromium or Firefox driven by puppeteer-core, keys typed as a
// person types them.  One table of cases, each on the page opened afresh;
// each compares the terminal's screen, line by line, and what a screen
// reader is given.  Any page error, any message on the console and any
// request for something that is not one of the page's own files fail it.
// Usage: node page_test.js BROWSER file|http PAGE
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [browserPath, opened, pageFolder] = process.argv.slice(2);
const folder = path.resolve(pageFolder);

const prompt = 'enter les nombres binaires un a un en partant de la gauche(0<nombre<1)';
const label = 'le nombre decimal vaut:';
const hint = 'Appuyez sur une touche pour continuer...';
const ended = 'Le programme est terminé. Appuyez sur Entrée pour le relancer.';

// Each case: what the person does, and the screen once the program shows
// its hint.  Steps: text to type, a key to press, text to paste.
const type = (text) => ({type: text});
const press = (key) => ({press: key});
const paste = (text) => ({paste: text});
const cases = [
	{name: 'OneLine', steps: [type('1 0 1 0 1 0 1 0'), press('Enter')],
		screen: [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]},
	{name: 'SplitOverEnters', steps: [type('1 0 1'), press('Enter'), type('0 1 0 1 0'), press('Enter')],
		screen: [prompt, '1 0 1', '0 1 0 1 0', label, '170', hint]},
	{name: 'Backspace', steps: [type('1 0 1 0 1 0 1 9'), press('Backspace'), type('0'), press('Enter')],
		screen: [prompt, '1 0 1 0 1 0 1 0', label, '170', hint]},
	{name: 'LetterStopsTheReadingAtOnce', steps: [type('1 1 x'), press('Enter')],
		screen: [prompt, '1 1 x', label, '192', hint]},
	{name: 'CtrlDAtTheStartOfALine', steps: [type('1 1 1'), press('Enter'), press('Control+d')],
		screen: [prompt, '1 1 1', label, '224', hint]},
	{name: 'CtrlDAfterDigits', steps: [type('1 1 1'), press('Control+d'), press('Control+d')],
		screen: [prompt, '1 1 1' + label, '224', hint]},
	{name: 'Paste', steps: [paste('1\n0\n1\n0\n1\n0\n1\n0\n')],
		screen: [prompt, '1', '0', '1', '0', '1', '0', '1', '0', label, '170', hint]},
];

// The screen: the terminal's rows as the page shows them, without the
// blanks at their ends and the empty rows at the bottom.
async function screen(page, selector) {
	const rows = await page.$$eval(`#terminal ${selector} > div`,
		(divs) => divs.map((div) => div.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')));
	while (rows.length > 0 && rows[rows.length - 1] === '')
		rows.pop();
	return rows;
}

// Waits until the last row of the screen (or of the rows given to a screen
// reader) is `last`; those rows then.
async function screenEndingWith(page, last, selector = '.xterm-rows') {
	const deadline = Date.now() + 20000;
	for (;;) {
		const rows = await screen(page, selector);
		if (rows[rows.length - 1] === last || Date.now() > deadline)
			return rows;
		await new Promise((resolve) => setTimeout(resolve, 50));
	}
}

// A paste, as the browser hands it to the focused terminal.  Firefox
// gives the event the data of its own dataType and data members.
async function pasteText(page, text) {
	await page.evaluate((pasted) => {
		const data = new DataTransfer();
		data.setData('text/plain', pasted);
		document.activeElement.dispatchEvent(new ClipboardEvent('paste',
			{clipboardData: data, dataType: 'text/plain', data: pasted, bubbles: true}));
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

function serve() {
	const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
		'.wasm': 'application/wasm', '.svg': 'image/svg+xml'};
	const server = http.createServer((request, response) => {
		const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/$/, '/index.html');
		const file = path.join(folder, path.normalize(name));
		if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
			response.writeHead(404);
			response.end();
			return;
		}
		response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
		fs.createReadStream(file).pipe(response);
	});
	return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
	const firefox = /firefox/.test(path.basename(browserPath));
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-browser-'));
	const server = opened === 'http' ? await serve() : null;
	const base = server ? `http://127.0.0.1:${server.address().port}/` : `file://${folder}/`;
	const browser = await puppeteer.launch({
		browser: firefox ? 'firefox' : 'chrome',
		executablePath: browserPath,
		headless: true,
		userDataDir: profile,
		args: firefox ? [] : ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
			'--disable-component-update', '--disable-sync', '--no-first-run'],
	});
	const failures = [];
	async function check(name, run, viewport = {width: 1024, height: 768}) {
		const page = await browser.newPage();
		const problems = [];
		page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
		page.on('console', (message) => problems.push(`console: ${message.text()}`));
		page.on('request', (request) => {
			if (!request.url().startsWith(base))
				problems.push(`request outside the page: ${request.url()}`);
		});
		try {
			await page.setViewport(viewport);
			await page.goto(base + 'index.html');
			await run(page);
		} catch (error) {
			problems.push(error.message);
		}
		await page.close();
		if (problems.length > 0)
			failures.push(`${name}:\n  ${problems.join('\n  ')}`);
		console.log(`${problems.length > 0 ? 'FAILED' : 'ok'}: ${name}`);
	}
	const expect = (what, found, wanted) => {
		if (JSON.stringify(found) !== JSON.stringify(wanted))
			throw new Error(`${what}:\n    found  ${JSON.stringify(found)}\n    wanted ${JSON.stringify(wanted)}`);
	};

	for (const c of cases) {
		await check(c.name, async (page) => {
			await screenEndingWith(page, prompt);
			for (const step of c.steps) {
				if (step.type !== undefined)
					await page.keyboard.type(step.type, {delay: 20});
				else if (step.press !== undefined)
					await pressKey(page, step.press);
				else
					await pasteText(page, step.paste);
			}
			expect('screen', await screenEndingWith(page, hint), c.screen);
			expect('what a screen reader is given',
				await screenEndingWith(page, hint, '.xterm-accessibility-tree'), c.screen);
		});
	}

	// The wait does not end by itself; one key, not echoed, ends the
	// program; Enter runs it again, from the start.
	// The wait does not end by itself; one key, not echoed, ends the
	// program; Enter runs it again, from the start: the cell the second
	// run leaves unread is 0 again, not the first run's 1.
	await check('TheWaitThenOneKeyThenASecondRun', async (page) => {
		await screenEndingWith(page, prompt);
		await page.keyboard.type('1 1 1 1 1 1 1 1', {delay: 20});
		await pressKey(page, 'Enter');
		await screenEndingWith(page, hint);
		await new Promise((resolve) => setTimeout(resolve, 1000));
		const first = [prompt, '1 1 1 1 1 1 1 1', label, '255', hint];
		expect('screen while waiting', await screen(page, '.xterm-rows'), first);
		await page.keyboard.type('q');
		expect('screen once ended', await screenEndingWith(page, ended), [...first, ended]);
		await pressKey(page, 'Enter');
		await screenEndingWith(page, prompt);
		await page.keyboard.type('0 0 0 0 0 0 1', {delay: 20});
		await pressKey(page, 'Enter');
		await pressKey(page, 'Control+d');
		expect('second run', await screenEndingWith(page, hint),
			[...first, ended, prompt, '0 0 0 0 0 0 1', label, '2', hint]);
	});

	// On a phone, the page is no wider than the screen, and the prompt is
	// all there, wrapped.
	await check('PhoneWidth', async (page) => {
		const deadline = Date.now() + 20000;
		let rows = [];
		while (!rows.join('').includes(prompt) && Date.now() < deadline)
			rows = await screen(page, '.xterm-rows');
		expect('the prompt, wrapped', rows.join(''), prompt);
		const width = await page.evaluate(() => document.documentElement.scrollWidth);
		expect('the page\'s width, no more than the phone\'s', Math.max(width, 360), 360);
	}, {width: 360, height: 640, isMobile: true, hasTouch: true});

	await browser.close();
	if (server)
		server.close();
	fs.rmSync(profile, {recursive: true, force: true});
	if (failures.length > 0) {
		console.error(failures.join('\n'));
		process.exit(1);
	}
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
