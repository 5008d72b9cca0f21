// The program's cells, as it holds them: bit7 ... bit0 under their
// weights, and once it has shown its value, nombre as the sum of the
// cells' terms.  The sum and its note are live regions: a screen reader
// reads each once, as it appears, after the value, in words: what it is
// given to say is not what is drawn, but the same in words, since a
// screen reader says no sign (× + = −) where it reads no punctuation.
'use strict';
window.bin2decPage = window.bin2decPage || {};
window.bin2decPage.cells = (function () {
	const {texts, fill} = window.bin2decPage;
	const boxes = [...document.querySelectorAll('#cells td')];
	const sumLine = document.getElementById('sum');
	const wrappedLine = document.getElementById('wrapped');
	const weights = [128, 64, 32, 16, 8, 4, 2, 1];

	// A number as French writes it: a minus sign, and from 10 000 on its
	// digits in groups of three from the right, between narrow no-break
	// spaces, which keep it on one line.
	const groupsOfThree = (digits) => digits.match(/^\d{1,3}(?=(\d{3})*$)|\d{3}/g);
	const groupSpace = '\u202f';
	function inProse(number) {
		const digits = String(Math.abs(number));
		const grouped = digits.length < 5 ? digits : groupsOfThree(digits).join(groupSpace);
		return (number < 0 ? '\u2212' : '') + grouped;
	}

	// A number as a screen reader should say it: its sign in words.
	const spoken = (number) => (number < 0 ? fill(texts.spokenNegative, {number: -number}) : String(number));

	// A number of times, as a French voice says it: « fois » is feminine,
	// so a count whose last two digits are read as ending in « un » (1,
	// 21, 101, but not 11 or 71) says them in words that end in « une »:
	// « une fois 128 », « vingt et une fois ».  The rest of it, and any
	// other count, are said from their digits.
	function spokenCount(number) {
		const whole = Math.abs(number);
		const last = texts.spokenFeminineEndings[whole % 100];
		if (last === undefined)
			return spoken(number);
		const said = whole < 100 ? last : `${whole - (whole % 100)} ${last}`;
		return number < 0 ? fill(texts.spokenNegative, {number: said}) : said;
	}

	// SHOWN in LINE, and SAID in its place for a screen reader.  PARTS
	// draws it, as text by default.
	function write(line, shown, said, parts = [shown]) {
		const drawn = document.createElement('span');
		drawn.className = 'shown';
		drawn.setAttribute('aria-hidden', 'true');
		drawn.append(...parts);
		const spokenText = document.createElement('span');
		spokenText.className = 'spoken';
		spokenText.textContent = said;
		line.replaceChildren(drawn, spokenText);
	}

	// CELLS (bit7 ... bit0, then nombre) in the table; none, all at 0.
	// Only a cell that changed is written: a screen reader is told of each
	// change, and one told of too many at once, as a page loads, drops
	// them, news among them.  A number too wide for its cell wraps only
	// between its groups of three digits: there, thin spaces, after which
	// a line may break, part them.
	function show(cells = [0, 0, 0, 0, 0, 0, 0, 0, 0]) {
		boxes.forEach((box, i) => {
			const groups = inProse(cells[i]).split(groupSpace);
			const shown = groups.join('\u2009');
			if ((box.querySelector('.shown') || box).textContent === shown)
				return;
			write(box, shown, spoken(cells[i]), groups.map((group, at) => (at < groups.length - 1 ? `${group}\u2009` : group)));
		});
	}

	function clear() {
		show();
		sumLine.replaceChildren();
		wrappedLine.replaceChildren();
	}

	// The sum as its terms; where it does not fit in 32 bits, the exact sum
	// and the value the program keeps, which differ by a multiple of 2^32.
	// The note's line is always there, empty but for a note: a line shown
	// would be an object added to the live region, which Orca takes for a
	// region of no politeness and says before the lines still waiting in
	// the transcript's.
	function showSum(cells) {
		show(cells);
		const nombre = cells[8];
		// Each term, and each sign with what follows it, kept together by
		// no-break spaces: the line breaks only before a + or the =.
		const terms = weights.map((weight, i) =>
			`${cells[i] < 0 ? `(${inProse(cells[i])})` : inProse(cells[i])}\u00a0\u00d7\u00a0${weight}`);
		const exact = weights.reduce((sum, weight, i) => sum + weight * cells[i], 0);
		write(sumLine, `${terms.join(' +\u00a0')} =\u00a0${inProse(exact)}`, fill(texts.spokenSum, {
			terms: weights.map((weight, i) => fill(texts.spokenTerm, {digit: spokenCount(cells[i]), weight}))
				.join(texts.spokenPlus),
			exact: spoken(exact)}));
		if (exact !== nombre) {
			const wrap = 2 ** 32;
			const times = Math.abs(exact - nombre) / wrap;
			const note = (number, count) => {
				const amount = times === 1 ? number(wrap) : fill(texts.wrappedTimes, {count: count(times), amount: number(wrap)});
				return fill(texts.wrapped, {
					nombre: number(nombre), smallest: number(-(2 ** 31)), largest: number(2 ** 31 - 1), exact: number(exact),
					change: fill(exact > nombre ? texts.wrappedTakesAway : texts.wrappedAdds, {amount}),
				});
			};
			write(wrappedLine, note(inProse, inProse), note(spoken, spokenCount));
		}
		// Zoomed in (400 %), it would be out of view, below the field that
		// the console keeps in view: the wait, which needs no field, shows
		// it.
		(exact !== nombre ? wrappedLine : sumLine).scrollIntoView({block: 'nearest'});
	}

	return {show, clear, showSum};
})();
