#pragma once
// The layouts ask for the fonts the program was designed with; these map
// them to installed fonts that carry Cyrillic and Greek letters.
void InstallFontSubstitutes();
