#pragma once

#include "foundation/Utf8.h"

#include <cstddef>
#include <optional>
#include <string>

// True for an absolute http:// or https:// address with a host and without whitespace or control
// bytes: the only kind of address the program hands to the system.
bool isWebAddress(const std::string& address);

// Opens a web address in the system's browser. Anything that is not a web address is refused with
// a warning in the diagnostics log, so a setting or a server's text can never start a program or
// open a local file. Whether the browser opens is not reported.
void openUrl(const std::string& address);
// Who receives the web addresses openUrl accepts: the system's handler, unless a test installs a
// recorder (null restores the system's). Returns the one it replaces.
using UrlOpener = void (*)(const std::string& address);
UrlOpener setUrlOpener(UrlOpener opener);

// The clipboard text in the form a box keeps (typedInForm), its first `maximum` characters at most:
// a clipboard may hold megabytes where the box pasted into keeps a line, and only what is kept is
// converted. Nothing when there is no text.
std::optional<std::string> getClipboardText(std::size_t maximum, TextForm form);

// Puts a zero-terminated Latin-1 text on the clipboard as UTF-8.
void setClipboardTextLatin1(const char* text);
