// What the program says (dialogue.txt), for the page's tests and its
// benchmark: {prompt, label, hint}.
'use strict';
const fs = require('fs');
const path = require('path');

module.exports = Object.fromEntries(fs.readFileSync(path.join(__dirname, 'dialogue.txt'), 'utf8').split('\n')
	.filter((line) => /^[a-z]+=/.test(line))
	.map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]));
