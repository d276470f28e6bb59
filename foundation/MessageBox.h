#pragma once

#include <string>

// Shows an error to the user. The flag only chooses the caption; ending the program is the
// caller's business.
void showErrorMessageBox(bool fatal, const char* message);

// Where error messages go. The default writes "caption: message" to standard error and shows an
// SDL message box, unless the environment variable QUELLMARK_HEADLESS is "1" (a box would block an
// unattended run).
// Tests install their own sink to see what would have been shown.
typedef void (*ErrorMessageSink)(const char* caption, const char* message);
ErrorMessageSink setErrorMessageSink(ErrorMessageSink sink);
