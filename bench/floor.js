'use strict';
document.getElementById('transcript').append('enter les nombres binaires un a un en partant de la gauche(0<nombre<1)\n');
