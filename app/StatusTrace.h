#pragma once
// A trace of what the progress screen tells the user, for running the program
// without looking at it (the demo, scripted runs): with the environment
// variable DROWMERE_TRACE_STATUS set, each change of the progress texts and
// each message box of the download is printed to standard error as one line.
// Without it nothing is printed. UI thread, except TraceMessageBox (any).
#include <string_view>

class Ctavek_BTDownloadDlg;

// Prints "status: <status> | <sizes> | <rate> | <remaining label><remaining>"
// when that line differs from the last one printed.
void TraceStatusTexts(const Ctavek_BTDownloadDlg& dialog);
// Prints "message: <text>".
void TraceMessageBox(std::u16string_view text);
