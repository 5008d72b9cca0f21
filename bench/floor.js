'use strict';
const terminal = new Terminal({screenReaderMode: true, rows: 24});
terminal.open(document.getElementById('terminal'));
terminal.write('enter les nombres binaires un a un en partant de la gauche(0<nombre<1)\r\n');
terminal.focus();
