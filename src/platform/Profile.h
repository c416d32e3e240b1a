// Profile files as the program reads them: one value by section and key, or
// the key names of a section. Only regular files are read, at most
// kProfileReadLimit bytes of them; anything else counts as a missing file.
#pragma once

#include <cstddef>

// A language index lists a few dozen languages and a language file holds one
// caption: a few hundred bytes each. 256 KiB is a thousand times that, so no
// real file is cut, while a file that is not one (a log, a disk image) costs
// at most this much at every repaint that reads it.
constexpr std::size_t kProfileReadLimit = 256 * 1024;

// With `key` null, writes the key names of `section` (each ended by NUL, the list
// by one more NUL); otherwise the key's value, or `defaultValue` (its trailing
// spaces removed) when the file, section or key is missing. Returns the number of
// bytes written, not counting the final NUL. `path` is taken as it stands,
// relative to the current directory unless absolute.
std::size_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                     std::size_t size, const char* path);
