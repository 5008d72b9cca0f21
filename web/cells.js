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

	// The digits of a number, its sign with the first, in groups of three
	// from the right.
	const groupsOfThree = (text) => text.match(/^-?\d{1,3}(?=(\d{3})*$)|\d{3}/g) || [text];

	// CELLS (bit7 ... bit0, then nombre) in the table; none, all at 0.
	// Only a cell that changed is written: a screen reader is told of each
	// change, and one told of too many at once, as a page loads, drops
	// them, news among them.  A number too wide for its cell wraps only
	// between its groups of three digits, and reads as one number.
	function show(cells = [0, 0, 0, 0, 0, 0, 0, 0, 0]) {
		boxes.forEach((box, i) => {
			const text = String(cells[i]);
			if (box.textContent === text)
				return;
			const groups = groupsOfThree(text);
			box.replaceChildren(...groups.flatMap((group, at) => at === 0 ? [group] : [document.createElement('wbr'), group]));
		});
	}

	function clear() {
		show();
		sumLine.replaceChildren();
		wrappedLine.replaceChildren();
		wrappedLine.hidden = true;
	}

	// SHOWN in LINE, and SPOKEN in its place for a screen reader.
	function write(line, shown, spoken) {
		const drawn = document.createElement('span');
		drawn.className = 'shown';
		drawn.setAttribute('aria-hidden', 'true');
		drawn.textContent = shown;
		const said = document.createElement('span');
		said.className = 'spoken';
		said.textContent = spoken;
		line.replaceChildren(drawn, said);
	}

	// A number as a screen reader should say it: its sign in words.
	const spoken = (number) => (number < 0 ? fill(texts.spokenNegative, {number: -number}) : String(number));

	// A number in a sentence, as French writes it: a minus sign, and the
	// digits in groups of three from 10 000 on, kept on one line.
	function inProse(number) {
		const digits = String(Math.abs(number));
		const grouped = digits.length < 5 ? digits : groupsOfThree(digits).join('\u202f');
		return (number < 0 ? '\u2212' : '') + grouped;
	}

	// The sum as its terms; where it does not fit in 32 bits, the exact sum
	// and the value the program keeps, which differ by a multiple of 2^32.
	function showSum(cells) {
		show(cells);
		const nombre = cells[8];
		const terms = weights.map((weight, i) => `${cells[i] < 0 ? `(${cells[i]})` : cells[i]} \u00d7 ${weight}`);
		const exact = weights.reduce((sum, weight, i) => sum + weight * cells[i], 0);
		write(sumLine, `${terms.join(' + ')} = ${exact}`, fill(texts.spokenSum, {
			terms: weights.map((weight, i) => fill(texts.spokenTerm, {digit: spoken(cells[i]), weight}))
				.join(texts.spokenPlus),
			exact: spoken(exact)}));
		if (exact !== nombre) {
			const wrap = 2 ** 32;
			const times = Math.abs(exact - nombre) / wrap;
			const note = (number) => {
				const amount = times === 1 ? number(wrap) : fill(texts.wrappedTimes, {count: times, amount: number(wrap)});
				return fill(texts.wrapped, {
					nombre: number(nombre), smallest: number(-(2 ** 31)), largest: number(2 ** 31 - 1), exact: number(exact),
					change: fill(exact > nombre ? texts.wrappedTakesAway : texts.wrappedAdds, {amount}),
				});
			};
			write(wrappedLine, note(inProse), note(spoken));
			wrappedLine.hidden = false;
		}
	}

	return {show, clear, showSum};
})();
