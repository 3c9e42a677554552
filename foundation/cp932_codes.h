// Which pairs of bytes are characters of code page 932: one table for every
// build, the same as Windows reads (MultiByteToWideChar refusing what is no
// character), so that a file is proved Shift-JIS alike everywhere.
// Portable.
#pragma once

// True when the lead byte and trail byte are a character of code page 932.
bool IsCp932Character(unsigned char lead, unsigned char trail);
