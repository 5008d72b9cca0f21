// The program's cells, as it holds them: bit7 ... bit0 under their
// weights, and once it has shown its value, nombre as the sum of the
// cells' terms.  The sum and its note are live regions: a screen reader
// reads each once, as it appears, after the value.
'use strict';
window.bin2decPage = window.bin2decPage || {};
window.bin2decPage.cells = (function () {
	const boxes = [...document.querySelectorAll('#cells td')];
	const sumLine = document.getElementById('sum');
	const wrappedLine = document.getElementById('wrapped');
	const weights = [128, 64, 32, 16, 8, 4, 2, 1];

	// CELLS (bit7 ... bit0, then nombre) in the table; none, all at 0.
	// Only a cell that changed is written: a screen reader is told of each
	// change, and one told of too many at once, as a page loads, drops
	// them, news among them.
	function show(cells = [0, 0, 0, 0, 0, 0, 0, 0, 0]) {
		boxes.forEach((box, i) => {
			const text = String(cells[i]);
			if (box.textContent !== text)
				box.textContent = text;
		});
	}

	function clear() {
		show();
		sumLine.textContent = '';
		wrappedLine.textContent = '';
		wrappedLine.hidden = true;
	}

	// The sum as its terms; where it does not fit in 32 bits, the exact sum
	// and the value the program keeps, which differ by a multiple of 2^32.
	function showSum(cells) {
		show(cells);
		const nombre = cells[8];
		const terms = weights.map((weight, i) => `${cells[i] < 0 ? `(${cells[i]})` : cells[i]} × ${weight}`);
		const exact = weights.reduce((sum, weight, i) => sum + weight * cells[i], 0);
		sumLine.textContent = `${terms.join(' + ')} = ${exact}`;
		if (exact !== nombre) {
			wrappedLine.textContent = `Le programme affiche ${nombre} : il calcule sur 32 bits, où ne tiennent que ` +
				`les nombres de -2147483648 à 2147483647, et garde la somme exacte à 4294967296 près.`;
			wrappedLine.hidden = false;
		}
	}

	return {show, clear, showSum};
})();
