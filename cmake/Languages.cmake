# The languages, beside English, that what is written about the program is
# translated into: the manual, the READMEs of the Windows and web zips, the
# menu entry and the metainfo, the Windows installer's pages and shortcut.
# One word each, as a platform is a row of Platforms.cmake; the program's
# own lines stay French in every one.  A language is its word here and its
# catalogues, po/<word>.po beside each English text (Translate.cmake):
# the build, every kind of artifact and every test take the rest from
# them.  What a catalogue's header may say for its language:
#   Language-Team   its English name first, as "French <...>": the name NSIS
#                   gives its pages (the Windows README's catalogue), where
#                   NSIS has them;
#   X-File-Name     a README's catalogue: the file name of the translation,
#                   beside README.txt (by default README.<word>.txt), one
#                   of its own.
# Beside a catalogue, po/<word>.add may add what the language's typography
# asks of the translated text, in po4a's addendum format: for the manual,
# the requests that set it (doc/po/fr.add: no English hyphenation, one
# space after a sentence).
set(BIN2DEC_LANGUAGES fr)
